// Figures the ration window shows must be the problem's: no standard requirements without
// a weight to compute them from, and a 편차 outside its limits tells whether the
// calculation holds that limit at all.
#include <gtest/gtest.h>

#include "formulation/evaluation.h"
#include "formulation/requirement_writers.h"
#include "group_store_support.h"
#include "shell/numbers.h"

using namespace ruvanta;
using ruvanta::test::FarmFixture;

namespace {

class ShownFiguresTest : public FarmFixture {
protected:
    void SetUp() override {
        FarmFixture::SetUp();
        addGroupRow("A", true);
        addGroupRow("B");
        openWindow();
        msgs.clear();
    }
    RationWindowModel& w() { return *model; }
    Grid& r() { return w().ws.rGrid; }
};

}  // namespace

TEST_F(ShownFiguresTest, StandardRequirementsWithoutAWeightAreRefused) {
    // Group A computes a bull's figures; group B, a nursing cow without stages, has no weight.
    w().paramTable.chooseKind("숫소 육성 및 비육");
    const int dmi = w().ws.reqRow(w().ws.pos건물섭취량);
    ASSERT_NE(r().text(dmi, rcol::요구량), "");
    msgs.answers.push_back(Answer::No);
    ASSERT_TRUE(w().select축군("B"));
    w().paramTable.chooseKind("포유모우");
    ASSERT_EQ(w().ws.pGrid.text(kParamRow, pcol::체중), "");
    msgs.clear();
    w().cmd표준_요구량_Click();
    EXPECT_EQ(msgs.lastText(), kMsgStandardNeedsWeight);
    EXPECT_EQ(r().text(dmi, rcol::요구량), "");  // not the bull's figure

    ASSERT_TRUE(w().paramTable.edit(kParamRow, pcol::체중, "450")) << msgs.lastText();
    msgs.clear();
    w().cmd표준_요구량_Click();
    EXPECT_TRUE(msgs.log.empty()) << msgs.lastText();
    EXPECT_NE(r().text(dmi, rcol::요구량), "");
}

TEST_F(ShownFiguresTest, DeviationsTheCalculationDoesNotHoldAreMarked) {
    w().paramTable.chooseKind("숫소 육성 및 비육");
    const FormulationWorksheet& ws = w().ws;
    const int moisture = ws.reqRow(ws.pos수분함량), roughage = ws.reqRow(ws.pos조사료비율);
    const int dm = ws.reqRow(ws.pos건물섭취량), tdn = ws.reqRow(ws.posTDN);
    // Dry matter required 10 kg, supplied 12 kg; roughage 25 % of dry matter, limits 100-150 %:
    // the calculation keeps 2.5 to 3.75 kg of roughage dry matter.
    r().setValue(dm, rcol::요구량, 10);
    r().setValue(dm, rcol::공급량, 12);
    for (auto [row, req, lo, hi] :
         {std::tuple{moisture, "30", "100", "133"}, std::tuple{roughage, "25", "100", "150"},
          std::tuple{tdn, "7", "100", "110"}}) {
        r().setNumber(row, rcol::요구량, parseNumber(req));
        r().setNumber(row, rcol::하한, parseNumber(lo));
        r().setNumber(row, rcol::상한, parseNumber(hi));
    }
    struct Case {
        int row;
        const char* supply;
        const char* tip;  // nullptr: shown as usual
        Rgb fore;
    } cases[] = {
        {moisture, "45", kTipMoistureNotHeld, kNotHeldFore},  // moisture is no row of the problem
        {moisture, "35", nullptr, Rgb{0, 255, 0}},
        {roughage, "22", kTipRoughageNotHeld, kNotHeldFore},  // 2.64 kg: held, shown below
        {roughage, "20", nullptr, Rgb{0, 0, 255}},            // 2.4 kg: broken
        {roughage, "40", nullptr, Rgb{255, 0, 0}},            // 4.8 kg: broken
        {tdn, "6", nullptr, Rgb{0, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + " " + c.supply);
        r().setNumber(c.row, rcol::공급량, parseNumber(c.supply));
        set편차(w().ws, c.row);
        const Cell& cell = r().cell(c.row, rcol::편차);
        EXPECT_EQ(cell.italic, c.tip != nullptr);
        EXPECT_EQ(cell.fore, c.fore);
        EXPECT_EQ(w().cellTip(RationControl::RequirementTable, c.row, rcol::편차), c.tip ? c.tip : "");
    }
}
