#pragma once
// A basis of an LpProblem: its m basic variables and the inverse of their columns. The
// simplex starts from one and hands out its final one; ranging reads a solved problem
// through it. Completing a set of basic columns with artificials and inverting the basis
// happen here only.
#include <optional>
#include <vector>

#include "lp/lp_problem.h"

namespace ruvanta {

// Pivot size below which a column of the final basis counts as dependent when the simplex
// factors it for the caller (a start is inverted with the pivot guard, kLpPivotGuard).
inline constexpr double kLpBasisPivotTolerance = 1e-9;

struct LpBasis {
    int m = 0;
    // m variables, in basis row order: the basic variables j < n+m in index order, then the
    // basic artificials (j >= n+m is the artificial of row j-n-m, +1 in its row) in row order.
    std::vector<int> basic;
    std::vector<double> inv;   // m x m, row-major: B^-1
    std::vector<double> dual;  // m: y with y^T B = c_B (phase-2 costs; artificials cost 0)

    double inverse(int i, int k) const {
        return inv[static_cast<size_t>(i) * static_cast<size_t>(m) + static_cast<size_t>(k)];
    }
    // Reduced cost c_j - y^T a_j of variable j < n+m.
    double reducedCost(const LpProblem& p, int j) const;
    // Entry i of B^-1 a_j for variable j < n+m.
    double column(const LpProblem& p, int j, int i) const;
};

// Completes `basic` (columns j < n+m, in order, at most m of them; `basic` holds room for m)
// with the artificials of the rows those columns leave uncovered: the columns are eliminated
// in order, each on the unused row with its largest entry, and every row left without a pivot
// adds its artificial, in row order. False when a column finds no entry above `tolerance`
// (the columns are dependent).
bool completeBasis(const LpProblem& p, std::vector<int>& basic, double tolerance);

// B^-1 of the basis `basic` (m variables, artificials included), row-major into `inv`, by
// Gauss-Jordan elimination with partial pivoting. False when a pivot falls below `tolerance`.
bool invertBasis(const LpProblem& p, const int* basic, double tolerance, double* inv);

// The basis `basic` factored for the caller: its inverse and the duals of the phase-2 costs.
// Nothing when it does not invert at kLpBasisPivotTolerance.
std::optional<LpBasis> factorBasis(const LpProblem& p, std::vector<int> basic);

}  // namespace ruvanta
