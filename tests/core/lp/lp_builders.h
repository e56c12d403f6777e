#pragma once
// Builds LpProblems in the form the ration assembly produces: n ingredient columns, m rows,
// a -1 row-variable column per row, bounds on every variable.
#include <string>
#include <vector>

#include "lp/lp_problem.h"
#include "lp/simplex.h"

namespace ruvanta::lptest {

struct Ingredient {
    double cost;
    double lower;
    double upper;
    std::vector<double> coef;  // one coefficient per row
};

struct Row {
    double lower;
    double upper;
};

inline LpProblem makeProblem(const std::vector<Ingredient>& ingredients, const std::vector<Row>& rows) {
    LpProblem p;
    const int m = static_cast<int>(rows.size());
    const int n = static_cast<int>(ingredients.size());
    p.resize(m, n);
    for (int j = 0; j < n; ++j) {
        const Ingredient& g = ingredients[static_cast<size_t>(j)];
        p.columnNames[static_cast<size_t>(j)] = {"농후사료", "feed" + std::to_string(j)};
        p.C[static_cast<size_t>(j)] = g.cost;
        p.LB[static_cast<size_t>(j)] = g.lower;
        p.UB[static_cast<size_t>(j)] = g.upper;
        for (int k = 0; k < m; ++k) p.a(k, j) = g.coef[static_cast<size_t>(k)];
    }
    for (int k = 0; k < m; ++k) {
        p.rowNames[static_cast<size_t>(k)] = "row" + std::to_string(k);
        p.a(k, n + k) = -1;
        p.LB[static_cast<size_t>(n + k)] = rows[static_cast<size_t>(k)].lower;
        p.UB[static_cast<size_t>(n + k)] = rows[static_cast<size_t>(k)].upper;
    }
    return p;
}

// Total cost C . x of a solution.
inline double resultCost(const LpProblem& p, const LpSolution& solution) {
    double s = 0;
    for (int j = 0; j < p.n + p.m; ++j)
        s += p.C[static_cast<size_t>(j)] * solution.value[static_cast<size_t>(j)];
    return s;
}

}  // namespace ruvanta::lptest
