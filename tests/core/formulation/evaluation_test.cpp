// Writing a solution into the worksheet and evaluating the ration.
#include "formulation/evaluation.h"

#include <gtest/gtest.h>

#include "assembly_fixture.h"
#include "formulation/model_assembly.h"
#include "lp/simplex.h"

using namespace ruvanta;
using namespace ruvanta::test;

namespace {

struct EvaluationTest : ::testing::Test {
    FormulationWorksheet ws;
    ScriptedMessages msgs;
    void SetUp() override { setupWorksheet(ws); }
    // Maps ingredient index i to its grid row with ingRow, so tests address feeds by position in
    // the ration rather than by grid row.
    const std::string& ing(int i, int col) { return ws.iGrid.text(ws.ingRow(i), col); }
    const std::string& req(const char* item, int col) {
        // Finds the requirement by its item name with find요구항목, then maps that position to its
        // grid row, so tests stay independent of row order.
        return ws.rGrid.text(ws.reqRow(ws.find요구항목(item)), col);
    }
    // The nutrient table keeps one value per nutrient in row 1, one column to the right of the
    // nutrient's index.
    const std::string& nutrient(const char* name) { return ws.sGrid.text(1, 1 + ws.find영양소(name)); }
};

// Fields run category, name, price, lower and upper limit, amount in kg, then composition pairs.
// Both feeds are put at 5 kg so the supplies in the nutrient test can be checked by hand.
const Feed kStraw{"조사료",
                  "볏짚",
                  150,
                  0,
                  10,
                  5,
                  {{"건물", 40}, {"TDN", 40}, {"조단백", 5}, {"칼슘", 0.3}, {"인", 0.1}, {"NDF", 70}}};
const Feed kCorn{"농후사료",
                 "옥수수",
                 400,
                 0,
                 10,
                 5,
                 {{"건물", 88}, {"TDN", 85}, {"조단백", 9}, {"칼슘", 0.02}, {"인", 0.3}, {"NDF", 10}}};

}  // namespace

// 6 kg and 4 kg of 10 kg give shares of 60 and 40. The expected amounts equal price × kg / 10, so
// 300 × 6 / 10 = 180 and 200 × 4 / 10 = 80. The totals row sums them to 260.
TEST_F(EvaluationTest, SharesCostsAndTotals) {
    putFeeds(ws, {{"농후사료", "가", 300, 0, 10, 6, {}}, {"조사료", "나", 200, 0, 10, 4, {}}});
    ASSERT_TRUE(evalRation(ws, msgs));
    EXPECT_EQ(ing(0, icol::배합비), "60");
    EXPECT_EQ(ing(1, icol::배합비), "40");
    EXPECT_EQ(ing(0, icol::금액), "180");
    EXPECT_EQ(ing(1, icol::금액), "80");
    EXPECT_EQ(ws.iGrid.text(kTotalsRow, icol::배합량), "10");
    EXPECT_EQ(ws.iGrid.text(kTotalsRow, icol::배합비), "100");
    EXPECT_EQ(ws.iGrid.text(kTotalsRow, icol::금액), "260");
    EXPECT_TRUE(ws.unsaved);
}

TEST_F(EvaluationTest, SuppliesContentsAndNutrientTable) {
    // 5 kg straw + 5 kg corn: 10 kg as fed, 6.4 kg DM, 3.6 kg water, 2 kg roughage DM,
    // TDN 0.8 + 3.74 kg, CP 100 + 396 g, P 2 + 13.2 g.
    putFeeds(ws, {kStraw, kCorn});
    // The requirement is the value with a lower and upper percentage of it. Here that gives 6.4 to
    // 7.04 kg of dry matter and 5 to 6 kg of TDN.
    putRequirement(ws, "건물섭취량", 6.4, 100, 110);
    putRequirement(ws, "TDN", 5, 100, 120);
    ASSERT_TRUE(evalRation(ws, msgs));
    struct Row {
        const char* item;
        const char* supply;
        const char* content;
    };
    // Worked through: water 3.6 / 10 = 36 %; roughage 2 / 6.4 = 31.25 %; TDN 4.54 / 6.4 = 70.94 %.
    // Calcium is 5 × 0.4 × 0.3 % = 6 g plus 5 × 0.88 × 0.02 % = 0.88 g, so 6.88 g, and 6.88 / 6400
    // = 0.11 %.
    const Row rows[] = {
        {"수분함량", "36", "36 %원물"},    {"원물섭취량", "10", ""},
        {"건물섭취량", "6.4", "64 %원물"}, {"조사료비율", "31.25", "31.25 %건물"},
        {"TDN", "4.54", "70.94 %건물"},    {"조단백", "496", "7.75 %건물"},
        {"칼슘", "6.88", "0.11 %건물"},    {"인", "15.2", "0.24 %건물"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(req(r.item, rcol::공급량), r.supply) << r.item;
        EXPECT_EQ(req(r.item, rcol::함량), r.content) << r.item;
    }
    // 4.54 against 100 % of 5 falls short by 0.46. The shortfall is written with a trailing space
    // and shown in blue.
    EXPECT_EQ(req("TDN", rcol::편차), "-0.46 ");
    EXPECT_EQ(ws.rGrid.cell(ws.reqRow(ws.posTDN), rcol::편차).fore, (Rgb{0, 0, 255}));
    // 6.4 lies inside 6.4 to 7.04, so no deviation is written.
    EXPECT_EQ(req("건물섭취량", rcol::편차), "");
    EXPECT_EQ(nutrient("건물"), "64");
    EXPECT_EQ(nutrient("수분"), "36");
    EXPECT_EQ(nutrient("TDN"), "70.94");
    EXPECT_EQ(nutrient("조단백"), "7.75");
    EXPECT_EQ(nutrient("NDF"), "28.75");  // (5 x 40 x 70 + 5 x 88 x 10) / 100 / 100 / 6.4 x 100
    // No feed lists 조지방, so its cell stays empty rather than showing 0.
    EXPECT_EQ(nutrient("조지방"), "");
}

// The only feed has an amount of 0, so shares, totals and supplies are left blank. The requirement
// deviations are still computed.
TEST_F(EvaluationTest, RationWithoutAmounts) {
    putFeeds(ws, {{"농후사료", "가", 300, 0, 10, 0, {{"건물", 88}}}});
    putRequirement(ws, "건물섭취량", 8, 100, 110);
    putRequirement(ws, "조단백", 900, 100, 150);
    ASSERT_TRUE(evalRation(ws, msgs));
    for (int col : {icol::배합량, icol::배합비, icol::금액}) EXPECT_EQ(ws.iGrid.text(kTotalsRow, col), "");
    EXPECT_EQ(ing(0, icol::배합비), "");
    for (const char* item : {"수분함량", "원물섭취량", "건물섭취량", "조사료비율", "TDN", "조단백"})
        EXPECT_EQ(req(item, rcol::공급량), "") << item;
    // With nothing supplied, the shortfall is the whole 100 % of 900.
    EXPECT_EQ(req("조단백", rcol::편차), "-900.00 ");
    EXPECT_EQ(ws.rGrid.cell(ws.reqRow(ws.pos조단백), rcol::편차).fore, (Rgb{0, 0, 255}));
    EXPECT_EQ(nutrient("건물"), "");
}

TEST_F(EvaluationTest, MissingNutrientStopsAfterTheTotals) {
    auto list = seedNutrients();
    // Dropping one entry from the seeded list leaves the worksheet without a nutrient that
    // evaluation looks up by name.
    list.erase(list.begin() + 6);  // 조회분
    ws.setNutrients(list);
    putFeeds(ws, {{"농후사료", "가", 300, 0, 10, 6, {{"건물", 88}}}});
    const int r = ws.reqRow(ws.pos건물섭취량);
    // A supply is planted beforehand so the test can show that evaluation stops before rewriting
    // supplies.
    ws.rGrid.setText(r, rcol::공급량, "7");
    EXPECT_FALSE(evalRation(ws, msgs));
    EXPECT_EQ(msgs.texts(),
              std::vector<std::string>{"영양소명 읽기오류: 영양소명을 찾을 수 없습니다.\n조회분"});
    // The ingredient totals are written before the failing lookup, so 6 kg is already shown.
    EXPECT_EQ(ws.iGrid.text(kTotalsRow, icol::배합량), "6");
    EXPECT_EQ(ws.rGrid.text(r, rcol::공급량), "7");  // supplies keep their previous contents
}

// Builds the problem from the worksheet, then hand-writes a solution so the rounding and status
// rules of writeLpResults can be checked without solving.
TEST_F(EvaluationTest, SolutionStatusesAndMarginalValues) {
    putFeeds(ws, {
                     {"농후사료", "바닥0", 100, 0, 10, 0, {{"건물", 90}}},   // at a lower limit of 0
                     {"농후사료", "바닥", 100, 0.5, 10, 0, {{"건물", 90}}},  // at a lower limit of 0.5
                     {"조사료", "천장", 100, 0, 2, 0, {{"건물", 90}}},       // at its upper limit
                     {"농후사료", "기저", 100, 0, 10, 0, {{"건물", 90}}},    // basic
                 });
    putRequirement(ws, "건물섭취량", 8, 100, 110);
    LpProblem p;
    buildLp(ws, p);
    const int n = p.n, m = p.m;
    LpSolution x;
    // The solution arrays hold n feed entries followed by the m requirement rows at n + k; the
    // tail is left zero. Entries that are never set, such as n + 3 (TDN), stay basic at 0.
    x.position.assign(static_cast<size_t>(n + 2 * m), 0);
    x.value.assign(static_cast<size_t>(n + 2 * m), 0);
    x.reducedCost.assign(static_cast<size_t>(n + 2 * m), 0);
    // position −1 means at the lower bound, +1 at the upper bound, and 0 basic.
    auto set = [&](int var, int pos, double value, double rc) {
        x.position[static_cast<size_t>(var)] = pos;
        x.value[static_cast<size_t>(var)] = value;
        x.reducedCost[static_cast<size_t>(var)] = rc;
    };
    set(0, -1, 0, 7.5);
    set(1, -1, 0.5, 3.456);
    set(2, +1, 2, -4.004);
    set(3, 0, 6.12345, 0);
    set(n + 0, 0, 8.6, 0);       // 원물섭취량 basic
    set(n + 1, -1, 8, 20);       // 건물섭취량 at its lower bound
    set(n + 2, +1, 3.6, 12.5);   // 조사료비율: 12.5 x 8 / 100 = 1
    set(n + 4, -1, 900, 0.123);  // 조단백
    writeLpResults(ws, p, x);

    struct Ing {
        int i;
        const char* amount;
        const char* status;
        const char* discount;
    };
    // Amounts keep 3 decimals (6.12345 → 6.123). Reduced costs keep 2, with trailing zeros
    // dropped: −4.004 → −4.
    const Ing ings[] = {
        {0, "", "", ""},  // lower limit 0: neither status nor reduced cost
        {1, "0.5", "하한", "3.46"},
        {2, "2", "상한", "-4"},
        {3, "6.123", "", ""},
    };
    for (const auto& e : ings) {
        EXPECT_EQ(ing(e.i, icol::배합량), e.amount) << e.i;
        EXPECT_EQ(ing(e.i, icol::상태), e.status) << e.i;
        EXPECT_EQ(ing(e.i, icol::할인가), e.discount) << e.i;
    }
    struct Req {
        const char* item;
        const char* status;
        const char* shadow;
    };
    // Shadow prices are rounded to 2 decimals: 0.123 → 0.12. Rows left basic get neither status
    // nor price.
    const Req reqs[] = {
        {"원물섭취량", "", ""}, {"건물섭취량", "하한", "20"}, {"조사료비율", "상한", "1"},
        {"TDN", "", ""},        {"조단백", "하한", "0.12"},
    };
    for (const auto& r : reqs) {
        EXPECT_EQ(req(r.item, rcol::상태), r.status) << r.item;
        EXPECT_EQ(req(r.item, rcol::잠재가), r.shadow) << r.item;
    }
}
