// Ranging and the elastic problem against GLPK on seeded random ration problems:
// - the elastic problem's least total relaxation equals GLPK's optimum of the same problem
//   (with a hard lower limit, and the second tier where that leaves no point), so does the
//   least cost at that relaxation, and with the limits moved to the chosen point our simplex
//   finds a ration at its cost (within the solver's tolerances);
// - where the optimum is non-degenerate, the cost and limit intervals equal GLPK's
//   sensitivity analysis (glp_analyze_coef, glp_analyze_bound);
// - everywhere, degenerate or not, a price or limit moved to just inside its interval keeps
//   the ration optimal (the cost follows the old amounts) or the shadow price (the cost moves
//   by shadow price x change): the intervals are never wider than the true ones.
#include <glpk.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "lp/lp_basis.h"
#include "lp/lp_elastic.h"
#include "lp/lp_problem.h"
#include "lp/lp_ranging.h"
#include "lp/simplex.h"
#include "lp_builders.h"
#include "support/splitmix64.h"

namespace ruvanta {
namespace {

using ruvanta::testing::Rng;

// A ration-shaped problem: row 0 the as-fed row, the others nutrient rows; with `infeasible`
// one row's limits lie out of reach; with `degenerate` some row limits pass through a vertex
// (every ingredient at a limit), so the optimum is often degenerate.
LpProblem generate(Rng& rng, bool infeasible, bool degenerate = false) {
    const int m = rng.integer(2, 7);
    const int n = rng.integer(3, 30);
    std::vector<lptest::Ingredient> feeds(static_cast<size_t>(n));
    std::vector<double> x(static_cast<size_t>(n));
    for (int j = 0; j < n; ++j) {
        auto& f = feeds[static_cast<size_t>(j)];
        f.cost = rng.uniform(1, 500);
        f.lower = rng.chance(0.7) ? 0 : rng.uniform(0, 2);
        f.upper = f.lower + rng.uniform(1, 10);
        f.coef.resize(static_cast<size_t>(m));
        f.coef[0] = 1;
        for (int k = 1; k < m; ++k) f.coef[static_cast<size_t>(k)] = rng.chance(0.3) ? 0 : rng.uniform(0, 10);
        x[static_cast<size_t>(j)] =
            degenerate ? (rng.chance(0.5) ? f.lower : f.upper) : rng.uniform(f.lower, f.upper);
    }
    std::vector<lptest::Row> rows(static_cast<size_t>(m));
    std::vector<double> lowest(static_cast<size_t>(m)), highest(static_cast<size_t>(m));
    for (int k = 0; k < m; ++k) {
        double activity = 0, lo = 0, hi = 0;
        for (int j = 0; j < n; ++j) {
            const auto& f = feeds[static_cast<size_t>(j)];
            const double c = f.coef[static_cast<size_t>(k)];
            activity += c * x[static_cast<size_t>(j)];
            lo += c * f.lower;
            hi += c * f.upper;
        }
        lowest[static_cast<size_t>(k)] = lo;
        highest[static_cast<size_t>(k)] = hi;
        rows[static_cast<size_t>(k)] = {activity - rng.uniform(0, 1) * (activity - lo),
                                        activity + rng.uniform(0, 1) * (hi - activity)};
        if (degenerate && rng.chance(0.6)) {
            if (rng.chance(0.5))
                rows[static_cast<size_t>(k)].lower = activity;
            else
                rows[static_cast<size_t>(k)].upper = activity;
        }
    }
    if (infeasible) {
        // One or two requirements out of reach.
        for (int t = rng.integer(1, 2); t > 0; --t) {
            const int k = rng.integer(0, m - 1);
            auto& r = rows[static_cast<size_t>(k)];
            if (rng.chance(0.5)) {
                r.lower = highest[static_cast<size_t>(k)] * rng.uniform(1.05, 1.5) + 1;
                r.upper = r.lower + rng.uniform(0, 5);
            } else {
                r.upper = std::max(0.0, lowest[static_cast<size_t>(k)] * rng.uniform(0.5, 0.95) - 1);
                r.lower = std::max(0.0, r.upper - rng.uniform(0, 5));
            }
        }
    }
    return lptest::makeProblem(feeds, rows);
}

// GLPK's copy of the problem: rows with the row variables' bounds, the ingredient columns,
// and optionally the elastic form's columns: per row a shortfall (unless its lower limit is
// hard) and an excess priced at `weight`; per ingredient with a `columnWeight` a lowering
// (at most its lower limit) and a raising priced at that weight, its own limits then taken
// in either order.
struct Glpk {
    glp_prob* lp = glp_create_prob();
    ~Glpk() { glp_delete_prob(lp); }
    Glpk(const LpProblem& p, const std::vector<double>& weight = {}, const std::vector<bool>& hardLower = {},
         const std::vector<double>& columnWeight = {}) {
        glp_set_obj_dir(lp, GLP_MIN);
        glp_add_rows(lp, p.m);
        glp_add_cols(lp, p.n);
        for (int k = 0; k < p.m; ++k) {
            const double lo = p.LB[static_cast<size_t>(p.n + k)], up = p.UB[static_cast<size_t>(p.n + k)];
            glp_set_row_bnds(lp, k + 1, lo == up ? GLP_FX : GLP_DB, lo, up);
        }
        std::vector<int> ia{0}, ja{0};
        std::vector<double> ar{0};
        auto add = [&](int row, int col, double a) {
            ia.push_back(row);
            ja.push_back(col);
            ar.push_back(a);
        };
        for (int j = 0; j < p.n; ++j) {
            double lo = p.LB[static_cast<size_t>(j)], up = p.UB[static_cast<size_t>(j)];
            if (!columnWeight.empty() && lo > up) std::swap(lo, up);
            glp_set_col_bnds(lp, j + 1, lo == up ? GLP_FX : GLP_DB, lo, up);
            glp_set_obj_coef(lp, j + 1, weight.empty() ? p.C[static_cast<size_t>(j)] : 0.0);
            for (int k = 0; k < p.m; ++k)
                if (p.a(k, j) != 0) add(k + 1, j + 1, p.a(k, j));
        }
        if (!weight.empty()) {
            for (int k = 0; k < p.m; ++k)
                for (int s = 0; s < 2; ++s) {
                    if (s == 0 && k < static_cast<int>(hardLower.size()) && hardLower[static_cast<size_t>(k)])
                        continue;
                    const int col = glp_add_cols(lp, 1);
                    glp_set_col_bnds(lp, col, GLP_LO, 0, 0);
                    glp_set_obj_coef(lp, col, weight[static_cast<size_t>(k)]);
                    add(k + 1, col, s == 0 ? 1.0 : -1.0);
                    relaxation.push_back({col, weight[static_cast<size_t>(k)], 0.0});
                }
        }
        for (int j = 0; j < static_cast<int>(columnWeight.size()); ++j)
            for (int s = 0; s < 2; ++s) {
                const int col = glp_add_cols(lp, 1);
                const double most = std::max(0.0, p.LB[static_cast<size_t>(j)]);
                if (s == 0)
                    glp_set_col_bnds(lp, col, most > 0 ? GLP_DB : GLP_FX, 0, most);
                else
                    glp_set_col_bnds(lp, col, GLP_LO, 0, 0);
                glp_set_obj_coef(lp, col, columnWeight[static_cast<size_t>(j)]);
                for (int k = 0; k < p.m; ++k)
                    if (p.a(k, j) != 0) add(k + 1, col, s == 0 ? -p.a(k, j) : p.a(k, j));
                relaxation.push_back({col, columnWeight[static_cast<size_t>(j)],
                                      (s == 0 ? -1 : 1) * p.C[static_cast<size_t>(j)]});
            }
        glp_load_matrix(lp, static_cast<int>(ia.size()) - 1, ia.data(), ja.data(), ar.data());
        if (!weight.empty())
            for (int j = 0; j < p.n; ++j) cost.push_back(p.C[static_cast<size_t>(j)]);
    }
    // The elastic form's second stage, after solve(): the total relaxation held at most at
    // `most`, the least cost of the ration. NaN when GLPK finds none.
    double leastCost(double most) {
        const int row = glp_add_rows(lp, 1);
        std::vector<int> ind{0};
        std::vector<double> val{0};
        for (const Relaxation& r : relaxation) {
            ind.push_back(r.column);
            val.push_back(r.weight);
        }
        glp_set_mat_row(lp, row, static_cast<int>(ind.size()) - 1, ind.data(), val.data());
        glp_set_row_bnds(lp, row, GLP_UP, 0, most);
        for (size_t j = 0; j < cost.size(); ++j) glp_set_obj_coef(lp, static_cast<int>(j) + 1, cost[j]);
        for (const Relaxation& r : relaxation) glp_set_obj_coef(lp, r.column, r.cost);
        return solve() ? objective() : std::nan("");
    }
    struct Relaxation {
        int column;
        double weight, cost;
    };
    std::vector<Relaxation> relaxation;  // the elastic columns
    std::vector<double> cost;            // the ingredients' costs, for the second stage
    bool solve() {
        glp_smcp parm;
        glp_init_smcp(&parm);
        parm.msg_lev = GLP_MSG_OFF;
        parm.presolve = GLP_OFF;
        return glp_simplex(lp, &parm) == 0 && glp_get_status(lp) == GLP_OPT;
    }
    double objective() const { return glp_get_obj_val(lp); }
};

// Least cost of `p` by GLPK, or NaN when it finds none.
double glpkCost(const LpProblem& p) {
    Glpk g(p);
    return g.solve() ? g.objective() : std::nan("");
}

bool near(double a, double b, double scale) { return std::fabs(a - b) <= 1e-6 * (1 + scale); }

// Every third problem holds row 1's lower limit hard (as the repair plan holds the dry
// matter's); where no relaxation of the rows then helps, the ingredient limits relax too
// (the second tier), and GLPK solves the same second-tier problem.
TEST(ElasticPeer, LeastRelaxationEqualsGlpkAndTheMovedLimitsGiveARationAtItsCost) {
    Rng rng(0x5eed2026);
    int checked = 0, secondTier = 0;
    // Largest differences, relative to 1 + the value: of the least relaxation and of the
    // least cost at it from GLPK's, and of the cost our solver finds within the moved limits.
    double relaxationGap = 0, leastCostGap = 0, movedCostGap = 0;
    for (int t = 0; t < 300; ++t) {
        SCOPED_TRACE(t);
        LpProblem p = generate(rng, true);
        ElasticOptions o;
        for (int k = 0; k < p.m; ++k) o.rowWeight.push_back(rng.uniform(0.5, 20));
        if (t % 3 == 2) {
            o.hardLower.assign(static_cast<size_t>(p.m), false);
            o.hardLower[1] = true;
        }
        ElasticResult r = solveElastic(p, o);
        if (r.status == SimplexStatus::Infeasible && !o.hardLower.empty()) {
            Glpk none(p, o.rowWeight, o.hardLower);
            EXPECT_FALSE(none.solve());  // GLPK finds no point either
            for (int j = 0; j < p.n; ++j) o.columnWeight.push_back(rng.uniform(0.5, 20));
            r = solveElastic(p, o);
            ++secondTier;
        }
        ASSERT_EQ(r.status, SimplexStatus::Solved);
        Glpk peer(p, o.rowWeight, o.hardLower, o.columnWeight);
        ASSERT_TRUE(peer.solve());
        EXPECT_NEAR(r.relaxation, peer.objective(), 1e-6 * (1 + peer.objective()));
        relaxationGap =
            std::max(relaxationGap, std::fabs(r.relaxation - peer.objective()) / (1 + peer.objective()));
        // The least cost with that least relaxation held, as the second stage holds it.
        const double least = peer.leastCost(
            r.relaxation + std::max(kElasticHoldAbsolute, r.relaxation * kElasticHoldRelative));
        ASSERT_FALSE(std::isnan(least));
        EXPECT_NEAR(r.cost, least, 1e-6 * (1 + std::fabs(least)));
        leastCostGap = std::max(leastCostGap, std::fabs(r.cost - least) / (1 + std::fabs(least)));

        // The plan: each row's and ingredient's limits moved outward to the chosen point.
        LpProblem moved = p;
        auto moveTo = [&](size_t v, double value) {
            const double pad = 1e-7 * (1 + std::fabs(value));
            if (value < moved.LB[v]) moved.LB[v] = value - pad;
            if (value > moved.UB[v]) moved.UB[v] = value + pad;
        };
        for (int k = 0; k < p.m; ++k)
            moveTo(static_cast<size_t>(p.n + k), r.rowValue[static_cast<size_t>(k)]);
        if (!o.columnWeight.empty())
            for (int j = 0; j < p.n; ++j) {
                const auto u = static_cast<size_t>(j);
                if (moved.LB[u] > moved.UB[u]) std::swap(moved.LB[u], moved.UB[u]);
                moveTo(u, r.amount[u]);
                moved.LB[u] = std::max(0.0, moved.LB[u]);
            }
        const LpSolution within = runSimplex(moved, {});
        ASSERT_EQ(within.status, SimplexStatus::Solved);
        // The moved limits hold the chosen point, so the ration costs no more. It may cost a
        // little less: that solve accepts rows missed by a phase-1 remainder of up to
        // kLpInfeasibility in all, which a steep shadow price makes worth a few 1e-4 of the
        // cost (the exact comparison of the cost is GLPK's, above).
        EXPECT_LE(lptest::resultCost(moved, within), r.cost + 1e-6 * (1 + std::fabs(r.cost)));
        EXPECT_NEAR(lptest::resultCost(moved, within), r.cost, 1e-3 * (1 + std::fabs(r.cost)));
        movedCostGap = std::max(
            movedCostGap, std::fabs(lptest::resultCost(moved, within) - r.cost) / (1 + std::fabs(r.cost)));
        ++checked;
    }
    EXPECT_EQ(checked, 300);
    EXPECT_GT(secondTier, 5);
    std::printf(
        "elastic: %d problems (%d second tier); largest relative difference from GLPK: least "
        "relaxation %.2g, least cost at it %.2g; cost within the moved limits %.2g\n",
        checked, secondTier, relaxationGap, leastCostGap, movedCostGap);
}

TEST(ElasticPeer, AHardLowerLimitAndContradictingIngredientLimitsGoToTheSecondTier) {
    // One feed of at most 2 kg, and an as-fed row needing at least 5 kg that may not fall:
    // only raising the feed's upper limit gives a ration.
    LpProblem p = lptest::makeProblem({{10, 0, 2, {1}}}, {{5, 8}});
    ElasticOptions o{{1.0}, {true}, {}};
    EXPECT_EQ(solveElastic(p, o).status, SimplexStatus::Infeasible);
    o.columnWeight = {1.0};
    const ElasticResult r = solveElastic(p, o);
    ASSERT_EQ(r.status, SimplexStatus::Solved);
    EXPECT_NEAR(r.amount[0], 5, 1e-9);
    EXPECT_NEAR(r.relaxation, 3, 1e-9);
    EXPECT_NEAR(r.cost, 50, 1e-9);
}

TEST(RangingPeer, IntervalsEqualGlpkWhereNonDegenerateAndHoldEverywhere) {
    Rng rng(0xa11a2026);
    int solved = 0, nondegenerate = 0, compared = 0;
    double worst = 0;  // largest difference from GLPK's end, relative to 1 + the price or limit
    auto same = [&](double ours, double glpk, double scale) {
        worst = std::max(worst, std::fabs(ours - glpk) / (1 + scale));
        return near(ours, glpk, scale);
    };
    for (int t = 0; t < 300; ++t) {
        SCOPED_TRACE(t);
        LpProblem p = generate(rng, false, t % 2 == 1);
        const LpSolution x = runSimplex(p, {});
        if (x.status != SimplexStatus::Solved) continue;
        ++solved;
        const auto ranges = rangeLp(p, x);
        ASSERT_TRUE(ranges);
        const auto& basis = x.basis;
        ASSERT_TRUE(basis);
        const double cost = lptest::resultCost(p, x);
        const int N = p.n + p.m;

        // Non-degenerate: every basic variable strictly inside its limits, every movable
        // nonbasic one with a reduced cost clearly away from 0, no artificial in the basis.
        bool degenerate = false;
        for (int j : basis->basic) {
            if (j >= N) {
                degenerate = true;
                continue;
            }
            const auto u = static_cast<size_t>(j);
            if (x.value[u] - p.LB[u] < 1e-6 || p.UB[u] - x.value[u] < 1e-6) degenerate = true;
        }
        for (int j = 0; j < N; ++j)
            if (x.position[static_cast<size_t>(j)] != 0 &&
                p.UB[static_cast<size_t>(j)] > p.LB[static_cast<size_t>(j)] &&
                std::fabs(basis->reducedCost(p, j)) < 1e-6)
                degenerate = true;

        if (!degenerate) {
            ++nondegenerate;
            Glpk peer(p);
            ASSERT_TRUE(peer.solve());
            if (!glp_bf_exists(peer.lp)) {
                ASSERT_EQ(glp_factorize(peer.lp), 0);
            }
            for (int j = 0; j < p.n; ++j) {
                if (p.UB[static_cast<size_t>(j)] <= p.LB[static_cast<size_t>(j)]) continue;
                double c1, c2, v1, v2;
                int x1, x2;
                // GLPK ranges a basic variable's cost; a nonbasic one's is its reduced cost.
                const int stat = glp_get_col_stat(peer.lp, j + 1);
                if (stat == GLP_BS) {
                    glp_analyze_coef(peer.lp, p.m + j + 1, &c1, &x1, &v1, &c2, &x2, &v2);
                } else {
                    const double entry = p.C[static_cast<size_t>(j)] - glp_get_col_dual(peer.lp, j + 1);
                    c1 = stat == GLP_NL ? entry : -DBL_MAX;
                    c2 = stat == GLP_NU ? entry : DBL_MAX;
                }
                const LpRange& r = ranges->cost[static_cast<size_t>(j)];
                const double scale = std::fabs(p.C[static_cast<size_t>(j)]);
                EXPECT_EQ(r.lo.has_value(), c1 > -DBL_MAX) << "cost " << j;
                EXPECT_EQ(r.hi.has_value(), c2 < DBL_MAX) << "cost " << j;
                if (r.lo && c1 > -DBL_MAX) {
                    EXPECT_TRUE(same(*r.lo, c1, scale)) << j << ": " << *r.lo << " vs " << c1;
                }
                if (r.hi && c2 < DBL_MAX) {
                    EXPECT_TRUE(same(*r.hi, c2, scale)) << j << ": " << *r.hi << " vs " << c2;
                }
                ++compared;
            }
            for (int k = 0; k < p.m; ++k) {
                const auto& r = ranges->limit[static_cast<size_t>(k)];
                if (!r) continue;
                double v1, v2;
                int x1, x2;
                glp_analyze_bound(peer.lp, k + 1, &v1, &x1, &v2, &x2);
                // Ours also stops at the row's other limit.
                const auto v = static_cast<size_t>(p.n + k);
                if (x.position[v] < 0) v2 = std::min(v2, p.UB[v]);
                if (x.position[v] > 0) v1 = std::max(v1, p.LB[v]);
                const double scale = std::fabs(p.UB[v]);
                EXPECT_EQ(r->lo.has_value(), v1 > -DBL_MAX) << "limit " << k;
                EXPECT_EQ(r->hi.has_value(), v2 < DBL_MAX) << "limit " << k;
                if (r->lo && v1 > -DBL_MAX) {
                    EXPECT_TRUE(same(*r->lo, v1, scale)) << k << ": " << *r->lo << " vs " << v1;
                }
                if (r->hi && v2 < DBL_MAX) {
                    EXPECT_TRUE(same(*r->hi, v2, scale)) << k << ": " << *r->hi << " vs " << v2;
                }
                ++compared;
            }
        }

        // Just inside each finite end, and far out at an open one, the old amounts stay
        // optimal at the new price.
        for (int j = 0; j < p.n; ++j) {
            const LpRange& r = ranges->cost[static_cast<size_t>(j)];
            const double c = p.C[static_cast<size_t>(j)];
            const double far = 1000 + 10 * std::fabs(c);
            for (const auto& [end, open] : {std::pair{r.lo, c - far}, std::pair{r.hi, c + far}}) {
                if (!end && p.UB[static_cast<size_t>(j)] <= p.LB[static_cast<size_t>(j)]) continue;
                const double inside = end ? c + (*end - c) * (1 - 1e-6) : open;
                LpProblem q = p;
                q.C[static_cast<size_t>(j)] = inside;
                const double old = cost + (inside - c) * x.value[static_cast<size_t>(j)];
                const double peer = glpkCost(q);
                ASSERT_FALSE(std::isnan(peer));
                EXPECT_NEAR(peer, old, 1e-6 * (1 + std::fabs(old))) << "cost " << j;
            }
        }
        // Just inside each finite end of a limit, and far out at an open one, the cost moves by
        // the shadow price.
        for (int k = 0; k < p.m; ++k) {
            const auto& r = ranges->limit[static_cast<size_t>(k)];
            if (!r) continue;
            const auto v = static_cast<size_t>(p.n + k);
            const bool atLower = x.position[v] < 0;
            const double b = atLower ? p.LB[v] : p.UB[v];
            const double shadow =
                basis->dual[static_cast<size_t>(k)];  // d of the row variable (its column is -e_k)
            const double far = 10 + 10 * std::fabs(b);
            for (const auto& [end, open] : {std::pair{r->lo, b - far}, std::pair{r->hi, b + far}}) {
                const double inside = end ? b + (*end - b) * (1 - 1e-6) : open;
                LpProblem q = p;
                (atLower ? q.LB[v] : q.UB[v]) = inside;
                if (q.LB[v] > q.UB[v]) continue;
                const double peer = glpkCost(q);
                ASSERT_FALSE(std::isnan(peer)) << "limit " << k;
                EXPECT_NEAR(peer, cost + shadow * (inside - b), 1e-6 * (1 + std::fabs(cost)))
                    << "limit " << k;
            }
        }
    }
    EXPECT_GT(solved, 250);
    EXPECT_GT(nondegenerate, 100);
    EXPECT_GT(solved - nondegenerate, 10);  // degenerate optima were met too
    EXPECT_GT(compared, 1000);
    std::printf(
        "ranging: %d solved, %d non-degenerate, %d intervals compared with GLPK, largest "
        "relative difference %.2g\n",
        solved, nondegenerate, compared, worst);
}

}  // namespace
}  // namespace ruvanta
