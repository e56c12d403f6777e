// The figures of the ration at a glance against the tables of the ration window, on every
// example group: a bar measured against the wrong limit, a share that does not make 100 %,
// or a colour that says otherwise than the 편차 cell would fail here.
#include "formulation/ration_charts.h"

#include <gtest/gtest.h>

#include <numeric>

#include "formulation/demo_farm.h"
#include "formulation/evaluation.h"
#include "formulation/requirement_writers.h"
#include "group_store_support.h"
#include "shell/numbers.h"

using namespace ruvanta;
using namespace ruvanta::test;

namespace {

// The class a 편차 cell's colour stands for.
SupplyClass classOfCell(const Cell& cell) {
    // The colour of the 편차 cell decides the class. A colour other than the four known ones fails
    // the green check but still returns Inside, so the caller's comparison goes on.
    if (cell.fore == kNotHeldFore) return SupplyClass::NotHeld;
    if (cell.fore == Rgb{0, 0, 255}) return SupplyClass::Below;
    if (cell.fore == Rgb{255, 0, 0}) return SupplyClass::Above;
    EXPECT_EQ(cell.fore, (Rgb{0, 255, 0}));
    return SupplyClass::Inside;
}

// SetUp adds the example groups to the farm and writes their solve logs under dir/logs. It then
// opens the ration window and clears the messages, so each test sees only its own.
class RationChartsTest : public FarmFixture {
protected:
    void SetUp() override {
        FarmFixture::SetUp();
        SolveRunOptions options;
        options.folder = (dir / "logs").string();
        // The log folder is created before it is passed to addDemoGroups through the options.
        std::filesystem::create_directories(options.folder);
        ASSERT_TRUE(addDemoGroups(farm, msgs, options)) << ::testing::PrintToString(msgs.texts());
        openWindow();
        msgs.clear();
    }
    RationWindowModel& w() { return *model; }
    // The queued No answers any save question raised by the switch without saving. The ASSERT only
    // returns from this helper, so the calling test goes on after a failed switch.
    void show(const std::string& group) {
        msgs.answers.push_back(Answer::No);
        ASSERT_TRUE(w().select축군(group));
        msgs.clear();
    }

    // Every figure of the charts against the tables the window shows.
    void expectAgreesWithTables(const RationCharts& c) {
        // Each bar is matched to its requirement row and each slice to its ingredient row through
        // the row index the chart carries. The rows are not matched by their order.
        const FormulationWorksheet& ws = w().ws;
        const Grid& r = ws.rGrid;
        const Grid& ig = ws.iGrid;
        ASSERT_TRUE(c.shown);
        ASSERT_EQ(c.supply.size(), ws.items.size());
        for (const SupplyBar& b : c.supply) {
            SCOPED_TRACE(b.label);
            EXPECT_EQ(b.label, r.text(b.row, rcol::항목));
            EXPECT_EQ(b.lowerPct, r.value(b.row, rcol::하한));
            EXPECT_EQ(b.upperPct, r.value(b.row, rcol::상한));
            EXPECT_LE(b.lowerPct, b.upperPct);
            const double requirement = r.value(b.row, rcol::요구량);
            ASSERT_GT(requirement, 0);
            ASSERT_TRUE(b.percent);
            // The bar's percent is supply over requirement times 100. For example, a supply of 11
            // against a requirement of 10 gives 110.
            EXPECT_NEAR(*b.percent, r.value(b.row, rcol::공급량) / requirement * 100, 1e-9);
            EXPECT_EQ(b.cls, classOfCell(r.cell(b.row, rcol::편차)));
            const std::string status = trim(r.text(b.row, rcol::상태));
            // The 상태 text is trimmed before the check: 하한 maps to -1, 상한 to 1, and anything else
            // to 0.
            EXPECT_EQ(b.bound, status == "하한" ? -1 : status == "상한" ? 1 : 0);
            if (b.bound != 0) {
                EXPECT_NE(b.tip.find("상태 " + status), std::string::npos);
            }
        }

        // Shares: every used ingredient once, each category's share the sum of its own.
        double asFed = 0, dm = 0, cost = 0, dmKg = 0, byTable = 0;
        int used = 0;
        // Only ingredients with a positive 배합량 count as used, and the charts must hold exactly
        // that many slices.
        for (int i = 0; i < ws.ingredientCount(); ++i)
            if (ig.value(ws.ingRow(i), icol::배합량) > 0) ++used;
        EXPECT_EQ(static_cast<int>(c.slices.size()), used);
        for (const IngredientSlice& s : c.slices) {
            SCOPED_TRACE(s.name);
            EXPECT_EQ(s.name, ig.text(s.row, icol::원료명));
            EXPECT_EQ(s.asFedPct, ig.value(s.row, icol::배합비));
            asFed += s.asFedPct;
            dm += s.dmPct;
            dmKg += s.dmKg;
            cost += s.costPct;
            byTable += ig.value(s.row, icol::단가) * ig.value(s.row, icol::배합량);
        }
        // The as-fed shares are read from the table's rounded cells, so their sum is only held to
        // 0.01. The dry-matter and cost shares must make 100 almost exactly.
        EXPECT_NEAR(asFed, 100, 0.01);  // the table's shares, rounded to thousandths
        EXPECT_NEAR(dm, 100, 1e-9);
        EXPECT_NEAR(cost, 100, 1e-9);
        // The cost per head must equal the sum of 단가 × 배합량 over the slices.
        EXPECT_NEAR(c.costPerHead, byTable, 1e-6);
        // The dry matter the shares are taken of is the one the requirement table supplies.
        EXPECT_NEAR(dmKg, r.value(ws.reqRow(ws.pos건물섭취량), rcol::공급량), 0.005);

        // Starting at 1e9 lets the first block pass. After that, the blocks must come in falling
        // order of as-fed share.
        double previous = 1e9;
        size_t listed = 0;
        for (const CategoryBlock& b : c.categories) {
            SCOPED_TRACE(b.category);
            EXPECT_GE(previous, b.asFedPct);
            previous = b.asFedPct;
            // Inside a block the slices must also fall in as-fed share, each slice must belong to
            // that block's category, and the block's share must be the sum of its slices' shares.
            double own = 0, ownDm = 0, inner = 1e9;
            for (int k : b.slices) {
                const IngredientSlice& s = c.slices[static_cast<size_t>(k)];
                EXPECT_EQ(s.category, b.category);
                EXPECT_GE(inner, s.asFedPct);
                inner = s.asFedPct;
                own += s.asFedPct;
                ownDm += s.dmPct;
            }
            EXPECT_NEAR(b.asFedPct, own, 1e-9);
            listed += b.slices.size();
            // The roughage's share of dry matter is the 조사료비율 the table supplies.
            if (b.category == k조사료) {
                EXPECT_NEAR(ownDm, r.value(ws.reqRow(ws.pos조사료비율), rcol::공급량), 0.005);
            }
        }
        // All the blocks together must list as many slices as the charts hold.
        EXPECT_EQ(listed, c.slices.size());
        ASSERT_EQ(c.costOrder.size(), c.slices.size());
        // costOrder must list the slices from the dearest to the cheapest.
        for (size_t k = 1; k < c.costOrder.size(); ++k)
            EXPECT_GE(c.slices[static_cast<size_t>(c.costOrder[k - 1])].cost,
                      c.slices[static_cast<size_t>(c.costOrder[k])].cost);
    }
};

}  // namespace

TEST_F(RationChartsTest, EveryExampleGroupAgreesWithItsTables) {
    for (const DemoGroup& g : demoGroups()) {
        SCOPED_TRACE(g.name);
        show(g.name);
        // The saved ration as loaded, then the same ration calculated again.
        expectAgreesWithTables(buildRationCharts(w().ws));
        // The recalculation must finish with Done, and its charts must agree with the new tables
        // as well.
        w().calc배합비();
        ASSERT_EQ(w().ws.status, CalcStatus::Done) << ::testing::PrintToString(msgs.texts());
        const RationCharts c = buildRationCharts(w().ws);
        expectAgreesWithTables(c);
        int bound = 0;
        for (const SupplyBar& b : c.supply) bound += b.bound != 0;
        // A least-cost solution sits on at least one bound, so at least one bar must carry a
        // nonzero bound.
        EXPECT_GT(bound, 0);  // a least-cost ration rests on some limit
    }
}

TEST_F(RationChartsTest, AnInfeasibleGroupShowsWhereItFails) {
    show(demoGroups().front().name);
    const int cp = w().ws.reqRow(w().ws.pos조단백);
    // The upper limit is raised first. Otherwise a lower limit of 300 above the default upper of
    // 120 would be refused.
    ASSERT_TRUE(w().requirementTable.edit(cp, rcol::상한, "320")) << msgs.lastText();
    ASSERT_TRUE(w().requirementTable.edit(cp, rcol::하한, "300")) << msgs.lastText();
    // After the edit the old figures no longer hold, so the charts show the recalculation text
    // instead of bars.
    EXPECT_EQ(buildRationCharts(w().ws).emptyText, kChartsRecalc);  // changed: cleared
    w().calc배합비();
    ASSERT_EQ(w().ws.status, CalcStatus::Infeasible);
    const RationCharts c = buildRationCharts(w().ws);
    expectAgreesWithTables(c);
    // Supply bars are indexed by item position, so pos조단백 picks the crude-protein bar.
    const SupplyBar& bar = c.supply[static_cast<size_t>(w().ws.pos조단백)];
    EXPECT_EQ(bar.cls, SupplyClass::Below);
    // The infeasible result leaves protein short of its 300 % lower limit.
    EXPECT_LT(*bar.percent, 300);
}

TEST_F(RationChartsTest, NothingIsDrawnWithoutACalculatedRation) {
    FormulationWorksheet empty;
    EXPECT_FALSE(buildRationCharts(empty).shown);
    EXPECT_EQ(buildRationCharts(empty).emptyText, "");

    show(demoGroups().front().name);
    FormulationWorksheet& ws = w().ws;
    ASSERT_TRUE(buildRationCharts(ws).shown);
    // Every amount taken away: no ration, whatever the status says.
    for (int i = 0; i < ws.ingredientCount(); ++i) ws.iGrid.setText(ws.ingRow(i), icol::배합량, "");
    ASSERT_TRUE(evalRation(ws, msgs));
    ws.status = CalcStatus::Done;
    const RationCharts c = buildRationCharts(ws);
    EXPECT_FALSE(c.shown);
    EXPECT_EQ(c.emptyText, kChartsNoRation);
    EXPECT_TRUE(c.supply.empty() && c.slices.empty());
}

TEST(SupplyBarTest, ClassFollowsTheDeviationRule) {
    // The requirement is fixed at 10, so the percent is supply × 10. For example, 9.99 gives 99.9,
    // just below a lower limit of 100, which makes it Below. A bound comes only from the 상태 text.
    struct Case {
        const char* what;
        double supply, lower, upper;
        bool notHeld;
        const char* status;
        SupplyClass cls;
        int bound;
    } cases[] = {
        {"below the lower limit", 9.99, 100, 120, false, "", SupplyClass::Below, 0},
        {"on the lower limit", 10, 100, 120, false, "하한", SupplyClass::Inside, -1},
        {"on the upper limit", 12, 100, 120, false, "상한", SupplyClass::Inside, 1},
        {"above the upper limit", 12.01, 100, 120, false, "", SupplyClass::Above, 0},
        {"a band above the requirement", 10.5, 110, 130, false, "", SupplyClass::Below, 0},
        {"outside a limit the calculation does not hold", 14, 100, 120, true, "", SupplyClass::NotHeld, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        SupplyFigures f;
        f.label = "TDN(kg)";
        f.requirement = 10;
        f.supply = k.supply;
        f.lowerPct = k.lower;
        f.upperPct = k.upper;
        f.notHeld = k.notHeld;
        f.status = k.status;
        const SupplyBar b = supplyBar(f);
        EXPECT_EQ(b.cls, k.cls);
        EXPECT_EQ(b.bound, k.bound);
        EXPECT_EQ(b.lowerPct, k.lower);
        EXPECT_EQ(b.upperPct, k.upper);
        // The lower and upper limits must pass through unchanged, and the percent must be supply ×
        // 10 in every case.
        EXPECT_NEAR(*b.percent, k.supply * 10, 1e-9);
    }
    SupplyFigures none;
    // With no requirement set, only a supply is given, so the bar has no percent.
    none.supply = 3;
    EXPECT_FALSE(supplyBar(none).percent);  // no requirement to measure it by
}
