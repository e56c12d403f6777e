#include "lp/lp_elastic.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "lp/simplex.h"

namespace ruvanta {
namespace {

// One added column: its kind, the row or ingredient it serves, its sign.
struct Extra {
    int row = -1;     // shortfall (+1) or excess (-1) of this row
    int column = -1;  // lowering (-1) or raising (+1) of this ingredient's amount
    double sign = 0;
    double weight = 0;
    double upper = 0;
};

}  // namespace

ElasticResult solveElastic(const LpProblem& p, const ElasticOptions& o) {
    ElasticResult out;
    const int m = p.m, n = p.n;
    const auto at = [](const std::vector<double>& v, int j) { return v[static_cast<size_t>(j)]; };

    // Largest relaxation a row could ever need: its limits plus everything the ingredients
    // could put into it.
    std::vector<double> most(static_cast<size_t>(n), 0.0);
    for (int j = 0; j < n; ++j)
        most[static_cast<size_t>(j)] = std::max(std::fabs(at(p.LB, j)), std::fabs(at(p.UB, j)));
    std::vector<double> rowSpan(static_cast<size_t>(m), 1.0);
    for (int k = 0; k < m; ++k) {
        const double* row = &p.A[static_cast<size_t>(k) * static_cast<size_t>(n + m)];
        double s = 1 + std::fabs(at(p.LB, n + k)) + std::fabs(at(p.UB, n + k));
        for (int j = 0; j < n; ++j) s += std::fabs(row[j]) * most[static_cast<size_t>(j)];
        rowSpan[static_cast<size_t>(k)] = s;
    }
    // With the ingredient limits relaxed too, an amount may rise above its limits: by less
    // than what puts every row it enters beyond that row's span (a raise that large only adds
    // relaxation: lowering it takes excess off every such row). The rows' spans then grow by
    // what those raises could put into them, so that no relaxation column's bound decides
    // the plan.
    std::vector<double> raise(static_cast<size_t>(n), 1.0);
    if (!o.columnWeight.empty()) {
        for (int k = 0; k < m; ++k) {
            const double* row = &p.A[static_cast<size_t>(k) * static_cast<size_t>(n + m)];
            for (int j = 0; j < n; ++j)
                if (row[j] != 0)
                    raise[static_cast<size_t>(j)] = std::max(
                        raise[static_cast<size_t>(j)], rowSpan[static_cast<size_t>(k)] / std::fabs(row[j]));
        }
        for (int k = 0; k < m; ++k) {
            const double* row = &p.A[static_cast<size_t>(k) * static_cast<size_t>(n + m)];
            double s = 0;
            for (int j = 0; j < n; ++j) s += std::fabs(row[j]) * raise[static_cast<size_t>(j)];
            rowSpan[static_cast<size_t>(k)] += s;
        }
    }
    std::vector<Extra> extras;
    for (int k = 0; k < m; ++k) {
        const double w = k < static_cast<int>(o.rowWeight.size()) ? o.rowWeight[static_cast<size_t>(k)] : 0;
        if (w <= 0) continue;
        const bool hardLower =
            k < static_cast<int>(o.hardLower.size()) && o.hardLower[static_cast<size_t>(k)];
        if (!hardLower) extras.push_back({k, -1, 1, w, rowSpan[static_cast<size_t>(k)]});
        extras.push_back({k, -1, -1, w, rowSpan[static_cast<size_t>(k)]});
    }
    if (!o.columnWeight.empty()) {
        for (int j = 0; j < n; ++j) {
            const double w = o.columnWeight[static_cast<size_t>(j)];
            if (w <= 0) continue;
            extras.push_back({-1, j, -1, w, std::max(0.0, at(p.LB, j))});
            extras.push_back({-1, j, 1, w, raise[static_cast<size_t>(j)]});
        }
    }

    // Rows: the problem's, and one holding the weighted relaxation total.
    const int E = static_cast<int>(extras.size());
    const int n2 = n + E, m2 = m + 1;
    LpProblem e;
    e.resize(m2, n2);
    for (int k = 0; k < m; ++k) {
        const auto from = p.A.begin() + static_cast<std::ptrdiff_t>(k) * (n + m);
        std::copy(from, from + n, e.A.begin() + static_cast<std::ptrdiff_t>(k) * (n2 + m2));
    }
    for (int j = 0; j < n; ++j) {
        e.LB[static_cast<size_t>(j)] = at(p.LB, j);
        // An ingredient whose limits contradict each other keeps its upper one; relaxing
        // the lower limit then brings the amount there.
        e.UB[static_cast<size_t>(j)] =
            o.columnWeight.empty() ? at(p.UB, j) : std::max(at(p.LB, j), at(p.UB, j));
        if (!o.columnWeight.empty() && at(p.LB, j) > at(p.UB, j)) e.LB[static_cast<size_t>(j)] = at(p.UB, j);
    }
    for (int q = 0; q < E; ++q) {
        const Extra& x = extras[static_cast<size_t>(q)];
        const int col = n + q;
        if (x.row >= 0) {
            e.a(x.row, col) = x.sign;
        } else {
            for (int k = 0; k < m; ++k) e.a(k, col) = x.sign * p.a(k, x.column);
        }
        e.a(m, col) = x.weight;
        e.UB[static_cast<size_t>(col)] = x.upper;
    }
    double totalSpan = 1;
    for (const Extra& x : extras) totalSpan += x.weight * x.upper;
    for (int k = 0; k < m2; ++k) {
        e.a(k, n2 + k) = -1;
        e.LB[static_cast<size_t>(n2 + k)] = k < m ? at(p.LB, n + k) : 0;
        e.UB[static_cast<size_t>(n2 + k)] = k < m ? at(p.UB, n + k) : totalSpan;
    }

    // Stage 1: the least relaxation (the cost of the relaxation total's row variable), from
    // a basis where the relaxation columns take up what the ingredients at their lower
    // limits leave out of each row: no phase 1 unless a row cannot be relaxed that way.
    e.C[static_cast<size_t>(n2 + m)] = 1;
    std::vector<int> start(static_cast<size_t>(n2 + m2), -1);
    {
        std::vector<int> shortfall(static_cast<size_t>(m), -1), excess(static_cast<size_t>(m), -1);
        for (int q = 0; q < E; ++q) {
            const Extra& x = extras[static_cast<size_t>(q)];
            if (x.row >= 0) (x.sign > 0 ? shortfall : excess)[static_cast<size_t>(x.row)] = n + q;
        }
        for (int k = 0; k < m; ++k) {
            double activity = 0;
            for (int j = 0; j < n2; ++j) activity += e.a(k, j) * at(e.LB, j);
            const int v = n2 + k;
            const double lo = at(e.LB, v), hi = at(e.UB, v);
            const auto slack = [&](int col, double need) {
                return col >= 0 && need <= at(e.UB, col) ? col : -1;
            };
            if (activity < lo) {
                // The row's variable at its lower limit, the shortfall making up the rest (or,
                // without one, the row's artificial: phase 1).
                const int col = slack(shortfall[static_cast<size_t>(k)], lo - activity);
                if (col >= 0) start[static_cast<size_t>(col)] = 0;
            } else if (activity > hi) {
                start[static_cast<size_t>(v)] = 1;
                const int col = slack(excess[static_cast<size_t>(k)], activity - hi);
                if (col >= 0) start[static_cast<size_t>(col)] = 0;
            } else {
                start[static_cast<size_t>(v)] = 0;
            }
        }
        start[static_cast<size_t>(n2 + m)] = 0;  // the relaxation total
    }
    const LpSolution least = runSimplexFrom(e, start, {});
    out.status = least.status;
    if (out.status != SimplexStatus::Solved) return out;
    out.relaxation = std::max(0.0, at(least.value, n2 + m));

    // Stage 2: that total held, the least cost of the ration.
    std::fill(e.C.begin(), e.C.end(), 0.0);
    for (int j = 0; j < n; ++j) e.C[static_cast<size_t>(j)] = at(p.C, j);
    for (int q = 0; q < E; ++q) {
        const Extra& x = extras[static_cast<size_t>(q)];
        if (x.column >= 0) e.C[static_cast<size_t>(n + q)] = x.sign * at(p.C, x.column);
    }
    e.UB[static_cast<size_t>(n2 + m)] =
        out.relaxation + std::max(kElasticHoldAbsolute, out.relaxation * kElasticHoldRelative);
    // From stage 1's final basis: its point still holds every row, the total included.
    const LpSolution cheapest = runSimplexFrom(e, least, {});
    out.status = cheapest.status;
    if (out.status != SimplexStatus::Solved) return out;

    out.amount.assign(static_cast<size_t>(n), 0.0);
    for (int j = 0; j < n; ++j) out.amount[static_cast<size_t>(j)] = at(cheapest.value, j);
    for (int q = 0; q < E; ++q) {
        const Extra& x = extras[static_cast<size_t>(q)];
        if (x.column >= 0) out.amount[static_cast<size_t>(x.column)] += x.sign * at(cheapest.value, n + q);
    }
    out.rowValue.assign(static_cast<size_t>(m), 0.0);
    out.cost = 0;
    for (int j = 0; j < n; ++j) out.cost += at(p.C, j) * out.amount[static_cast<size_t>(j)];
    for (int k = 0; k < m; ++k) {
        double s = 0;
        for (int j = 0; j < n; ++j) s += p.a(k, j) * out.amount[static_cast<size_t>(j)];
        out.rowValue[static_cast<size_t>(k)] = s;
    }
    return out;
}

}  // namespace ruvanta
