// Group management: add, rename, delete and save-as, each in one transaction, rename and
// delete reaching every table with a column 축군명.
#include "formulation/group_manage.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <deque>
#include <functional>

#include "farmfile/engine_errors.h"
#include "farmfile/table_def.h"
#include "formulation/group_commands.h"
#include "formulation/group_params.h"
#include "group_store_support.h"

using namespace ruvanta;
using ruvanta::test::FarmFixture;

namespace {

// What a command shows after its label when a trigger of the test refuses the change.
const std::string refused = engineErrorText(SQLITE_CONSTRAINT_TRIGGER, "refused");

// A name dialog answering from a script and recording how it was shown.
struct Dialog {
    // Scripted replies, taken from the front one per call; std::nullopt stands for the dialog
    // being dismissed without a name.
    std::deque<std::optional<std::string>> answers;
    std::vector<std::pair<std::string, std::string>> shown;  // caption, starting name
    // The closure captures this, so the Dialog must outlive every command that calls it; here it
    // is a fixture member, which lasts for the whole test.
    GroupNameDialog fn() {
        return [this](const std::string& caption, const std::string& name) {
            shown.emplace_back(caption, name);
            // Once the script is used up, every further call answers with an empty optional, just
            // as a scripted std::nullopt would.
            auto a = answers.empty() ? std::nullopt : answers.front();
            if (!answers.empty()) answers.pop_front();
            return a;
        };
    }
};

class GroupManageTest : public FarmFixture {
protected:
    // Group A with rows in every group table, plus an extra table of our own; group B uses
    // A as a base feed.
    void SetUp() override {
        // The base SetUp runs first so the farm file exists before any group rows are written.
        FarmFixture::SetUp();
        addGroupRow("A", true);
        addGroupRow("B");
        chooseIngredient("A", "농후사료", "옥수수");
        // B names group A as its base feed, so the rename and delete tests can check that rows
        // with A in 원료명 keep that name while rows keyed by 축군명 change.
        chooseIngredient("B", "밑사료", "A");
        exec("insert into 축군원료성분표 values ('A', '농후사료', '옥수수', '건물', 87.22)");
        exec("insert into 축군원료성분표 values ('B', '밑사료', 'A', '건물', 80)");
        exec("insert into 요구항목(축군명, 요구항목, 요구량) values ('A', 'TDN', 5)");
        // The table name holds a space and embedded double quotes, doubled inside the quoted
        // identifier. Its stored name is 메모 "표", so a command that reaches it must quote names it
        // finds in the schema.
        exec("create table \"메모 \"\"표\"\"\" (축군명 text, 메모 text)");
        exec("insert into \"메모 \"\"표\"\"\" values ('A', '첫 메모')");
        // The window opens after the rows exist so it loads both groups. Clearing msgs then leaves
        // each test only the messages from its own commands.
        openWindow();
        msgs.clear();
    }
    RationWindowModel& w() { return *model; }
    // The group name is spliced into a quoted SQL literal, so the names used with this helper must
    // not contain a single quote.
    long long rowsOf(const std::string& group) {
        long long n = 0;
        for (const char* t :
             {"축군명", "축군", "원료선택", "축군원료성분표", "요구항목", "\"메모 \"\"표\"\"\""})
            n += count(std::string("select count(*) from ") + t + " where 축군명 = '" + group + "'");
        return n;
    }
    Dialog dialog;
};

}  // namespace

TEST_F(GroupManageTest, TablesAreFoundFromTheSchema) {
    auto tables = tablesWithColumn(db(), "축군명");
    for (const char* t : {"축군명", "축군", "원료선택", "축군원료성분표", "요구항목", "메모 \"표\""})
        EXPECT_NE(std::find(tables.begin(), tables.end(), t), tables.end()) << t;
    // The 원료명 table is expected to be absent from the result.
    EXPECT_EQ(std::find(tables.begin(), tables.end(), "원료명"), tables.end());
}

TEST_F(GroupManageTest, AddShowsOnlyTheKindColumnAndAsksForTheKind) {
    // One scripted name is enough: the new group C becomes the current group and the only recent
    // one.
    dialog.answers = {std::string("C")};
    cmd축군_추가_Click(w(), dialog.fn());
    EXPECT_EQ(dialog.shown.front(), (std::pair<std::string, std::string>{"축군 추가", ""}));
    EXPECT_EQ(w().cur축군명, "C");
    EXPECT_EQ(msgs.texts(), std::vector<std::string>{kMsgChooseKind});
    for (int c = 0; c < pcol::count; ++c) EXPECT_EQ(w().ws.pGrid.column(c).hidden, c != pcol::축종) << c;
    EXPECT_EQ(strings("select 축군명 from 축군명 where 최근축군 <> 0"), std::vector<std::string>{"C"});
    EXPECT_EQ(scalar("select 산유량 from 축군 where 축군명 = 'C'"), 4.34);
    EXPECT_EQ(scalar("select 배합기용량 from 축군 where 축군명 = 'C'"), 1000);
    EXPECT_EQ(w().focus, RationControl::ParamTable);
}

TEST_F(GroupManageTest, AddAsksAboutUnsavedChangesFirst) {
    w().paramTable.chooseKind("암소 육성");
    // Cancel at the unsaved-changes question stops the command before the name dialog is shown.
    msgs.answers = {Answer::Cancel};
    cmd축군_추가_Click(w(), dialog.fn());
    EXPECT_TRUE(dialog.shown.empty());
    msgs.answers = {Answer::No};
    // No discards the unsaved kind, and the dismissed dialog then adds nothing, so A's stored 축종
    // stays 0.
    dialog.answers = {std::nullopt};
    cmd축군_추가_Click(w(), dialog.fn());
    EXPECT_FALSE(w().ws.unsaved);
    EXPECT_EQ(scalar("select 축종 from 축군 where 축군명 = 'A'"), 0);
}

TEST_F(GroupManageTest, RenameReachesEveryTableButNotOtherGroupsBaseFeeds) {
    // The row total across all six tables must move from A to A2 in full.
    long long before = rowsOf("A");
    dialog.answers = {std::string("A2")};
    cmd축군명_수정_Click(w(), dialog.fn());
    EXPECT_EQ(dialog.shown.front(), (std::pair<std::string, std::string>{"축군명 수정", "A"}));
    EXPECT_EQ(rowsOf("A"), 0);
    EXPECT_EQ(rowsOf("A2"), before);
    EXPECT_EQ(w().cur축군명, "A2");
    // B still names the old group as its base feed.
    EXPECT_EQ(count("select count(*) from 원료선택 where 축군명 = 'B' and 원료명 = 'A'"), 1);
    EXPECT_EQ(count("select count(*) from 축군원료성분표 where 축군명 = 'B' and 원료명 = 'A'"), 1);

    // Renaming to its own name changes nothing.
    dialog.answers = {std::string("A2")};
    // The kind change makes the window unsaved. It is still unsaved afterwards, which shows that
    // renaming to the current name neither saved nor reloaded the group.
    w().paramTable.chooseKind("암소 육성");
    cmd축군명_수정_Click(w(), dialog.fn());
    EXPECT_TRUE(w().ws.unsaved);
}

TEST_F(GroupManageTest, AFailingRenameLeavesTheFileAsItWas) {
    // The trigger aborts only the update of 요구항목, yet rowsOf still finds every row under A. The
    // tables already renamed are rolled back together with it.
    exec(
        "create trigger no_z before update on 요구항목 when new.축군명 = 'Z' begin select raise(abort, "
        "'refused'); end");
    long long before = rowsOf("A");
    dialog.answers = {std::string("Z")};
    cmd축군명_수정_Click(w(), dialog.fn());
    // The message is the command's label, a colon, then the engine's error text.
    EXPECT_EQ(msgs.lastText(), "축군명 수정:" + refused);
    EXPECT_EQ(msgs.log.back().icon, Icon::Error);
    EXPECT_EQ(rowsOf("A"), before);
    EXPECT_EQ(rowsOf("Z"), 0);
}

// Add, delete and save-as refused by the last table they write: nothing of them remains.
TEST_F(GroupManageTest, AFailingAddDeleteOrSaveAsLeavesTheFileAsItWas) {
    struct Case {
        const char* trigger;
        std::function<void()> command;
        std::string message;
    } cases[] = {
        {"before insert on 축군 when new.축군명 = 'Z'",
         [&] {
             dialog.answers = {std::string("Z")};
             cmd축군_추가_Click(w(), dialog.fn());
         },
         "축군 추가:" + refused},
        {"before delete on 축군원료성분표",
         [&] {
             msgs.answers = {Answer::Yes};
             cmd축군_삭제_Click(w());
         },
         "축군 삭제:" + refused},
        {"before insert on 요구항목 when new.축군명 = 'Z'",
         [&] {
             dialog.answers = {std::string("Z")};
             cmd축군_다른_이름으로_저장_Click(w(), dialog.fn());
         },
         "축군 다른이름으로 저장:" + refused},
    };
    // Each case creates a trigger named refuse and drops it at the end, so the next case starts
    // without it.
    for (const auto& c : cases) {
        exec(std::string("create trigger refuse ") + c.trigger +
             " begin select raise(abort, 'refused'); end");
        const long long a = rowsOf("A");
        const auto recent = strings("select 축군명 from 축군명 where 최근축군 <> 0");
        // Clearing unsaved stops the command from first asking about unsaved changes, which would
        // use up a scripted answer.
        w().ws.unsaved = false;
        msgs.clear();
        c.command();
        EXPECT_EQ(msgs.lastText(), c.message);
        EXPECT_EQ(rowsOf("A"), a) << c.message;
        EXPECT_EQ(rowsOf("Z"), 0) << c.message;
        // The recent-group mark must also be unchanged, so marking the new group as recent is
        // undone with everything else.
        EXPECT_EQ(strings("select 축군명 from 축군명 where 최근축군 <> 0"), recent) << c.message;
        exec("drop trigger refuse");
    }
}

TEST_F(GroupManageTest, DeleteAsksWithNoAsDefaultAndReachesEveryTable) {
    w().paramTable.chooseKind("암소 육성");
    msgs.answers = {Answer::No};
    cmd축군_삭제_Click(w());
    EXPECT_EQ(msgs.log.back().text, "축군(A)을 삭제하시겠습니까?");
    EXPECT_EQ(msgs.log.back().title, "축군 삭제");
    // No is the default button, so the prompt defaults to keeping the group.
    EXPECT_EQ(msgs.log.back().defaultAnswer, Answer::No);
    EXPECT_EQ(msgs.log.back().buttons, Buttons::YesNo);
    EXPECT_EQ(msgs.log.back().icon, Icon::None);
    EXPECT_GT(rowsOf("A"), 0);

    msgs.answers = {Answer::Yes};
    cmd축군_삭제_Click(w());
    EXPECT_EQ(rowsOf("A"), 0);
    // With no recent group left after the delete, the window falls back to the first group in the
    // list.
    EXPECT_EQ(w().cur축군명, "B");  // no recent group left: the first one
    EXPECT_FALSE(w().ws.unsaved);
    // Only rows keyed by 축군명 go. B's row naming A as a base feed remains.
    EXPECT_EQ(count("select count(*) from 원료선택 where 원료명 = 'A'"), 1);  // B's base feed stays

    // Deleting the last group leaves an empty list and a reset window.
    msgs.answers = {Answer::Yes};
    cmd축군_삭제_Click(w());
    EXPECT_TRUE(w().groups.empty());
    EXPECT_EQ(w().cur축군명, "");
    EXPECT_FALSE(w().ws.pGrid.enabled);
    msgs.clear();
    cmd축군_삭제_Click(w());
    EXPECT_EQ(msgs.log.back().text, "등록된 축군이 없습니다.");
    // This title differs from the confirmation's "축군 삭제" title checked above.
    EXPECT_EQ(msgs.log.back().title, "축군명 삭제");
}

TEST_F(GroupManageTest, SaveAsCopiesTheStoredGroupAndRefusesTheSameName) {
    w().paramTable.chooseKind("암소 육성");  // not saved: answered no below
    msgs.answers = {Answer::No};
    // The first answer repeats the current name and is refused. The second, "A 복사", is accepted.
    dialog.answers = {std::string("A"), std::string("A 복사")};
    cmd축군_다른_이름으로_저장_Click(w(), dialog.fn());
    ASSERT_EQ(dialog.shown.size(), 2u);
    EXPECT_EQ(dialog.shown[0], (std::pair<std::string, std::string>{"축군 다른이름으로 저장", "A"}));
    EXPECT_EQ(dialog.shown[1], (std::pair<std::string, std::string>{"축군명 입력", ""}));
    // Entry 0 is the unsaved-changes question and entry 1 is the refusal of the same name.
    EXPECT_EQ(msgs.texts()[1], "현재축군과 다른 축군명을 입력하세요.");
    EXPECT_EQ(w().cur축군명, "A 복사");
    // The copy is made from the stored rows. The unsaved kind was discarded by the No answer, so
    // 축종 is 0.
    EXPECT_EQ(scalar("select 축종 from 축군 where 축군명 = 'A 복사'"), 0);  // the stored data
    EXPECT_EQ(scalar("select 함량 from 축군원료성분표 where 축군명 = 'A 복사'"), 87.22);
    EXPECT_EQ(count("select count(*) from 요구항목 where 축군명 = 'A 복사'"), 1);
    EXPECT_EQ(strings("select 축군명 from 축군명 where 최근축군 <> 0"), std::vector<std::string>{"A 복사"});
    EXPECT_EQ(scalar("select 축종 from 축군 where 축군명 = 'A'"), 0);
}

TEST_F(GroupManageTest, CommandsNeedAGroup) {
    exec("delete from 축군명");
    // Reopening after emptying 축군명 leaves the window with no current group.
    openWindow();
    struct Case {
        std::function<void()> run;
        const char* title;
    } cases[] = {
        {[&] { cmd축군명_수정_Click(w(), dialog.fn()); }, "축군명 수정"},
        {[&] { cmd축군_삭제_Click(w()); }, "축군명 삭제"},
        {[&] { cmd축군_다른_이름으로_저장_Click(w(), dialog.fn()); }, "축군 다른이름으로 저장"},
    };
    for (const auto& c : cases) {
        msgs.clear();
        c.run();
        // Each command shows exactly one message and returns before any name dialog, as the check
        // of dialog.shown below confirms.
        ASSERT_EQ(msgs.log.size(), 1u);
        EXPECT_EQ(msgs.log[0].text, "등록된 축군이 없습니다.");
        EXPECT_EQ(msgs.log[0].title, c.title);
    }
    EXPECT_TRUE(dialog.shown.empty());
}

TEST_F(GroupManageTest, GroupListWithSavedRationTotals) {
    // Kind 2 should appear in the list as "거세우 육성 및 비육". B keeps kind 0, which gives an empty kind
    // name.
    exec("update 축군 set 축종 = 2, 사양단계 = '비육 전기', 체중 = 371 where 축군명 = 'A'");
    exec("update 원료선택 set 원물배합량 = 5, 금액 = 120.5 where 축군명 = 'A'");
    auto groups = listGroups(db());
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].name, "A");
    EXPECT_TRUE(groups[0].recent);
    EXPECT_EQ(groups[0].kindName, "거세우 육성 및 비육");
    EXPECT_EQ(groups[0].stage, "비육 전기");
    // A's single chosen ingredient gives 1, and the amount and per-kg cost come from that row's
    // 원물배합량 and 금액.
    EXPECT_EQ(groups[0].ingredients, 1);
    EXPECT_EQ(groups[0].amount, 5);
    EXPECT_EQ(groups[0].costPerKg, 120.5);
    EXPECT_EQ(groups[1].name, "B");
    EXPECT_FALSE(groups[1].recent);
    EXPECT_EQ(groups[1].kind, 0);
    EXPECT_EQ(groups[1].kindName, "");
}
