// A plain transcription of the simplex, step by step, with no regard for speed: pricing
// walks the nonbasic list, every iteration recomputes the multipliers and reduced costs.
// The solver must make exactly the same choices and reach bit for bit the same point.
#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

#include "simplex_reference.h"

namespace ruvanta::lptest {

namespace {

enum : int { kBasic = 1, kAtLower = 2, kAtUpper = 3, kLeftArtificial = 4 };

struct Solver {
    int m = 0, n = 0;
    int N = 0;  // n + m: ingredients and row variables (the columns of A)
    int V = 0;  // n + 2m: every variable, artificials included
    const double* A = nullptr;  // m x N, row-major
    const double* B = nullptr;
    const double* C = nullptr;
    double* LB = nullptr;
    double* UB = nullptr;

    // Working state.
    std::vector<double> dblock;
    std::vector<int> iblock;
    double* Binv = nullptr;   // m x m, row-major
    double* xB = nullptr;     // m
    double* cost = nullptr;   // V
    double* pi = nullptr;     // m
    double* d = nullptr;      // V (only the entries of nonbasic j < N are meaningful)
    double* alpha = nullptr;  // m
    int* basis = nullptr;     // m
    int* nonbasic = nullptr;  // N
    int* status = nullptr;    // V
    int phase = 1;
    int iteration = 1;
    int iterationLimit = kLpMaxIterations;
    double obj = 0;

    const LpLineWriter* log = nullptr;

    void allocate() {
        const size_t M = static_cast<size_t>(m);
        dblock.assign(M * M + M + static_cast<size_t>(V) + M + static_cast<size_t>(V) + M, 0.0);
        double* p = dblock.data();
        Binv = p; p += M * M;
        xB = p; p += M;
        cost = p; p += V;
        pi = p; p += M;
        d = p; p += V;
        alpha = p;
        iblock.assign(M + static_cast<size_t>(N) + static_cast<size_t>(V), 0);
        int* q = iblock.data();
        basis = q; q += M;
        nonbasic = q; q += N;
        status = q;
    }

    double boundOf(int j) const { return status[j] == kAtUpper ? UB[j] : LB[j]; }

    void initialBasis() {
        for (int i = 0; i < m; ++i) {
            Binv[static_cast<size_t>(i) * m + i] = 1.0;
            basis[i] = N + i;
            status[N + i] = kBasic;
        }
        for (int j = 0; j < N; ++j) {
            nonbasic[j] = j;
            status[j] = kAtLower;
        }
        for (int k = 0; k < m; ++k) {
            LB[N + k] = 0;
            UB[N + k] = 0;
        }
        phase = 2;
        for (int k = 0; k < m; ++k) {
            const double* row = A + static_cast<size_t>(k) * N;
            double s = 0;
            for (int j = 0; j < N; ++j) s += LB[j] * row[j];
            xB[k] = B[k] - s;
            const int beta = basis[k];
            if (xB[k] < LB[beta] || xB[k] > UB[beta]) phase = 1;
        }
        iteration = 1;
    }

    double totalInfeasibility() const {
        double s = 0;
        for (int i = 0; i < m; ++i) {
            const int beta = basis[i];
            if (xB[i] < LB[beta])
                s += LB[beta] - xB[i];
            else if (xB[i] > UB[beta])
                s += xB[i] - UB[beta];
        }
        return s;
    }

    void phase1Costs() {
        for (int j = 0; j < V; ++j) cost[j] = 0;
        for (int i = 0; i < m; ++i) {
            const int beta = basis[i];
            if (xB[i] < LB[beta])
                cost[beta] = 1;
            else if (xB[i] > UB[beta])
                cost[beta] = -1;
        }
        obj = totalInfeasibility();
    }

    void phase2Costs() {
        for (int j = 0; j < N; ++j) cost[j] = -C[j];
        for (int j = N; j < V; ++j) cost[j] = 0;
        double s = 0;
        for (int i = 0; i < m; ++i) s += xB[i] * cost[basis[i]];
        for (int k = 0; k < N; ++k) {
            const int j = nonbasic[k];
            s += cost[j] * (status[j] == kAtUpper ? UB[j] : LB[j]);
        }
        obj = s;
    }

    void writeIterationLine() const {
        if (!log || !*log) return;
        char buf[40];
        static constexpr char head[] = " ITERATION  ";
        std::memcpy(buf, head, sizeof head - 1);
        char* end = std::to_chars(buf + sizeof head - 1, buf + sizeof buf - 1, iteration).ptr;
        *end++ = ' ';
        (*log)(std::string_view(buf, static_cast<size_t>(end - buf)));
    }

    // Runs the iteration loop of the current phase. Returns false when the iteration limit
    // stopped it before the phase reached its optimum.
    bool iterate(double tolerance) {
        for (;;) {
            // Multipliers: pi_i = sum over rows j of cost(basis j) * Binv(j, i).
            for (int i = 0; i < m; ++i) pi[i] = 0;
            for (int j = 0; j < m; ++j) {
                const double cb = cost[basis[j]];
                const double* brow = Binv + static_cast<size_t>(j) * m;
                for (int i = 0; i < m; ++i) pi[i] += cb * brow[i];
            }

            // Reduced costs of the columns of A, row by row so the inner loop runs along a
            // contiguous row; every d_j still sums its rows in ascending order.
            for (int j = 0; j < N; ++j) d[j] = 0;
            for (int i = 0; i < m; ++i) {
                const double p = pi[i];
                if (p == 0) continue;
                const double* row = A + static_cast<size_t>(i) * N;
                for (int j = 0; j < N; ++j) d[j] += p * row[j];
            }
            if (phase == 2)
                for (int j = 0; j < N; ++j) d[j] -= cost[j];

            // Pricing: the most negative adjusted reduced cost, first entry wins a tie.
            double dmin = 10000000000.0;
            int e = -1;
            int place = -1;
            for (int k = 0; k < N; ++k) {
                const int j = nonbasic[k];
                const int s = status[j];
                if (s == kLeftArtificial) continue;
                const double v = s == kAtUpper ? -d[j] : d[j];
                if (v < dmin) {
                    dmin = v;
                    e = j;
                    place = k;
                }
            }
            if (dmin > -tolerance) return true;
            if (iteration > iterationLimit) return false;

            // Entering column in the basis: alpha = Binv * a_e.
            if (e < N) {
                for (int i = 0; i < m; ++i) {
                    const double* brow = Binv + static_cast<size_t>(i) * m;
                    double s = 0;
                    for (int j = 0; j < m; ++j) s += brow[j] * A[static_cast<size_t>(j) * N + e];
                    alpha[i] = s;
                }
            } else {
                const int k = e - N;
                for (int i = 0; i < m; ++i) alpha[i] = Binv[static_cast<size_t>(i) * m + k];
            }

            // Ratio test.
            const int enteringStatus = status[e];
            const double be = enteringStatus == kAtUpper ? UB[e] : LB[e];
            int r = -1;
            double theta;
            bool found = false;
            int rU = -1, rL = -1;
            int leavingStatus = kAtLower;
            if (enteringStatus == kAtLower) {
                double dU = UB[e], dL = UB[e];
                for (int i = 0; i < m; ++i) {
                    const double a = alpha[i];
                    const int beta = basis[i];
                    if (a < -kLpPivotGuard) {
                        if (xB[i] <= UB[beta] + kLpPivotGuard) {
                            const double v = LB[e] + (xB[i] - UB[beta]) / a;
                            if (v < dU) { dU = v; rU = i; found = true; }
                        }
                    } else if (a > kLpPivotGuard) {
                        if (xB[i] >= LB[beta] - kLpPivotGuard) {
                            const double v = LB[e] + (xB[i] - LB[beta]) / a;
                            if (v < dL) { dL = v; rL = i; found = true; }
                        }
                    }
                }
                if (!found) {
                    status[e] = kAtUpper;
                    theta = UB[e];
                } else if (dL > dU) {
                    r = rU; leavingStatus = kAtUpper; theta = dU;
                } else {
                    r = rL; leavingStatus = kAtLower; theta = dL;
                }
            } else {
                double dU = LB[e], dL = LB[e];
                for (int i = 0; i < m; ++i) {
                    const double a = alpha[i];
                    const int beta = basis[i];
                    if (a < -kLpPivotGuard) {
                        if (xB[i] >= LB[beta] - kLpPivotGuard) {
                            const double v = UB[e] + (xB[i] - LB[beta]) / a;
                            if (v > dL) { dL = v; rL = i; found = true; }
                        }
                    } else if (a > kLpPivotGuard) {
                        if (xB[i] <= UB[beta] + kLpPivotGuard) {
                            const double v = UB[e] + (xB[i] - UB[beta]) / a;
                            if (v > dU) { dU = v; rU = i; found = true; }
                        }
                    }
                }
                if (!found) {
                    status[e] = kAtLower;
                    theta = LB[e];
                } else if (dU >= dL) {
                    r = rU; leavingStatus = kAtUpper; theta = dU;
                } else {
                    r = rL; leavingStatus = kAtLower; theta = dL;
                }
            }

            if (r >= 0) {
                // The leaving variable takes the entering one's place in the pricing order.
                const int leaving = basis[r];
                status[leaving] = leaving >= N ? kLeftArtificial : leavingStatus;
                nonbasic[place] = leaving;
                basis[r] = e;
                status[e] = kBasic;

                // Pivot: rows other than r use the old row r.
                const double ar = alpha[r];
                double* rrow = Binv + static_cast<size_t>(r) * m;
                for (int i = 0; i < m; ++i) {
                    if (i == r) continue;
                    const double eta = -alpha[i] / ar;
                    if (eta == 0) continue;
                    double* irow = Binv + static_cast<size_t>(i) * m;
                    for (int j = 0; j < m; ++j) irow[j] += eta * rrow[j];
                }
                const double etaR = 1.0 / ar;
                for (int j = 0; j < m; ++j) rrow[j] = etaR * rrow[j];
            }

            // Values and objective.
            const double step = be - theta;
            for (int i = 0; i < m; ++i) {
                if (i == r)
                    xB[i] = theta;
                else
                    xB[i] = xB[i] + step * alpha[i];
            }
            if (phase == 2)
                obj = obj + step * d[e];
            else
                obj = totalInfeasibility();

            writeIterationLine();
            ++iteration;
        }
    }

    void fillResult(LpProblem& p) const {
        const size_t count = static_cast<size_t>(V);
        p.position.assign(count, 0);
        p.value.assign(count, 0.0);
        p.reducedCost.assign(count, 0.0);
        for (int i = 0; i < m; ++i) {
            const int beta = basis[i];
            p.position[static_cast<size_t>(beta)] = 0;
            p.value[static_cast<size_t>(beta)] = xB[i];
            p.reducedCost[static_cast<size_t>(beta)] = 0;
        }
        for (int k = 0; k < N; ++k) {
            const int j = nonbasic[k];
            const auto u = static_cast<size_t>(j);
            if (status[j] == kAtLower) {
                p.position[u] = -1;
                p.value[u] = LB[j];
                p.reducedCost[u] = d[j];
            } else if (status[j] == kAtUpper) {
                p.position[u] = 1;
                p.value[u] = UB[j];
                p.reducedCost[u] = d[j];
            }
        }
        p.iterations = iteration - 1;
    }
};

bool wellFormed(const LpProblem& p) {
    if (p.m < 0 || p.n < 0) return false;
    const auto m = static_cast<size_t>(p.m);
    const auto n = static_cast<size_t>(p.n);
    return p.A.size() == m * (n + m) && p.B.size() == m && p.C.size() == n + m &&
           p.LB.size() == n + 2 * m && p.UB.size() == n + 2 * m;
}

}  // namespace

SimplexStatus referenceSimplex(LpProblem& problem, const LpLineWriter& log, int iterationLimit) {
    problem.iterations = 0;
    if (!wellFormed(problem)) {
        problem.position.clear();
        problem.value.clear();
        problem.reducedCost.clear();
        return SimplexStatus::Malformed;
    }
    if (static_cast<long long>(problem.n) + 2LL * problem.m > kLpMaxVariables) {
        const auto count = problem.LB.size();
        problem.position.assign(count, 0);
        problem.value.assign(count, 0.0);
        problem.reducedCost.assign(count, 0.0);
        return SimplexStatus::TooLarge;
    }

    Solver s;
    s.m = problem.m;
    s.n = problem.n;
    s.N = problem.n + problem.m;
    s.V = problem.n + 2 * problem.m;
    s.A = problem.A.data();
    s.B = problem.B.data();
    s.C = problem.C.data();
    s.LB = problem.LB.data();
    s.UB = problem.UB.data();
    s.log = &log;
    s.iterationLimit = iterationLimit < kLpMaxIterations ? iterationLimit : kLpMaxIterations;
    s.allocate();
    s.initialBasis();

    if (s.phase == 1) {
        s.phase1Costs();
        if (!s.iterate(kLpPhase1Tolerance)) {
            s.fillResult(problem);
            return SimplexStatus::IterationLimit;
        }
        if (std::fabs(s.obj) > kLpInfeasibility) {
            s.fillResult(problem);
            return SimplexStatus::Infeasible;
        }
        s.phase = 2;
    }
    s.phase2Costs();
    const bool optimal = s.iterate(kLpPhase2Tolerance);
    s.fillResult(problem);
    return optimal ? SimplexStatus::Solved : SimplexStatus::IterationLimit;
}

}  // namespace ruvanta::lptest
