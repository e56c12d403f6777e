// The composition table window's model on a real farm file: loading and its read errors,
// the edit rules, Delete, the column formats, the header highlight and the close question.
#include <sqlite3.h>

#include "composition_fixture.h"
#include "farmfile/engine_errors.h"

using namespace ruvanta;
using namespace ruvanta::test;

namespace {

using CompositionModel = CompositionFixture;

// Six rows hold the header and the five ingredients, ordered by category (농후사료, 농산부산물, 조사료, 보충사료)
// and then by name, so 대두박 precedes 옥수수. Opening begins a transaction with nothing changed yet.
TEST_F(CompositionModel, LoadsRowsByCategoryOrderThenNameWithEveryNutrientColumn) {
    CompositionWindowModel& m = open();
    EXPECT_TRUE(m.inTransaction());
    EXPECT_FALSE(m.f_Update);
    ASSERT_EQ(m.grid.rows(), 6);
    std::vector<std::string> names;
    for (int r = 1; r < 6; ++r) names.push_back(m.grid.text(r, kCompNameCol));
    EXPECT_EQ(names, (std::vector<std::string>{"대두박", "옥수수", "밀기울", "볏짚", "석회석"}));
    EXPECT_EQ(m.grid.text(1, kCompCategoryCol), "농후사료");
    EXPECT_EQ(m.grid.text(5, kCompCategoryCol), "보충사료");
    ASSERT_EQ(m.nutrients.size(), 12u);  // every nutrient, whatever 표시여부 says
    // Nutrient headers put the unit on a second line after \n. Column 2 holds 단가, the first
    // nutrient, and the cursor starts there on row 1.
    EXPECT_EQ(m.grid.text(0, 2), "단가\n(원/kg)");
    EXPECT_EQ(m.grid.text(0, 3), "건물\n(%원물)");
    EXPECT_EQ(cell("옥수수", "조단백"), "9.25");
    EXPECT_EQ(cell("석회석", "단가"), "");
    EXPECT_EQ(m.grid.row(), 1);
    EXPECT_EQ(m.grid.col(), 2);
    // Column formats from the widest decimals.
    EXPECT_EQ(m.grid.column(colOf("단가")).pattern, "#,##0");
    EXPECT_EQ(m.grid.column(colOf("TDN")).pattern, "#,##0.0");
    EXPECT_EQ(m.grid.column(colOf("조단백")).pattern, "#,##0.00");
    EXPECT_TRUE(msgs.log.empty());
}

TEST_F(CompositionModel, EmptyTablesAndReadErrors) {
    exec("delete from 원료성분표");
    // load원료성분표 runs a second time here and still succeeds with no values; the five ingredients
    // keep their rows.
    EXPECT_TRUE(open().load원료성분표());
    EXPECT_EQ(model->grid.rows(), 6);
    EXPECT_EQ(cell("옥수수", "단가"), "");
    model.reset();

    // A value of an ingredient whose category is unknown: the loading stops with its name,
    // and the window stays usable.
    exec("insert into 원료성분표 values ('옥수수', '단가', 300)");
    exec("insert into 원료명(원료명, 원료구분) values ('가공밀', '없는구분')");
    exec("insert into 원료성분표 values ('가공밀', '단가', 10)");
    open();
    EXPECT_EQ(msgs.lastText(), std::string(kMsgReadNoIngredient) + "\n가공밀");
    EXPECT_EQ(msgs.log.back().icon, Icon::Error);
    // The transaction is begun despite the read error.
    EXPECT_TRUE(model->inTransaction());
    EXPECT_EQ(rowOf("가공밀"), -1);
    model.reset();

    exec("delete from 원료성분표 where 원료명 = '가공밀'");
    // A value under a nutrient absent from 영양소명 stops the loading with that nutrient's name.
    exec("insert into 원료성분표 values ('옥수수', '비타민', 10)");
    msgs.clear();
    open();
    EXPECT_EQ(msgs.lastText(), std::string(kMsgReadNoNutrient) + "\n비타민");
    EXPECT_TRUE(type("대두박", "단가", "640"));  // the window still works
    model.reset();

    exec("delete from 원료성분표");
    exec("delete from 영양소명");
    exec("delete from 원료명");
    msgs.clear();
    open();
    // With 영양소명 emptied too, kMsgNoNutrients is the only message.
    EXPECT_EQ(msgs.texts(), std::vector<std::string>{kMsgNoNutrients});
    EXPECT_EQ(model->grid.rows(), 1);
    EXPECT_EQ(model->grid.cols(), 2);
}

// One text typed into 옥수수 and what must follow; kept is nullopt when no 원료성분표 row may remain.
struct EditCase {
    const char* nutrient;
    const char* typed;
    bool accepted;
    const char* shown;           // the cell afterwards
    std::optional<double> kept;  // the stored value afterwards
    bool dirty;                  // the save button afterwards
};

// Each case opens afresh and resets at the end, so every edit starts from the seeded 옥수수 values.
// Values round to two decimals, half to even: 12.345 becomes 12.34 and 12.355 becomes 12.36. 건물
// and 조지방 allow at most 100, so 150 is refused and 건물 shows its old 88, while 단가, 조단백 and TDN take
// 150. 0 or an emptied cell deletes the row. Text that trims to the stored value, or to nothing on
// an empty cell, writes nothing and leaves f_Update false.
TEST_F(CompositionModel, EditRules) {
    const EditCase cases[] = {
        {"조단백", "12.346", true, "12.35", 12.35, true},  // two decimals
        {"조단백", "12.345", true, "12.34", 12.34, true},  // half to even
        {"조단백", "12.355", true, "12.36", 12.36, true},
        {"단가", "150", true, "150", 150, true},
        {"조단백", "150", true, "150", 150, true},
        {"TDN", "150", true, "150", 150, true},
        {"단가", "99999", true, "99999", 99999, true},
        {"조지방", "150", false, "", std::nullopt, false},  // above 100
        {"조지방", "100", true, "100", 100, true},
        {"건물", "150", false, "88", 88, false},
        {"건물", "100.004", true, "100", 100, true},     // rounds into the range
        {"TDN", "0", true, "", std::nullopt, true},      // 0 deletes the row
        {"TDN", "", true, "", std::nullopt, true},       // so does an emptied cell
        {"조지방", " ", true, "", std::nullopt, false},  // unchanged: nothing written
        {"단가", " 300 ", true, "300", 300, false},
    };
    for (const EditCase& c : cases) {
        open();
        msgs.clear();
        SCOPED_TRACE(std::string(c.nutrient) + " <- '" + c.typed + "'");
        EXPECT_EQ(type("옥수수", c.nutrient, c.typed), c.accepted);
        EXPECT_EQ(cell("옥수수", c.nutrient), c.shown);
        EXPECT_EQ(stored("옥수수", c.nutrient), c.kept);
        EXPECT_EQ(model->f_Update, c.dirty);
        EXPECT_TRUE(msgs.log.empty());
        model.reset();  // rolls back
    }
}

// 건물 and 수분 are kept summing to 100. 수분 30 writes 건물 70, 건물 0 deletes 건물 and sets 수분 100, and
// 87.555 rounds to 87.56, leaving 12.44. The 수분 pattern takes two decimals from 12.44 and drops
// them once that value is gone.
TEST_F(CompositionModel, DryMatterAndMoistureAddUpAfterEitherIsTyped) {
    open();
    EXPECT_TRUE(type("옥수수", "수분", "30"));
    EXPECT_EQ(stored("옥수수", "수분"), 30);
    EXPECT_EQ(stored("옥수수", "건물"), 70);
    EXPECT_EQ(cell("옥수수", "건물"), "70");
    EXPECT_TRUE(type("옥수수", "건물", "0"));
    EXPECT_EQ(stored("옥수수", "건물"), std::nullopt);
    EXPECT_EQ(stored("옥수수", "수분"), 100);
    EXPECT_EQ(cell("옥수수", "수분"), "100");
    EXPECT_TRUE(type("옥수수", "건물", "87.555"));
    EXPECT_EQ(stored("옥수수", "건물"), 87.56);
    EXPECT_EQ(stored("옥수수", "수분"), 12.44);
    EXPECT_EQ(model->grid.column(colOf("수분")).pattern, "#,##0.00");
    // Delete on one of the two leaves the other.
    model->deleteValue(rowOf("옥수수"), colOf("수분"), true);
    EXPECT_EQ(stored("옥수수", "수분"), std::nullopt);
    EXPECT_EQ(stored("옥수수", "건물"), 87.56);
    EXPECT_EQ(model->grid.column(colOf("수분")).pattern, "#,##0");
}

TEST_F(CompositionModel, ColumnFormatFollowsItsWidestValue) {
    open();
    ASSERT_TRUE(type("옥수수", "조섬유", "1"));
    ASSERT_TRUE(type("대두박", "조섬유", "2.5"));
    EXPECT_EQ(model->grid.column(colOf("조섬유")).pattern, "#,##0.0");
    ASSERT_TRUE(type("볏짚", "조섬유", "3.25"));
    EXPECT_EQ(model->grid.column(colOf("조섬유")).pattern, "#,##0.00");
    model->deleteValue(rowOf("볏짚"), colOf("조섬유"), true);
    EXPECT_EQ(model->grid.column(colOf("조섬유")).pattern, "#,##0.0");
    ASSERT_TRUE(type("대두박", "조섬유", "1.50"));
    EXPECT_EQ(model->grid.column(colOf("조섬유")).pattern, "#,##0.0");
}

TEST_F(CompositionModel, DeleteKeyRemovesTheValueOnlyWhenTheCellIsInView) {
    open();
    // The last argument says whether the cell is in view; with false the model only beeps and
    // changes neither the file nor f_Update.
    model->deleteValue(rowOf("대두박"), colOf("조단백"), false);
    EXPECT_EQ(msgs.beeps, 1);
    EXPECT_EQ(stored("대두박", "조단백"), 49.5);
    EXPECT_FALSE(model->f_Update);
    model->deleteValue(rowOf("대두박"), colOf("조단백"), true);
    EXPECT_EQ(stored("대두박", "조단백"), std::nullopt);
    EXPECT_EQ(cell("대두박", "조단백"), "");
    EXPECT_TRUE(model->f_Update);
}

TEST_F(CompositionModel, DatabaseErrorRollsBackOnlyThatEdit) {
    open();
    ASSERT_TRUE(type("옥수수", "단가", "310"));
    // A trigger makes the write of 건물 fail, after 수분 was written in the same edit.
    exec(
        "create trigger refuse before insert on 원료성분표 when new.영양소명 = '건물' "
        "begin select raise(abort, '쓰기 거부'); end");
    exec("delete from 원료성분표 where 원료명 = '석회석'");
    exec("insert into 원료성분표 values ('석회석', '칼슘', 38)");
    // Typing 수분 on 석회석 writes 수분 and then 건물 = 95 in one edit. The trigger refuses the 건물 insert,
    // so the whole edit rolls back while 옥수수's 310 stays in the open transaction.
    EXPECT_FALSE(type("석회석", "수분", "5"));
    // The message joins kLabelSaveValue with the engine text for SQLITE_CONSTRAINT_TRIGGER and the
    // trigger's own message.
    EXPECT_EQ(msgs.lastText(),
              std::string(kLabelSaveValue) + engineErrorText(SQLITE_CONSTRAINT_TRIGGER, "쓰기 거부"));
    EXPECT_EQ(msgs.log.back().icon, Icon::Error);
    EXPECT_EQ(stored("석회석", "수분"), std::nullopt);  // the half-done edit is gone
    EXPECT_EQ(stored("옥수수", "단가"), 310);           // the earlier one stays pending
    EXPECT_EQ(cell("석회석", "수분"), "");
    EXPECT_TRUE(model->inTransaction());
    // Commits 310 and begins a new transaction, which the reset then discards before the trigger
    // is dropped outside the model.
    model->save변경자료();
    model.reset();                // the window closed, its next transaction with it
    exec("drop trigger refuse");  // a file carrying a trigger is not opened again
    reopenFile();
    EXPECT_EQ(stored("옥수수", "단가"), 310);
}

// key answers whether the key goes on to the table and whether it beeped. Outside an edit, only
// Character and Space are refused. Inside one, Character, Tab and a second point are refused,
// while Enter passes. Each refusal adds exactly one beep.
TEST_F(CompositionModel, KeysOnCellsAndInTheEditor) {
    open();
    struct KeyCase {
        TableKey key;
        bool editing;
        const char* text;
        bool pass, beep;
    };
    // Enter goes on to the table, which moves the cursor down (ending an edit).
    const KeyCase cases[] = {
        {TableKey::Digit, false, "", true, false},     {TableKey::Dot, false, "", true, false},
        {TableKey::Backspace, false, "", true, false}, {TableKey::Tab, false, "", true, false},
        {TableKey::Escape, false, "", true, false},    {TableKey::Other, false, "", true, false},
        {TableKey::Down, false, "", true, false},      {TableKey::Enter, false, "", true, false},
        {TableKey::Character, false, "", false, true}, {TableKey::Space, false, "", false, true},
        {TableKey::Digit, true, "1.2", true, false},   {TableKey::Dot, true, "12", true, false},
        {TableKey::Dot, true, "1.2", false, true},  // a second point
        {TableKey::Character, true, "1", false, true}, {TableKey::Tab, true, "1", false, true},
        {TableKey::Enter, true, "1", true, false},
    };
    for (const KeyCase& c : cases) {
        const int beeps = msgs.beeps;
        const KeyResult r = model->editor().key(c.key, c.editing, c.text);
        EXPECT_EQ(r.pass, c.pass) << static_cast<int>(c.key) << " editing " << c.editing;
        EXPECT_EQ(r.beeped, c.beep) << static_cast<int>(c.key) << " editing " << c.editing;
        EXPECT_EQ(msgs.beeps - beeps, c.beep ? 1 : 0);
    }
}

// While focused, the header cell of the cursor's column and both fixed cells of its row take
// selBack, and moving the cursor clears the old ones. Without focus, no header cell changes.
TEST_F(CompositionModel, HeaderHighlightFollowsTheCursorWhileFocused) {
    open();
    Grid& g = model->grid;
    const Rgb sel = model->selBack;
    EXPECT_EQ(g.cell(0, 2).back, clrFixedBack);  // not focused: nothing highlighted
    model->focusIn();
    EXPECT_EQ(g.cell(0, 2).back, sel);
    EXPECT_EQ(g.cell(1, 0).back, sel);
    EXPECT_EQ(g.cell(1, 1).back, sel);
    g.setCursor(3, 5);
    EXPECT_EQ(g.cell(0, 2).back, clrFixedBack);
    EXPECT_EQ(g.cell(1, 1).back, clrFixedBack);
    EXPECT_EQ(g.cell(0, 5).back, sel);
    EXPECT_EQ(g.cell(3, 0).back, sel);
    model->focusOut();
    for (int c = 2; c < g.cols(); ++c) EXPECT_EQ(g.cell(0, c).back, clrFixedBack);
    EXPECT_EQ(g.cell(3, 0).back, clrFixedBack);
    g.setCursor(4, 4);  // moves without the focus leave the header alone
    EXPECT_EQ(g.cell(0, 4).back, clrFixedBack);
}

TEST_F(CompositionModel, SaveQuestionOnClose) {
    struct CloseCase {
        Answer answer;
        bool closes;
        double priceAfterReopen;
    };
    // Each case first resets 옥수수's 단가 to 300 outside the model, since Yes and Cancel leave 333
    // committed. Yes commits 333 and No discards it. Cancel keeps the window and its transaction
    // open until closeWithoutAsking, which keeps 333.
    for (const CloseCase& c : {CloseCase{Answer::Yes, true, 333}, CloseCase{Answer::No, true, 300},
                               CloseCase{Answer::Cancel, false, 333}}) {
        exec("update 원료성분표 set 함량 = 300 where 원료명 = '옥수수' and 영양소명 = '단가'");
        open();
        ASSERT_TRUE(type("옥수수", "단가", "333"));
        msgs.answers = {c.answer};
        EXPECT_EQ(model->closeAsking(), c.closes);
        EXPECT_EQ(msgs.log.back().text, kAskSaveChanges);
        EXPECT_EQ(msgs.log.back().buttons, Buttons::YesNoCancel);
        if (!c.closes) {
            EXPECT_TRUE(model->inTransaction());
            model->closeWithoutAsking();  // the session ends: kept without asking
        }
        reopenFile();
        EXPECT_EQ(stored("옥수수", "단가"), c.priceAfterReopen);
    }
    // Nothing changed: no question, the empty transaction ends.
    open();
    msgs.clear();
    EXPECT_TRUE(model->closeAsking());
    EXPECT_TRUE(msgs.log.empty());
    EXPECT_FALSE(model->inTransaction());
}

// Saving commits 175, turns the save button off and begins a new transaction, so the later 999 is
// the only change that No discards.
TEST_F(CompositionModel, SaveCommitsAndKeepsAPendingTransaction) {
    open();
    ASSERT_TRUE(type("볏짚", "단가", "175"));
    EXPECT_TRUE(model->saveEnabled());
    model->save변경자료();
    EXPECT_FALSE(model->saveEnabled());
    EXPECT_TRUE(model->inTransaction());
    ASSERT_TRUE(type("볏짚", "단가", "999"));
    msgs.answers = {Answer::No};
    EXPECT_TRUE(model->closeAsking());
    reopenFile();
    EXPECT_EQ(stored("볏짚", "단가"), 175);
}

// commitForImport commits 175 and ends the transaction, so the import's write of 160 lands outside
// it. resumeAfterImport(true) begins again, shows 160 and clears f_Update, and closing with No
// cannot undo the import.
TEST_F(CompositionModel, ImportCommitsWhatIsPendingAndBeginsAgain) {
    open();
    ASSERT_TRUE(type("볏짚", "단가", "175"));
    model->commitForImport();
    EXPECT_FALSE(model->inTransaction());
    exec("update 원료성분표 set 함량 = 160 where 원료명 = '볏짚' and 영양소명 = '단가'");  // the import
    model->resumeAfterImport(true);
    EXPECT_TRUE(model->inTransaction());
    EXPECT_FALSE(model->f_Update);
    EXPECT_EQ(cell("볏짚", "단가"), "160");
    msgs.answers = {Answer::No};
    model->closeAsking();
    reopenFile();
    EXPECT_EQ(stored("볏짚", "단가"), 160);
}

}  // namespace
