#pragma once
// The bounded two-phase revised simplex. It reads the problem and hands back a solution of
// its own, with the final basis, so that ranging and a further solve start from that basis.
#include <optional>
#include <vector>

#include "lp/lp_basis.h"
#include "lp/lp_problem.h"

namespace ruvanta {

// The result of one solve, n+2m entries per variable (artificials that left the basis: 0, 0, 0).
struct LpSolution {
    SimplexStatus status = SimplexStatus::Malformed;
    std::vector<int> position;        // 0 basic, -1 nonbasic at lower bound, +1 at upper bound
    std::vector<double> value;        // the variable's value at the final point
    std::vector<double> reducedCost;  // d_j of a nonbasic variable at the last pricing; 0 when basic
    int iterations = 0;               // iterations the solve took (phases 1 and 2 together)
    // The final basis of a solved problem, factored afresh (the inverse the iterations kept
    // up carries their round-off). Nothing unless Solved, or when it does not factor.
    std::optional<LpBasis> basis;
};

// Solves the problem with the bounded two-phase revised simplex; the artificials' bounds are
// taken as 0 whatever the problem holds. Writes one line per iteration through `log`:
// " ITERATION " followed by the iteration number as " N " (so iteration 3 gives
// " ITERATION  3 "). `iterationLimit` caps the iterations (never above kLpMaxIterations; a
// lower cap serves tests). An artificial variable that phase 1 leaves basic with a remainder
// (at most the infeasibility limit) is held in phase 2: it leaves the basis rather than grow,
// so every row still holds within that limit at the optimum.
LpSolution runSimplex(const LpProblem& problem, const LpLineWriter& log,
                      int iterationLimit = kLpMaxIterations);

// As runSimplex, but starting from a basis of the caller's instead of the artificial one:
// `start` gives, for every variable j < n+m, 0 when it is basic, -1 when it sits at its lower
// bound and +1 at its upper bound (position as a solve leaves it). Fewer than m basic
// columns are completed with the artificials of the rows they leave uncovered, and phase 1
// drives those to 0; a start with every row covered within its bounds (the final basis of a
// solve of the same rows, say, or one where slack-like columns take up every row's
// infeasibility) goes straight to phase 2. A start that is no basis (more than m basic
// columns, or dependent ones) or that puts a basic variable other than an artificial beyond
// a bound (by more than the pivot guard) is not used: the solve then begins as runSimplex's
// does. Malformed when `start` does not have n+m entries.
LpSolution runSimplexFrom(const LpProblem& problem, const std::vector<int>& start, const LpLineWriter& log,
                          int iterationLimit = kLpMaxIterations);

// As runSimplexFrom, from the final basis of an earlier solve of a problem with the same
// rows and columns (bounds and costs may differ): its basis and inverse are taken as they
// are, nothing is completed or inverted again. A start whose basis puts a basic variable
// other than an artificial beyond a bound of `problem` is not used: the solve then begins as
// runSimplex's does. A solution without a basis starts from its positions, as above; one
// without positions is no start at all.
LpSolution runSimplexFrom(const LpProblem& problem, const LpSolution& start, const LpLineWriter& log,
                          int iterationLimit = kLpMaxIterations);

}  // namespace ruvanta
