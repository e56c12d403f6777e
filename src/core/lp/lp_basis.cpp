#include "lp/lp_basis.h"

#include <cmath>

namespace ruvanta {
namespace {

// Column j of the constraint matrix as a dense vector of m entries.
std::vector<double> columnOf(const LpProblem& p, int j) {
    std::vector<double> col(static_cast<size_t>(p.m), 0.0);
    if (j < p.n + p.m) {
        for (int k = 0; k < p.m; ++k) col[static_cast<size_t>(k)] = p.a(k, j);
    } else {
        col[static_cast<size_t>(j - p.n - p.m)] = 1;
    }
    return col;
}

// Inverts the m x m matrix `a` (row-major) by Gauss-Jordan elimination with partial pivoting.
bool invert(std::vector<double> a, int m, std::vector<double>& inv) {
    const auto M = static_cast<size_t>(m);
    inv.assign(M * M, 0.0);
    for (size_t i = 0; i < M; ++i) inv[i * M + i] = 1;
    for (size_t c = 0; c < M; ++c) {
        size_t pivot = c;
        for (size_t r = c + 1; r < M; ++r)
            if (std::fabs(a[r * M + c]) > std::fabs(a[pivot * M + c])) pivot = r;
        if (std::fabs(a[pivot * M + c]) < kLpBasisPivotTolerance) return false;
        if (pivot != c)
            for (size_t k = 0; k < M; ++k) {
                std::swap(a[pivot * M + k], a[c * M + k]);
                std::swap(inv[pivot * M + k], inv[c * M + k]);
            }
        const double d = a[c * M + c];
        for (size_t k = 0; k < M; ++k) {
            a[c * M + k] /= d;
            inv[c * M + k] /= d;
        }
        for (size_t r = 0; r < M; ++r) {
            if (r == c || a[r * M + c] == 0) continue;
            const double f = a[r * M + c];
            for (size_t k = 0; k < M; ++k) {
                a[r * M + k] -= f * a[c * M + k];
                inv[r * M + k] -= f * inv[c * M + k];
            }
        }
    }
    return true;
}

}  // namespace

double LpBasis::reducedCost(const LpProblem& p, int j) const {
    double d = j < p.n ? p.C[static_cast<size_t>(j)] : 0.0;
    for (int k = 0; k < m; ++k) d -= dual[static_cast<size_t>(k)] * p.a(k, j);
    return d;
}

double LpBasis::column(const LpProblem& p, int j, int i) const {
    double s = 0;
    for (int k = 0; k < m; ++k) s += inverse(i, k) * p.a(k, j);
    return s;
}

std::optional<LpBasis> finalBasis(const LpProblem& p) {
    const int m = p.m, N = p.n + p.m;
    if (static_cast<int>(p.position.size()) != p.variableCount()) return std::nullopt;
    LpBasis b;
    b.m = m;
    for (int j = 0; j < N; ++j)
        if (p.position[static_cast<size_t>(j)] == 0) b.basic.push_back(j);
    if (static_cast<int>(b.basic.size()) > m) return std::nullopt;

    // Rows the basic columns leave uncovered take their artificial: eliminate the basic
    // columns in order, each on the unused row with its largest entry; every row left without
    // a pivot gets its unit column.
    if (static_cast<int>(b.basic.size()) < m) {
        const size_t cols = b.basic.size();
        std::vector<std::vector<double>> rows(static_cast<size_t>(m), std::vector<double>(cols, 0.0));
        for (size_t c = 0; c < cols; ++c) {
            const std::vector<double> col = columnOf(p, b.basic[c]);
            for (int k = 0; k < m; ++k) rows[static_cast<size_t>(k)][c] = col[static_cast<size_t>(k)];
        }
        std::vector<bool> used(static_cast<size_t>(m), false);
        for (size_t c = 0; c < cols; ++c) {
            int r = -1;
            double best = kLpBasisPivotTolerance;
            for (int k = 0; k < m; ++k)
                if (!used[static_cast<size_t>(k)] && std::fabs(rows[static_cast<size_t>(k)][c]) > best) {
                    best = std::fabs(rows[static_cast<size_t>(k)][c]);
                    r = k;
                }
            if (r < 0) return std::nullopt;
            used[static_cast<size_t>(r)] = true;
            const auto& pr = rows[static_cast<size_t>(r)];
            for (int k = 0; k < m; ++k) {
                auto& row = rows[static_cast<size_t>(k)];
                if (used[static_cast<size_t>(k)] || row[c] == 0) continue;
                const double f = row[c] / pr[c];
                for (size_t q = c; q < cols; ++q) row[q] -= f * pr[q];
            }
        }
        for (int k = 0; k < m; ++k)
            if (!used[static_cast<size_t>(k)]) b.basic.push_back(N + k);
    }

    std::vector<double> B(static_cast<size_t>(m) * static_cast<size_t>(m), 0.0);
    for (int i = 0; i < m; ++i) {
        const std::vector<double> c = columnOf(p, b.basic[static_cast<size_t>(i)]);
        for (int k = 0; k < m; ++k)
            B[static_cast<size_t>(k) * static_cast<size_t>(m) + static_cast<size_t>(i)] =
                c[static_cast<size_t>(k)];
    }
    if (!invert(B, m, b.inv)) return std::nullopt;
    // y^T = c_B^T B^-1.
    b.dual.assign(static_cast<size_t>(m), 0.0);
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
