// Writing requirements into the requirement table, and the deviation of a row.
#include <gtest/gtest.h>

#include "assembly_fixture.h"
#include "formulation/requirement_writers.h"
#include "shell/numbers.h"

using namespace ruvanta;
using namespace ruvanta::test;

namespace {

// Drives the requirement writers on a worksheet prepared by setupWorksheet. set편차 formats and
// colours one row's deviation, put수분요구량 fills the 수분함량 and 원물섭취량 rows from the moisture range and
// the 건물섭취량 requirement, and put표준요구량 writes every standard requirement with its default limits.
// WritersTest reaches rows by item name through find요구항목 and reqRow and writes parameters into
// kParamRow. It reads the 편차 column through displayText because that figure is shown with a sign,
// two decimals and a trailing space. kBlue, kRed and kGreen are the foreground colours expected
// below, above and within the limits.
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kGreen{0, 255, 0};

struct WritersTest : ::testing::Test {
    FormulationWorksheet ws;
    void SetUp() override { setupWorksheet(ws); }
    // Depends on setupWorksheet having set the requirement items, since find요구항목 answers -1
    // otherwise.
    int row(const char* item) { return ws.reqRow(ws.find요구항목(item)); }
    // The deviation as the table shows it; other cells as they hold their figures.
    std::string cell(const char* item, int col) {
        return col == rcol::편차 ? ws.rGrid.displayText(row(item), col) : ws.rGrid.text(row(item), col);
    }
    // parseNumber gives an optional, so an empty text passes no number, as the 급여두수 step further
    // down does.
    void param(int col, const std::string& text) { ws.pGrid.setNumber(kParamRow, col, parseNumber(text)); }
};

}  // namespace

// Limits are percentages of the requirement. With 8 and 100–110 the band is 8 to 8.8, so 8.8 is
// green and 8.81 red, and a 90 lower limit puts the floor at 7.2, so 7.5 is green though short.
// 2,234.5 against 1,000 at 150 lies above 1,500, hence red.
TEST_F(WritersTest, DeviationTextAndColour) {
    struct Case {
        double supply, requirement, lower, upper;
        const char* text;
        Rgb colour;
    };
    const Case cases[] = {
        {8.004, 8, 100, 110, "", kGreen},  // rounds to 0: empty, within limits
        {8.5, 8, 100, 110, "+0.50 ", kGreen},
        {8.8, 8, 100, 110, "+0.80 ", kGreen},  // exactly at the upper limit
        {8.81, 8, 100, 110, "+0.81 ", kRed},
        {7, 8, 100, 110, "-1.00 ", kBlue},
        {2234.5, 1000, 100, 150, "+1,234.50 ", kRed},
        {0, 8, 100, 110, "-8.00 ", kBlue},    // nothing supplied: the full shortfall
        {7.5, 8, 90, 110, "-0.50 ", kGreen},  // short, but within a 90 % lower limit
    };
    // All four cells are rewritten before each call, so no case depends on the one before.
    const int r = row("건물섭취량");
    for (const auto& c : cases) {
        ws.rGrid.setValue(r, rcol::공급량, c.supply);
        ws.rGrid.setValue(r, rcol::요구량, c.requirement);
        ws.rGrid.setValue(r, rcol::하한, c.lower);
        ws.rGrid.setValue(r, rcol::상한, c.upper);
        set편차(ws, r);
        EXPECT_EQ(ws.rGrid.displayText(r, rcol::편차), c.text) << c.supply << " vs " << c.requirement;
        EXPECT_EQ(ws.rGrid.cell(r, rcol::편차).fore, c.colour) << c.supply << " vs " << c.requirement;
    }
}

// 수분함량 takes the lower moisture as its requirement and hi / lo × 100 as its upper limit: 40 / 25
// gives 160, 30 / 30 gives 100 and 70 / 10 gives 700. 원물섭취량 is dmi / (100 − lo) × 100, e.g. 8.1 /
// 70 × 100 = 11.57. Its upper limit repeats that at hi, relative to the requirement: 6.5 / 30 ×
// 100 = 21.67 against 7.22 gives 300.
TEST_F(WritersTest, MoistureAndAsFedRowsFollowTheMoistureRange) {
    struct Case {
        const char* lo;
        const char* hi;
        double dmi;
        const char* moistUpper;
        const char* asFed;
        const char* asFedUpper;
    };
    const Case cases[] = {
        // 8 / 75 x 100 = 10.67; (8 / 60 x 100) / 10.67 x 100 = 124.96 -> 125
        {"25", "40", 8, "160", "10.67", "125"},
        {"30", "30", 8.1, "100", "11.57", "100"},
        {"10", "70", 6.5, "700", "7.22", "300"},
    };
    for (const auto& c : cases) {
        param(pcol::수분하한, c.lo);
        param(pcol::수분상한, c.hi);
        ws.rGrid.setValue(row("건물섭취량"), rcol::요구량, c.dmi);
        put수분요구량(ws);
        EXPECT_EQ(cell("수분함량", rcol::요구량), c.lo);
        EXPECT_EQ(cell("수분함량", rcol::하한), "100");
        EXPECT_EQ(cell("수분함량", rcol::상한), c.moistUpper);
        EXPECT_EQ(cell("원물섭취량", rcol::요구량), c.asFed);
        EXPECT_EQ(cell("원물섭취량", rcol::하한), "100");
        EXPECT_EQ(cell("원물섭취량", rcol::상한), c.asFedUpper) << c.lo << "-" << c.hi;
    }
}

TEST_F(WritersTest, StandardRequirementsWithDefaultLimits) {
    // Kind 2, 400 kg, 0.8 kg/day: DMI 8.1, TDN 5.72, CP 900, Ca 40, P 27, roughage 25 %.
    param(pcol::체중, "400");
    param(pcol::일당증체, "0.8");
    param(pcol::급여두수, "1");
    param(pcol::수분하한, "25");
    param(pcol::수분상한, "40");
    RequirementResult result;
    put표준요구량(ws, 2, result);

    struct Row {
        const char* item;
        const char* value;
        const char* lower;
        const char* upper;
    };
    const Row rows[] = {
        {"수분함량", "25", "100", "160"},    {"원물섭취량", "10.8", "100", "125"},
        {"건물섭취량", "8.1", "100", "110"}, {"조사료비율", "25", "100", "180"},
        {"TDN", "5.72", "100", "120"},       {"조단백", "900", "100", "150"},
        {"칼슘", "40", "100", "150"},        {"인", "27", "100", "150"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(cell(r.item, rcol::요구량), r.value) << r.item;
        EXPECT_EQ(cell(r.item, rcol::하한), r.lower) << r.item;
        EXPECT_EQ(cell(r.item, rcol::상한), r.upper) << r.item;
        EXPECT_EQ(cell(r.item, rcol::편차),
                  "-" + formatNumber(parseNumber(r.value).value_or(0), "#,0.00") + " ")
            << r.item;
    }
    EXPECT_EQ(ws.rGrid.column(rcol::요구량).pattern, "#,##0.00");  // 5.72 needs two decimals
    // Every default limit is a whole percentage, so the limit columns carry no decimals.
    EXPECT_EQ(ws.rGrid.column(rcol::하한).pattern, "#,##0");
    // Writing requirements marks the worksheet for recalculation and as unsaved.
    EXPECT_EQ(ws.status, CalcStatus::NeedsRecalc);
    EXPECT_TRUE(ws.unsaved);

    // Head count 0: nothing is recomputed, the previous figures are written again.
    param(pcol::체중, "600");
    param(pcol::급여두수, "");
    ws.rGrid.setText(row("TDN"), rcol::요구량, "");
    // The same result object goes in again, so the blanked TDN cell is refilled with 5.72 and the
    // 600 kg weight leaves 건물섭취량 at 8.1.
    put표준요구량(ws, 2, result);
    EXPECT_EQ(cell("TDN", rcol::요구량), "5.72");
    EXPECT_EQ(cell("건물섭취량", rcol::요구량), "8.1");
}
