// Small problems whose outcome shows the order of the simplex's choices, traced by hand.
#include "lp/simplex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lp/lp_problem.h"
#include "lp_builders.h"

namespace ruvanta {
namespace {

using lptest::Ingredient;
using lptest::makeProblem;
using lptest::resultCost;
using lptest::Row;

// The solution and the iteration lines of one solve.
struct Outcome : LpSolution {
    std::vector<std::string> lines;
};

Outcome solve(const LpProblem& p, int limit = kLpMaxIterations) {
    Outcome run;
    static_cast<LpSolution&>(run) = runSimplex(
        p, [&](std::string_view line) { run.lines.emplace_back(line); }, limit);
    return run;
}

// Every lower bound 0: the start is feasible, so phase 1 is skipped and the log counts
// phase-2 iterations from 1. A by-product with a negative price enters first (a degenerate
// step: the artificial leaves at 0), then the row variable pushes it to its upper limit.
TEST(Simplex, FeasibleStartSkipsPhaseOneAndCountsFromOne) {
    LpProblem p = makeProblem({{-1, 0, 5, {1}}}, {{0, 10}});
    const Outcome run = solve(p);
    ASSERT_EQ(run.status, SimplexStatus::Solved);
    EXPECT_EQ(run.lines, (std::vector<std::string>{" ITERATION  1 ", " ITERATION  2 "}));
    EXPECT_EQ(run.iterations, 2);
    EXPECT_EQ(run.position[0], 1);
    EXPECT_EQ(run.value[0], 5);
    EXPECT_EQ(run.reducedCost[0], -1);  // one more kg allowed lowers the cost by 1
    EXPECT_EQ(run.position[1], 0);      // the row variable is basic
    EXPECT_EQ(run.value[1], 5);
    EXPECT_EQ(run.position[2], 0);  // the artificial left the basis: 0, 0, 0
    EXPECT_EQ(run.value[2], 0);
}

TEST(Simplex, NothingToImproveTakesNoIteration) {
    LpProblem p = makeProblem({{3, 0, 5, {1}}, {2, 0, 5, {1}}}, {{0, 10}});
    const Outcome run = solve(p);
    ASSERT_EQ(run.status, SimplexStatus::Solved);
    EXPECT_TRUE(run.lines.empty());
    EXPECT_EQ(run.position[0], -1);
    EXPECT_EQ(run.reducedCost[0], 3);
    EXPECT_EQ(run.reducedCost[1], 2);
}

// One row, as fed between 2 and 10 kg, from two feeds that tie in phase 1.
// First entry wins the tie: feed 0 enters, but its own upper limit of 1 kg comes before the
// row's (bound flip, basis unchanged); then feed 1 enters and the artificial leaves. In
// phase 2 the dear feed 0 leaves its upper limit for its lower one, again by a bound flip.
// Had feed 1 won the tie, one iteration would have done it all.
TEST(Simplex, FirstEntryWinsTieAndBoundFlipsKeepTheBasis) {
    LpProblem p = makeProblem({{5, 0, 1, {1}}, {1, 0, 10, {1}}}, {{2, 10}});
    const Outcome run = solve(p);
    ASSERT_EQ(run.status, SimplexStatus::Solved);
    EXPECT_EQ(run.iterations, 3);
    EXPECT_EQ(run.lines.back(), " ITERATION  3 ");
    EXPECT_EQ(run.position[0], -1);
    EXPECT_EQ(run.value[0], 0);
    EXPECT_EQ(run.reducedCost[0], 4);  // 4 won dearer than feed 1 per kg
    EXPECT_EQ(run.position[1], 0);
    EXPECT_EQ(run.value[1], 2);
    EXPECT_EQ(run.position[2], -1);  // the row's lower limit binds
    EXPECT_EQ(run.value[2], 2);
    EXPECT_EQ(run.reducedCost[2], 1);  // shadow price: 1 won per kg more required
    EXPECT_DOUBLE_EQ(resultCost(p, run), 2);
}

// Two rows: as fed exactly 10 kg (equal limits), protein at least 1200 g. Feed 0 is cheap
// and poor (100 g/kg), feed 1 dear and rich (200 g/kg), feed 2 fixed at exactly 1 kg.
TEST(Simplex, EqualLimitsOnRowsAndIngredients) {
    LpProblem p = makeProblem({{100, 0, 20, {1, 100}}, {300, 0, 20, {1, 200}}, {50, 1, 1, {1, 0}}},
                              {{10, 10}, {1200, 5000}});
    const Outcome run = solve(p);
    ASSERT_EQ(run.status, SimplexStatus::Solved);
    // 9 kg from feeds 0 and 1 with 1200 g: x0 + x1 = 9, 100 x0 + 200 x1 = 1200.
    EXPECT_NEAR(run.value[0], 6, 1e-9);
    EXPECT_NEAR(run.value[1], 3, 1e-9);
    EXPECT_EQ(run.value[2], 1);
    EXPECT_NEAR(run.value[3], 10, 1e-9);
    EXPECT_NEAR(run.value[4], 1200, 1e-9);
    EXPECT_NEAR(resultCost(p, run), 600 + 900 + 50, 1e-9);
    // Protein's lower limit binds at 2 won per g.
    EXPECT_EQ(run.position[4], -1);
    EXPECT_NEAR(run.reducedCost[4], 2, 1e-9);
}

// Protein required above what the richest feeds give at their upper amounts (900 g).
TEST(Simplex, UnreachableRequirementIsInfeasible) {
    LpProblem p = makeProblem({{100, 0, 10, {1, 50}}, {300, 0, 5, {1, 80}}}, {{0, 20}, {1000, 2000}});
    const Outcome run = solve(p);
    ASSERT_EQ(run.status, SimplexStatus::Infeasible);
    // The final phase-1 point: both feeds at their limits, protein's artificial still basic
    // with the 100 g that are missing.
    EXPECT_EQ(run.value[0], 10);
    EXPECT_EQ(run.value[1], 5);
    const int artificial = p.n + p.m + 1;
    EXPECT_EQ(run.position[artificial], 0);
    EXPECT_NEAR(run.value[artificial], 100, 1e-9);
}

// Several rows that all block at 0 at once: the lowest row leaves, and the method goes on
// through the degenerate steps to the optimum.
TEST(Simplex, DegenerateTiesInTheRatioTest) {
    LpProblem p = makeProblem({{-2, 0, 4, {1, 1, 1}}, {-3, 0, 4, {1, 2, 0}}, {1, 0, 4, {0, 1, 1}}},
                              {{0, 6}, {0, 8}, {0, 5}});
    const Outcome run = solve(p);
    ASSERT_EQ(run.status, SimplexStatus::Solved);
    // max 2 x0 + 3 x1 - x2 with x0 + x1 <= 6, x0 + 2 x1 <= 8 -> x0 = 4, x1 = 2.
    EXPECT_NEAR(run.value[0], 4, 1e-9);
    EXPECT_NEAR(run.value[1], 2, 1e-9);
    EXPECT_NEAR(run.value[2], 0, 1e-9);
    EXPECT_NEAR(resultCost(p, run), -14, 1e-9);
}

// Phase 1 accepts a point that misses the requirements by up to 0.0001 in total, and may
// leave a row's artificial basic with that remainder. In phase 2 the artificial has no cost;
// were it passed over by the ratio test like any variable beyond its bound, it would take up
// the row's requirement and the cheap answer would ignore the row.
TEST(Simplex, RemainderAcceptedByPhaseOneDoesNotLoosenItsRow) {
    // Protein at least 900.00005 g from feeds that give at most 900 g.
    LpProblem p = makeProblem({{100, 0, 10, {1, 50}}, {300, 0, 5, {1, 80}}}, {{0, 20}, {900.00005, 2000}});
    const Outcome run = solve(p);
    ASSERT_EQ(run.status, SimplexStatus::Solved);
    EXPECT_NEAR(run.value[0], 10, 1e-9);
    EXPECT_NEAR(run.value[1], 5, 1e-9);
    EXPECT_NEAR(50 * run.value[0] + 80 * run.value[1], 900, 1e-9);
    EXPECT_NEAR(resultCost(p, run), 2500, 1e-9);
    EXPECT_EQ(run.value[p.n + p.m + 1], 0);  // the artificial left the basis

    // One feed, 10 kg at most, 10.00005 kg required: the feed stays at 10 kg.
    LpProblem q = makeProblem({{100, 0, 10, {1}}}, {{10.00005, 20}});
    const Outcome second = solve(q);
    ASSERT_EQ(second.status, SimplexStatus::Solved);
    EXPECT_NEAR(second.value[0], 10, 1e-9);
    EXPECT_EQ(second.value[2], 0);
}

// The method's constants, each at its edge, on one feed and one row (traced by hand).
TEST(Simplex, TolerancesAndGuardsAtTheirEdges) {
    const struct {
        const char* what;
        double cost, upper, coef, rowLower, rowUpper;
        SimplexStatus status;
        int iterations;
        double amount;
    } cases[] = {
        // Phase 1 prices with 0.00001: a reduced cost of -0.00005 still enters ...
        {"phase-1 entry at -0.00005", 1, 100, 0.00005, 0.004, 1, SimplexStatus::Solved, 1, 80},
        // ... one of -0.000005 does not, and the 0.004 left unmet is more than 0.0001.
        {"phase-1 optimum at -0.000005", 1, 1000, 0.000005, 0.004, 1, SimplexStatus::Infeasible, 0, 0},
        // A requirement missed by 0.0002 is infeasible (the limit is 0.0001).
        {"infeasibility 0.0002", 100, 10, 1, 10.0002, 20, SimplexStatus::Infeasible, 1, 10},
        // Phase 2 prices with 0.0001: a feed that pays 0.00005 per kg is not worth moving ...
        {"phase-2 optimum at -0.00005", -0.00005, 10, 1, 0, 20, SimplexStatus::Solved, 0, 0},
        // ... one that pays 0.0002 goes to its upper limit.
        {"phase-2 entry at -0.0002", -0.0002, 10, 1, 0, 20, SimplexStatus::Solved, 2, 10},
        // A coefficient of 0.000001 is no pivot: the row does not block, the feed flips to
        // its upper limit in one iteration (the artificial is left holding -0.00001).
        {"pivot guard", -1, 10, 0.000001, 0, 20, SimplexStatus::Solved, 1, 10},
        // The same with -0.000001, after phase 1 has flipped the row variable to 0.
        {"pivot guard, negative", -1, 10, -0.000001, -20, 0, SimplexStatus::Solved, 2, 10},
        // An artificial 0.0000005 above its bound still blocks while it rises: the feed
        // becomes basic just past its own limit instead of dropping to 0.
        {"bound guard", 100, 10, 1, 10.0000005, 20, SimplexStatus::Solved, 2, 10.0000005},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LpProblem p = makeProblem({{c.cost, 0, c.upper, {c.coef}}}, {{c.rowLower, c.rowUpper}});
        const Outcome run = solve(p);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.iterations, c.iterations);
        EXPECT_NEAR(run.value[0], c.amount, 1e-9);
    }
}

TEST(Simplex, IterationCapStopsWithTheLastPoint) {
    LpProblem p = makeProblem({{5, 0, 1, {1}}, {1, 0, 10, {1}}}, {{2, 10}});
    const Outcome run = solve(p, 2);
    EXPECT_EQ(run.status, SimplexStatus::IterationLimit);
    EXPECT_EQ(run.lines.size(), 2u);
    EXPECT_EQ(run.iterations, 2);
    // The point after phase 1: feed 0 flipped to its upper limit, feed 1 made up the rest.
    EXPECT_EQ(run.position[0], 1);
    EXPECT_EQ(run.value[0], 1);
    EXPECT_EQ(run.value[1], 1);
}

TEST(Simplex, RefusesProblemsTooLargeForItsIndices) {
    LpProblem fits = makeProblem({}, {{0, 1}});
    fits.resize(1, kLpMaxVariables - 2);  // n + 2m = 32767
    for (int j = 0; j < fits.n; ++j) {
        fits.a(0, j) = 1;
        fits.C[static_cast<size_t>(j)] = 1 + j % 7;
        fits.UB[static_cast<size_t>(j)] = 1;
    }
    fits.a(0, fits.n) = -1;
    fits.LB[static_cast<size_t>(fits.n)] = 2;
    fits.UB[static_cast<size_t>(fits.n)] = 3;
    const LpSolution fitting = runSimplex(fits, {});
    EXPECT_EQ(fitting.status, SimplexStatus::Solved);
    EXPECT_DOUBLE_EQ(resultCost(fits, fitting), 2);

    LpProblem big;
    big.resize(1, kLpMaxVariables - 1);  // n + 2m = 32768
    const LpSolution refused = runSimplex(big, {});
    EXPECT_EQ(refused.status, SimplexStatus::TooLarge);
    EXPECT_EQ(refused.value.size(), 32768u);
}

TEST(Simplex, RefusesArraysThatDoNotMatchTheSize) {
    LpProblem p = makeProblem({{1, 0, 1, {1}}}, {{0, 1}});
    p.UB.pop_back();
    EXPECT_EQ(runSimplex(p, {}).status, SimplexStatus::Malformed);
    p = makeProblem({{1, 0, 1, {1}}}, {{0, 1}});
    p.m = 2;
    EXPECT_EQ(runSimplex(p, {}).status, SimplexStatus::Malformed);
}

// A start that cannot be used leaves the solve to begin as runSimplex's: the same log and
// point. Two rows; feeds 0 and 1 have the same column.
TEST(Simplex, AStartThatIsNoBasisOrLeavesAVariableOutsideIsNotUsed) {
    const LpProblem base =
        makeProblem({{2, 0, 5, {1, 1}}, {1, 0, 5, {1, 1}}, {4, 0, 5, {0, 1}}}, {{1, 10}, {3, 10}});
    const Outcome expected = solve(base);
    ASSERT_EQ(expected.status, SimplexStatus::Solved);
    const std::vector<std::vector<int>> starts = {
        {0, 0, -1, -1, -1},  // the two basic columns are the same
        {0, 0, 0, -1, -1},   // three basic columns for two rows
        {-1, -1, 1, 0, 0},   // the row variables basic: row 0 at 0, below its lower limit of 1
    };
    for (const std::vector<int>& start : starts) {
        Outcome run;
        static_cast<LpSolution&>(run) =
            runSimplexFrom(base, start, [&](std::string_view line) { run.lines.emplace_back(line); });
        EXPECT_EQ(run.status, expected.status);
        EXPECT_EQ(run.lines, expected.lines);
        EXPECT_EQ(run.value, expected.value);
        EXPECT_EQ(run.position, expected.position);
    }
    EXPECT_EQ(runSimplexFrom(base, {0, -1, -1, 0}, {}).status, SimplexStatus::Malformed);
}

}  // namespace
}  // namespace ruvanta
