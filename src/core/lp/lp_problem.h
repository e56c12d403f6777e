#pragma once
// The linear programme of a ration and its bounded two-phase simplex.
//
// Variables are numbered 0 to n+2m-1: ingredients 0..n-1, row variables n..n+m-1 (row k's
// variable is n+k, its column in A is -1 in row k), and one artificial per row, n+m+k for
// row k. The constraints are: for every row k, sum over j < n+m of A(k, j) * x_j = B_k.
// The simplex minimises C . x with every variable between its bounds.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ruvanta {

// Category and name of one ingredient column.
struct LpColumnName {
    std::string category;  // 원료구분 of the ingredient ("조사료", "밑사료", ...)
    std::string name;      // 원료명
};

struct LpProblem {
    int m = 0;                              // rows: the requirement items except 수분함량
    int n = 0;                              // ingredient columns
    std::vector<std::string> rowNames;      // m requirement item names, in row order
    std::vector<LpColumnName> columnNames;  // n ingredients, in column order
    std::vector<double> A;                  // m x (n+m) coefficients, row-major: A[k*(n+m)+j]
    std::vector<double> B;                  // m right-hand sides (the assembly sets all to 0)
    std::vector<double> C;                  // n+m costs per unit (0 for row variables)
    std::vector<double> LB;                 // n+2m lower bounds (the solver sets artificials' to 0)
    std::vector<double> UB;                 // n+2m upper bounds (the solver sets artificials' to 0)

    // Result of the last solve, n+2m entries each (artificials that left the basis: 0, 0, 0).
    std::vector<int> position;        // 0 basic, -1 nonbasic at lower bound, +1 at upper bound
    std::vector<double> value;        // the variable's value at the final point
    std::vector<double> reducedCost;  // d_j of a nonbasic variable at the last pricing; 0 when basic
    int iterations = 0;               // iterations the last solve took (phases 1 and 2 together)

    // Sizes every array for m rows and n columns, all values 0, names empty, no result.
    void resize(int rows, int columns);
    // Coefficient of row k, variable j (j < n+m).
    double& a(int k, int j) {
        return A[static_cast<size_t>(k) * static_cast<size_t>(n + m) + static_cast<size_t>(j)];
    }
    double a(int k, int j) const {
        return A[static_cast<size_t>(k) * static_cast<size_t>(n + m) + static_cast<size_t>(j)];
    }
    // Number of variables including the artificials, n + 2m.
    int variableCount() const { return n + 2 * m; }
};

// Outcome of runSimplex.
enum class [[nodiscard]] SimplexStatus{
    Solved,          // phase 2 reached its optimum; the result is the optimal point
    Infeasible,      // phase 1 ended with total infeasibility above 0.0001; result = that point
    IterationLimit,  // 32 767 iterations (or the given cap) done without an optimum; result = last point
    TooLarge,        // n + 2m is 32 768 or more: refused, nothing solved, result all 0
    Malformed,       // m or n negative, or an array does not have its size: nothing solved
};

// Receives the iteration lines, one call per line, without a line end.
// An empty writer discards them.
using LpLineWriter = std::function<void(std::string_view line)>;

// Most iterations one solve may take (the iteration counter is a 16-bit number).
inline constexpr int kLpMaxIterations = 32767;
// Largest n + 2m a problem may have.
inline constexpr int kLpMaxVariables = 32767;
// Optimality tolerance of phase 1 and of phase 2, and the infeasibility limit after phase 1.
inline constexpr double kLpPhase1Tolerance = 0.00001;
inline constexpr double kLpPhase2Tolerance = 0.0001;
inline constexpr double kLpInfeasibility = 0.0001;
// Pivot and bound guard of the ratio test.
inline constexpr double kLpPivotGuard = 0.000001;

// Solves the problem in place with the bounded two-phase revised simplex and fills its result.
// Writes one line per iteration through `log`: " ITERATION " followed by the iteration number
// as " N " (so iteration 3 gives " ITERATION  3 ").
// `iterationLimit` caps the iterations (never above kLpMaxIterations; a lower cap serves tests).
// An artificial variable that phase 1 leaves basic with a remainder (at most the
// infeasibility limit) is held in phase 2: it leaves the basis rather than grow, so every
// row still holds within that limit at the optimum.
SimplexStatus runSimplex(LpProblem& problem, const LpLineWriter& log, int iterationLimit = kLpMaxIterations);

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
SimplexStatus runSimplexFrom(LpProblem& problem, const std::vector<int>& start, const LpLineWriter& log,
                             int iterationLimit = kLpMaxIterations);

// Text of a status for messages and logs ("solved", "infeasible", ...).
const char* simplexStatusText(SimplexStatus status);

}  // namespace ruvanta
