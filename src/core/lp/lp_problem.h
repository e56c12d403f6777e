#pragma once
// The linear programme of a ration: what the simplex (lp/simplex.h) reads and never changes.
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
    std::vector<double> LB;                 // n+2m lower bounds (the solver takes artificials' as 0)
    std::vector<double> UB;                 // n+2m upper bounds (the solver takes artificials' as 0)

    // Sizes every array for m rows and n columns, all values 0, names empty.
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

// Outcome of a solve (runSimplex, in lp/simplex.h).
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

// Text of a status for messages and logs ("solved", "infeasible", ...).
const char* simplexStatusText(SimplexStatus status);

}  // namespace ruvanta
