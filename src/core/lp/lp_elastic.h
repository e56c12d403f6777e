#pragma once
// The elastic form of a ration problem that has no feasible point: every row may be relaxed
// at a price, and the solution says by how much each limit must move.
//
// Row k of the problem reads sum_j a_kj x_j = r_k with r_k between its limits. The elastic
// problem adds a shortfall s_k and an excess e_k, sum_j a_kj x_j + s_k - e_k = r_k, each at
// a cost per unit (the row's weight). Optionally the ingredient limits relax too: amount
// x_j = y_j - l_j + u_j with y_j within the old limits and l_j, u_j priced per unit.
// It is solved in two stages with runSimplexFrom: first the least total relaxation, from the
// basis where the relaxation columns take up what each row lacks or has in excess with the
// ingredients at their lower limits (no phase 1 unless a row may not relax that way), then,
// with that total held, the least cost of the ration, from the first stage's final basis.
#include <vector>

#include "lp/lp_problem.h"

namespace ruvanta {

struct ElasticOptions {
    std::vector<double> rowWeight;     // m: price of one unit of relaxation; 0 = the row stays hard
    std::vector<bool> hardLower;       // m (or empty): the row's lower limit may not be relaxed
    std::vector<double> columnWeight;  // n, or empty: ingredient limits stay hard
};

struct ElasticResult {
    SimplexStatus status = SimplexStatus::Malformed;  // of the stage that stopped, or Solved
    double relaxation = 0;                            // least total weighted relaxation
    double cost = 0;                                  // C . x at the chosen point
    std::vector<double> amount;                       // n: x_j
    std::vector<double> rowValue;                     // m: sum_j a_kj x_j
};

// The relaxation total held in the second stage may exceed the first stage's least total by
// this much (relative, and at least the absolute amount), so round-off cannot make it
// infeasible.
inline constexpr double kElasticHoldRelative = 1e-9;
inline constexpr double kElasticHoldAbsolute = 1e-7;

// Solves the elastic form of `problem` (its bounds and costs as the assembly left them).
ElasticResult solveElastic(const LpProblem& problem, const ElasticOptions& options);

}  // namespace ruvanta
