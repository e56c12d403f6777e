// The ration window model: requirement and ingredient edits with their refusals and
// Delete resets, the status indicator, the calculation's guards, the group list and the
// save questions.
#include <gtest/gtest.h>

#include "formulation/group_params.h"
#include "group_store_support.h"
#include "shell/numbers.h"

using namespace ruvanta;
using ruvanta::test::FarmFixture;

namespace {

class RationModelTest : public FarmFixture {
protected:
    // Group A (kind 2, stage 비육 전기) with three ingredients, 볏짚 without an upper limit.
    void SetUp() override {
        FarmFixture::SetUp();
        addGroupRow("A", true);
        addGroupRow("B");
        chooseIngredient("A", "농후사료", "옥수수");
        chooseIngredient("A", "농후사료", "대두박");
        chooseIngredient("A", "조사료", "볏짚", 0);
        openWindow();
        w().paramTable.chooseKind("거세우 육성 및 비육");
        w().paramTable.chooseStage("비육 전기");
        msgs.clear();
    }
    RationWindowModel& w() { return *model; }
    int row(const std::string& ingredient) { return w().ws.ingRow(w().ws.find원료(ingredient)); }
    int reqRow(int pos) { return w().ws.reqRow(pos); }
    Grid& r() { return w().ws.rGrid; }
    Grid& i() { return w().ws.iGrid; }
};

}  // namespace

TEST_F(RationModelTest, IngredientRowsLoadInCategoryOrderWithPrices) {
    ASSERT_EQ(w().ws.ingredientCount(), 3);
    EXPECT_EQ(w().ws.get원료명(0), "대두박");
    EXPECT_EQ(w().ws.get원료명(1), "옥수수");
    EXPECT_EQ(w().ws.get원료명(2), "볏짚");
    EXPECT_EQ(i().text(row("옥수수"), icol::단가), "380");
    EXPECT_EQ(w().ws.roughageCount, 1);
}

TEST_F(RationModelTest, RequirementEdits) {
    const int tdn = reqRow(w().ws.posTDN);
    // A lower limit above the upper one, and the reverse, are refused.
    ASSERT_TRUE(w().requirementTable.edit(tdn, rcol::상한, "100"));
    EXPECT_FALSE(w().requirementTable.edit(tdn, rcol::하한, "110"));
    EXPECT_EQ(msgs.lastText(), kMsgReqLowerAboveUpper);
    EXPECT_FALSE(w().requirementTable.edit(tdn, rcol::상한, "90"));
    EXPECT_EQ(msgs.lastText(), kMsgReqUpperBelowLower);
    EXPECT_EQ(r().text(tdn, rcol::상한), "100");

    // A new requirement is rounded to 2 decimals and brings back the default limits.
    w().ws.status = CalcStatus::Done;
    w().ws.unsaved = false;
    ASSERT_TRUE(w().requirementTable.edit(tdn, rcol::요구량, "5.678"));
    EXPECT_EQ(r().text(tdn, rcol::요구량), "5.68");
    EXPECT_EQ(r().text(tdn, rcol::하한), "100");
    EXPECT_EQ(r().text(tdn, rcol::상한), "120");
    EXPECT_EQ(w().ws.status, CalcStatus::NeedsRecalc);
    EXPECT_TRUE(w().ws.unsaved);

    // Dry matter carries the as-fed requirement at the lower moisture limit (25 %).
    ASSERT_TRUE(w().requirementTable.edit(reqRow(w().ws.pos건물섭취량), rcol::요구량, "9"));
    EXPECT_EQ(r().text(reqRow(w().ws.pos원물섭취량), rcol::요구량), "12");

    // The derived rows cannot be edited.
    EXPECT_FALSE(w().requirementTable.edit(reqRow(w().ws.pos수분함량), rcol::요구량, "30"));
}

TEST_F(RationModelTest, RequirementDeleteKey) {
    const int cp = reqRow(w().ws.pos조단백);
    ASSERT_TRUE(w().requirementTable.edit(cp, rcol::하한, "90"));
    w().ws.status = CalcStatus::Done;
    w().ws.rationEdited = false;
    w().requirementTable.deleteKey(cp, rcol::하한);
    EXPECT_EQ(r().text(cp, rcol::하한), "100");  // the default limit
    w().requirementTable.deleteKey(cp, rcol::요구량);
    EXPECT_EQ(r().text(cp, rcol::요구량), "");
    EXPECT_EQ(r().text(cp, rcol::하한), "");
    EXPECT_EQ(r().text(cp, rcol::상한), "");
    EXPECT_TRUE(w().ws.rationEdited);
    EXPECT_EQ(w().ws.status, CalcStatus::Done);  // the Delete key here leaves the indicator
}

TEST_F(RationModelTest, IngredientEdits) {
    const int corn = row("옥수수"), straw = row("볏짚");
    // An empty upper limit counts as 0.
    EXPECT_FALSE(w().ingredientTable.edit(straw, icol::하한, "5"));
    EXPECT_EQ(msgs.lastText(), kMsgIngLowerAboveUpper);
    EXPECT_EQ(i().text(straw, icol::하한), "");
    ASSERT_TRUE(w().ingredientTable.edit(corn, icol::하한, "2"));
    EXPECT_FALSE(w().ingredientTable.edit(corn, icol::상한, "1"));
    EXPECT_EQ(msgs.lastText(), kMsgIngUpperBelowLower);

    // Amounts keep 3 decimals, prices 1.
    ASSERT_TRUE(w().ingredientTable.edit(corn, icol::배합량, "0.12345"));
    EXPECT_EQ(i().text(corn, icol::배합량), "0.123");
    ASSERT_TRUE(w().ingredientTable.edit(straw, icol::배합량, "0.1"));
    EXPECT_EQ(w().ws.status, CalcStatus::NeedsRecalc);
    EXPECT_TRUE(w().ws.rationEdited);

    // A price change re-evaluates the costs at once but leaves the indicator.
    w().ws.status = CalcStatus::Done;
    ASSERT_TRUE(w().ingredientTable.edit(corn, icol::단가, "0.12345"));
    EXPECT_EQ(i().text(corn, icol::단가), "0.1");
    EXPECT_EQ(w().ws.status, CalcStatus::Done);
    ASSERT_TRUE(w().ingredientTable.edit(corn, icol::단가, "300"));
    EXPECT_EQ(i().text(corn, icol::금액), "165.5");  // 300 × 0.123 ÷ 0.223
    EXPECT_EQ(w().ws.status, CalcStatus::Done);
}

TEST_F(RationModelTest, IngredientDeleteKey) {
    const int corn = row("옥수수");
    ASSERT_TRUE(w().ingredientTable.edit(corn, icol::배합량, "6"));
    ASSERT_FALSE(i().text(corn, icol::배합비).empty());

    struct Step {
        int col;
        std::string cell;
        std::string after;
        bool acts;
    } steps[] = {
        {icol::상한, "", "999", false},  // already 999: nothing
        {icol::상한, "500", "999", true}, {icol::하한, "2", "", true},   {icol::하한, "", "", false},
        {icol::단가, "229.16", "", true}, {icol::배합량, "6", "", true},
    };
    for (const auto& s : steps) {
        if (!s.cell.empty()) i().setNumber(corn, s.col, parseNumber(s.cell));
        w().ws.status = CalcStatus::Done;
        w().ws.rationEdited = false;
        w().ingredientTable.deleteKey(corn, s.col);
        EXPECT_EQ(i().text(corn, s.col), s.after) << s.col;
        EXPECT_EQ(w().ws.status, s.acts ? CalcStatus::NeedsRecalc : CalcStatus::Done) << s.col;
        EXPECT_EQ(w().ws.rationEdited, s.acts) << s.col;
    }
    EXPECT_EQ(i().text(corn, icol::배합비), "");
}

TEST_F(RationModelTest, CalculationGuards) {
    struct Case {
        std::function<void()> arrange;
        std::string message;
    } cases[] = {
        {[&] { w().ws.pGrid.setText(kParamRow, pcol::축종, ""); }, kMsgChooseKind},
        {[&] { w().ws.resetIngredientRows(0); }, kMsgChooseIngredients},
        {[&] { w().ws.pGrid.setValue(kParamRow, pcol::일당증체, 2); }, kMsgGain},
        {[&] { w().groups.clear(); }, kMsgAddGroup},
    };
    for (const auto& c : cases) {
        w().fill축군목록("A");
        w().paramTable.chooseKind("거세우 육성 및 비육");
        msgs.clear();
        c.arrange();
        w().calc배합비();
        EXPECT_EQ(msgs.texts(), std::vector<std::string>{c.message});
        EXPECT_TRUE(w().calcButtonEnabled);
        EXPECT_FALSE(msgs.busy);
        EXPECT_EQ(w().lastSolve.outcome, SolveOutcome::LogFailed);  // nothing was solved
    }
}

TEST_F(RationModelTest, OpeningChoosesTheRecentGroupElseTheFirst) {
    EXPECT_EQ(w().cur축군명, "A");
    exec("update 축군명 set 최근축군 = 0");
    exec("update 축군명 set 최근축군 = 1 where 축군명 = 'B'");
    EXPECT_EQ(openWindow().cur축군명, "B");
    exec("update 축군명 set 최근축군 = 0");
    EXPECT_EQ(openWindow().cur축군명, "A");
    exec("delete from 축군명");
    msgs.clear();
    openWindow();
    EXPECT_EQ(w().cur축군명, "");
    EXPECT_EQ(msgs.texts(), std::vector<std::string>{kMsgNoGroups});
    EXPECT_EQ(w().ws.status, CalcStatus::None);
    EXPECT_FALSE(w().ws.pGrid.enabled);
}

TEST_F(RationModelTest, SwitchingGroupsAsksAboutUnsavedChanges) {
    ASSERT_TRUE(w().ws.unsaved);
    // Cancel: the list shows the current group again.
    msgs.answers = {Answer::Cancel};
    EXPECT_FALSE(w().select축군("B"));
    EXPECT_EQ(w().cur축군명, "A");
    EXPECT_EQ(w().chosenGroup(), "A");
    EXPECT_EQ(msgs.log.back().text, kAskSaveSwitch);
    EXPECT_EQ(msgs.log.back().buttons, Buttons::YesNoCancel);

    // No: B is loaded, A's stored data stays as it was (no kind stored).
    msgs.answers = {Answer::No};
    EXPECT_TRUE(w().select축군("B"));
    EXPECT_EQ(w().cur축군명, "B");
    EXPECT_FALSE(w().ws.unsaved);
    EXPECT_EQ(scalar("select 축종 from 축군 where 축군명 = 'A'"), 0);
    EXPECT_EQ(strings("select 축군명 from 축군명 where 최근축군 <> 0"), std::vector<std::string>{"B"});
    // B has no requirement rows: none of A's may show.
    EXPECT_EQ(w().ws.rGrid.text(w().ws.reqRow(w().ws.pos건물섭취량), rcol::요구량), "");

    // The group on display chosen again: nothing at all.
    msgs.clear();
    EXPECT_TRUE(w().select축군("B"));
    EXPECT_TRUE(msgs.log.empty());
}

TEST_F(RationModelTest, ClosingPrintingAndSelectionQuestions) {
    // Close: cancel keeps the window; no discards.
    msgs.answers = {Answer::Cancel};
    EXPECT_FALSE(w().queryClose(CloseReason::User));
    msgs.answers = {Answer::No};
    EXPECT_TRUE(w().queryClose(CloseReason::Program));
    EXPECT_FALSE(w().ws.unsaved);
    EXPECT_EQ(scalar("select 축종 from 축군 where 축군명 = 'A'"), 0);

    // Print while a recalculation is due: no stops before anything else.
    w().ws.status = CalcStatus::NeedsRecalc;
    bool shown = false;
    msgs.clear();
    msgs.answers = {Answer::No};
    EXPECT_FALSE(w().cmd인쇄_Click([&] { shown = true; }));
    EXPECT_FALSE(shown);
    EXPECT_EQ(msgs.texts(), std::vector<std::string>{kAskPrintAnyway});

    // Ingredient selection after an ingredient edit: yes saves first.
    ASSERT_TRUE(w().ingredientTable.edit(row("옥수수"), icol::배합량, "4"));
    msgs.answers = {Answer::Yes};
    EXPECT_TRUE(w().cmd원료_선택_Click([] { return false; }));
    EXPECT_EQ(scalar("select 원물배합량 from 원료선택 where 축군명 = 'A' and 원료명 = '옥수수'"), 4);

    // The application ending saves without asking.
    w().paramTable.chooseKind("숫소 육성 및 비육");
    msgs.clear();
    EXPECT_TRUE(w().queryClose(CloseReason::System));
    EXPECT_TRUE(msgs.log.empty());
    EXPECT_EQ(scalar("select 축종 from 축군 where 축군명 = 'A'"), 1);
}

TEST_F(RationModelTest, FlushReplacesIngredientRowsAndKeepsTheSaveState) {
    ASSERT_TRUE(w().ingredientTable.edit(row("옥수수"), icol::배합량, "4"));
    chooseIngredient("A", "농후사료", "보리");
    bool unsaved = w().ws.unsaved;
    w().flush원료();
    EXPECT_EQ(w().ws.ingredientCount(), 4);
    EXPECT_EQ(i().text(row("옥수수"), icol::배합량), "");  // the typed amount is gone
    EXPECT_EQ(w().ws.unsaved, unsaved);
    EXPECT_FALSE(w().ws.rationEdited);
    // The new ingredient's composition is taken over from the composition table.
    EXPECT_EQ(w().ws.status, CalcStatus::NeedsRecalc);
}

TEST_F(RationModelTest, FocusReturnsAfterTheCalculation) {
    w().focusLost(RationControl::IngredientTable);
    w().focus = RationControl::CalcButton;
    w().calc배합비();
    EXPECT_EQ(w().focus, RationControl::IngredientTable);
}

TEST_F(RationModelTest, KeysTypingAndMovingBetweenEditableCells) {
    using K = TableKey;
    using C = RationControl;
    // Typing rules: what passes, what beeps.
    struct Case {
        C table;
        K key;
        bool editing;
        const char* text;
        bool pass;
    } cases[] = {
        {C::ParamTable, K::Space, false, "", true},       {C::ParamTable, K::Other, false, "", false},
        {C::ParamTable, K::Dot, true, "1.5", false},      {C::ParamTable, K::Dot, true, "15", true},
        {C::RequirementTable, K::Tab, false, "", true},   {C::RequirementTable, K::Space, false, "", false},
        {C::RequirementTable, K::Dot, true, "0.", false}, {C::IngredientTable, K::Digit, true, "1", true},
        {C::IngredientTable, K::Tab, true, "1", false},
    };
    for (const auto& c : cases) {
        int beeps = msgs.beeps;
        KeyResult r = w().editor(c.table)->key(c.key, c.editing, c.text);
        EXPECT_EQ(r.pass, c.pass) << static_cast<int>(c.table) << "/" << static_cast<int>(c.key);
        EXPECT_EQ(msgs.beeps - beeps, c.pass ? 0 : 1);
    }

    // Parameter table of kind 2: Right skips the hidden columns; at the last shown one it beeps.
    Grid& p = w().ws.pGrid;
    p.setCursor(kParamRow, pcol::일당증체);
    EXPECT_TRUE(w().editor(C::ParamTable)->key(K::Right, false).moved);
    EXPECT_EQ(p.col(), pcol::수분하한);
    p.setCursor(kParamRow, pcol::배합기용량);
    KeyResult edge = w().editor(C::ParamTable)->key(K::Enter, true, "500");
    EXPECT_TRUE(edge.beeped);
    EXPECT_TRUE(edge.endEdit);
    EXPECT_TRUE(w().editor(C::ParamTable)->key(K::Down, false).beeped);  // a single data row

    // Requirement table: Enter goes down, not past the last row.
    Grid& rq = w().ws.rGrid;
    rq.setCursor(reqRow(w().ws.pos칼슘), rcol::하한);
    EXPECT_TRUE(w().editor(C::RequirementTable)->key(K::Enter, true, "100").moved);
    EXPECT_EQ(rq.row(), reqRow(w().ws.pos인));
    KeyResult last = w().editor(C::RequirementTable)->key(K::Enter, false);
    EXPECT_FALSE(last.moved);
    EXPECT_FALSE(last.pass);

    // Ingredient table: arrows stay among the editable columns.
    Grid& ig = w().ws.iGrid;
    ig.setCursor(row("옥수수"), icol::상한);
    EXPECT_TRUE(w().editor(C::IngredientTable)->key(K::Right, false).beeped);
    EXPECT_TRUE(w().editor(C::IngredientTable)->key(K::Left, true, "5").moved);
    EXPECT_EQ(ig.col(), icol::하한);
    ig.setCursor(row("옥수수"), icol::단가);
    EXPECT_TRUE(w().editor(C::IngredientTable)->key(K::Left, false).beeped);
}

// f_RationEdited is cleared by the save and by the ingredient refresh only: a group switch
// or a refill of the group list answered "아니요" keeps the question before 원료 선택.
TEST_F(RationModelTest, RationEditedSurvivesGroupSwitchAndListRefill) {
    const std::function<void()> ways[] = {
        [&] {
            msgs.answers = {Answer::No};
            ASSERT_TRUE(w().select축군("B"));
        },
        [&] { w().fill축군목록("B"); },
    };
    for (const auto& away : ways) {
        exec("update 축군명 set 최근축군 = (축군명 = 'A')");
        openWindow();
        w().paramTable.chooseKind("거세우 육성 및 비육");
        ASSERT_TRUE(w().ingredientTable.edit(row("옥수수"), icol::배합량, "4"));
        away();
        ASSERT_EQ(w().cur축군명, "B");
        msgs.clear();
        msgs.answers = {Answer::Cancel};
        EXPECT_FALSE(w().cmd원료_선택_Click([] { return false; }));
        EXPECT_EQ(msgs.texts(), std::vector<std::string>{kAskSave});
    }
}

// A stored 원료선택 row whose category no longer exists is left out of the ingredient table.
TEST_F(RationModelTest, RowsOfAVanishedCategoryAreLeftOut) {
    exec("insert into 원료구분(원료구분, 표시순서) values ('옛 구분', 9)");
    chooseIngredient("A", "옛 구분", "보리");
    exec("insert into 축군원료성분표 values ('A', '옛 구분', '보리', '건물', 87)");
    exec("delete from 원료구분 where 원료구분 = '옛 구분'");
    msgs.clear();
    openWindow();
    EXPECT_EQ(w().ws.ingredientCount(), 3);
    EXPECT_EQ(w().ws.find원료("보리"), -1);
    for (int r = kIngFirstRow; r < i().rows(); ++r) EXPECT_FALSE(i().text(r, icol::원료명).empty()) << r;
    for (const auto& m : msgs.texts()) EXPECT_EQ(m.find("읽기오류"), std::string::npos) << m;
}
