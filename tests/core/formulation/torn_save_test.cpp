// A group's save is one change: a process killed at any point of it leaves the group (and
// the prices it spreads to the library and the other groups' copies) wholly as it was or
// wholly as saved, never a mixture. The save runs in a child process that ends itself
// abruptly (as kill -9 would end it) after a chosen number of engine steps; the parent then
// opens the file as the program would.
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>

#include "group_store_support.h"

using namespace ruvanta;
using ruvanta::test::FarmFixture;

namespace {

constexpr int kStepsPerTick = 20;  // engine instructions between two possible kill points

int ticks = 0;
int killAtTick = INT_MAX;

int countTick(void*) {
    if (++ticks >= killAtTick) _exit(0);  // ends the process at once, no clean-up
    return 0;
}

class TornSaveTest : public FarmFixture {
protected:
    // Group A with a saved ration of kind 2 (비육 전기); group B holds copies of 옥수수 and
    // 볏짚, which A's price save reaches.
    void SetUp() override {
        FarmFixture::SetUp();
        addGroupRow("A", true);
        addGroupRow("B");
        for (const char* g : {"A", "B"}) {
            chooseIngredient(g, "농후사료", "옥수수");
            chooseIngredient(g, "농후사료", "대두박");
            chooseIngredient(g, "조사료", "볏짚", 0);
        }
        openWindow();
        w().select축군("B");
        w().paramTable.chooseKind("거세우 육성 및 비육");
        w().cmd저장_Click();
        w().select축군("A");
        w().paramTable.chooseKind("거세우 육성 및 비육");
        w().paramTable.chooseStage("비육 전기");
        w().ingredientTable.edit(row("옥수수"), icol::배합량, "4");
        w().cmd저장_Click();
        ASSERT_FALSE(w().ws.unsaved);
        model.reset();
        farm.connection.reset();
        farm.path.clear();
    }
    RationWindowModel& w() { return *model; }
    int row(const std::string& ingredient) { return w().ws.ingRow(w().ws.find원료(ingredient)); }

    // Every row the save of A may touch, as text.
    static std::string snapshot(const std::string& path) {
        SQLite::Database db(path, SQLite::OPEN_READWRITE);  // rolls back a hot journal
        std::string out;
        for (const char* sql : {
                 "select * from 축군 where 축군명 = 'A'",
                 "select * from 원료선택 where 축군명 = 'A' order by 원료명",
                 "select * from 요구항목 where 축군명 = 'A' order by 요구항목",
                 "select * from 축군원료성분표 order by 축군명, 원료명, 영양소명",
                 "select * from 원료성분표 where 영양소명 = '단가' order by 원료명",
             }) {
            SQLite::Statement q(db, sql);
            while (q.executeStep()) {
                for (int c = 0; c < q.getColumnCount(); ++c)
                    out += (q.getColumn(c).isNull() ? "<null>" : q.getColumn(c).getString()) + "|";
                out += "\n";
            }
            out += "--\n";
        }
        return out;
    }

    // Edits A in a child process and saves it, ending the child at tick `killAt`. Returns
    // the ticks the save took (when it was not killed), -1 when the child was killed.
    int saveInChild(const std::string& path, int killAt) {
        const std::string countFile = path + ".ticks";
        std::filesystem::remove(countFile);
        const pid_t pid = fork();
        if (pid == 0) {
            FarmDb child;
            ScriptedMessages quiet;
            if (!OpenFarmFile(child, path, quiet)) _exit(2);
            RationWindowModel m(child, quiet);
            m.open();
            const int corn = m.ws.ingRow(m.ws.find원료("옥수수"));
            const int straw = m.ws.ingRow(m.ws.find원료("볏짚"));
            m.paramTable.chooseStage("비육 중기");
            m.requirementTable.edit(m.ws.reqRow(m.ws.posTDN), rcol::상한, "115");
            m.ingredientTable.edit(corn, icol::단가, "300");
            m.ingredientTable.edit(straw, icol::배합량, "2.5");
            ticks = 0;
            killAtTick = killAt;
            sqlite3_progress_handler(child.db().getHandle(), kStepsPerTick, countTick, nullptr);
            m.cmd저장_Click();
            sqlite3_progress_handler(child.db().getHandle(), 0, nullptr, nullptr);
            std::ofstream(countFile) << ticks;
            _exit(m.ws.unsaved ? 3 : 0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || (WEXITSTATUS(status) != 0)) {
            ADD_FAILURE() << "the child failed: " << status;
            return -1;
        }
        int taken = -1;
        std::ifstream(countFile) >> taken;
        return taken;
    }
};

TEST_F(TornSaveTest, AKilledSaveLeavesTheGroupWhollyOldOrWhollyNew) {
    const std::string before = snapshot(farmPath);

    // The save once, to its end: the new state and the number of kill points.
    const std::string full = temp.path("full.mdb");
    std::filesystem::copy_file(farmPath, full);
    const int total = saveInChild(full, INT_MAX);
    ASSERT_GT(total, 2);
    const std::string after = snapshot(full);
    ASSERT_NE(after, before);

    // Killed at kill points spread over the whole save (every one near its end, where the
    // commit is): each time the group is wholly old or wholly new.
    int old = 0, saved = 0, tried = 0;
    const int step = std::max(1, total / 60);
    for (int k = 1; k <= total; k += (k > total - 10 ? 1 : step)) {
        const std::string work = temp.path("kill" + std::to_string(k) + ".mdb");
        std::filesystem::copy_file(farmPath, work);
        if (saveInChild(work, k) >= 0) continue;  // the save ended before this point
        const std::string state = snapshot(work);
        ++tried;
        if (state == before)
            ++old;
        else if (state == after)
            ++saved;
        else
            ADD_FAILURE() << "torn save, killed at tick " << k << " of " << total;
        std::filesystem::remove(work);
    }
    EXPECT_GT(tried, 10);
    EXPECT_GT(old, 0);
}

}  // namespace
