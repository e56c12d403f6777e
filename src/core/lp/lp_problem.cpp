/*
 * Sizes every array of an LpProblem for a given number of rows and columns, and gives the message
 * text for each solve status.
 */
#include "lp/lp_problem.h"

namespace ruvanta {

void LpProblem::resize(int rows, int columns) {
    m = rows;
    n = columns;
    // m and n keep the given counts even when negative, while the arrays are sized as if such
    // counts were 0. For example, 2 rows and 3 columns give A 10 entries, C 5, and LB and UB 7
    // each.
    const auto M = static_cast<size_t>(rows < 0 ? 0 : rows);
    const auto N = static_cast<size_t>(columns < 0 ? 0 : columns);
    rowNames.assign(M, std::string());
    columnNames.assign(N, LpColumnName());
    A.assign(M * (N + M), 0.0);
    B.assign(M, 0.0);
    C.assign(N + M, 0.0);
    LB.assign(N + 2 * M, 0.0);
    UB.assign(N + 2 * M, 0.0);
}

const char* simplexStatusText(SimplexStatus status) {
    switch (status) {
        case SimplexStatus::Solved:
            return "solved";
        case SimplexStatus::Infeasible:
            return "infeasible";
        case SimplexStatus::IterationLimit:
            return "iteration limit reached (32767 iterations)";
        case SimplexStatus::TooLarge:
            return "problem too large (n + 2m must stay below 32768)";
        case SimplexStatus::Malformed:
            return "problem arrays do not match its size";
    }
    // Reached only for a value outside the listed enumerators.
    return "unknown";
}

}  // namespace ruvanta
