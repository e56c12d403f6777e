// The repair plan and the ranging on the example farm, through the ration window model:
// a late-fattening group asked for more TDN than any ration gives gets a plan that lowers
// exactly that limit; applied, the calculation finds the ration at the plan's cost. A
// feasible group's price intervals hold each ingredient's own price, and its binding
// limits their own limit. The normal calculation is left as it was.
#include "formulation/ration_repair.h"

#include <gtest/gtest.h>

#include "formulation/demo_farm.h"
#include "formulation/model_assembly.h"
#include "group_store_support.h"
#include "lp/simplex.h"
#include "shell/numbers.h"

using namespace ruvanta;
using namespace ruvanta::test;

namespace {

class RationRepairTest : public FarmFixture {
protected:
    void SetUp() override {
        FarmFixture::SetUp();
        options.folder = (dir / "logs").string();
        std::filesystem::create_directories(options.folder);
        ASSERT_TRUE(addDemoGroups(farm, msgs, options));
        msgs.clear();
    }
    double ration(const FormulationWorksheet& ws, LpProblem& p, LpSolution& x) {
        buildLp(ws, p);
        x = runSimplex(p, {});
        if (x.status != SimplexStatus::Solved) return -1;
        double cost = 0;
        for (int j = 0; j < p.n; ++j) cost += p.C[static_cast<size_t>(j)] * x.value[static_cast<size_t>(j)];
        return cost;
    }
    SolveRunOptions options;
};

}  // namespace

TEST_F(RationRepairTest, AnInfeasibleGroupGetsAPlanThatLowersExactlyTheLimitThatMustMove) {
    RationWindowModel& w = openWindow();
    w.select축군("거세우 비육 후기");
    w.ws.extraLimits.clear();  // a requirement limit alone (extra limits are tested on their own)
    const int tdn = w.ws.reqRow(w.ws.posTDN);
    ASSERT_TRUE(w.requirementTable.edit(tdn, rcol::상한, "160"));
    ASSERT_TRUE(w.requirementTable.edit(tdn, rcol::하한, "150"));
    w.calc배합비();
    ASSERT_EQ(w.ws.status, CalcStatus::Infeasible);
    const FormulationWorksheet before = w.ws;

    const RepairPlan plan = planRepair(w.ws);
    ASSERT_TRUE(plan.found);
    EXPECT_EQ(plan.tier, 1);
    ASSERT_EQ(plan.changes.size(), 1u);
    const RequirementChange& c = plan.changes[0];
    EXPECT_EQ(c.name, "TDN");
    EXPECT_FALSE(c.upper);
    EXPECT_EQ(c.fromPct, 150);
    EXPECT_LT(c.toPct, 150);
    EXPECT_GT(c.toPct, 120);
    EXPECT_EQ(c.toPct, R(c.toPct, 2));  // as the table holds it
    EXPECT_NEAR(plan.objective, 150 - c.toPct, 0.011);
    EXPECT_TRUE(plan.ingredientChanges.empty());
    ASSERT_TRUE(plan.feasible);
    EXPECT_EQ(w.ws.rGrid.text(tdn, rcol::하한), before.rGrid.text(tdn, rcol::하한));  // untouched

    // Applied as written, the calculation (F5) turns the status green at the plan's cost.
    applyRepair(w.ws, plan);
    EXPECT_EQ(w.ws.status, CalcStatus::NeedsRecalc);
    EXPECT_TRUE(w.ws.unsaved);
    w.calc배합비();
    EXPECT_EQ(w.ws.status, CalcStatus::Done);
    LpProblem p;
    LpSolution x;
    EXPECT_NEAR(ration(w.ws, p, x), plan.cost, 1e-6 * plan.cost);

    // A feasible group has no plan.
    EXPECT_FALSE(planRepair(w.ws).found);
}

TEST_F(RationRepairTest, ContradictingIngredientLimitsAreRelaxedAsASecondTier) {
    RationWindowModel& w = openWindow();
    w.select축군("임신우");
    // Every feed capped far below the dry matter the cow eats: only the feed limits can move.
    for (int i = 0; i < w.ws.ingredientCount(); ++i) w.ws.iGrid.setText(w.ws.ingRow(i), icol::상한, "0.1");
    w.calc배합비();
    ASSERT_EQ(w.ws.status, CalcStatus::Infeasible);
    const RepairPlan plan = planRepair(w.ws);
    ASSERT_TRUE(plan.found);
    EXPECT_EQ(plan.tier, 2);
    EXPECT_FALSE(plan.ingredientChanges.empty());
    for (const IngredientChange& c : plan.ingredientChanges) {
        EXPECT_TRUE(c.upper) << c.name;
        EXPECT_GT(c.to, 0.1) << c.name;
    }
    EXPECT_TRUE(plan.feasible);
    applyRepair(w.ws, plan);
    w.calc배합비();
    EXPECT_EQ(w.ws.status, CalcStatus::Done);
}

TEST_F(RationRepairTest, AFeasibleRationsIntervalsHoldItsOwnPricesAndLimits) {
    RationWindowModel& w = openWindow();
    w.select축군("거세우 비육 후기");
    LpProblem p;
    LpSolution x;
    ASSERT_GT(ration(w.ws, p, x), 0);
    const auto ranges = rangeRation(w.ws, p, x);
    ASSERT_TRUE(ranges);
    for (int i = 0; i < w.ws.ingredientCount(); ++i) {
        const LpRange& r = ranges->price[static_cast<size_t>(i)];
        const double price = w.ws.iGrid.value(w.ws.ingRow(i), icol::단가);
        EXPECT_LE(r.lo.value_or(price), price + 1e-6) << w.ws.get원료명(i);
        EXPECT_GE(r.hi.value_or(price), price - 1e-6) << w.ws.get원료명(i);
    }
    int binding = 0;
    for (size_t item = 0; item < w.ws.items.size(); ++item) {
        const auto& r = ranges->limit[item];
        const std::string status = w.ws.rGrid.text(w.ws.reqRow(static_cast<int>(item)), rcol::상태);
        if (!r) continue;
        ++binding;
        const double limit =
            w.ws.rGrid.value(w.ws.reqRow(static_cast<int>(item)), status == "상한" ? rcol::상한 : rcol::하한);
        ASSERT_TRUE(r->lo && r->hi) << w.ws.items[item].name;
        EXPECT_LE(*r->lo, limit + 1e-6) << w.ws.items[item].name;
        EXPECT_GE(*r->hi, limit - 1e-6) << w.ws.items[item].name;
    }
    EXPECT_GE(binding, 3);
}
