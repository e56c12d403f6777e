#pragma once
// Ranging of a solved ration problem from its final basis (no solve per item): the cost
// interval of every ingredient within which the ration stays optimal, and for every binding
// row the interval of its limit over which its shadow price holds.
//
// The intervals are those over which the final basis stays optimal. Where the optimum is
// degenerate another basis may stay optimal beyond them, so they are never wider than the
// true range, and may be narrower. When an artificial variable stayed in the final basis
// (a degenerate row), the duals depend on a choice the solver did not make: then only the
// side of an ingredient at a limit that keeps it out is open, and every other interval is
// the single current price or limit.
#include <optional>
#include <vector>

#include "lp/lp_problem.h"
#include "lp/simplex.h"

namespace ruvanta {

// An interval; an open end has no value.
struct LpRange {
    std::optional<double> lo, hi;
};

struct LpRanging {
    // n entries: the interval of the ingredient's cost. A basic ingredient has both ends
    // (each open when no price change ends its optimality); one at its lower limit has the
    // lowest price before it enters (hi open), one at its upper limit the highest price
    // before it leaves (lo open); a fixed one (lower = upper) is open at both ends.
    std::vector<LpRange> cost;
    // m entries: for a row whose variable sits at a limit (a binding requirement), the
    // interval of that limit, in the row's own units; nothing for a row that does not bind.
    std::vector<std::optional<LpRange>> limit;
};

// Below this size an entry of B^-1 a counts as zero in the ratio tests.
inline constexpr double kLpRangingTolerance = 1e-9;

// Ranges the problem from `solved`, its solution by runSimplex. Nothing unless Solved with a
// final basis.
std::optional<LpRanging> rangeLp(const LpProblem& problem, const LpSolution& solved);

}  // namespace ruvanta
