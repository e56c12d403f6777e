#pragma once
#include "lp/lp_problem.h"
#include "lp/simplex.h"

namespace ruvanta::lptest {

// The simplex written out plainly, as the reference that runSimplex must match exactly.
// Its solution carries no basis.
LpSolution referenceSimplex(const LpProblem& problem, const LpLineWriter& log,
                            int iterationLimit = kLpMaxIterations);

}  // namespace ruvanta::lptest
