#pragma once
#include "lp/lp_problem.h"

namespace ruvanta::lptest {

// The simplex written out plainly, as the reference that runSimplex must match exactly.
SimplexStatus referenceSimplex(LpProblem& problem, const LpLineWriter& log,
                               int iterationLimit = kLpMaxIterations);

}  // namespace ruvanta::lptest
