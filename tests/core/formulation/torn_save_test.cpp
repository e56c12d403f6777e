// A group's save is one change: a process killed at any point of it, a disk that fills up
// or a write that fails leaves the group (and the prices it spreads to the library and the
// other groups' copies) wholly as it was or wholly as saved, never a mixture, and a save
// that did not happen is reported. The save runs in a child process that ends itself
// abruptly (as kill -9 would end it) after a chosen number of engine steps, or whose file
// system fails one chosen write (through a file layer put between the engine and the disk),
// or whose file may not grow past a chosen size; the parent then opens the file as the
// program would.
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <vector>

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

// A file layer over the system's that fails the chosen write (or sync) with the chosen
// error, once: the engine sees what a full disk or a failing device makes it see.
namespace faults {

sqlite3_vfs* real = nullptr;
sqlite3_vfs layer;
sqlite3_io_methods methods;
int writes = 0;
int failAt = INT_MAX;
int failCode = SQLITE_IOERR_WRITE;

struct File {
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* under(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }
bool failNow() { return ++writes == failAt; }

int xClose(sqlite3_file* f) { return under(f)->pMethods->xClose(under(f)); }
int xRead(sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
    return under(f)->pMethods->xRead(under(f), b, n, o);
}
int xWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
    if (failNow()) return failCode;
    return under(f)->pMethods->xWrite(under(f), b, n, o);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) { return under(f)->pMethods->xTruncate(under(f), size); }
int xSync(sqlite3_file* f, int flags) {
    if (failNow()) return failCode == SQLITE_FULL ? SQLITE_FULL : SQLITE_IOERR_FSYNC;
    return under(f)->pMethods->xSync(under(f), flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size) { return under(f)->pMethods->xFileSize(under(f), size); }
int xLock(sqlite3_file* f, int l) { return under(f)->pMethods->xLock(under(f), l); }
int xUnlock(sqlite3_file* f, int l) { return under(f)->pMethods->xUnlock(under(f), l); }
int xCheckReservedLock(sqlite3_file* f, int* out) {
    return under(f)->pMethods->xCheckReservedLock(under(f), out);
}
int xFileControl(sqlite3_file* f, int op, void* arg) {
    return under(f)->pMethods->xFileControl(under(f), op, arg);
}
int xSectorSize(sqlite3_file* f) { return under(f)->pMethods->xSectorSize(under(f)); }
int xDeviceCharacteristics(sqlite3_file* f) { return under(f)->pMethods->xDeviceCharacteristics(under(f)); }

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    File* file = reinterpret_cast<File*>(f);
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    const int rc = real->xOpen(real, name, file->real, flags, outFlags);
    file->base.pMethods = file->real->pMethods ? &methods : nullptr;
    return rc;
}

// Makes the layer the default file system of this process (called in the child only).
void install() {
    real = sqlite3_vfs_find(nullptr);
    layer = *real;
    layer.zName = "faults";
    layer.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
    layer.xOpen = xOpen;
    methods = sqlite3_io_methods{};
    methods.iVersion = 1;  // no shared memory, no memory mapping: the farm uses a rollback journal
    methods.xClose = xClose;
    methods.xRead = xRead;
    methods.xWrite = xWrite;
    methods.xTruncate = xTruncate;
    methods.xSync = xSync;
    methods.xFileSize = xFileSize;
    methods.xLock = xLock;
    methods.xUnlock = xUnlock;
    methods.xCheckReservedLock = xCheckReservedLock;
    methods.xFileControl = xFileControl;
    methods.xSectorSize = xSectorSize;
    methods.xDeviceCharacteristics = xDeviceCharacteristics;
    sqlite3_vfs_register(&layer, 1);
}

}  // namespace faults

// How a save in the child is disturbed.
struct Fault {
    enum Kind { None, Kill, FailWrite, PageLimit } kind = None;
    int at = INT_MAX;  // Kill: the tick; FailWrite: the write; PageLimit: pages allowed beyond the file's
    int code = SQLITE_IOERR_WRITE;  // FailWrite: what the write answers
};

// How the child's save ended.
enum Outcome { Killed = -1, Saved = 0, Refused = 3, RefusedSilently = 4 };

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

    // Edits A in a child process and saves it, disturbed by `fault`. Returns how the save
    // ended; `steps` gets the ticks (Fault::Kill) or the writes (otherwise) the save took.
    Outcome saveInChild(const std::string& path, const Fault& fault, int* steps = nullptr) {
        const std::string countFile = path + ".steps";
        std::filesystem::remove(countFile);
        const pid_t pid = fork();
        if (pid == 0) {
            if (fault.kind == Fault::FailWrite || fault.kind == Fault::None) faults::install();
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
            quiet.clear();
            ticks = 0;
            faults::writes = 0;
            if (fault.kind == Fault::Kill) {
                killAtTick = fault.at;
                sqlite3_progress_handler(child.db().getHandle(), kStepsPerTick, countTick, nullptr);
            } else if (fault.kind == Fault::FailWrite) {
                faults::failAt = fault.at;
                faults::failCode = fault.code;
            } else if (fault.kind == Fault::PageLimit) {
                const int pages = child.db().execAndGet("PRAGMA page_count").getInt();
                child.db().exec("PRAGMA max_page_count = " + std::to_string(pages + fault.at));
            }
            m.cmd저장_Click();
            sqlite3_progress_handler(child.db().getHandle(), 0, nullptr, nullptr);
            faults::failAt = INT_MAX;
            std::ofstream(countFile) << (fault.kind == Fault::Kill ? ticks : faults::writes);
            if (!m.ws.unsaved) _exit(Saved);
            bool reported = false;
            for (const auto& shown : quiet.log) reported = reported || shown.icon == Icon::Error;
            _exit(reported ? Refused : RefusedSilently);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || (WEXITSTATUS(status) != Saved && WEXITSTATUS(status) != Refused &&
                                   WEXITSTATUS(status) != RefusedSilently)) {
            ADD_FAILURE() << "the child failed: " << status;
            return Killed;
        }
        int taken = -1;
        std::ifstream(countFile) >> taken;
        if (taken < 0) return Killed;  // ended before it could write its count
        if (steps) *steps = taken;
        return static_cast<Outcome>(WEXITSTATUS(status));
    }

    // Saves with every fault of `faults` on a fresh copy of the farm: each time the group is
    // wholly old (and the failure reported) or wholly new (and the save reported done).
    // Returns how many left it old.
    int everyFaultLeavesOldOrNew(const std::vector<Fault>& faultList, const std::string& before,
                                 const std::string& after) {
        int old = 0;
        for (const Fault& f : faultList) {
            SCOPED_TRACE(::testing::Message()
                         << "fault kind " << f.kind << " at " << f.at << " code " << f.code);
            const std::string work = temp.path("fault.mdb");
            std::filesystem::remove(work);
            std::filesystem::copy_file(farmPath, work);
            const Outcome outcome = saveInChild(work, f);
            EXPECT_NE(outcome, RefusedSilently) << "a save that did not happen was not reported";
            const std::string state = snapshot(work);
            if (state == before) {
                ++old;
                EXPECT_NE(outcome, Saved) << "reported saved, but nothing was written";
            } else if (state == after) {
                EXPECT_EQ(outcome, Saved) << "saved, but reported as failed";
            } else {
                ADD_FAILURE() << "torn save";
            }
        }
        return old;
    }
};

TEST_F(TornSaveTest, AKilledSaveLeavesTheGroupWhollyOldOrWhollyNew) {
    const std::string before = snapshot(farmPath);

    // The save once, to its end: the new state and the number of kill points.
    const std::string full = temp.path("full.mdb");
    std::filesystem::copy_file(farmPath, full);
    int total = 0;
    ASSERT_EQ(saveInChild(full, {Fault::Kill, INT_MAX}, &total), Saved);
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
        if (saveInChild(work, {Fault::Kill, k}) != Killed) continue;  // the save ended before this point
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

// A full disk or a failing device at any write of the save (each write and sync of the
// journal and of the file failed in turn, once), and a file that may not grow: the engine
// may roll the whole transaction back on its own, and no later step of the save may then
// write on its own.
TEST_F(TornSaveTest, AFullDiskOrAFailedWriteLeavesTheGroupWhollyOldAndIsReported) {
    const std::string before = snapshot(farmPath);
    const std::string full = temp.path("full.mdb");
    std::filesystem::copy_file(farmPath, full);
    int writes = 0;
    ASSERT_EQ(saveInChild(full, {Fault::None}, &writes), Saved);
    ASSERT_GT(writes, 2);
    const std::string after = snapshot(full);
    ASSERT_NE(after, before);

    std::vector<Fault> faultList;
    for (int code : {SQLITE_FULL, SQLITE_IOERR_WRITE})
        for (int n = 1; n <= writes; ++n) faultList.push_back({Fault::FailWrite, n, code});
    for (int pages = 0; pages <= 3; ++pages) faultList.push_back({Fault::PageLimit, pages});
    EXPECT_GT(everyFaultLeavesOldOrNew(faultList, before, after), writes);
}

}  // namespace
