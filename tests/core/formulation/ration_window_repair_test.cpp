// 조정안 보기 / 조정안 적용 and the range tooltips of the ration window model, on the example
// farm: a group whose TDN lower limit is raised until no ration fits gets a plan that lowers
// exactly that limit; applied and calculated, the status is "계산 완료" at the plan's cost,
// and the file changes only when the user saves.
#include <gtest/gtest.h>

#include "formulation/demo_farm.h"
#include "formulation/model_assembly.h"
#include "group_store_support.h"
#include "lp/simplex.h"
#include "shell/numbers.h"

using namespace ruvanta;
using namespace ruvanta::test;

namespace {

constexpr const char* kGroup = "거세우 비육 후기";

class RationWindowRepairTest : public FarmFixture {
protected:
    void SetUp() override {
        FarmFixture::SetUp();
        SolveRunOptions options;
        options.folder = (dir / "logs").string();
        std::filesystem::create_directories(options.folder);
        ASSERT_TRUE(addDemoGroups(farm, msgs, options));
        msgs.clear();
        openWindow().select축군(kGroup);
        ASSERT_EQ(w().cur축군명, kGroup);
        // These tests follow a requirement limit; the group's extra limits, which a plan may
        // relax instead (tested on their own), are set aside.
        w().ws.extraLimits.clear();
        msgs.clear();
    }
    RationWindowModel& w() { return *model; }
    int tdnRow() { return w().ws.reqRow(w().ws.posTDN); }
    double storedTdnLower() {
        return scalar(std::string("select 요구량하한_P from 요구항목 where 축군명 = '") + kGroup +
                      "' and 요구항목 = 'TDN'");
    }
    // The cost per head and day of the ration the worksheet's limits give (-1: none).
    double rationCost() {
        LpProblem p;
        buildLp(w().ws, p);
        const LpSolution x = runSimplex(p, {});
        if (x.status != SimplexStatus::Solved) return -1;
        double cost = 0;
        for (int j = 0; j < p.n; ++j) cost += p.C[static_cast<size_t>(j)] * x.value[static_cast<size_t>(j)];
        return cost;
    }
    // Raises the TDN lower limit one per cent at a time until the calculation finds no
    // ration; returns that limit (the one below it still gives a ration).
    int raiseTdnUntilInfeasible() {
        EXPECT_TRUE(w().requirementTable.edit(tdnRow(), rcol::상한, "300"));
        int lower = static_cast<int>(w().ws.rGrid.value(tdnRow(), rcol::하한));
        for (int step = 0; step < 150; ++step) {
            ++lower;
            EXPECT_TRUE(w().requirementTable.edit(tdnRow(), rcol::하한, std::to_string(lower)));
            w().calc배합비();
            if (w().ws.status == CalcStatus::Infeasible) return lower;
            EXPECT_EQ(w().ws.status, CalcStatus::Done);
        }
        ADD_FAILURE() << "TDN never became infeasible";
        return lower;
    }
};

}  // namespace

TEST_F(RationWindowRepairTest, RaisedTdnGetsAPlanThatLowersOnlyItAndF5FindsTheRationAtItsCost) {
    EXPECT_FALSE(w().repairEnabled());  // a saved, feasible group
    const double stored = storedTdnLower();
    const int lower = raiseTdnUntilInfeasible();
    ASSERT_EQ(w().ws.status, CalcStatus::Infeasible);
    EXPECT_TRUE(w().repairEnabled());

    msgs.clear();
    ASSERT_TRUE(w().cmd조정안_보기_Click());
    EXPECT_GE(msgs.busyCount, 1);  // the busy pointer while the plan is made
    EXPECT_FALSE(msgs.busy);
    EXPECT_TRUE(msgs.log.empty());

    // Exactly the TDN lower limit moves, to between the last feasible whole per cent and
    // the infeasible one.
    const RepairPlan& plan = w().repairPlan();
    EXPECT_EQ(plan.tier, 1);
    ASSERT_EQ(plan.changes.size(), 1u);
    const RequirementChange change = plan.changes[0];
    EXPECT_EQ(change.name, "TDN");
    EXPECT_FALSE(change.upper);
    EXPECT_EQ(change.fromPct, lower);
    EXPECT_LT(change.toPct, lower);
    EXPECT_GE(change.toPct, lower - 1);
    EXPECT_TRUE(plan.ingredientChanges.empty());
    const double planCost = plan.cost;

    // The dialog's lines: the item, side, % and the requirement's own unit, and the cost.
    const RepairView view = w().repairView();
    ASSERT_EQ(view.requirements.size(), 1u);
    const RepairLine& line = view.requirements[0];
    EXPECT_EQ(line.item, "TDN");
    EXPECT_EQ(line.side, "하한");
    EXPECT_EQ(line.fromPct, formatNumber(lower, "#,##0.00"));
    EXPECT_EQ(line.toPct, formatNumber(change.toPct, "#,##0.00"));
    EXPECT_EQ(line.unit, w().ws.items[static_cast<size_t>(w().ws.posTDN)].unit);
    const double requirement = w().ws.rGrid.value(tdnRow(), rcol::요구량);
    EXPECT_EQ(line.to, formatNumber(change.toPct * requirement / 100, "#,##0.00"));
    EXPECT_TRUE(view.ingredients.empty());
    EXPECT_EQ(view.cost, formatNumber(planCost, "#,##0.00"));
    EXPECT_EQ(w().ws.rGrid.text(tdnRow(), rcol::하한), std::to_string(lower));  // shown, not applied

    // 조정안 적용: the table takes the limit, unsaved and to be recalculated; the file keeps
    // its value, and the plan is used up.
    ASSERT_TRUE(w().applyRepairPlan());
    EXPECT_EQ(w().ws.rGrid.value(tdnRow(), rcol::하한), change.toPct);
    EXPECT_EQ(w().ws.status, CalcStatus::NeedsRecalc);
    EXPECT_TRUE(w().ws.unsaved);
    EXPECT_TRUE(w().saveEnabled());
    EXPECT_FALSE(w().repairEnabled());
    EXPECT_FALSE(w().applyRepairPlan());
    EXPECT_EQ(w().focus, RationControl::CalcButton);
    EXPECT_EQ(storedTdnLower(), stored);

    // F5: the ration at the plan's cost.
    w().calc배합비();
    EXPECT_EQ(w().ws.status, CalcStatus::Done);
    EXPECT_NEAR(rationCost(), planCost, 1e-6 * planCost);
    EXPECT_EQ(storedTdnLower(), stored);
    w().cmd저장_Click();
    EXPECT_FALSE(w().ws.unsaved);
    EXPECT_NEAR(storedTdnLower(), change.toPct, 1e-9);
}

TEST_F(RationWindowRepairTest, NoPlanIsOfferedOrAppliedWhenNoneGivesARation) {
    // The command answers only while no ration fits; a feasible group marked so (nothing to
    // relax) gets the message and nothing changes.
    EXPECT_FALSE(w().cmd조정안_보기_Click());
    EXPECT_TRUE(msgs.log.empty());
    w().ws.status = CalcStatus::Infeasible;
    const FormulationWorksheet before = w().ws;
    EXPECT_FALSE(w().cmd조정안_보기_Click());
    EXPECT_EQ(msgs.lastText(), kMsgNoRepairPlan);
    EXPECT_FALSE(w().repairPlan().found);
    EXPECT_TRUE(w().repairView().requirements.empty());
    EXPECT_FALSE(w().applyRepairPlan());
    EXPECT_EQ(w().ws.rGrid.text(tdnRow(), rcol::하한), before.rGrid.text(tdnRow(), rcol::하한));
    EXPECT_FALSE(w().ws.unsaved);
}

TEST_F(RationWindowRepairTest, RangeTipsFollowTheCalculatedRation) {
    // Nothing before a calculation: the loaded ration was not ranged.
    const int first = w().ws.ingRow(0);
    EXPECT_EQ(w().cellTip(RationControl::IngredientTable, first, icol::단가), "");
    w().calc배합비();
    ASSERT_EQ(w().ws.status, CalcStatus::Done);

    LpProblem p;
    buildLp(w().ws, p);
    const LpSolution x = runSimplex(p, {});
    ASSERT_EQ(x.status, SimplexStatus::Solved);
    const auto ranges = rangeRation(w().ws, p, x);
    ASSERT_TRUE(ranges);

    // Each price cell tells its own ingredient's interval; one at a limit has an open end
    // and says which.
    int openEnds = 0;
    for (int i = 0; i < w().ws.ingredientCount(); ++i) {
        const int row = w().ws.ingRow(i);
        const std::string tip = w().cellTip(RationControl::IngredientTable, row, icol::단가);
        const LpRange& r = ranges->price[static_cast<size_t>(i)];
        SCOPED_TRACE(w().ws.get원료명(i) + ": " + tip);
        ASSERT_FALSE(tip.empty());
        if (r.lo && *r.lo > 0) {
            EXPECT_NE(tip.find(formatNumber(*r.lo, "#,##0.00")), std::string::npos);
        }
        if (r.hi) {
            EXPECT_NE(tip.find(formatNumber(*r.hi, "#,##0.00")), std::string::npos);
        }
        const bool lowOpen = !r.lo || *r.lo <= 0;
        if (lowOpen != !r.hi) {
            EXPECT_NE(tip.find(lowOpen ? "아래 끝 없음" : "위 끝 없음"), std::string::npos);
            ++openEnds;
        }
        EXPECT_EQ(w().cellTip(RationControl::IngredientTable, row, icol::배합량), "");
    }
    EXPECT_GE(openEnds, 1);

    // The 잠재가 of a binding requirement tells the interval of its limit in % and in its
    // unit; one that does not bind has none.
    int binding = 0;
    for (size_t item = 0; item < w().ws.items.size(); ++item) {
        const int row = w().ws.reqRow(static_cast<int>(item));
        const std::string tip = w().cellTip(RationControl::RequirementTable, row, rcol::잠재가);
        const auto& r = ranges->limit[item];
        SCOPED_TRACE(w().ws.items[item].name + ": " + tip);
        if (!r) {
            EXPECT_EQ(tip, "");
            continue;
        }
        ++binding;
        const std::string side = trim(w().ws.rGrid.text(row, rcol::상태));
        EXPECT_EQ(tip.rfind("제한 범위(" + side + "): ", 0), 0u);
        EXPECT_NE(tip.find(" %"), std::string::npos);
        if (r->lo) {
            EXPECT_NE(tip.find(formatNumber(*r->lo, "#,##0.00")), std::string::npos);
        }
        if (r->hi) {
            EXPECT_NE(tip.find(formatNumber(*r->hi, "#,##0.00")), std::string::npos);
        }
    }
    EXPECT_GE(binding, 2);

    // Gone once the ration on display is no longer the ranged one: a new price (the status
    // stays), a limit edit, another group.
    const std::string price = w().ws.iGrid.text(first, icol::단가);
    ASSERT_TRUE(
        w().ingredientTable.edit(first, icol::단가, numberText(w().ws.iGrid.value(first, icol::단가) + 10)));
    EXPECT_EQ(w().ws.status, CalcStatus::Done);
    EXPECT_EQ(w().cellTip(RationControl::IngredientTable, first, icol::단가), "");
    ASSERT_TRUE(w().ingredientTable.edit(first, icol::단가, price));
    EXPECT_NE(w().cellTip(RationControl::IngredientTable, first, icol::단가), "");
    ASSERT_TRUE(w().requirementTable.edit(tdnRow(), rcol::상한, "200"));
    EXPECT_EQ(w().cellTip(RationControl::IngredientTable, first, icol::단가), "");
    w().calc배합비();
    EXPECT_NE(w().cellTip(RationControl::IngredientTable, first, icol::단가), "");
    // A Delete in the requirement table and a moisture limit leave "계산 완료" on display
    // but change the problem.
    w().requirementTable.deleteKey(tdnRow(), rcol::상한);
    EXPECT_EQ(w().ws.status, CalcStatus::Done);
    EXPECT_EQ(w().cellTip(RationControl::IngredientTable, first, icol::단가), "");
    ASSERT_TRUE(w().requirementTable.edit(tdnRow(), rcol::상한, "200"));
    w().calc배합비();
    EXPECT_NE(w().cellTip(RationControl::IngredientTable, first, icol::단가), "");
    const double moistureHigh = w().ws.pGrid.value(kParamRow, pcol::수분상한);
    ASSERT_TRUE(w().paramTable.edit(kParamRow, pcol::수분상한, numberText(moistureHigh - 1)))
        << msgs.lastText();
    EXPECT_EQ(w().ws.status, CalcStatus::Done);
    EXPECT_EQ(w().cellTip(RationControl::IngredientTable, first, icol::단가), "");
    msgs.answers.push_back(Answer::No);
    ASSERT_TRUE(w().select축군("임신우"));
    w().ws.status = CalcStatus::Done;
    EXPECT_EQ(w().cellTip(RationControl::IngredientTable, w().ws.ingRow(0), icol::단가), "");
}
