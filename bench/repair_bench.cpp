// The repair plan of an infeasible ration and the ranging of a feasible one, beside the
// plain solve of the same problem.
//
//   repair_bench --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true
//                --benchmark_report_aggregates_only=true
//
// On a busy machine the times wander; instruction counts do not:
//   valgrind --tool=callgrind --toggle-collect='ruvanta::solveElastic*'
//            repair_bench --benchmark_filter='BM_Repair/300$' --benchmark_min_time=0.01
//   (one command line)
// (likewise 'ruvanta::runSimplex(*' for BM_PlainSolve, 'ruvanta::rangeLp*' for BM_Ranging),
// divided by the calls callgrind_annotate reports.
//
// Problems: 7 rows (as fed, dry matter, roughage, TDN, crude protein, calcium, phosphorus)
// and 30 or 300 feeds with realistic compositions. The infeasible one asks for 30 % more
// TDN than the feeds' limits allow with the rest in range. The repair is the elastic
// problem in two stages (least relaxation, then least cost); the ranging reads the final
// basis of a solved problem (the solve itself is not in its time).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "lp/lp_elastic.h"
#include "lp/lp_problem.h"
#include "lp/lp_ranging.h"
#include "lp/simplex.h"
#include "support/splitmix64.h"

namespace {

using ruvanta::LpProblem;
using ruvanta::testing::Rng;

LpProblem makeRation(int n, bool infeasible) {
    const int m = 7;
    Rng rng(0x7e57 + static_cast<unsigned>(n));
    LpProblem p;
    p.resize(m, n);
    for (int j = 0; j < n; ++j) {
        const bool roughage = j % 4 == 0;
        const double dm = roughage ? rng.uniform(0.25, 0.9) : rng.uniform(0.85, 0.92);
        const double tdn = roughage ? rng.uniform(45, 65) : rng.uniform(65, 88);
        const double cp = roughage ? rng.uniform(4, 18) : rng.uniform(8, 45);
        const double col[] = {1,
                              dm,
                              roughage ? dm : 0,
                              dm * tdn / 100,
                              dm * cp * 10,
                              dm * rng.uniform(0.05, 1.5) * 10,
                              dm * rng.uniform(0.1, 1.2) * 10};
        for (int k = 0; k < m; ++k) p.a(k, j) = col[k];
        p.C[static_cast<size_t>(j)] = roughage ? rng.uniform(150, 500) : rng.uniform(300, 900);
        p.UB[static_cast<size_t>(j)] = rng.uniform(2, 10);
    }
    std::vector<double> x(static_cast<size_t>(n), 0.0);
    for (int i = 0; i < 10 && i < n; ++i) x[static_cast<size_t>((i * 7919) % n)] = rng.uniform(0.5, 1.9);
    for (int k = 0; k < m; ++k) {
        double s = 0;
        for (int j = 0; j < n; ++j) s += p.a(k, j) * x[static_cast<size_t>(j)];
        p.a(k, n + k) = -1;
        p.LB[static_cast<size_t>(n + k)] = s * 0.97;
        p.UB[static_cast<size_t>(n + k)] = s * (k == 0 ? 1.25 : (k == 2 ? 1.8 : 1.15));
    }
    if (infeasible) {
        // TDN beyond what the dry-matter limits allow: the most TDN per kg of dry matter.
        double best = 0;
        for (int j = 0; j < n; ++j)
            if (p.a(1, j) > 0) best = std::max(best, p.a(3, j) / p.a(1, j));
        const double most = best * p.UB[static_cast<size_t>(n + 1)];
        p.LB[static_cast<size_t>(n + 3)] = most * 1.3;
        p.UB[static_cast<size_t>(n + 3)] = most * 1.5;
    }
    return p;
}

ruvanta::ElasticOptions weights(const LpProblem& p) {
    ruvanta::ElasticOptions o;
    for (int k = 0; k < p.m; ++k)
        o.rowWeight.push_back(100 / std::max(1e-9, p.LB[static_cast<size_t>(p.n + k)]));
    o.hardLower.assign(static_cast<size_t>(p.m), false);
    o.hardLower[1] = true;  // dry matter
    return o;
}

void BM_PlainSolve(benchmark::State& state) {
    const LpProblem base = makeRation(static_cast<int>(state.range(0)), state.range(1) != 0);
    for (auto _ : state) {
        LpProblem p = base;
        benchmark::DoNotOptimize(runSimplex(p, {}));
    }
}

void BM_Repair(benchmark::State& state) {
    const LpProblem base = makeRation(static_cast<int>(state.range(0)), true);
    const auto o = weights(base);
    if (solveElastic(base, o).status != ruvanta::SimplexStatus::Solved) state.SkipWithError("no plan");
    for (auto _ : state) benchmark::DoNotOptimize(solveElastic(base, o).relaxation);
}

void BM_Ranging(benchmark::State& state) {
    const LpProblem problem = makeRation(static_cast<int>(state.range(0)), false);
    const ruvanta::LpSolution solved = runSimplex(problem, {});
    if (solved.status != ruvanta::SimplexStatus::Solved) state.SkipWithError("not solved");
    for (auto _ : state) benchmark::DoNotOptimize(ruvanta::rangeLp(problem, solved));
}

}  // namespace

// Args: feeds, infeasible (plain solve only).
BENCHMARK(BM_PlainSolve)->Args({30, 0})->Args({30, 1})->Args({300, 0})->Args({300, 1});
BENCHMARK(BM_Repair)->Arg(30)->Arg(300);
BENCHMARK(BM_Ranging)->Arg(30)->Arg(300);

BENCHMARK_MAIN();
