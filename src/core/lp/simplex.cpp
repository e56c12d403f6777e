// Bounded two-phase revised simplex with an explicit basis inverse.
//
// Every choice is made in a fixed order (pricing over the nonbasic list, first entry wins a
// tie; lowest row wins a tie in the ratio test; a bound flip wins over a row that blocks at
// the same value), so the same problem always gives the same ration. Sums are taken in
// ascending index order; changing that order changes round-off and, on ties, the result.
//
// Memory: all working arrays live in a few blocks allocated once per solve; an iteration
// allocates nothing.
#include "lp/simplex.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace ruvanta {

namespace {

enum : int { kBasic = 1, kAtLower = 2, kAtUpper = 3, kLeftArtificial = 4 };

// d[j] = 0 + p[0] * rows[0][j] + p[1] * rows[1][j] + ..., added left to right, for j in
// [j0, j1): four rows at a time with d[j] held in a register, which adds in exactly the
// same order as one row at a time. Built for several instruction sets; lanes hold separate
// columns, so every build computes the same bits.
#if defined(__GNUC__) && defined(__x86_64__) && defined(__linux__)
__attribute__((target_clones("avx512f", "avx2", "default")))
#endif
void addRows(double* __restrict d, const double* const* rows, const double* p, int count, int j0, int j1) {
    int k = 0;
    if (count >= 4) {
        // The first four rows start the sums from 0.
        const double p0 = p[0], p1 = p[1], p2 = p[2], p3 = p[3];
        const double* __restrict r0 = rows[0];
        const double* __restrict r1 = rows[1];
        const double* __restrict r2 = rows[2];
        const double* __restrict r3 = rows[3];
        for (int j = j0; j < j1; ++j) {
            double s = 0;
            s += p0 * r0[j];
            s += p1 * r1[j];
            s += p2 * r2[j];
            s += p3 * r3[j];
            d[j] = s;
        }
        k = 4;
    } else {
        for (int j = j0; j < j1; ++j) d[j] = 0;
    }
    for (; k + 4 <= count; k += 4) {
        const double p0 = p[k], p1 = p[k + 1], p2 = p[k + 2], p3 = p[k + 3];
        const double* __restrict r0 = rows[k];
        const double* __restrict r1 = rows[k + 1];
        const double* __restrict r2 = rows[k + 2];
        const double* __restrict r3 = rows[k + 3];
        for (int j = j0; j < j1; ++j) {
            double s = d[j];
            s += p0 * r0[j];
            s += p1 * r1[j];
            s += p2 * r2[j];
            s += p3 * r3[j];
            d[j] = s;
        }
    }
    for (; k < count; ++k) {
        const double p0 = p[k];
        const double* __restrict r0 = rows[k];
        for (int j = j0; j < j1; ++j) d[j] += p0 * r0[j];
    }
}

struct Solver {
    int m = 0, n = 0;
    int N = 0;  // n + m: ingredients and row variables (the columns of A)
    int V = 0;  // n + 2m: every variable, artificials included
    const LpProblem* problem = nullptr;
    const double* A = nullptr;  // m x N, row-major
    const double* B = nullptr;
    const double* C = nullptr;
    // The bounds, a copy of the problem's (the artificials' are set to 0).
    std::vector<double> bounds;
    double* LB = nullptr;
    double* UB = nullptr;

    // Working state.
    std::vector<double> dblock;
    std::vector<int> iblock;
    std::vector<const double*> rowBlock;
    double* Binv = nullptr;   // m x m, row-major
    double* xB = nullptr;     // m
    double* cost = nullptr;   // V
    double* pi = nullptr;     // m
    double* d = nullptr;      // V (only the entries of nonbasic j < N are meaningful)
    double* alpha = nullptr;  // m
    double* sgn = nullptr;    // N: +1 nonbasic at lower, -1 at upper, 0 basic (pricing sign)
    int* basis = nullptr;     // m
    int* nonbasic = nullptr;  // N
    int* status = nullptr;    // V
    int* place = nullptr;     // V: position of a nonbasic variable in the nonbasic list
    int phase = 1;
    int iteration = 1;
    int iterationLimit = kLpMaxIterations;
    double obj = 0;

    const LpLineWriter* log = nullptr;

    void allocate() {
        const size_t M = static_cast<size_t>(m);
        dblock.assign(
            M * M + M + static_cast<size_t>(V) + M + static_cast<size_t>(V) + M + M + static_cast<size_t>(N),
            0.0);
        rowBlock.assign(M, nullptr);
        pricedRows = rowBlock.data();
        double* p = dblock.data();
        Binv = p;
        p += M * M;
        xB = p;
        p += M;
        cost = p;
        p += V;
        pi = p;
        p += M;
        d = p;
        p += V;
        alpha = p;
        p += M;
        pricedPi = p;
        p += M;
        sgn = p;
        iblock.assign(M + static_cast<size_t>(N) + 2 * static_cast<size_t>(V), 0);
        int* q = iblock.data();
        basis = q;
        q += M;
        nonbasic = q;
        q += N;
        status = q;
        q += V;
        place = q;
    }

    void initialBasis() {
        for (int i = 0; i < m; ++i) {
            Binv[static_cast<size_t>(i) * m + i] = 1.0;
            basis[i] = N + i;
            status[N + i] = kBasic;
        }
        for (int j = 0; j < N; ++j) {
            nonbasic[j] = j;
            place[j] = j;
            status[j] = kAtLower;
            sgn[j] = 1.0;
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

    // Starts from the basis `start` names instead: start[j] for every variable j < N is 0 when
    // basic, -1 nonbasic at its lower bound, +1 at its upper bound. The basic columns are
    // completed with the artificials of the rows they leave uncovered. False, with nothing
    // usable set, when `start` names more than m basic columns or they are dependent, or as
    // placeStart.
    bool startFrom(const std::vector<int>& start) {
        std::vector<int> basic;
        basic.reserve(static_cast<size_t>(m));
        for (int j = 0; j < N; ++j) {
            if (start[static_cast<size_t>(j)] != 0) continue;
            if (static_cast<int>(basic.size()) == m) return false;
            basic.push_back(j);
        }
        if (!completeBasis(*problem, basic, kLpPivotGuard)) return false;
        for (int i = 0; i < m; ++i) basis[i] = basic[static_cast<size_t>(i)];
        if (!invertBasis(*problem, basis, kLpPivotGuard, Binv)) return false;
        return placeStart(start.data());
    }

    // Starts from the final basis of an earlier solve, its inverse as it is.
    bool startFrom(const LpBasis& start, const std::vector<int>& position) {
        for (int i = 0; i < m; ++i) basis[i] = start.basic[static_cast<size_t>(i)];
        const size_t count = static_cast<size_t>(m) * static_cast<size_t>(m);
        for (size_t i = 0; i < count; ++i) Binv[i] = start.inv[i];
        return placeStart(position.data());
    }

    // With basis and Binv set: the nonbasic variables at the bounds `position` gives (j < N),
    // entering the pricing order by index, and the values of the basic ones. Phase 1 runs
    // only when an artificial is left other than 0 (beyond the pivot guard). False when
    // another basic variable lies beyond a bound.
    bool placeStart(const int* position) {
        const auto M = static_cast<size_t>(m);
        for (int k = 0; k < m; ++k) {
            LB[N + k] = 0;
            UB[N + k] = 0;
            status[N + k] = kLeftArtificial;
        }
        for (int j = 0; j < N; ++j) {
            const int s = position[j];
            status[j] = s > 0 ? kAtUpper : kAtLower;
            sgn[j] = s > 0 ? -1.0 : 1.0;
        }
        for (int i = 0; i < m; ++i) {
            status[basis[i]] = kBasic;
            if (basis[i] < N) sgn[basis[i]] = 0.0;
        }
        int count = 0;
        for (int v = 0; v < V; ++v) {
            if (status[v] == kBasic) continue;
            nonbasic[count] = v;
            place[v] = count++;
        }

        // Values of the basic variables: B^-1 (b - sum over nonbasic j of a_j x_j).
        // Columns whose value is 0 add nothing and are passed over.
        std::vector<double> rhs(M, 0.0);
        for (int j = 0; j < N; ++j) {
            if (status[j] == kBasic) continue;
            const double x = status[j] == kAtUpper ? UB[j] : LB[j];
            if (x == 0) continue;
            for (int k = 0; k < m; ++k) rhs[static_cast<size_t>(k)] += A[static_cast<size_t>(k) * N + j] * x;
        }
        for (int k = 0; k < m; ++k) rhs[static_cast<size_t>(k)] = B[k] - rhs[static_cast<size_t>(k)];
        // Phase 1 drives artificials to 0 (it is built for variables whose two bounds are one);
        // a start that puts any other basic variable beyond a bound is not used.
        phase = 2;
        for (int i = 0; i < m; ++i) {
            const double* brow = Binv + static_cast<size_t>(i) * M;
            double s = 0;
            for (int k = 0; k < m; ++k) s += brow[k] * rhs[static_cast<size_t>(k)];
            xB[i] = s;
            const int beta = basis[i];
            if (s >= LB[beta] - kLpPivotGuard && s <= UB[beta] + kLpPivotGuard) continue;
            if (beta < N) return false;
            phase = 1;
        }
        iteration = 1;
        return true;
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

    // Columns of A priced together, so that a block of reduced costs stays in the first-level
    // cache while the rows pass over it.
    static constexpr int kBlock = 256;

    // Reduced costs of columns j0..j1-1 of A: d_j = sum over rows i of pi_i * A(i, j), minus
    // cost j in phase 2. Each d_j sums its rows in ascending order; a row whose multiplier
    // is 0 adds nothing and is passed over.
    void reducedCosts(int j0, int j1) {
        addRows(d, pricedRows, pricedPi, pricedCount, j0, j1);
        if (phase == 2)
            for (int j = j0; j < j1; ++j) d[j] -= cost[j];
    }

    // The rows of A with a multiplier other than 0, and those multipliers, in row order.
    const double** pricedRows = nullptr;  // m
    double* pricedPi = nullptr;           // m
    int pricedCount = 0;

    void collectPricedRows() {
        pricedCount = 0;
        for (int i = 0; i < m; ++i) {
            if (pi[i] == 0) continue;
            pricedRows[pricedCount] = A + static_cast<size_t>(i) * N;
            pricedPi[pricedCount] = pi[i];
            ++pricedCount;
        }
    }

    // Whether basic variable beta, already beyond one of its bounds by more than the guard,
    // must still block a step that takes it further out. A basic variable beyond a bound
    // is passed over by the ratio test; in phase 1 that is how an artificial is driven back
    // to 0 (its phase-1 cost sees to it). An artificial still basic in phase 2, though, has
    // no cost at all, and passing it over would let it absorb any amount of its row: a
    // requirement missed in phase 1 by less than the infeasibility limit would then be
    // dropped altogether (a protein floor of 900.00005 g met with 500 g, reported solved).
    // So in phase 2 such an artificial blocks at once: a step of length 0, after which it
    // leaves the basis and its row holds again within the infeasibility limit.
    bool holdsArtificial(int beta) const { return phase == 2 && beta >= N; }

    // Runs the iteration loop of the current phase. Returns false when the iteration limit
    // stopped it before the phase reached its optimum.
    bool iterate(double tolerance) {
        bool basisChanged = true;  // the costs of the phase are new
        for (;;) {
            // After a bound flip the basis and the costs are as before, and so are the
            // multipliers and reduced costs: only the pricing is run again.
            if (basisChanged) {
                // Multipliers: pi_i = sum over rows j of cost(basis j) * Binv(j, i).
                for (int i = 0; i < m; ++i) pi[i] = 0;
                for (int j = 0; j < m; ++j) {
                    const double cb = cost[basis[j]];
                    const double* brow = Binv + static_cast<size_t>(j) * m;
                    for (int i = 0; i < m; ++i) pi[i] += cb * brow[i];
                }
                collectPricedRows();
            }

            // Pricing: the least adjusted reduced cost v (d_j, negated at the upper bound),
            // the earliest entry of the nonbasic list winning a tie; below 10 000 000 000 only.
            // Walking the columns in index order and breaking ties by list position chooses
            // exactly what a walk along the list with a strict comparison chooses. Basic
            // variables count with v = 0, which never enters: the loop ends unless v < -t.
            // Artificials are not priced (they only leave the basis).
            double dmin = 10000000000.0;
            int e = -1;
            int bestPlace = 0;
            for (int j0 = 0; j0 < N; j0 += kBlock) {
                const int j1 = N - j0 < kBlock ? N : j0 + kBlock;
                if (basisChanged) reducedCosts(j0, j1);
                for (int j = j0; j < j1; ++j) {
                    const double v = sgn[j] * d[j];
                    if (v <= dmin && (v < dmin || (e >= 0 && place[j] < bestPlace))) {
                        dmin = v;
                        e = j;
                        bestPlace = place[j];
                    }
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
                        double v;
                        if (xB[i] <= UB[beta] + kLpPivotGuard)
                            v = LB[e] + (xB[i] - UB[beta]) / a;
                        else if (holdsArtificial(beta))
                            v = LB[e];
                        else
                            continue;
                        if (v < dU) {
                            dU = v;
                            rU = i;
                            found = true;
                        }
                    } else if (a > kLpPivotGuard) {
                        double v;
                        if (xB[i] >= LB[beta] - kLpPivotGuard)
                            v = LB[e] + (xB[i] - LB[beta]) / a;
                        else if (holdsArtificial(beta))
                            v = LB[e];
                        else
                            continue;
                        if (v < dL) {
                            dL = v;
                            rL = i;
                            found = true;
                        }
                    }
                }
                if (!found) {
                    status[e] = kAtUpper;
                    sgn[e] = -1.0;
                    theta = UB[e];
                } else if (dL > dU) {
                    r = rU;
                    leavingStatus = kAtUpper;
                    theta = dU;
                } else {
                    r = rL;
                    leavingStatus = kAtLower;
                    theta = dL;
                }
            } else {
                double dU = LB[e], dL = LB[e];
                for (int i = 0; i < m; ++i) {
                    const double a = alpha[i];
                    const int beta = basis[i];
                    if (a < -kLpPivotGuard) {
                        double v;
                        if (xB[i] >= LB[beta] - kLpPivotGuard)
                            v = UB[e] + (xB[i] - LB[beta]) / a;
                        else if (holdsArtificial(beta))
                            v = UB[e];
                        else
                            continue;
                        if (v > dL) {
                            dL = v;
                            rL = i;
                            found = true;
                        }
                    } else if (a > kLpPivotGuard) {
                        double v;
                        if (xB[i] <= UB[beta] + kLpPivotGuard)
                            v = UB[e] + (xB[i] - UB[beta]) / a;
                        else if (holdsArtificial(beta))
                            v = UB[e];
                        else
                            continue;
                        if (v > dU) {
                            dU = v;
                            rU = i;
                            found = true;
                        }
                    }
                }
                if (!found) {
                    status[e] = kAtLower;
                    sgn[e] = 1.0;
                    theta = LB[e];
                } else if (dU >= dL) {
                    r = rU;
                    leavingStatus = kAtUpper;
                    theta = dU;
                } else {
                    r = rL;
                    leavingStatus = kAtLower;
                    theta = dL;
                }
            }

            if (r >= 0) {
                // The leaving variable takes the entering one's place in the pricing order.
                const int leaving = basis[r];
                if (leaving >= N) {
                    status[leaving] = kLeftArtificial;
                } else {
                    status[leaving] = leavingStatus;
                    sgn[leaving] = leavingStatus == kAtUpper ? -1.0 : 1.0;
                }
                nonbasic[bestPlace] = leaving;
                place[leaving] = bestPlace;
                basis[r] = e;
                status[e] = kBasic;
                sgn[e] = 0.0;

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

            basisChanged = r >= 0;
            writeIterationLine();
            ++iteration;
        }
    }

    void fillResult(LpSolution& out, SimplexStatus result) const {
        out.status = result;
        const size_t count = static_cast<size_t>(V);
        out.position.assign(count, 0);
        out.value.assign(count, 0.0);
        out.reducedCost.assign(count, 0.0);
        for (int i = 0; i < m; ++i) {
            const int beta = basis[i];
            out.position[static_cast<size_t>(beta)] = 0;
            out.value[static_cast<size_t>(beta)] = xB[i];
            out.reducedCost[static_cast<size_t>(beta)] = 0;
        }
        for (int k = 0; k < N; ++k) {
            const int j = nonbasic[k];
            const auto u = static_cast<size_t>(j);
            if (status[j] == kAtLower) {
                out.position[u] = -1;
                out.value[u] = LB[j];
                out.reducedCost[u] = d[j];
            } else if (status[j] == kAtUpper) {
                out.position[u] = 1;
                out.value[u] = UB[j];
                out.reducedCost[u] = d[j];
            }
        }
        out.iterations = iteration - 1;
        if (result != SimplexStatus::Solved) return;
        std::vector<int> basic;
        basic.reserve(static_cast<size_t>(m));
        for (int v = 0; v < V; ++v)
            if (status[v] == kBasic) basic.push_back(v);
        out.basis = factorBasis(*problem, std::move(basic));
    }
};

bool wellFormed(const LpProblem& p) {
    if (p.m < 0 || p.n < 0) return false;
    const auto m = static_cast<size_t>(p.m);
    const auto n = static_cast<size_t>(p.n);
    return p.A.size() == m * (n + m) && p.B.size() == m && p.C.size() == n + m && p.LB.size() == n + 2 * m &&
           p.UB.size() == n + 2 * m;
}

}  // namespace

namespace {

// Checks the problem, sets up the solver and starts it, from `start` when one is given
// (positions, and the basis when `basis` is given; otherwise the artificial basis). A refused
// problem gives its solution here.
std::optional<LpSolution> prepare(Solver& s, const LpProblem& problem, const LpLineWriter& log,
                                  int iterationLimit, const std::vector<int>* start, const LpBasis* basis) {
    LpSolution refused;
    const auto N = static_cast<size_t>(problem.n) + static_cast<size_t>(problem.m);
    if (!wellFormed(problem) || (start && start->size() < N) ||
        (basis && (basis->basic.size() != static_cast<size_t>(problem.m) ||
                   basis->inv.size() != static_cast<size_t>(problem.m) * static_cast<size_t>(problem.m)))) {
        refused.status = SimplexStatus::Malformed;
        return refused;
    }
    if (static_cast<long long>(problem.n) + 2LL * problem.m > kLpMaxVariables) {
        const auto count = problem.LB.size();
        refused.status = SimplexStatus::TooLarge;
        refused.position.assign(count, 0);
        refused.value.assign(count, 0.0);
        refused.reducedCost.assign(count, 0.0);
        return refused;
    }
    s.problem = &problem;
    s.m = problem.m;
    s.n = problem.n;
    s.N = problem.n + problem.m;
    s.V = problem.n + 2 * problem.m;
    s.A = problem.A.data();
    s.B = problem.B.data();
    s.C = problem.C.data();
    s.bounds.resize(2 * static_cast<size_t>(s.V));
    std::copy(problem.LB.begin(), problem.LB.end(), s.bounds.begin());
    std::copy(problem.UB.begin(), problem.UB.end(), s.bounds.begin() + s.V);
    s.LB = s.bounds.data();
    s.UB = s.LB + s.V;
    s.log = &log;
    s.iterationLimit = iterationLimit < kLpMaxIterations ? iterationLimit : kLpMaxIterations;
    s.allocate();
    if (start && (basis ? s.startFrom(*basis, *start) : s.startFrom(*start))) return std::nullopt;
    if (start) s.allocate();  // a start that is no basis: begin as without one
    s.initialBasis();
    return std::nullopt;
}

LpSolution runPhases(Solver& s) {
    LpSolution out;
    if (s.phase == 1) {
        s.phase1Costs();
        if (!s.iterate(kLpPhase1Tolerance)) {
            s.fillResult(out, SimplexStatus::IterationLimit);
            return out;
        }
        if (std::fabs(s.obj) > kLpInfeasibility) {
            s.fillResult(out, SimplexStatus::Infeasible);
            return out;
        }
        s.phase = 2;
    }
    s.phase2Costs();
    const bool optimal = s.iterate(kLpPhase2Tolerance);
    s.fillResult(out, optimal ? SimplexStatus::Solved : SimplexStatus::IterationLimit);
    return out;
}

}  // namespace

LpSolution runSimplex(const LpProblem& problem, const LpLineWriter& log, int iterationLimit) {
    Solver s;
    if (auto refused = prepare(s, problem, log, iterationLimit, nullptr, nullptr)) return std::move(*refused);
    return runPhases(s);
}

LpSolution runSimplexFrom(const LpProblem& problem, const std::vector<int>& start, const LpLineWriter& log,
                          int iterationLimit) {
    Solver s;
    if (start.size() != static_cast<size_t>(problem.n) + static_cast<size_t>(problem.m)) {
        LpSolution refused;
        refused.status = SimplexStatus::Malformed;
        return refused;
    }
    if (auto refused = prepare(s, problem, log, iterationLimit, &start, nullptr)) return std::move(*refused);
    return runPhases(s);
}

LpSolution runSimplexFrom(const LpProblem& problem, const LpSolution& start, const LpLineWriter& log,
                          int iterationLimit) {
    const auto N = static_cast<size_t>(problem.n) + static_cast<size_t>(problem.m);
    if (start.position.size() < N) return runSimplex(problem, log, iterationLimit);
    if (!start.basis) {
        // No final basis: from the positions the solve left.
        return runSimplexFrom(problem, std::vector<int>(start.position.begin(), start.position.begin() + N),
                              log, iterationLimit);
    }
    Solver s;
    if (auto refused = prepare(s, problem, log, iterationLimit, &start.position, &*start.basis))
        return std::move(*refused);
    return runPhases(s);
}

}  // namespace ruvanta
