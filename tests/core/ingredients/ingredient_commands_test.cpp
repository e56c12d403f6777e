// The four ingredient commands of the composition window on a real farm file: the copy
// name, add, duplicate, rename and delete with their cascades over every table that has
// a 원료명 column, the reference check over a range, and discarding them at the close.
#include <sqlite3.h>

#include <set>

#include "composition_fixture.h"
#include "farmfile/engine_errors.h"
#include "ingredients/ingredient_store.h"

using namespace ruvanta;
using namespace ruvanta::test;

namespace {

// The cases show how make사본명 builds its proposal. A trailing " 사본[n]" is dropped to find the base
// name when n is 1 to 100, has no leading zero or blank, and follows a blank. Otherwise the whole
// source is the base. The proposal is then the base with the lowest copy number the lookup reports
// free.
TEST(CopyName, ProposesTheFirstFreeCopyOfTheBaseName) {
    struct Case {
        const char* source;
        std::vector<std::string> present;
        const char* proposed;
    };
    // Every copy number from 1 to 100 of X is taken, so no free number is left. The last two cases
    // therefore expect an empty proposal, both for X and for a copy of X.
    std::vector<std::string> all100;
    for (int k = 1; k <= 100; ++k) all100.push_back("X 사본[" + std::to_string(k) + "]");
    const Case cases[] = {
        {"옥수수", {"옥수수"}, "옥수수 사본[1]"},
        {"옥수수 사본[1]", {"옥수수", "옥수수 사본[1]", "옥수수 사본[2]"}, "옥수수 사본[3]"},
        {"옥수수 사본[7]", {"옥수수 사본[7]"}, "옥수수 사본[1]"},
        {"옥수수 사본[100]", {}, "옥수수 사본[1]"},
        {"옥수수 사본[101]", {}, "옥수수 사본[101] 사본[1]"},  // beyond 100: part of the name
        {"옥수수 사본[07]", {}, "옥수수 사본[07] 사본[1]"},    // leading zero: part of the name
        {"옥수수 사본[ 3]", {}, "옥수수 사본[ 3] 사본[1]"},
        {"옥수수사본[3]", {}, "옥수수사본[3] 사본[1]"},  // no blank before it
        {"X", all100, ""},
        {"X 사본[5]", all100, ""},
    };
    for (const Case& c : cases) {
        const std::set<std::string> present(c.present.begin(), c.present.end());
        // The lambda is the only lookup make사본명 gets. Whatever name it reports as present counts
        // as taken.
        EXPECT_EQ(make사본명(c.source, [&](const std::string& n) { return present.count(n) > 0; }),
                  c.proposed)
            << c.source;
    }
}

using IngredientCommands = CompositionFixture;

// The add question opens with an empty category and name. The first scripted pair answers it.
TEST_F(IngredientCommands, AddAppendsARowAndWritesTheIngredient) {
    open();
    names = {{"조사료", "알팔파"}};
    model->cmd원료_추가_Click();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].caption, "원료 추가");
    EXPECT_EQ(questions[0].category, "");
    EXPECT_EQ(questions[0].name, "");
    // The header row plus five ingredients fill rows 0 to 5, so the added ingredient lands at row
    // 6 and the grid has 7 rows.
    EXPECT_EQ(model->grid.text(6, kCompNameCol), "알팔파");  // at the end until the next load
    EXPECT_EQ(model->grid.row(), 6);
    EXPECT_TRUE(model->f_Update);
    EXPECT_EQ(strings("select 원료구분 || '/' || 사용여부 from 원료명 where 원료명 = '알팔파'"),
              std::vector<std::string>{"조사료/1"});
    // Cancelled dialog: nothing.
    model->cmd원료_추가_Click();
    EXPECT_EQ(model->grid.rows(), 7);
}

// Duplication reuses the rename dialog, preset with the source's category and a proposed copy
// name. The copy is inserted directly below the source and takes the cursor.
TEST_F(IngredientCommands, DuplicateCopiesEveryValueUnderTheChosenName) {
    open();
    model->grid.setCursor(rowOf("옥수수"), 3);
    // There is one answer for each duplication. The second changes the category, which must reach
    // both 원료명 and the grid.
    names = {{"농후사료", "옥수수 사본[1]"}, {"농산부산물", "옥수수 사본[2]"}};
    model->cmd원료_복제_Click();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].caption, "원료명 수정");
    EXPECT_EQ(questions[0].category, "농후사료");
    EXPECT_EQ(questions[0].name, "옥수수 사본[1]");
    EXPECT_EQ(rowOf("옥수수 사본[1]"), rowOf("옥수수") + 1);
    EXPECT_EQ(model->grid.row(), rowOf("옥수수 사본[1]"));
    model->grid.setCursor(rowOf("옥수수"), 3);
    model->cmd원료_복제_Click();
    EXPECT_EQ(questions[1].name, "옥수수 사본[2]");
    // Comparing the sorted nutrient=value pairs checks that each 원료성분표 value of the source was
    // copied under the new name.
    EXPECT_EQ(
        strings("select 영양소명 || '=' || 함량 from 원료성분표 where 원료명 = '옥수수 사본[2]' order by "
                "영양소명"),
        strings("select 영양소명 || '=' || 함량 from 원료성분표 where 원료명 = '옥수수' order by 영양소명"));
    EXPECT_EQ(strings("select 원료구분 from 원료명 where 원료명 = '옥수수 사본[2]'"),
              std::vector<std::string>{"농산부산물"});
    EXPECT_EQ(model->grid.text(rowOf("옥수수 사본[2]"), kCompCategoryCol), "농산부산물");
    EXPECT_EQ(cell("옥수수 사본[2]", "조단백"), "9.25");

    // More than one row selected, or no rows at all.
    msgs.clear();
    // The selection now spans from 옥수수 to 볏짚. With more than one row selected, duplication only
    // warns, and no new question is asked, so the count stays 2.
    model->selectionEnd = rowOf("볏짚");
    model->cmd원료_복제_Click();
    EXPECT_EQ(msgs.texts(), std::vector<std::string>{kMsgCopyOneOnly});
    EXPECT_EQ(questions.size(), 2u);
}

// With both tables emptied before the window opens, each command warns instead of asking. Rename
// and delete share the title 원료 수정.
TEST_F(IngredientCommands, CommandsOnAnEmptyTableWarn) {
    exec("delete from 원료성분표");
    exec("delete from 원료명");
    open();
    model->cmd원료_복제_Click();
    model->cmd원료명_수정_Click();
    model->cmd원료_삭제_Click();
    ASSERT_EQ(msgs.log.size(), 3u);
    EXPECT_EQ(msgs.log[0].title, "원료 복제");
    EXPECT_EQ(msgs.log[1].title, "원료 수정");
    EXPECT_EQ(msgs.log[2].title, "원료 수정");
    for (const auto& m : msgs.log) {
        EXPECT_EQ(m.text, kMsgNoIngredients);
        EXPECT_EQ(m.icon, Icon::Warning);
    }
    EXPECT_TRUE(questions.empty());
}

// useInGroup gives 대두박 rows in 원료선택 and 축군원료성분표, so the rename cascade has group tables to reach.
TEST_F(IngredientCommands, RenameReachesEveryTableWithAnIngredientColumn) {
    useInGroup("비육우", "대두박", "농후사료");
    // A table added to the file later, with a 원료명 column, follows as well; one whose
    // name needs quoting too.
    exec("create table \"원료 메모\"(원료명 text, 메모 text)");
    exec("insert into \"원료 메모\" values ('대두박', '수입')");
    open();
    model->grid.setCursor(rowOf("대두박"), 4);
    names = {{"농산부산물", "대두박(수입)"}};
    model->cmd원료명_수정_Click();
    EXPECT_EQ(questions[0].name, "대두박");
    EXPECT_EQ(questions[0].category, "농후사료");
    // For each table, no row keeps the old name and at least one row carries the new one.
    for (const char* table : {"원료명", "원료성분표", "원료선택", "축군원료성분표", "\"원료 메모\""}) {
        EXPECT_EQ(count(std::string("select count(*) from ") + table + " where 원료명 = '대두박'"), 0)
            << table;
        EXPECT_GT(count(std::string("select count(*) from ") + table + " where 원료명 = '대두박(수입)'"), 0)
            << table;
    }
    // Only 원료명 takes the new category.
    EXPECT_EQ(strings("select 원료구분 from 원료명 where 원료명 = '대두박(수입)'"),
              std::vector<std::string>{"농산부산물"});
    // 원료선택 takes the new name but keeps its own category, 농후사료.
    EXPECT_EQ(strings("select 원료구분 from 원료선택 where 원료명 = '대두박(수입)'"),
              std::vector<std::string>{"농후사료"});
    EXPECT_EQ(model->grid.text(model->grid.row(), kCompNameCol), "대두박(수입)");
    EXPECT_EQ(model->grid.text(model->grid.row(), kCompCategoryCol), "농산부산물");

    // A category change alone leaves the other tables alone.
    names = {{"보충사료", "대두박(수입)"}};
    model->cmd원료명_수정_Click();
    EXPECT_EQ(strings("select 원료구분 from 원료명 where 원료명 = '대두박(수입)'"),
              std::vector<std::string>{"보충사료"});
    EXPECT_EQ(strings("select 원료구분 from 축군원료성분표 where 원료명 = '대두박(수입)'"),
              std::vector<std::string>{"농후사료"});
}

TEST_F(IngredientCommands, FailedRenameLeavesNothingBehind) {
    useInGroup("비육우", "볏짚", "조사료");
    // The trigger aborts every update of 원료선택 with 잠김, so the rename fails partway through its
    // cascade.
    exec("create trigger refuse before update on 원료선택 begin select raise(abort, '잠김'); end");
    open();
    model->renameRow(rowOf("볏짚"));  // as a double-click does
    ASSERT_EQ(questions.size(), 1u);  // no answer scripted: cancelled, nothing written
    EXPECT_FALSE(model->f_Update);
    // This time the question is answered, so the rename runs into the trigger.
    names = {{"조사료", "볏짚2"}};
    model->renameRow(rowOf("볏짚"));
    // The message joins the rename label with the engine text for a trigger abort.
    EXPECT_EQ(msgs.lastText(),
              std::string(kLabelRename) + engineErrorText(SQLITE_CONSTRAINT_TRIGGER, "잠김"));
    // The old name is still in 원료명 and no value moved to 볏짚2. The grid still lists 볏짚, and
    // f_Update stays false.
    EXPECT_EQ(count("select count(*) from 원료명 where 원료명 = '볏짚'"), 1);
    EXPECT_EQ(count("select count(*) from 원료성분표 where 원료명 = '볏짚2'"), 0);
    EXPECT_NE(rowOf("볏짚"), -1);
    EXPECT_FALSE(model->f_Update);
}

// 옥수수 and 볏짚 are used by groups, so deleting them must be refused.
TEST_F(IngredientCommands, DeleteSkipsIngredientsUsedByGroupsAndAsksWithNoAsDefault) {
    useInGroup("비육우", "옥수수", "농후사료");
    useInGroup("번식우", "볏짚", "조사료");
    open();
    // All five rows: 대두박, 옥수수, 밀기울, 볏짚, 석회석.
    model->grid.setCursor(rowOf("석회석"), 2);
    // Setting the cursor on 석회석 and the selection end on 대두박 selects the range in reverse and
    // still covers all five rows.
    model->selectionEnd = rowOf("대두박");
    model->cmd원료_삭제_Click();  // no answer: the default, No
    EXPECT_EQ(msgs.log.back().text, "전체 자료를 삭제합니다.");
    EXPECT_EQ(msgs.log.back().defaultAnswer, Answer::No);
    // Six rows means the header plus all five ingredients: nothing was deleted.
    EXPECT_EQ(model->grid.rows(), 6);

    msgs.clear();
    // After Yes, each ingredient a group uses gets its own error, 볏짚 first, and is skipped. The
    // other three are removed along with their composition values.
    msgs.answers = {Answer::Yes};
    model->cmd원료_삭제_Click();
    EXPECT_EQ(msgs.texts(),
              (std::vector<std::string>{"전체 자료를 삭제합니다.",
                                        "연관된 자료가 있어 원료(볏짚)를 삭제할 수 없습니다.",
                                        "연관된 자료가 있어 원료(옥수수)를 삭제할 수 없습니다."}));
    EXPECT_EQ(msgs.log[1].icon, Icon::Error);
    EXPECT_EQ(strings("select 원료명 from 원료명 order by 원료명"),
              (std::vector<std::string>{"볏짚", "옥수수"}));
    EXPECT_EQ(count("select count(*) from 원료성분표 where 원료명 not in ('볏짚', '옥수수')"), 0);
    // Only the header, 옥수수 and 볏짚 are left, in that order.
    ASSERT_EQ(model->grid.rows(), 3);
    EXPECT_EQ(model->grid.text(1, kCompNameCol), "옥수수");
    EXPECT_EQ(model->grid.text(2, kCompNameCol), "볏짚");
    EXPECT_TRUE(model->f_Update);

    // No at the close question brings every deleted ingredient and value back.
    msgs.answers = {Answer::No};
    EXPECT_TRUE(model->closeAsking());
    EXPECT_EQ(count("select count(*) from 원료명"), 5);
    EXPECT_EQ(count("select count(*) from 원료성분표"), 16);
}

TEST_F(IngredientCommands, DeleteQuestionsForOneRowAndForARange) {
    open();
    model->grid.setCursor(rowOf("밀기울"), 2);
    msgs.answers = {Answer::Yes};
    model->cmd원료_삭제_Click();
    // A single row's question names the ingredient. The next row, 볏짚, then takes the cursor.
    EXPECT_EQ(msgs.log[0].text, "선택한 1개 자료(원료명:밀기울)를 삭제합니다.");
    EXPECT_EQ(rowOf("밀기울"), -1);
    EXPECT_EQ(model->grid.row(), rowOf("볏짚"));  // the cursor stays in the data area

    msgs.clear();
    model->grid.setCursor(rowOf("옥수수"), 2);
    model->selectionEnd = rowOf("대두박");
    model->cmd원료_삭제_Click();
    // The range from 옥수수 to 대두박 holds 2 rows. The double blank is part of the message text.
    EXPECT_EQ(msgs.log[0].text, "선택한 범위의 자료  2개를 삭제합니다.");
}

TEST_F(IngredientCommands, ContextMenuOnHeaderAndOnARow) {
    open();
    // Row 0 is the header, where only add is offered. On a data row all four commands are offered,
    // and the cursor moves to that row.
    const ContextMenuState header = model->contextMenu(0);
    EXPECT_TRUE(header.add);
    EXPECT_FALSE(header.copy || header.rename || header.remove);
    const ContextMenuState row = model->contextMenu(rowOf("볏짚"));
    EXPECT_TRUE(row.add && row.copy && row.rename && row.remove);
    EXPECT_EQ(model->grid.row(), rowOf("볏짚"));
}

}  // namespace
