// Livestock group parameters: stage defaults, milk yield, the checks with their messages,
// kind and stage choice, typed edits and the Delete key resets.
#include <gtest/gtest.h>

#include "animals/group_params.h"
#include "animals/stages.h"
#include "formulation/group_params.h"
#include "group_store_support.h"
#include "shell/numbers.h"

using namespace ruvanta;
using ruvanta::test::FarmFixture;

// Each stage's default age is the midpoint month and its weight is interpolated at that month,
// rounded half to even. For 비육 전기, (12 + 16) / 2 = 14 and 377 + (528 − 377) × 2 / 4 = 452.5, which
// rounds to 452. For the second 육성기, 131 + 81 × 3 / 6 = 171.5, which rounds to 172. A stage whose
// first and last months are equal gives its start weight and a gain of 0.
TEST(StageDefaults, MidpointAgeAndInterpolatedWeightRoundHalfToEven) {
    struct Case {
        Stage s;
        int age;
        double weight, gain;
    } cases[] = {
        {{"비육 전기", 12, 16, 377, 528}, 14, 452, 1.24},  // 452.5 -> 452
        {{"비육 중기", 17, 21, 566, 707}, 19, 636, 1.16},
        {{"육성기", 6, 11, 157, 285}, 9, 234, 0.84},
        {{"육성기", 6, 12, 131, 212}, 9, 172, 0.44},  // 171.5 -> 172
        {{"성빈우 유지", 1, 3, 300, 500}, 2, 400, 3.28},
        {{"한 달", 5, 5, 200, 200}, 5, 200, 0},  // no divisor: start weight, no gain
    };
    for (const auto& c : cases) {
        StageDefaults d = stageDefault(c.s);
        EXPECT_EQ(d.age, c.age) << c.s.name;
        EXPECT_DOUBLE_EQ(d.weight, c.weight) << c.s.name;
        EXPECT_DOUBLE_EQ(d.gain, c.gain) << c.s.name;
    }
    // ageDefault interpolates at the given month instead of the midpoint: 377 + 151 × 3 / 4 =
    // 490.25, which rounds to 490. The gain is the stage's own and does not change with age.
    StageDefaults at15 = ageDefault({"비육 전기", 12, 16, 377, 528}, 15);
    EXPECT_DOUBLE_EQ(at15.weight, 490);  // 490.25
    EXPECT_DOUBLE_EQ(at15.gain, 1.24);
}

// Only kind 6 gets milk. Days 1 to 10 give 4.8, day 11 starts the next band (4.78), and days 0 and
// below give 0. Past day 170 the yield stays at 2.02 however many days are given, and kind 5
// always gets 0.
TEST(MilkYield, BandsOfTenDaysForNursingCowsOnly) {
    struct Case {
        int kind, days;
        double milk;
    } cases[] = {
        {6, 0, 0},     {6, 1, 4.8},   {6, 10, 4.8},   {6, 11, 4.78},   {6, 45, 4.34}, {6, 60, 4.11},
        {6, 61, 3.92}, {6, 170, 2.2}, {6, 171, 2.02}, {6, 5000, 2.02}, {6, -1, 0},    {5, 45, 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(getMilkYield(c.kind, c.days), c.milk) << c.kind << "/" << c.days;
}

// Each test starts on group G, shown in a freshly opened window, with the opening's messages
// cleared so that only the test's own messages are checked.
class ParamsTest : public FarmFixture {
protected:
    void SetUp() override {
        FarmFixture::SetUp();
        addGroupRow("G", true);
        openWindow();
        msgs.clear();
    }
    RationWindowModel& w() { return *model; }
    // The parameter grid holds a single data row, kParamRow, so a column alone names a cell.
    std::string cell(int col) { return w().ws.pGrid.text(kParamRow, col); }
    // Reads the requirement amount of the item at position pos, through reqRow, as displayed text.
    std::string req(int pos) { return w().ws.rGrid.text(w().ws.reqRow(pos), rcol::요구량); }
};

// Choosing a kind puts its first stage into the stage cell, fills requirements, enables the
// requirement grid and the calculate command, and marks the sheet as needing recalculation and
// unsaved.
TEST_F(ParamsTest, ChoosingKindAndStageFillsDefaultsAndRequirements) {
    EXPECT_EQ(msgs.log.size(), 0u);
    w().paramTable.chooseKind("숫소 육성 및 비육");
    EXPECT_EQ(cell(pcol::사양단계), "육성기");  // the first stage in display order
    EXPECT_TRUE(w().ws.rGrid.enabled);
    EXPECT_TRUE(w().commands.calculate);
    EXPECT_FALSE(req(w().ws.pos건물섭취량).empty());
    EXPECT_EQ(w().ws.status, CalcStatus::NeedsRecalc);
    EXPECT_TRUE(w().ws.unsaved);

    w().paramTable.chooseStage("비육 전기");
    EXPECT_EQ(cell(pcol::월령), "14");
    EXPECT_EQ(cell(pcol::체중), "452");
    EXPECT_EQ(cell(pcol::일당증체), "1.24");

    // An accepted age edit recomputes the weight from the stage at that age (490.25 becomes 490)
    // but leaves the gain as it was.
    EXPECT_TRUE(w().paramTable.edit(kParamRow, pcol::월령, "15"));
    EXPECT_EQ(cell(pcol::체중), "490");
    EXPECT_EQ(cell(pcol::일당증체), "1.24");
    // 13.996 passes the check as 14.00, and the stage defaults take it as 14, not 13.
    EXPECT_TRUE(w().paramTable.edit(kParamRow, pcol::월령, "13.996"));
    EXPECT_EQ(cell(pcol::월령), "14");
    EXPECT_EQ(cell(pcol::체중), "452");

    // Choosing the kind already shown changes nothing.
    w().ws.unsaved = false;
    w().paramTable.chooseKind("숫소 육성 및 비육");
    EXPECT_FALSE(w().ws.unsaved);
    EXPECT_EQ(cell(pcol::월령), "14");
}

TEST_F(ParamsTest, TypedValuesAreCheckedWithTheColumnsMessages) {
    w().paramTable.chooseKind("숫소 육성 및 비육");
    w().paramTable.chooseStage("비육 전기");
    msgs.clear();
    struct Case {
        int col;
        const char* text;
        bool ok;
        std::vector<std::string> messages;
    } cases[] = {
        {pcol::월령, "16.5", false, {"월령은 12~16 범위의 정수이어야 합니다."}},
        {pcol::체중, "452.5", false, {"체중은 377~528 범위이어야 합니다."}},
        {pcol::체중, "529", false, {"체중은 377~528 범위이어야 합니다."}},
        {pcol::일당증체, "1.51", false, {kMsgGain}},
        {pcol::일당증체, "0.499", true, {}},  // rounded to 0.5 before the check
        {pcol::수분하한, "75", false, {kMsgMoistLowRange, kMsgMoistLowOrder}},
        {pcol::수분하한, "45", false, {kMsgMoistLowOrder}},
        {pcol::수분상한, "5", false, {kMsgMoistHighRange, kMsgMoistHighOrder}},
        {pcol::수분상한, "70", true, {}},
        {pcol::배합기용량, "9", false, {kMsgMixer}},
        {pcol::배합기용량, "10000", true, {}},
    };
    // Every case starts from cleared messages, and each rejected text must show exactly its listed
    // messages in that order. For example, a moisture low of 75 breaks both its range check and
    // its order check.
    for (const auto& c : cases) {
        msgs.clear();
        std::string before = cell(c.col);
        EXPECT_EQ(w().paramTable.edit(kParamRow, c.col, c.text), c.ok) << c.text;
        EXPECT_EQ(msgs.texts(), c.messages) << c.text;
        // A rejected edit leaves the previous text, and the cursor is moved to the rejected
        // column; an accepted edit shows the text exactly as typed.
        EXPECT_EQ(cell(c.col), c.ok ? std::string(c.text) : before);
        if (!c.ok) {
            EXPECT_EQ(w().ws.pGrid.col(), c.col);
        }
    }
    // The accepted 0.499 stays as typed, and the calculation's check reads it unrounded.
    EXPECT_EQ(cell(pcol::일당증체), "0.499");
    msgs.clear();
    EXPECT_FALSE(checkAllParams(w().ws, msgs));
    EXPECT_EQ(msgs.texts(), std::vector<std::string>{kMsgGain});
}

TEST_F(ParamsTest, KindsWithAndWithoutStages) {
    // Kind 3: the stage's gain of 0.44 is below what the check allows.
    w().paramTable.chooseKind("암소 육성");
    EXPECT_EQ(cell(pcol::월령), "9");
    EXPECT_EQ(cell(pcol::체중), "172");
    EXPECT_EQ(cell(pcol::일당증체), "0.44");
    msgs.clear();
    EXPECT_FALSE(checkAllParams(w().ws, msgs));
    EXPECT_EQ(msgs.lastText(), kMsgGain);

    // Kind 4: the first of its stages goes into the hidden stage cell; weight 300 to 500.
    w().paramTable.chooseKind("성빈우 유지");
    EXPECT_TRUE(w().ws.pGrid.column(pcol::사양단계).hidden);
    EXPECT_EQ(cell(pcol::사양단계), "성빈우 유지");
    EXPECT_EQ(cell(pcol::체중), "400");
    msgs.clear();
    EXPECT_FALSE(w().paramTable.edit(kParamRow, pcol::체중, "550"));
    EXPECT_EQ(msgs.lastText(), "체중은 300~500 범위이어야 합니다.");
    EXPECT_TRUE(w().paramTable.edit(kParamRow, pcol::체중, "500"));

    // Kind 5 has no stages: stage, age and weight stay, and no requirement refresh runs.
    std::string dmiBefore = req(w().ws.pos건물섭취량);
    // Status is set to Done here so that the next step can show that choosing a kind with no
    // stages leaves the status alone.
    w().ws.status = CalcStatus::Done;
    w().paramTable.chooseKind("임신우");
    EXPECT_EQ(cell(pcol::사양단계), "성빈우 유지");
    EXPECT_EQ(cell(pcol::체중), "500");
    EXPECT_EQ(req(w().ws.pos건물섭취량), dmiBefore);
    EXPECT_EQ(w().ws.status, CalcStatus::Done);

    // Kind 5 has no stage at all: any positive whole weight is taken, so a 650 kg pregnant
    // cow outside the kind's 350~600 may be calculated.
    msgs.clear();
    EXPECT_TRUE(w().paramTable.edit(kParamRow, pcol::체중, "650"));
    EXPECT_TRUE(msgs.log.empty());
    // A weight must be a whole number above zero: 0 and 650.5 are both refused.
    EXPECT_FALSE(w().paramTable.edit(kParamRow, pcol::체중, "0"));
    EXPECT_EQ(msgs.lastText(), "체중은 0보다 큰 정수이어야 합니다.");
    EXPECT_FALSE(w().paramTable.edit(kParamRow, pcol::체중, "650.5"));
}

// Days pregnant of 999 and a head count of 0 are written straight into the grid. For this kind
// they still pass the whole-sheet check.
TEST_F(ParamsTest, HiddenParametersAreNeverChecked) {
    w().paramTable.chooseKind("숫소 육성 및 비육");
    w().paramTable.chooseStage("비육 전기");
    w().ws.pGrid.setValue(kParamRow, pcol::임신일수, 999);
    w().ws.pGrid.setValue(kParamRow, pcol::급여두수, 0);
    msgs.clear();
    EXPECT_TRUE(checkAllParams(w().ws, msgs)) << (msgs.log.empty() ? "" : msgs.lastText());
}

// Kind 포유모우 has no stages with the seed data, so moisture, milk and days columns can be reset
// without stage defaults interfering.
TEST_F(ParamsTest, DeleteKeyResets) {
    w().paramTable.chooseKind("포유모우");  // no stages with the seed data
    Grid& p = w().ws.pGrid;
    struct Step {
        int col;
        std::vector<std::pair<int, std::string>> before, after;
    } steps[] = {
        {pcol::수분하한,
         {{pcol::수분하한, "30"}, {pcol::수분상한, "20"}},
         {{pcol::수분하한, "25"}, {pcol::수분상한, "25"}}},
        {pcol::수분상한,
         {{pcol::수분하한, "45"}, {pcol::수분상한, "50"}},
         {{pcol::수분하한, "40"}, {pcol::수분상한, "40"}}},
        {pcol::산유량,
         {{pcol::분만후일수, "60"}, {pcol::산유량, "3"}},
         {{pcol::분만후일수, "60"}, {pcol::산유량, "4.11"}}},
        {pcol::분만후일수,
         {{pcol::분만후일수, "60"}, {pcol::산유량, "3"}},
         {{pcol::분만후일수, "45"}, {pcol::산유량, "4.34"}}},
        {pcol::산유량,
         {{pcol::분만후일수, "0"}, {pcol::산유량, "3"}},
         {{pcol::분만후일수, "0"}, {pcol::산유량, ""}}},
        // Days typed as 50.996 passed their check as 51: the milk of day 51.
        {pcol::산유량,
         {{pcol::분만후일수, "50.996"}, {pcol::산유량, "3"}},
         {{pcol::분만후일수, "50.996"}, {pcol::산유량, "4.11"}}},
        {pcol::배합기용량, {{pcol::배합기용량, "500"}}, {{pcol::배합기용량, "1000"}}},
    };
    for (const auto& s : steps) {
        // The before values are written through setNumber rather than paramTable.edit, so none of
        // the typed-value checks run. Each Delete press must then set unsaved again.
        for (const auto& [c, t] : s.before) p.setNumber(kParamRow, c, parseNumber(t));
        w().ws.unsaved = false;
        w().paramTable.deleteKey(kParamRow, s.col);
        // Worked resets: a low of 30 with a high of 20 become 25 and 25, and a low of 45 with a
        // high of 50 become 40 and 40. Deleting the milk at day 60 gives 4.11 from the milk bands.
        // Deleting the days resets them to 45, with milk 4.34. With days at 0 the milk becomes
        // empty, and days of 50.996 count as day 51, giving 4.11. The mixer capacity resets to
        // 1000.
        for (const auto& [c, t] : s.after) EXPECT_EQ(p.text(kParamRow, c), t) << "delete on column " << s.col;
        EXPECT_TRUE(w().ws.unsaved);
    }
    // A cell already at its reset value: nothing happens at all.
    w().ws.unsaved = false;
    // The mixer cell already holds 1000 from the last step, so this press must leave unsaved
    // false.
    w().paramTable.deleteKey(kParamRow, pcol::배합기용량);
    EXPECT_FALSE(w().ws.unsaved);
}

TEST_F(ParamsTest, StandardRequirementsNeedAKind) {
    // With no kind chosen, the standard-requirements command shows only the choose-kind message.
    w().cmd표준_요구량_Click();
    EXPECT_EQ(msgs.texts(), std::vector<std::string>{kMsgChooseKind});
}

TEST_F(ParamsTest, StoredUnknownKindShowsErrorAndFailsTheKindCheck) {
    // Kind 9 is written into the stored row, and the window is reopened so that the load reads it.
    exec("update 축군 set 축종 = 9 where 축군명 = 'G'");
    openWindow();
    // An unknown stored kind is shown as "Error" and disables calculation. The whole-sheet check
    // reports it with the same message as a missing kind.
    EXPECT_EQ(cell(pcol::축종), "Error");
    EXPECT_FALSE(w().commands.calculate);
    msgs.clear();
    EXPECT_FALSE(checkAllParams(w().ws, msgs));
    EXPECT_EQ(msgs.texts(), std::vector<std::string>{kMsgChooseKind});
}
