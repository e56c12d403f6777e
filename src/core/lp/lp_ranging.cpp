#include "lp/lp_ranging.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ruvanta {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

std::optional<double> finite(double v) {
    if (std::isinf(v)) return std::nullopt;
    return v;
}

}  // namespace

std::optional<LpRanging> rangeLp(const LpProblem& p, const LpSolution& solved) {
    // The solve's own final basis: nothing is completed or inverted again.
    const std::optional<LpBasis>& basis = solved.basis;
    if (solved.status != SimplexStatus::Solved || !basis ||
        solved.position.size() != static_cast<size_t>(p.variableCount()))
        return std::nullopt;
    const std::vector<int>& position = solved.position;
    const int m = p.m, n = p.n, N = n + m;
    const auto M = static_cast<size_t>(m), NN = static_cast<size_t>(N);
    auto at = [](const std::vector<double>& v, int j) { return v[static_cast<size_t>(j)]; };

    // Nonbasic variables that may move (not fixed). Only their reduced costs and tableau
    // entries take part in the ratio tests.
    std::vector<int> movable;
    for (int j = 0; j < N; ++j)
        if (position[static_cast<size_t>(j)] != 0 && at(p.UB, j) > at(p.LB, j)) movable.push_back(j);

    LpRanging r;
    r.cost.resize(static_cast<size_t>(n));
    r.limit.resize(static_cast<size_t>(m));
    // An artificial left in the basis (at 0, a degenerate row) leaves the duals to a choice
    // the solver did not make: only what holds for every basis is reported. Raising the price
    // of an ingredient at its lower limit (lowering one at its upper) never changes the
    // ration; every other interval shrinks to the current price or limit.
    const bool artificialInBasis =
        std::any_of(basis->basic.begin(), basis->basic.end(), [N](int j) { return j >= N; });
    if (artificialInBasis) {
        for (int j = 0; j < n; ++j) {
            const double c = at(p.C, j);
            const int pos = position[static_cast<size_t>(j)];
            LpRange& out = r.cost[static_cast<size_t>(j)];
            if (at(p.UB, j) <= at(p.LB, j)) continue;
            if (pos <= 0) out.lo = c;
            if (pos >= 0) out.hi = c;
        }
        for (int k = 0; k < m; ++k) {
            const int v = n + k;
            const int pos = position[static_cast<size_t>(v)];
            if (pos == 0) continue;
            const double b = pos < 0 ? at(p.LB, v) : at(p.UB, v);
            r.limit[static_cast<size_t>(k)] = LpRange{b, b};
        }
        return r;
    }
    // One pass over the movable columns: each column a_k is read once for its reduced cost
    // d_k = c_k - y^T a_k (clamped to the sign optimality gives it; the solver accepts a small
    // wrong-signed remainder) and its entries alpha_ik = (B^-1 a_k)_i in the rows of the basic
    // ingredients, the sums taken in ascending row order as LpBasis::column does. Raising the cost of
    // the basic ingredient of row i by t changes d_k into d_k - t * alpha_ik: d_k must keep its
    // sign (>= 0 at a lower limit, <= 0 at an upper one).
    std::vector<int> basicRows;  // basis rows holding an ingredient
    for (int i = 0; i < m; ++i)
        if (basis->basic[static_cast<size_t>(i)] < n) basicRows.push_back(i);
    const size_t nb = basicRows.size();
    // Those rows of B^-1, transposed (entry q of row b at invT[q * wide + b]) and padded with
    // rows of zeros to a multiple of four, so that a column is multiplied into four at a time.
    const size_t wide = (nb + 3) / 4 * 4;
    std::vector<double> invT(M * wide, 0.0);
    for (size_t b = 0; b < nb; ++b)
        for (size_t q = 0; q < M; ++q) invT[q * wide + b] = basis->inverse(basicRows[b], static_cast<int>(q));
    std::vector<double> down(nb, -kInf), up(nb, kInf), col(M, 0.0), alpha(wide, 0.0);
    std::vector<double> d(NN, 0.0);
    for (int k : movable) {
        const auto K = static_cast<size_t>(k);
        double dk = k < n ? at(p.C, k) : 0.0;
        for (size_t q = 0; q < M; ++q) {
            col[q] = p.A[q * NN + K];
            dk -= basis->dual[q] * col[q];
        }
        const bool atLower = position[K] < 0;
        dk = atLower ? std::max(dk, 0.0) : std::min(dk, 0.0);
        d[K] = dk;
        for (size_t b = 0; b < wide; b += 4) {
            double a0 = 0, a1 = 0, a2 = 0, a3 = 0;
            for (size_t q = 0; q < M; ++q) {
                const double* t = invT.data() + q * wide + b;
                const double c = col[q];
                a0 += t[0] * c;
                a1 += t[1] * c;
                a2 += t[2] * c;
                a3 += t[3] * c;
            }
            alpha[b] = a0;
            alpha[b + 1] = a1;
            alpha[b + 2] = a2;
            alpha[b + 3] = a3;
        }
        for (size_t b = 0; b < nb; ++b) {
            const double a = alpha[b];
            if (std::fabs(a) < kLpRangingTolerance) continue;
            const double t = dk / a;
            if ((a > 0) == atLower)
                up[b] = std::min(up[b], t);
            else
                down[b] = std::max(down[b], t);
        }
    }
    for (size_t b = 0; b < nb; ++b) {
        const int j = basis->basic[static_cast<size_t>(basicRows[b])];
        const double c = at(p.C, j);
        r.cost[static_cast<size_t>(j)] = LpRange{finite(c + down[b]), finite(c + up[b])};
    }
    // An ingredient at a limit: the price at which it would come in.
    for (int j = 0; j < n; ++j) {
        const int pos = position[static_cast<size_t>(j)];
        if (pos == 0 || at(p.UB, j) <= at(p.LB, j)) continue;  // basic, or fixed: its price changes nothing
        LpRange& out = r.cost[static_cast<size_t>(j)];
        const double c = at(p.C, j);
        if (pos < 0)
            out.lo = c - d[static_cast<size_t>(j)];
        else
            out.hi = c - d[static_cast<size_t>(j)];
    }

    // A binding row: its variable sits at a limit; moving that limit by t moves the basic
    // variables by t * B^-1 e_k (the row variable's column is -e_k).
    for (int k = 0; k < m; ++k) {
        const int v = n + k;
        const int pos = position[static_cast<size_t>(v)];
        if (pos == 0) continue;
        const double b = pos < 0 ? at(p.LB, v) : at(p.UB, v);
        double lo = -kInf, hi = kInf;
        if (at(p.UB, v) > at(p.LB, v)) {
            // The limit may not pass the row's other limit.
            if (pos < 0)
                hi = at(p.UB, v) - b;
            else
                lo = at(p.LB, v) - b;
        }
        for (int i = 0; i < m; ++i) {
            const double rho = basis->inverse(i, k);
            if (std::fabs(rho) < kLpRangingTolerance) continue;
            const int bj = basis->basic[static_cast<size_t>(i)];
            const bool artificial = bj >= N;
            const double x = artificial ? 0.0 : at(solved.value, bj);
            const double up = std::max(0.0, (artificial ? 0.0 : at(p.UB, bj)) - x);
            const double down = std::min(0.0, (artificial ? 0.0 : at(p.LB, bj)) - x);
            if (rho > 0) {
                hi = std::min(hi, up / rho);
                lo = std::max(lo, down / rho);
            } else {
                hi = std::min(hi, down / rho);
                lo = std::max(lo, up / rho);
            }
        }
        r.limit[static_cast<size_t>(k)] = LpRange{finite(b + lo), finite(b + hi)};
    }
    return r;
}

}  // namespace ruvanta
