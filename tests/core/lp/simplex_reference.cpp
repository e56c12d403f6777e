// The simplex written out plainly, step by step, with no regard for speed and nothing shared
// with the solver: every iteration recomputes the multipliers, then the reduced costs of
// every nonbasic entry of the list (all rows, zero multipliers included), walks the list to
// price, and updates every row of the inverse. The solver must make exactly the same choices
// and reach the same point, bit for bit.
#include "simplex_reference.h"

#include <cmath>
#include <string>
#include <vector>

namespace ruvanta::lptest {

namespace {

// Codes kept in status for each of the n+2m variables: BASIC while in the basis, AT_LOWER or
// AT_UPPER while nonbasic at that bound, and LEFT_ARTIFICIAL for an artificial that has left the
// basis. Pricing skips the last, so such an artificial never enters again.
constexpr int BASIC = 1;
constexpr int AT_LOWER = 2;
constexpr int AT_UPPER = 3;
constexpr int LEFT_ARTIFICIAL = 4;
constexpr int NONE = -1;

using Matrix = std::vector<std::vector<double>>;

// Holds a copy of the problem and the method's working state. referenceSimplex drives it in a
// fixed order: initialBasis, then phaseOneCosts and loop if needed, then phaseTwoCosts and loop,
// then results.
struct Plain {
    // The problem.
    int m = 0, n = 0;
    // Holds only the structural and row-variable columns, one inner vector per row; a() supplies
    // the artificial columns.
    Matrix A;                           // m x (n+m)
    std::vector<double> B;              // m
    std::vector<double> C;              // n+m
    // Points at copies owned by referenceSimplex, so initialBasis can write 0 into the artificial
    // bounds without touching the caller's problem.
    std::vector<double>* LB = nullptr;  // n+2m, the problem's own (artificials set to 0)
    std::vector<double>* UB = nullptr;

    // Working state, named as the method names it.
    Matrix Binv;
    std::vector<double> xB, cost, pi, d, alpha;
    // basis[k] is the variable basic in row k. The order of nonbasic decides pricing ties, and a
    // leaving variable takes the entering one's place, so this order is part of what the solver
    // must reproduce.
    std::vector<int> basis, nonbasic, status;
    int phase = 1;
    // Number of the step about to be taken. It is not reset between phases, so the logged numbers
    // run on from phase 1 into phase 2.
    int iteration = 1;
    // In phase 1, the total infeasibility of the basic values; in phase 2, the objective in the
    // negated costs, which is minus the problem's cost at the current point.
    double obj = 0;

    const LpLineWriter* log = nullptr;
    int iterationLimit = kLpMaxIterations;

    double lb(int j) const { return (*LB)[static_cast<size_t>(j)]; }
    double ub(int j) const { return (*UB)[static_cast<size_t>(j)]; }
    // Column j of A as the method sees it: the artificial of row k has the unit column e_k.
    double a(int i, int j) const {
        if (j < n + m) return A[static_cast<size_t>(i)][static_cast<size_t>(j)];
        return j - (n + m) == i ? 1.0 : 0.0;
    }

    // Starts from the all-artificial basis, whose columns are unit vectors, so the identity is its
    // exact inverse.
    void initialBasis() {
        const auto M = static_cast<size_t>(m);
        const auto V = static_cast<size_t>(n + 2 * m);
        // 1. Identity inverse, the artificials basic.
        Binv.assign(M, std::vector<double>(M, 0.0));
        basis.assign(M, 0);
        status.assign(V, 0);
        for (int k = 0; k < m; ++k) {
            Binv[static_cast<size_t>(k)][static_cast<size_t>(k)] = 1.0;
            basis[static_cast<size_t>(k)] = n + m + k;
            status[static_cast<size_t>(n + m + k)] = BASIC;
        }
        // 2. Every other variable nonbasic at its lower bound, in number order.
        nonbasic.clear();
        // Structural variables come first, then row variables, so at the start a pricing tie goes
        // to the lowest number.
        for (int j = 0; j < n + m; ++j) {
            nonbasic.push_back(j);
            status[static_cast<size_t>(j)] = AT_LOWER;
        }
        // 3. The artificials are fixed at 0.
        for (int k = 0; k < m; ++k) {
            (*LB)[static_cast<size_t>(n + m + k)] = 0;
            (*UB)[static_cast<size_t>(n + m + k)] = 0;
        }
        // 4. Basic values from the lower bounds.
        xB.assign(M, 0.0);
        // Each artificial takes the residual of its row with everything else at its lower bound:
        // with a(k,0) = 1, a(k,1) = -1, lower bounds 2 and 5 and B[k] = 0, xB[k] = 0 - (2 - 5) =
        // 3.
        for (int k = 0; k < m; ++k) {
            double sum = 0;
            for (int j = 0; j < n + m; ++j) sum += lb(j) * a(k, j);
            xB[static_cast<size_t>(k)] = B[static_cast<size_t>(k)] - sum;
        }
        // 5. Phase 1 only when some artificial is not 0.
        phase = 2;
        // The artificials are fixed at 0, so any nonzero residual, like the 3 above, lies outside
        // [0, 0] and calls for phase 1.
        for (int k = 0; k < m; ++k) {
            const int beta = basis[static_cast<size_t>(k)];
            const double x = xB[static_cast<size_t>(k)];
            if (x < lb(beta) || x > ub(beta)) phase = 1;
        }
        // 6.
        iteration = 1;

        cost.assign(V, 0.0);
        pi.assign(M, 0.0);
        d.assign(V, 0.0);
        alpha.assign(M, 0.0);
    }

    // Sums how far each basic value lies outside its own bounds, whether it belongs to an
    // artificial or not; an artificial at 3 with bounds [0, 0] adds 3.
    double infeasibility() const {
        double total = 0;
        for (int k = 0; k < m; ++k) {
            const int beta = basis[static_cast<size_t>(k)];
            const double x = xB[static_cast<size_t>(k)];
            if (x < lb(beta)) total += lb(beta) - x;
            if (x > ub(beta)) total += x - ub(beta);
        }
        return total;
    }

    // Gives +1 to a basic below its lower bound and -1 to one above its upper, so d in loop is the
    // rate at which the infeasibility changes as a nonbasic variable rises. These costs are kept
    // for the whole phase-1 loop; only obj is recomputed there.
    void phaseOneCosts() {
        for (double& c : cost) c = 0;
        for (int k = 0; k < m; ++k) {
            const int beta = basis[static_cast<size_t>(k)];
            const double x = xB[static_cast<size_t>(k)];
            if (x < lb(beta))
                cost[static_cast<size_t>(beta)] = +1;
            else if (x > ub(beta))
                cost[static_cast<size_t>(beta)] = -1;
            else
                cost[static_cast<size_t>(beta)] = 0;
        }
        obj = infeasibility();
    }

    // Costs are -C for structural and row variables and 0 for artificials, so d = pi·a_j - cost_j
    // in loop comes to C_j - C_B B^-1 a_j, the reduced cost of a minimisation.
    void phaseTwoCosts() {
        for (int j = 0; j < n + 2 * m; ++j)
            cost[static_cast<size_t>(j)] = j < n + m ? -C[static_cast<size_t>(j)] : 0;
        double sum = 0;
        for (int k = 0; k < m; ++k)
            sum += xB[static_cast<size_t>(k)] * cost[static_cast<size_t>(basis[static_cast<size_t>(k)])];
        for (int j : nonbasic)
            sum +=
                cost[static_cast<size_t>(j)] * (status[static_cast<size_t>(j)] == AT_UPPER ? ub(j) : lb(j));
        obj = sum;
    }

    // Writes nothing when no writer was given or the writer is empty; otherwise step 3 logs "
    // ITERATION  3 ".
    void iterationLine() const {
        if (!log || !*log) return;
        // " ITERATION " followed by the number printed as a number: " 3 ".
        (*log)(" ITERATION " + (" " + std::to_string(iteration) + " "));
    }

    // The solver's one addition to the ratio test: in phase 2 an artificial still basic
    // beyond its bound (by more than the guard) blocks at once instead of being passed
    // over, so that it cannot take up its row's requirement.
    bool heldArtificial(int beta) const { return phase == 2 && beta >= n + m; }

    // The iteration loop; false when the iteration cap stopped it.
    bool loop(double t) {
        // Each pass recomputes pi and every reduced cost from scratch, prices, then stops or makes
        // one step (a bound flip or a pivot). Returns true once no candidate prices below -t,
        // including when no candidate remains.
        for (;;) {
            // 1. Multipliers.
            for (int i = 0; i < m; ++i) {
                double sum = 0;
                for (int j = 0; j < m; ++j)
                    sum += cost[static_cast<size_t>(basis[static_cast<size_t>(j)])] *
                           Binv[static_cast<size_t>(j)][static_cast<size_t>(i)];
                pi[static_cast<size_t>(i)] = sum;
            }
            // 2. Reduced costs of the nonbasic entries that are not artificials.
            for (int j : nonbasic) {
                if (j >= n + m) continue;
                double sum = 0;
                for (int i = 0; i < m; ++i) sum += pi[static_cast<size_t>(i)] * a(i, j);
                // The phase-2 cost is -C[j], so this adds C[j].
                if (phase == 2) sum -= cost[static_cast<size_t>(j)];
                d[static_cast<size_t>(j)] = sum;
            }
            // 3. Pricing along the list; a strict comparison, so the first entry wins a tie.
            double dmin = 10000000000.0;
            int e = NONE;
            size_t ePlace = 0;
            for (size_t place = 0; place < nonbasic.size(); ++place) {
                const int j = nonbasic[place];
                if (status[static_cast<size_t>(j)] == LEFT_ARTIFICIAL) continue;
                double v = d[static_cast<size_t>(j)];
                // A variable at its upper bound can only decrease, so its reduced cost counts with
                // the opposite sign: a d of 2 prices as -2.
                if (status[static_cast<size_t>(j)] == AT_UPPER) v = -v;
                if (v < dmin) {
                    dmin = v;
                    e = j;
                    ePlace = place;
                }
            }
            // 4.
            if (dmin > -t) return true;
            // Tested after optimality, so a basis already optimal is reported as such even at the
            // cap; with iteration starting at 1, a limit of L allows L steps.
            if (iteration > iterationLimit) return false;
            // 5. Entering column.
            for (int i = 0; i < m; ++i) {
                double sum = 0;
                for (int j = 0; j < m; ++j)
                    sum += Binv[static_cast<size_t>(i)][static_cast<size_t>(j)] * a(j, e);
                alpha[static_cast<size_t>(i)] = sum;
            }
            // 6. Ratio test.
            const int se = status[static_cast<size_t>(e)];
            // be is the entering variable's value now and theta its new value; the basic values
            // then move by (be - theta) * alpha.
            const double be = se == AT_UPPER ? ub(e) : lb(e);
            double theta = 0, dU = 0, dL = 0;
            int r = NONE, rU = NONE, rL = NONE, leavingStatus = 0;
            bool found = false;
            // The entering variable rises from its lower bound; dU and dL start at its upper
            // bound, the farthest a bound flip reaches. A row with alpha < 0 has its basic value
            // rise toward its upper bound (rU), one with alpha > 0 fall toward its lower (rL).
            if (se == AT_LOWER) {
                dU = dL = ub(e);
                for (int i = 0; i < m; ++i) {
                    const double ai = alpha[static_cast<size_t>(i)], x = xB[static_cast<size_t>(i)];
                    const int beta = basis[static_cast<size_t>(i)];
                    if (std::fabs(ai) <= 0.000001) continue;
                    if (ai < -0.000001 && x <= ub(beta) + 0.000001) {
                        const double v = lb(e) + (x - ub(beta)) / ai;
                        if (v < dU) dU = v, rU = i, found = true;
                    } else if (ai < -0.000001 && heldArtificial(beta)) {
                        if (lb(e) < dU) dU = lb(e), rU = i, found = true;
                    }
                    if (ai > 0.000001 && x >= lb(beta) - 0.000001) {
                        // With lb(e) = 0, alpha = 2, x = 6 and a lower bound of 0: v = 0 + 6 / 2 =
                        // 3, and the basic value becomes 6 + (0 - 3) * 2 = 0.
                        const double v = lb(e) + (x - lb(beta)) / ai;
                        if (v < dL) dL = v, rL = i, found = true;
                    } else if (ai > 0.000001 && heldArtificial(beta)) {
                        if (lb(e) < dL) dL = lb(e), rL = i, found = true;
                    }
                }
                // When nothing blocks, the variable flips to its upper bound and r stays NONE.
                // When both limits are equal, the row reaching its lower bound leaves.
                if (!found)
                    status[static_cast<size_t>(e)] = AT_UPPER, theta = ub(e);
                else if (dL > dU)
                    r = rU, leavingStatus = AT_UPPER, theta = dU;
                else
                    r = rL, leavingStatus = AT_LOWER, theta = dL;
            } else {
                // The entering variable falls from its upper bound; the limits keep the largest
                // value, so the nearest block wins. Here alpha < 0 drives the basic value toward
                // its lower bound and alpha > 0 toward its upper.
                dU = dL = lb(e);
                for (int i = 0; i < m; ++i) {
                    const double ai = alpha[static_cast<size_t>(i)], x = xB[static_cast<size_t>(i)];
                    const int beta = basis[static_cast<size_t>(i)];
                    if (std::fabs(ai) <= 0.000001) continue;
                    if (ai < -0.000001 && x >= lb(beta) - 0.000001) {
                        const double v = ub(e) + (x - lb(beta)) / ai;
                        if (v > dL) dL = v, rL = i, found = true;
                    } else if (ai < -0.000001 && heldArtificial(beta)) {
                        if (ub(e) > dL) dL = ub(e), rL = i, found = true;
                    }
                    if (ai > 0.000001 && x <= ub(beta) + 0.000001) {
                        const double v = ub(e) + (x - ub(beta)) / ai;
                        if (v > dU) dU = v, rU = i, found = true;
                    } else if (ai > 0.000001 && heldArtificial(beta)) {
                        if (ub(e) > dU) dU = ub(e), rU = i, found = true;
                    }
                }
                // Here equal limits go to the row reaching its upper bound, since the test is dU
                // >= dL.
                if (!found)
                    status[static_cast<size_t>(e)] = AT_LOWER, theta = lb(e);
                else if (dU >= dL)
                    r = rU, leavingStatus = AT_UPPER, theta = dU;
                else
                    r = rL, leavingStatus = AT_LOWER, theta = dL;
            }
            if (r != NONE) {
                const int leaving = basis[static_cast<size_t>(r)];
                nonbasic[ePlace] = leaving;
                // An artificial that leaves gets position 0 and value 0 from results, like a basic
                // one.
                status[static_cast<size_t>(leaving)] = leaving >= n + m ? LEFT_ARTIFICIAL : leavingStatus;
                basis[static_cast<size_t>(r)] = e;
                status[static_cast<size_t>(e)] = BASIC;
                // 7. Pivot.
                std::vector<double> eta(static_cast<size_t>(m));
                // Pivot on alpha[r]: 1/alpha[r] in row r and -alpha[i]/alpha[r] elsewhere.
                for (int i = 0; i < m; ++i)
                    eta[static_cast<size_t>(i)] =
                        i == r ? 1 / alpha[static_cast<size_t>(r)]
                               : -alpha[static_cast<size_t>(i)] / alpha[static_cast<size_t>(r)];
                // The other rows are updated first because each reads the old row r; scaling row r
                // first would feed the scaled row into them.
                for (int i = 0; i < m; ++i) {
                    if (i == r) continue;
                    for (int j = 0; j < m; ++j)
                        Binv[static_cast<size_t>(i)][static_cast<size_t>(j)] =
                            Binv[static_cast<size_t>(i)][static_cast<size_t>(j)] +
                            eta[static_cast<size_t>(i)] *
                                Binv[static_cast<size_t>(r)][static_cast<size_t>(j)];
                }
                for (int j = 0; j < m; ++j)
                    Binv[static_cast<size_t>(r)][static_cast<size_t>(j)] =
                        eta[static_cast<size_t>(r)] * Binv[static_cast<size_t>(r)][static_cast<size_t>(j)];
            }
            // 8. Values and objective.
            for (int i = 0; i < m; ++i) {
                // Row r now holds the entering variable at theta; on a bound flip r is NONE and
                // every row moves.
                if (i == r)
                    xB[static_cast<size_t>(i)] = theta;
                else
                    xB[static_cast<size_t>(i)] =
                        xB[static_cast<size_t>(i)] + (be - theta) * alpha[static_cast<size_t>(i)];
            }
            if (phase == 2)
                obj = obj + (be - theta) * d[static_cast<size_t>(e)];
            else
                obj = infeasibility();
            // 9.
            iterationLine();
            // Raised after logging, so each line carries the number of the step just made.
            iteration = iteration + 1;
        }
    }

    // Basic variables get position 0 and their row value; nonbasic ones at a bound get -1 or +1,
    // that bound's value and d.
    void results(LpSolution& p, SimplexStatus outcome) const {
        p.status = outcome;
        const auto V = static_cast<size_t>(n + 2 * m);
        p.position.assign(V, 0);
        p.value.assign(V, 0.0);
        p.reducedCost.assign(V, 0.0);
        for (int k = 0; k < m; ++k) {
            const auto beta = static_cast<size_t>(basis[static_cast<size_t>(k)]);
            p.position[beta] = 0;
            p.value[beta] = xB[static_cast<size_t>(k)];
            p.reducedCost[beta] = 0;
        }
        for (int j : nonbasic) {
            const auto u = static_cast<size_t>(j);
            if (status[u] == AT_LOWER) p.position[u] = -1, p.value[u] = lb(j), p.reducedCost[u] = d[u];
            if (status[u] == AT_UPPER) p.position[u] = +1, p.value[u] = ub(j), p.reducedCost[u] = d[u];
        }
        p.iterations = iteration - 1;
    }
};

// A is one flat array of m*(n+m): for m = 2 and n = 3, A must have 10 entries, B 2, C 5, and LB
// and UB 7 each. Negative counts are refused before the casts.
bool sizesMatch(const LpProblem& p) {
    if (p.m < 0 || p.n < 0) return false;
    const auto m = static_cast<size_t>(p.m), n = static_cast<size_t>(p.n);
    return p.A.size() == m * (n + m) && p.B.size() == m && p.C.size() == n + m && p.LB.size() == n + 2 * m &&
           p.UB.size() == n + 2 * m;
}

}  // namespace

LpSolution referenceSimplex(const LpProblem& problem, const LpLineWriter& log, int iterationLimit) {
    // The refusals the solver adds to the method: arrays that do not match the sizes, and
    // problems too large for 16-bit indices.
    LpSolution out;
    if (!sizesMatch(problem)) {
        out.status = SimplexStatus::Malformed;
        return out;
    }
    // n + 2m counts every variable, artificials included: n = 32000 with m = 384 gives exactly
    // 32768 and is refused.
    if (problem.n + 2 * problem.m >= 32768) {
        out.status = SimplexStatus::TooLarge;
        out.position.assign(problem.LB.size(), 0);
        out.value.assign(problem.LB.size(), 0.0);
        out.reducedCost.assign(problem.LB.size(), 0.0);
        return out;
    }

    Plain s;
    s.m = problem.m;
    s.n = problem.n;
    s.A.assign(static_cast<size_t>(s.m), std::vector<double>(static_cast<size_t>(s.n + s.m)));
    for (int k = 0; k < s.m; ++k)
        for (int j = 0; j < s.n + s.m; ++j)
            s.A[static_cast<size_t>(k)][static_cast<size_t>(j)] = problem.a(k, j);
    s.B = problem.B;
    s.C = problem.C;
    std::vector<double> lower = problem.LB, upper = problem.UB;
    s.LB = &lower;
    s.UB = &upper;
    s.log = &log;
    s.iterationLimit = iterationLimit < kLpMaxIterations ? iterationLimit : kLpMaxIterations;

    s.initialBasis();
    // If the cap stops phase 1, the point reached is reported. Remaining infeasibility above
    // 0.0001 means infeasible; otherwise phase 2 goes on from the same basis, inverse and step
    // count.
    if (s.phase == 1) {
        s.phaseOneCosts();
        if (!s.loop(0.00001)) {
            s.results(out, SimplexStatus::IterationLimit);
            return out;
        }
        if (std::fabs(s.obj) > 0.0001) {
            s.results(out, SimplexStatus::Infeasible);
            return out;
        }
        s.phase = 2;
    }
    // An artificial still basic after phase 1 gets cost 0 here.
    s.phaseTwoCosts();
    const bool optimal = s.loop(0.0001);
    s.results(out, optimal ? SimplexStatus::Solved : SimplexStatus::IterationLimit);
    return out;
}

}  // namespace ruvanta::lptest
