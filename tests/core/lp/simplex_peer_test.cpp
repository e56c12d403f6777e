// The simplex against a peer: random bounded problems in the ration's form, solved by
// runSimplex and by GLPK, must agree on feasibility and on the least cost; and runSimplex
// must reach exactly the point of the plain transcription of the method. Started from a
// basis of the caller's (runSimplexFrom), it must still agree with GLPK.
#include <glpk.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lp/lp_problem.h"
#include "lp/simplex.h"
#include "lp_builders.h"
#include "simplex_reference.h"
#include "support/splitmix64.h"

namespace ruvanta {
namespace {

using ruvanta::testing::Rng;

enum class Family { General, Integral, Degenerate };

struct Generated {
    LpProblem problem;
    bool meantInfeasible = false;
};

// A problem in the ration's form: row 0 is the as-fed row (1 for every ingredient), the
// other rows carry nutrient contents; each row variable is bounded by the row's limits.
Generated generate(Rng& rng, Family family) {
    const int m = rng.integer(1, 8);
    const int n = rng.integer(1, 30);
    const bool integral = family != Family::General;
    const bool signedCoef = rng.chance(0.1);
    const bool zeroStart = rng.chance(0.08);  // every lower bound 0: phase 1 has nothing to do
    auto value = [&](double lo, double hi) {
        return integral ? static_cast<double>(rng.integer(static_cast<int>(lo), static_cast<int>(hi)))
                        : rng.uniform(lo, hi);
    };

    std::vector<lptest::Ingredient> feeds(static_cast<size_t>(n));
    std::vector<double> x(static_cast<size_t>(n));  // a point inside the ingredient bounds
    for (int j = 0; j < n; ++j) {
        auto& f = feeds[static_cast<size_t>(j)];
        f.cost = integral ? rng.integer(1, 3) : rng.uniform(1, 500);
        if (rng.chance(0.05)) f.cost = -f.cost;  // a by-product that pays
        f.lower = zeroStart || rng.chance(0.7) ? 0 : value(0, 2);
        f.upper = rng.chance(0.07) ? f.lower : f.lower + value(1, 10);
        f.coef.resize(static_cast<size_t>(m));
        f.coef[0] = 1;
        for (int k = 1; k < m; ++k) {
            double c = rng.chance(0.3) ? 0 : value(0, integral ? 5 : 10);
            if (signedCoef && rng.chance(0.3)) c = -c;
            f.coef[static_cast<size_t>(k)] = c;
        }
        // Degenerate problems aim at a vertex: every ingredient at one of its bounds.
        x[static_cast<size_t>(j)] = family == Family::Degenerate ? (rng.chance(0.5) ? f.lower : f.upper)
                                                                 : rng.uniform(f.lower, f.upper);
    }

    std::vector<lptest::Row> rows(static_cast<size_t>(m));
    for (int k = 0; k < m; ++k) {
        double activity = 0, lowest = 0, highest = 0;
        for (int j = 0; j < n; ++j) {
            const auto& f = feeds[static_cast<size_t>(j)];
            const double c = f.coef[static_cast<size_t>(k)];
            activity += c * x[static_cast<size_t>(j)];
            lowest += std::min(c * f.lower, c * f.upper);
            highest += std::max(c * f.lower, c * f.upper);
        }
        auto& r = rows[static_cast<size_t>(k)];
        const int shape = rng.integer(0, 9);
        if (zeroStart) {
            r = {0, std::max(highest, 0.0) * rng.uniform() + value(0, 2)};
        } else if (family == Family::Degenerate && shape < 6) {
            // The row's limit passes through the chosen vertex.
            r.lower = rng.chance(0.5) ? activity : activity - value(0, 5);
            r.upper = r.lower == activity && rng.chance(0.5) ? activity : activity + value(0, 5);
        } else if (shape == 0) {
            r = {activity, activity};  // equal limits
        } else if (shape == 1) {
            r = {0, highest + 1};  // only an upper limit that does not bind
        } else {
            r.lower = activity - rng.uniform(0, 1) * (activity - lowest);
            r.upper = activity + rng.uniform(0, 1) * (highest - activity);
        }
    }

    Generated g;
    if (!zeroStart && rng.chance(0.2)) {
        // A requirement out of reach, by a clear margin (the two solvers' tolerances differ).
        const int k = rng.integer(0, m - 1);
        double lowest = 0, highest = 0;
        for (int j = 0; j < n; ++j) {
            const auto& f = feeds[static_cast<size_t>(j)];
            const double c = f.coef[static_cast<size_t>(k)];
            lowest += std::min(c * f.lower, c * f.upper);
            highest += std::max(c * f.lower, c * f.upper);
        }
        auto& r = rows[static_cast<size_t>(k)];
        if (rng.chance(0.5)) {
            r.lower = highest + 1 + value(0, 5);
            r.upper = r.lower + value(0, 5);
        } else {
            r.upper = lowest - 1 - value(0, 5);
            r.lower = r.upper - value(0, 5);
        }
        g.meantInfeasible = true;
    }
    g.problem = lptest::makeProblem(feeds, rows);
    return g;
}

struct PeerResult {
    bool feasible = false;
    double cost = 0;
};

PeerResult solveWithGlpk(const LpProblem& p) {
    glp_prob* lp = glp_create_prob();
    glp_set_obj_dir(lp, GLP_MIN);
    glp_add_rows(lp, p.m);
    glp_add_cols(lp, p.n);
    auto bounds = [](double lo, double up) { return lo == up ? GLP_FX : GLP_DB; };
    for (int k = 0; k < p.m; ++k) {
        const double lo = p.LB[static_cast<size_t>(p.n + k)], up = p.UB[static_cast<size_t>(p.n + k)];
        glp_set_row_bnds(lp, k + 1, bounds(lo, up), lo, up);
    }
    std::vector<int> ia{0}, ja{0};
    std::vector<double> ar{0};
    for (int j = 0; j < p.n; ++j) {
        const double lo = p.LB[static_cast<size_t>(j)], up = p.UB[static_cast<size_t>(j)];
        glp_set_col_bnds(lp, j + 1, bounds(lo, up), lo, up);
        glp_set_obj_coef(lp, j + 1, p.C[static_cast<size_t>(j)]);
        for (int k = 0; k < p.m; ++k)
            if (p.a(k, j) != 0) {
                ia.push_back(k + 1);
                ja.push_back(j + 1);
                ar.push_back(p.a(k, j));
            }
    }
    glp_load_matrix(lp, static_cast<int>(ia.size()) - 1, ia.data(), ja.data(), ar.data());
    glp_smcp parm;
    glp_init_smcp(&parm);
    parm.msg_lev = GLP_MSG_OFF;
    parm.presolve = GLP_OFF;
    const int ret = glp_simplex(lp, &parm);
    EXPECT_EQ(ret, 0) << "GLPK failed";
    PeerResult r;
    const int status = glp_get_status(lp);
    EXPECT_TRUE(status == GLP_OPT || status == GLP_NOFEAS) << "GLPK status " << status;
    r.feasible = status == GLP_OPT;
    r.cost = glp_get_obj_val(lp);
    glp_delete_prob(lp);
    return r;
}

// The final point must satisfy every bound and every row equation.
void expectPointHolds(const LpProblem& p, const LpSolution& x) {
    for (int j = 0; j < p.n + p.m; ++j) {
        const auto u = static_cast<size_t>(j);
        const double slack = 1e-6 * (1 + std::fabs(p.UB[u]));
        EXPECT_GE(x.value[u], p.LB[u] - slack) << "variable " << j;
        EXPECT_LE(x.value[u], p.UB[u] + slack) << "variable " << j;
    }
    for (int k = 0; k < p.m; ++k) {
        double s = 0, scale = 1;
        for (int j = 0; j < p.n + p.m; ++j) {
            s += p.a(k, j) * x.value[static_cast<size_t>(j)];
            scale += std::fabs(p.a(k, j) * x.value[static_cast<size_t>(j)]);
        }
        s += x.value[static_cast<size_t>(p.n + p.m + k)];  // 0 unless still basic
        EXPECT_NEAR(s, p.B[static_cast<size_t>(k)], 1e-9 * scale) << "row " << k;
    }
}

TEST(SimplexPeer, AgreesWithGlpkOnRandomRationProblems) {
    Rng rng(20240611);
    int infeasible = 0, phaseOneSkipped = 0, degenerate = 0, equalRows = 0, total = 0;
    for (int i = 0; i < 1500; ++i) {
        const Family family =
            i % 3 == 0 ? Family::General : (i % 3 == 1 ? Family::Integral : Family::Degenerate);
        Generated g = generate(rng, family);
        LpProblem& p = g.problem;
        SCOPED_TRACE("problem " + std::to_string(i) + ": m " + std::to_string(p.m) + ", n " +
                     std::to_string(p.n));

        bool zeroStart = true;
        for (int j = 0; j < p.n + p.m; ++j) zeroStart = zeroStart && p.LB[static_cast<size_t>(j)] == 0;
        for (int k = 0; k < p.m; ++k)
            equalRows += p.LB[static_cast<size_t>(p.n + k)] == p.UB[static_cast<size_t>(p.n + k)];
        degenerate += family == Family::Degenerate;

        const PeerResult peer = solveWithGlpk(p);
        std::vector<std::string> plainLines, lines;
        const LpSolution plain =
            lptest::referenceSimplex(p, [&](std::string_view l) { plainLines.emplace_back(l); });
        const LpSolution x = runSimplex(p, [&](std::string_view l) { lines.emplace_back(l); });
        const SimplexStatus status = x.status;
        // The same choices as the plain transcription, so the very same point and log.
        ASSERT_EQ(status, plain.status);
        ASSERT_EQ(x.iterations, plain.iterations);
        ASSERT_EQ(lines, plainLines);
        ASSERT_EQ(x.position, plain.position);
        ASSERT_EQ(x.value, plain.value);
        ASSERT_EQ(x.reducedCost, plain.reducedCost);
        ASSERT_TRUE(status == SimplexStatus::Solved || status == SimplexStatus::Infeasible);
        const bool feasible = status == SimplexStatus::Solved;
        ++total;

        ASSERT_EQ(feasible, peer.feasible);
        if (g.meantInfeasible) {
            EXPECT_FALSE(feasible);
        }
        expectPointHolds(p, x);
        if (!feasible) {
            ++infeasible;
            continue;
        }
        if (zeroStart) ++phaseOneSkipped;
        double ranges = 0;
        for (int j = 0; j < p.n + p.m; ++j)
            ranges += p.UB[static_cast<size_t>(j)] - p.LB[static_cast<size_t>(j)];
        const double tolerance = 1e-4 * ranges + 1e-6 * std::fabs(peer.cost) + 1e-9;
        EXPECT_NEAR(lptest::resultCost(p, x), peer.cost, tolerance);
    }
    // The generator must really have produced the kinds of problem it is meant to.
    EXPECT_EQ(total, 1500);
    EXPECT_GT(infeasible, 200);
    EXPECT_GT(phaseOneSkipped, 10);
    EXPECT_GT(degenerate, 400);
    EXPECT_GT(equalRows, 200);
}

// Warm starts. From a basis with every ingredient at a random limit and the row variables
// basic where that keeps them within their limits (the other rows left to their artificials:
// phase 1 from a basis that is not the artificial one), the solve reaches GLPK's verdict and
// least cost; from its own final basis a solved problem is at the same point at once.
TEST(SimplexPeer, WarmStartsAgreeWithGlpk) {
    Rng rng(20261216);
    int solved = 0, infeasible = 0, phaseOne = 0;
    for (int i = 0; i < 1500; ++i) {
        const Family family =
            i % 3 == 0 ? Family::General : (i % 3 == 1 ? Family::Integral : Family::Degenerate);
        Generated g = generate(rng, family);
        const LpProblem& p = g.problem;
        const int n = p.n, m = p.m;
        SCOPED_TRACE("problem " + std::to_string(i) + ": m " + std::to_string(m) + ", n " +
                     std::to_string(n));
        const PeerResult peer = solveWithGlpk(p);

        std::vector<int> start(static_cast<size_t>(n + m), -1);
        for (int j = 0; j < n; ++j) start[static_cast<size_t>(j)] = rng.chance(0.5) ? -1 : 1;
        bool outside = false;
        for (int k = 0; k < m; ++k) {
            double activity = 0;
            for (int j = 0; j < n; ++j)
                activity += p.a(k, j) * (start[static_cast<size_t>(j)] < 0 ? p.LB[static_cast<size_t>(j)]
                                                                           : p.UB[static_cast<size_t>(j)]);
            const auto v = static_cast<size_t>(n + k);
            if (activity >= p.LB[v] && activity <= p.UB[v])
                start[v] = 0;
            else
                outside = true;
        }
        phaseOne += outside;

        const LpSolution q = runSimplexFrom(p, start, {});
        const SimplexStatus status = q.status;
        ASSERT_TRUE(status == SimplexStatus::Solved || status == SimplexStatus::Infeasible);
        ASSERT_EQ(status == SimplexStatus::Solved, peer.feasible);
        expectPointHolds(p, q);
        if (!peer.feasible) {
            ++infeasible;
            continue;
        }
        ++solved;
        double ranges = 0;
        for (int j = 0; j < n + m; ++j) ranges += p.UB[static_cast<size_t>(j)] - p.LB[static_cast<size_t>(j)];
        EXPECT_NEAR(lptest::resultCost(p, q), peer.cost, 1e-4 * ranges + 1e-6 * std::fabs(peer.cost) + 1e-9);

        const std::vector<int> final(q.position.begin(), q.position.begin() + n + m);
        const LpSolution r = runSimplexFrom(p, final, {});
        ASSERT_EQ(r.status, SimplexStatus::Solved);
        // An artificial left basic at 0 may be placed in another row: then degenerate steps
        // take it out again, at the same point.
        if (std::count(final.begin(), final.end(), 0) == m) {
            EXPECT_EQ(r.iterations, 0);
        }
        for (int j = 0; j < n + m; ++j)
            EXPECT_NEAR(r.value[static_cast<size_t>(j)], q.value[static_cast<size_t>(j)],
                        1e-9 * (1 + std::fabs(q.value[static_cast<size_t>(j)])))
                << "variable " << j;
        // From the solution itself, its basis taken as it is (artificials included): no step.
        const LpSolution again = runSimplexFrom(p, q, {});
        ASSERT_EQ(again.status, SimplexStatus::Solved);
        EXPECT_EQ(again.iterations, 0);
        EXPECT_EQ(again.position, q.position);
        for (int j = 0; j < n + m; ++j)
            EXPECT_NEAR(again.value[static_cast<size_t>(j)], q.value[static_cast<size_t>(j)],
                        1e-9 * (1 + std::fabs(q.value[static_cast<size_t>(j)])))
                << "variable " << j;
    }
    EXPECT_GT(solved, 1000);
    EXPECT_GT(infeasible, 200);
    EXPECT_GT(phaseOne, 500);
}

}  // namespace
}  // namespace ruvanta
