#pragma once
// The final basis of a solved LpProblem, rebuilt from the positions the simplex left, with
// its inverse: what ranging and the repair plan read a solved problem through.
#include <optional>
#include <vector>

#include "lp/lp_problem.h"

namespace ruvanta {

// Pivot size below which a basis column counts as dependent, and coefficient size below
// which an entry of B^-1 a counts as zero.
inline constexpr double kLpBasisPivotTolerance = 1e-9;

struct LpBasis {
    int m = 0;
    std::vector<int> basic;    // m variables; j >= n+m is the artificial of row j-n-m (+1 in its row)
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

// The basis of a problem runSimplex has solved: the variables j < n+m it left basic (position
// 0), completed with the artificials of the rows they leave uncovered (an artificial that stayed
// in the basis at 0). Nothing when the result is missing or the columns do not form a basis.
std::optional<LpBasis> finalBasis(const LpProblem& solved);

}  // namespace ruvanta
