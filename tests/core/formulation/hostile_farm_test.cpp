// Farm files changed behind the program's back: a group whose stored data names what the
// file does not know, or holds a value no user could have typed, is refused when it is
// loaded — with a message naming the group, the row and the value — and then neither
// calculated nor saved, so the file's tables stay exactly as they were.
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "farmfile/farm_db.h"
#include "farmfile/farm_file.h"
#include "formulation/demo_farm.h"
#include "formulation/load_checks.h"
#include "formulation/ration_window_model.h"
#include "shell/scripted_messages.h"
#include "support/temp_home.h"

namespace fs = std::filesystem;

namespace ruvanta {
namespace {

// Every row of the tables a calculation or a save could change, as text.
std::string dumpTables(const std::string& path) {
    SQLite::Database db(path, SQLite::OPEN_READONLY);
    std::string out;
    for (const char* table : {"축군", "원료선택", "요구항목", "축군원료성분표", "원료성분표", "원료명"}) {
        SQLite::Statement q(db, std::string("select * from ") + table + " order by 1, 2, 3");
        out += table;
        out += "\n";
        while (q.executeStep()) {
            for (int c = 0; c < q.getColumnCount(); ++c) {
                out += q.getColumn(c).isNull() ? "<null>" : q.getColumn(c).getString();
                out += "|";
            }
            out += "\n";
        }
    }
    return out;
}

class HostileFarmTest : public ::testing::Test {
protected:
    void SetUp() override {
        temp.installLibrary();
        fs::create_directories(dir / "logs");
        base = (dir / "base.mdb").string();
        ScriptedMessages quiet;
        ASSERT_TRUE(createDemoFarm(base, quiet));
        SQLite::Database db(base, SQLite::OPEN_READONLY);
        group =
            db.execAndGet("select 축군명 from 원료선택 where 원료구분 <> '밑사료' order by 축군명 limit 1")
                .getString();
        SQLite::Statement q(
            db, "select 원료명 from 원료선택 where 축군명 = ? and 원료구분 <> '밑사료' order by 원료명");
        q.bind(1, group);
        ASSERT_TRUE(q.executeStep());
        ingredient = q.getColumn(0).getString();
    }
    test::TempHome temp{"ruvanta-hostile"};
    const fs::path& dir = temp.dir();
    std::string base, group, ingredient;
};

TEST_F(HostileFarmTest, GroupsWithUnreadableOrImpossibleDataAreNeitherCalculatedNorSaved) {
    struct Case {
        const char* what;
        std::string sql;                // run on a copy of the example farm, past the column checks
        std::string expected;           // part of the load's message; empty: the group is fine
        bool refusedAtOpening = false;  // the file itself fails the check made when it is opened
    };
    const std::string g = "'" + group + "'";
    const std::string ing = "'" + ingredient + "'";
    const std::vector<Case> cases = {
        {"untouched", "", ""},
        {"unknown nutrient in the group's copy",
         "insert into 축군원료성분표 values (" + g + ", (select 원료구분 from 원료선택 where 축군명 = " + g +
             " and 원료명 = " + ing + "), " + ing + ", '없는영양소', 5)",
         "영양소명에 없는 영양소입니다."},
        {"unknown nutrient in the composition table",
         "insert into 원료성분표 values (" + ing + ", '미지성분', 3)", "영양소명에 없는 영양소입니다."},
        {"requirement item names missing", "delete from 요구항목명 where 요구항목 = 'TDN'",
         "요구항목명에 「TDN」 항목이 없습니다."},
        {"stored requirement item unknown",
         "insert into 요구항목 (축군명, 요구항목) values (" + g + ", '없는항목')",
         "요구항목 「없는항목」 행, 요구항목명에 없는 항목입니다."},
        {"negative limit", "update 원료선택 set 배합량하한 = -5 where 축군명 = " + g + " and 원료명 = " + ing,
         "원료선택 「" + ingredient + "」 행, 배합량하한 값 -5: 0 이상이어야 합니다."},
        {"huge price", "update 원료성분표 set 함량 = 1e308 where 원료명 = " + ing + " and 영양소명 = '단가'",
         "함량 값 1e+308: 허용 범위를 벗어난 값입니다."},
        {"infinite weight", "update 축군 set 체중 = 9e999 where 축군명 = " + g,
         "체중 값 무한대: 허용 범위를"},
        // The file's own column checks are part of the quick check at opening.
        {"over-long name written past the check",
         "update 원료선택 set 원료명 = 원료명 || '_______________________________' where 축군명 = " + g +
             " and 원료명 = " + ing,
         "(CHECK constraint failed in 원료선택)", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = (dir / "case.mdb").string();
        fs::copy_file(base, path, fs::copy_options::overwrite_existing);
        if (!c.sql.empty()) {
            SQLite::Database db(path, SQLite::OPEN_READWRITE);
            db.exec("PRAGMA ignore_check_constraints = ON");
            db.exec(c.sql);
        }
        const std::string before = dumpTables(path);
        fs::remove_all(dir / "logs");
        fs::create_directories(dir / "logs");
        {
            FarmDb farm;
            ScriptedMessages messages;
            const bool opened = OpenFarmFile(farm, path, messages);
            if (c.refusedAtOpening) {
                EXPECT_FALSE(opened);
                EXPECT_NE(messages.lastText().find(c.expected), std::string::npos) << messages.lastText();
                EXPECT_NE(messages.lastText().find("손상되었습니다"), std::string::npos);
                continue;
            }
            ASSERT_TRUE(opened) << messages.lastText();
            SolveRunOptions options;
            options.folder = (dir / "logs").string();
            RationWindowModel w(farm, messages, options);
            w.open();
            w.select축군(group);
            ASSERT_EQ(w.cur축군명, group);
            std::string shown;
            for (const auto& m : messages.log) shown += m.text + "\n";
            if (c.expected.empty()) {
                EXPECT_FALSE(w.unusable) << shown;
                w.calc배합비();
                EXPECT_EQ(w.lastSolve.outcome, SolveOutcome::Solved) << messages.lastText();
                continue;
            }
            EXPECT_TRUE(w.unusable);
            EXPECT_NE(shown.find(c.expected), std::string::npos) << shown;
            EXPECT_NE(shown.find("축군 「" + group + "」"), std::string::npos) << shown;
            messages.clear();
            w.calc배합비();
            ASSERT_FALSE(messages.log.empty());
            EXPECT_EQ(messages.log[0].text, kMsgGroupUnusable);
            EXPECT_TRUE(fs::is_empty(dir / "logs"));  // nothing was solved
            w.cmd저장_Click();
            EXPECT_TRUE(w.queryClose(CloseReason::System));  // the closing save writes nothing either
            ASSERT_TRUE(CloseFarmFile(farm, messages));
        }
        EXPECT_EQ(dumpTables(path), before);
    }
}

}  // namespace
}  // namespace ruvanta
