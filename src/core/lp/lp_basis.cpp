/*
 * Builds and factors simplex bases for an LpProblem whose matrix A is stored row-major with n+m
 * columns, and variable indices from n+m up stand for unit-column artificials. completeBasis fills
 * a partial set of columns up to m with artificials, invertBasis forms B^-1 by Gauss-Jordan
 * elimination, and factorBasis inverts a full basis and derives the duals from the costs. The
 * LpBasis methods then read reduced costs and transformed columns from the stored inverse and
 * duals.
 */
#include "lp/lp_basis.h"

#include <cmath>
#include <utility>

namespace ruvanta {

double LpBasis::reducedCost(const LpProblem& p, int j) const {
    // Only j < n has a cost in C; the other columns cost 0, so their reduced cost is just -y^T
    // a_j.
    double d = j < p.n ? p.C[static_cast<size_t>(j)] : 0.0;
    for (int k = 0; k < m; ++k) d -= dual[static_cast<size_t>(k)] * p.a(k, j);
    return d;
}

double LpBasis::column(const LpProblem& p, int j, int i) const {
    double s = 0;
    // Row i of the inverse dotted with column j, which costs m multiplications per call.
    for (int k = 0; k < m; ++k) s += inverse(i, k) * p.a(k, j);
    return s;
}

bool completeBasis(const LpProblem& p, std::vector<int>& basic, double tolerance) {
    const int m = p.m, N = p.n + p.m;
    const auto M = static_cast<size_t>(m);
    const int b = static_cast<int>(basic.size());
    // More than m columns cannot be independent in m rows.
    if (b > m) return false;
    // Column c of the basic columns at work[c * m], eliminated column by column.
    std::vector<double> work(M * static_cast<size_t>(b), 0.0);
    for (int c = 0; c < b; ++c)
        for (int k = 0; k < m; ++k)
            work[static_cast<size_t>(c) * M + static_cast<size_t>(k)] =
                p.A[static_cast<size_t>(k) * static_cast<size_t>(N) +
                    static_cast<size_t>(basic[static_cast<size_t>(c)])];
    // Marks the rows that already hold a pivot.
    std::vector<char> used(M, 0);
    for (int c = 0; c < b; ++c) {
        double* col = work.data() + static_cast<size_t>(c) * M;
        int r = -1;
        // Starting from tolerance means only entries strictly above it can be chosen.
        double best = tolerance;
        for (int k = 0; k < m; ++k)
            if (!used[static_cast<size_t>(k)] && std::fabs(col[k]) > best) {
                best = std::fabs(col[k]);
                r = k;
            }
        if (r < 0) return false;
        used[static_cast<size_t>(r)] = 1;
        // Each later column loses this pivot column's share in the unused rows only; pivot rows
        // are never read again, so they are left unchanged.
        for (int q = c + 1; q < b; ++q) {
            double* other = work.data() + static_cast<size_t>(q) * M;
            if (other[r] == 0) continue;
            const double f = other[r] / col[r];
            for (int k = 0; k < m; ++k)
                if (!used[static_cast<size_t>(k)]) other[k] -= f * col[k];
        }
    }
    for (int k = 0; k < m; ++k)
        if (!used[static_cast<size_t>(k)]) basic.push_back(N + k);
    return true;
}

bool invertBasis(const LpProblem& p, const int* basic, double tolerance, double* inv) {
    const int m = p.m, N = p.n + p.m;
    const auto M = static_cast<size_t>(m);
    // B, row-major: column i is that of basic[i].
    std::vector<double> work(M * M, 0.0);
    for (int i = 0; i < m; ++i) {
        const int beta = basic[i];
        for (int k = 0; k < m; ++k)
            work[static_cast<size_t>(k) * M + static_cast<size_t>(i)] =
                beta < N ? p.A[static_cast<size_t>(k) * static_cast<size_t>(N) + static_cast<size_t>(beta)]
                         : (beta - N == k ? 1.0 : 0.0);
    }
    // inv starts as the identity; the same row operations that reduce work to the identity turn it
    // into B^-1.
    for (size_t i = 0; i < M * M; ++i) inv[i] = 0;
    for (size_t i = 0; i < M; ++i) inv[i * M + i] = 1;
    for (size_t c = 0; c < M; ++c) {
        size_t r = c;
        for (size_t k = c + 1; k < M; ++k)
            if (std::fabs(work[k * M + c]) > std::fabs(work[r * M + c])) r = k;
        // The check comes after choosing the largest entry, so failing means every candidate in
        // the column is below tolerance.
        if (std::fabs(work[r * M + c]) < tolerance) return false;
        if (r != c)
            for (size_t q = 0; q < M; ++q) {
                std::swap(work[r * M + q], work[c * M + q]);
                std::swap(inv[r * M + q], inv[c * M + q]);
            }
        const double pivot = work[c * M + c];
        for (size_t q = 0; q < M; ++q) {
            work[c * M + q] /= pivot;
            inv[c * M + q] /= pivot;
        }
        for (size_t k = 0; k < M; ++k) {
            const double f = work[k * M + c];
            // Rows whose factor is already zero need no update.
            if (k == c || f == 0) continue;
            for (size_t q = 0; q < M; ++q) {
                work[k * M + q] -= f * work[c * M + q];
                inv[k * M + q] -= f * inv[c * M + q];
            }
        }
    }
    return true;
}

std::optional<LpBasis> factorBasis(const LpProblem& p, std::vector<int> basic) {
    const int m = p.m;
    // A basis that is not exactly m variables cannot be inverted.
    if (static_cast<int>(basic.size()) != m) return std::nullopt;
    LpBasis b;
    b.m = m;
    b.basic = std::move(basic);
    b.inv.assign(static_cast<size_t>(m) * static_cast<size_t>(m), 0.0);
    if (!invertBasis(p, b.basic.data(), kLpBasisPivotTolerance, b.inv.data())) return std::nullopt;
    // y^T = c_B^T B^-1.
    b.dual.assign(static_cast<size_t>(m), 0.0);
    // Dual k is the sum over i of the cost of basic[i] times inv(i,k); artificials and columns
    // from n up contribute 0.
    for (int k = 0; k < m; ++k) {
        double s = 0;
        for (int i = 0; i < m; ++i) {
            const int j = b.basic[static_cast<size_t>(i)];
            const double c = j < p.n ? p.C[static_cast<size_t>(j)] : 0.0;
            s += c * b.inverse(i, k);
        }
        b.dual[static_cast<size_t>(k)] = s;
    }
    return b;
}

}  // namespace ruvanta
