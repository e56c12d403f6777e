#include "lp/lp_ranging.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "lp/lp_basis.h"

namespace ruvanta {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

std::optional<double> finite(double v) {
    if (std::isinf(v)) return std::nullopt;
    return v;
}

}  // namespace

std::optional<LpRanging> rangeLp(const LpProblem& p) {
    const auto basis = finalBasis(p);
    if (!basis) return std::nullopt;
    const int m = p.m, n = p.n, N = n + m;
    auto at = [](const std::vector<double>& v, int j) { return v[static_cast<size_t>(j)]; };

    // Nonbasic variables that may move (not fixed), with their reduced costs clamped to the
    // sign optimality gives them (the solver accepts a small wrong-signed remainder).
    std::vector<int> movable;
    std::vector<double> d(static_cast<size_t>(N), 0.0);
    for (int j = 0; j < N; ++j) {
        const int pos = p.position[static_cast<size_t>(j)];
        if (pos == 0) continue;
        double dj = basis->reducedCost(p, j);
        dj = pos < 0 ? std::max(dj, 0.0) : std::min(dj, 0.0);
        d[static_cast<size_t>(j)] = dj;
        if (at(p.UB, j) > at(p.LB, j)) movable.push_back(j);
    }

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
            const int pos = p.position[static_cast<size_t>(j)];
            LpRange& out = r.cost[static_cast<size_t>(j)];
            if (at(p.UB, j) <= at(p.LB, j)) continue;
            if (pos <= 0) out.lo = c;
            if (pos >= 0) out.hi = c;
        }
        for (int k = 0; k < m; ++k) {
            const int v = n + k;
            const int pos = p.position[static_cast<size_t>(v)];
            if (pos == 0) continue;
            const double b = pos < 0 ? at(p.LB, v) : at(p.UB, v);
            r.limit[static_cast<size_t>(k)] = LpRange{b, b};
        }
        return r;
    }
    std::vector<int> row(static_cast<size_t>(p.variableCount()), -1);
    for (int i = 0; i < m; ++i) row[static_cast<size_t>(basis->basic[static_cast<size_t>(i)])] = i;
    for (int j = 0; j < n; ++j) {
        const double c = at(p.C, j);
        LpRange& out = r.cost[static_cast<size_t>(j)];
        const int pos = p.position[static_cast<size_t>(j)];
        if (pos != 0) {
            if (at(p.UB, j) <= at(p.LB, j)) continue;  // fixed: its price changes nothing
            if (pos < 0)
                out.lo = c - d[static_cast<size_t>(j)];
            else
                out.hi = c - d[static_cast<size_t>(j)];
            continue;
        }
        // A basic ingredient: raising its cost by t changes d_k into d_k - t * alpha_k.
        const int i = row[static_cast<size_t>(j)];
        double lo = -kInf, hi = kInf;
        for (int k : movable) {
            const double alpha = basis->column(p, k, i);
            if (std::fabs(alpha) < kLpRangingTolerance) continue;
            const double t = d[static_cast<size_t>(k)] / alpha;
            const bool atLower = p.position[static_cast<size_t>(k)] < 0;
            // At lower d_k must stay >= 0, at upper <= 0.
            if ((alpha > 0) == atLower)
                hi = std::min(hi, t);
            else
                lo = std::max(lo, t);
        }
        out.lo = finite(c + lo);
        out.hi = finite(c + hi);
    }

    // A binding row: its variable sits at a limit; moving that limit by t moves the basic
    // variables by t * B^-1 e_k (the row variable's column is -e_k).
    for (int k = 0; k < m; ++k) {
        const int v = n + k;
        const int pos = p.position[static_cast<size_t>(v)];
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
            const double x = artificial ? 0.0 : at(p.value, bj);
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
