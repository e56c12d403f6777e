// runSimplex beside GLPK's primal simplex on the same ration problems.
//
// Each measured run starts from the same plain description of a problem (dense coefficients,
// bounds, prices) and includes setting the problem up in the solver's own form, solving it,
// reading the cost, and releasing it. GLPK runs without presolve and without messages.
//
//   solver_bench --benchmark_repetitions=15 --benchmark_enable_random_interleaving=true
//                --benchmark_report_aggregates_only=true --benchmark_min_time=0.2
// (interleaving the repetitions of both solvers keeps their ratio fair on a busy machine).
//
// Sizes: a typical ration (7 rows, 30 ingredients), and 7 x 300, 7 x 3000, 50 x 3000.
#include <benchmark/benchmark.h>
#include <glpk.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

#include "lp/lp_problem.h"
#include "lp/simplex.h"
#include "support/splitmix64.h"

namespace {

using ruvanta::LpProblem;

// The problem as the ration assembly would see it.
struct Description {
    int m = 0, n = 0;
    std::vector<double> coef;                // m x n, row-major: nutrient supplied per kg as fed
    std::vector<double> price;               // n
    std::vector<double> lower, upper;        // n ingredient limits, kg
    std::vector<double> rowLower, rowUpper;  // m requirement limits
};

using ruvanta::testing::Rng;

// Rows: as fed, dry matter, roughage dry matter, TDN, crude protein, calcium, phosphorus,
// and for bigger problems further nutrients. Feeds have realistic compositions and prices;
// the limits are put around a mix of 8 to 12 feeds, so the problem is feasible and needs
// phase 1 (every requirement has a lower limit above 0).
Description makeRation(int m, int n, std::uint64_t seed) {
    Rng rng(seed);
    Description d;
    d.m = m;
    d.n = n;
    d.coef.assign(static_cast<size_t>(m) * static_cast<size_t>(n), 0.0);
    d.price.resize(static_cast<size_t>(n));
    d.lower.assign(static_cast<size_t>(n), 0.0);
    d.upper.resize(static_cast<size_t>(n));
    for (int j = 0; j < n; ++j) {
        const bool roughage = j % 4 == 0;
        const double dm = roughage ? rng.uniform(0.25, 0.9) : rng.uniform(0.85, 0.92);  // fraction
        const double tdn = roughage ? rng.uniform(45, 65) : rng.uniform(65, 88);        // % of DM
        const double cp = roughage ? rng.uniform(4, 18) : rng.uniform(8, 45);
        const double ca = rng.uniform(0.05, 1.5), p = rng.uniform(0.1, 1.2);
        auto c = [&](int k) -> double& {
            return d.coef[static_cast<size_t>(k) * static_cast<size_t>(n) + static_cast<size_t>(j)];
        };
        c(0) = 1;
        if (m > 1) c(1) = dm;
        if (m > 2) c(2) = roughage ? dm : 0;
        if (m > 3) c(3) = dm * tdn / 100;
        if (m > 4) c(4) = dm * cp * 10;
        if (m > 5) c(5) = dm * ca * 10;
        if (m > 6) c(6) = dm * p * 10;
        for (int k = 7; k < m; ++k) c(k) = rng.uniform(0, 1) < 0.3 ? 0 : dm * rng.uniform(0, 20);
        d.price[static_cast<size_t>(j)] = roughage ? rng.uniform(150, 500) : rng.uniform(300, 900);
        d.upper[static_cast<size_t>(j)] = rng.uniform(2, 10);
    }
    // A reference mix: 10 feeds, 1 kg each, rescaled to about 12 kg as fed.
    std::vector<double> x(static_cast<size_t>(n), 0.0);
    const int used = n < 10 ? n : 10;
    for (int i = 0; i < used; ++i) x[static_cast<size_t>((i * 7919) % n)] = rng.uniform(0.5, 1.9);
    d.rowLower.resize(static_cast<size_t>(m));
    d.rowUpper.resize(static_cast<size_t>(m));
    for (int k = 0; k < m; ++k) {
        double s = 0;
        for (int j = 0; j < n; ++j)
            s += d.coef[static_cast<size_t>(k) * static_cast<size_t>(n) + static_cast<size_t>(j)] *
                 x[static_cast<size_t>(j)];
        d.rowLower[static_cast<size_t>(k)] = k < 7 ? s * 0.97 : s * 0.5;
        d.rowUpper[static_cast<size_t>(k)] = k < 7 ? s * (k == 0 ? 1.25 : (k == 2 ? 1.8 : 1.15)) : s * 3 + 1;
    }
    return d;
}

// Our problem store filled from the description, as the assembly fills it.
void fill(const Description& d, LpProblem& p) {
    p.resize(d.m, d.n);
    const int N = d.n + d.m;
    for (int k = 0; k < d.m; ++k) {
        const double* src = &d.coef[static_cast<size_t>(k) * static_cast<size_t>(d.n)];
        double* dst = &p.A[static_cast<size_t>(k) * static_cast<size_t>(N)];
        for (int j = 0; j < d.n; ++j) dst[j] = src[j];
        dst[d.n + k] = -1;
        p.LB[static_cast<size_t>(d.n + k)] = d.rowLower[static_cast<size_t>(k)];
        p.UB[static_cast<size_t>(d.n + k)] = d.rowUpper[static_cast<size_t>(k)];
    }
    for (int j = 0; j < d.n; ++j) {
        p.C[static_cast<size_t>(j)] = d.price[static_cast<size_t>(j)];
        p.LB[static_cast<size_t>(j)] = d.lower[static_cast<size_t>(j)];
        p.UB[static_cast<size_t>(j)] = d.upper[static_cast<size_t>(j)];
    }
}

double solveOurs(const Description& d, int* iterations = nullptr) {
    LpProblem p;
    fill(d, p);
    const ruvanta::LpSolution x = runSimplex(p, {});
    if (x.status != ruvanta::SimplexStatus::Solved) return NAN;
    if (iterations) *iterations = x.iterations;
    double cost = 0;
    for (int j = 0; j < d.n; ++j) cost += p.C[static_cast<size_t>(j)] * x.value[static_cast<size_t>(j)];
    return cost;
}

double solveGlpk(const Description& d, int* iterations = nullptr) {
    glp_prob* lp = glp_create_prob();
    glp_set_obj_dir(lp, GLP_MIN);
    glp_add_rows(lp, d.m);
    glp_add_cols(lp, d.n);
    for (int k = 0; k < d.m; ++k)
        glp_set_row_bnds(lp, k + 1, GLP_DB, d.rowLower[static_cast<size_t>(k)],
                         d.rowUpper[static_cast<size_t>(k)]);
    std::vector<int> ia(1), ja(1);
    std::vector<double> ar(1);
    ia.reserve(d.coef.size() + 1);
    ja.reserve(d.coef.size() + 1);
    ar.reserve(d.coef.size() + 1);
    for (int j = 0; j < d.n; ++j) {
        glp_set_col_bnds(lp, j + 1, GLP_DB, d.lower[static_cast<size_t>(j)], d.upper[static_cast<size_t>(j)]);
        glp_set_obj_coef(lp, j + 1, d.price[static_cast<size_t>(j)]);
        for (int k = 0; k < d.m; ++k) {
            const double v =
                d.coef[static_cast<size_t>(k) * static_cast<size_t>(d.n) + static_cast<size_t>(j)];
            if (v != 0) {
                ia.push_back(k + 1);
                ja.push_back(j + 1);
                ar.push_back(v);
            }
        }
    }
    glp_load_matrix(lp, static_cast<int>(ia.size()) - 1, ia.data(), ja.data(), ar.data());
    glp_smcp parm;
    glp_init_smcp(&parm);
    parm.msg_lev = GLP_MSG_OFF;
    parm.presolve = GLP_OFF;
    double cost = NAN;
    if (glp_simplex(lp, &parm) == 0 && glp_get_status(lp) == GLP_OPT) cost = glp_get_obj_val(lp);
    if (iterations) *iterations = glp_get_it_cnt(lp);
    glp_delete_prob(lp);
    return cost;
}

const Description& problem(int m, int n) {
    static std::map<std::pair<int, int>, Description> cache;
    auto it = cache.find({m, n});
    if (it == cache.end()) {
        Description d = makeRation(m, n, 1000003u * static_cast<unsigned>(m) + static_cast<unsigned>(n));
        // Both solvers must find the same least cost before either is timed.
        int ourIt = 0, glpkIt = 0;
        const double ours = solveOurs(d, &ourIt), theirs = solveGlpk(d, &glpkIt);
        if (!(std::fabs(ours - theirs) <= 1e-6 * (1 + std::fabs(theirs)))) {
            std::fprintf(stderr, "%d x %d: costs differ: ours %.9g, GLPK %.9g\n", m, n, ours, theirs);
            std::exit(1);
        }
        std::fprintf(stderr, "%d x %d: cost %.6f, iterations ours %d, GLPK %d\n", m, n, ours, ourIt, glpkIt);
        it = cache.emplace(std::make_pair(m, n), std::move(d)).first;
    }
    return it->second;
}

void BM_runSimplex(benchmark::State& state) {
    const Description& d = problem(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) benchmark::DoNotOptimize(solveOurs(d));
}

void BM_glpk(benchmark::State& state) {
    const Description& d = problem(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) benchmark::DoNotOptimize(solveGlpk(d));
}

void sizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"m", "n"});
    b->Args({7, 30})->Args({7, 300})->Args({7, 3000})->Args({50, 3000});
    b->Unit(benchmark::kMicrosecond);
    // The fastest repetition is the least disturbed by other work on the machine.
    b->ComputeStatistics("min",
                         [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}

BENCHMARK(BM_runSimplex)->Apply(sizes);
BENCHMARK(BM_glpk)->Apply(sizes);

}  // namespace

BENCHMARK_MAIN();
