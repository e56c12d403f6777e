// Seeded random groups with random extra limits, solved by our assembly and simplex and by
// GLPK on a model the test builds on its own from the feeds (each extra limit written out
// as its definition says, one-sided rows truly one-sided): the least costs agree.
#include <glpk.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "assembly_fixture.h"
#include "formulation/extra_limits.h"
#include "formulation/model_assembly.h"
#include "lp/simplex.h"
#include "support/splitmix64.h"

using namespace ruvanta;
using namespace ruvanta::test;
using ruvanta::testing::Rng;

namespace {

// generate draws indices 0–2 and 0–4 into these arrays, so their sizes must stay 3 and 5.
const char* const kCategories[] = {"조사료", "농후사료", "보충사료"};
const char* const kNutrients[] = {"TDN", "조단백", "칼슘", "인", "NDF"};

// point lies inside every feed's bounds. The requirements and extra limits are then placed around
// it, so GLPK always has a feasible ration.
struct Group {
    std::vector<Feed> feeds;
    std::vector<double> point;  // a ration within every limit
    FormulationWorksheet ws;
};

// A nutrient a feed does not list counts as 0, both in terms and in measureAt.
double compOf(const Feed& f, const std::string& nutrient) {
    for (const auto& [n, v] : f.comp)
        if (n == nutrient) return v;
    return 0;
}

// Part and base of a limit for one feed, straight from the limit's definition.
std::pair<double, double> terms(const Feed& f, const ExtraLimit& l) {
    // h is the dry-matter fraction, so 88 % DM gives 0.88. w weighs a kilogram as fed (1) or as
    // its dry matter (h); only category and ingredient kinds use w.
    const double h = compOf(f, "건물") / 100;
    const double w = l.asFed ? 1 : h;
    switch (l.kind) {
        case ExtraKind::Nutrient:
            return {h * compOf(f, l.first), h};
        case ExtraKind::Ratio:
            return {h * compOf(f, l.first), h * compOf(f, l.second)};
        case ExtraKind::CategoryRatio:
            return {f.category == l.first ? w : 0, f.category == l.second ? w : 0};
        case ExtraKind::Share:
            return {f.category == l.first ? w : 0, w};
        case ExtraKind::Ingredient:
            return {f.name == l.first ? w : 0, w};
    }
    return {0, 0};
}

// a sums the parts and b the bases over the feeds' amounts; the measure is a / b, in percent for
// shares. For example, 5 kg straw (40 % DM) and 5 kg corn (88 % DM) give a roughage share of 2 /
// 6.4 × 100 = 31.25. When b is 0, as when all feeds lack dry matter, the result is NaN.
double measureAt(const std::vector<Feed>& feeds, const std::vector<double>& x, const ExtraLimit& l) {
    double a = 0, b = 0;
    for (size_t j = 0; j < feeds.size(); ++j) {
        const auto [p, q] = terms(feeds[j], l);
        a += p * x[j];
        b += q * x[j];
    }
    const double scale = (l.kind == ExtraKind::Share || l.kind == ExtraKind::Ingredient) ? 100 : 1;
    return b > 0 ? a / b * scale : std::nan("");
}

// Each group has 3 to 20 feeds. About 80 % of feeds get a lower limit of 0. About 10 % get no dry
// matter. Each nutrient is zero one time in five, with TDN up to 90 and the others up to 40.
Group generate(Rng& rng) {
    Group g;
    const int n = rng.integer(3, 20);
    for (int j = 0; j < n; ++j) {
        Feed f;
        f.category = kCategories[rng.integer(0, 2)];
        f.name = "원료" + std::to_string(j);
        f.price = rng.uniform(50, 800);
        f.lower = rng.chance(0.8) ? 0 : rng.uniform(0, 0.5);
        f.upper = f.lower + rng.uniform(0.5, 8);
        f.comp = {{"건물", rng.chance(0.1) ? 0 : rng.uniform(20, 95)}};
        for (const char* nutrient : kNutrients)
            f.comp.push_back(
                {nutrient, rng.chance(0.2) ? 0 : rng.uniform(0.1, nutrient[0] == 'T' ? 90 : 40)});
        g.point.push_back(rng.uniform(f.lower, f.upper));
        g.feeds.push_back(std::move(f));
    }
    setupWorksheet(g.ws);
    putFeeds(g.ws, g.feeds);
    // Requirements around the point's own supplies.
    LpProblem probe;
    // The probe is built before any extra limit is added, so its rows are the requirement rows
    // alone. activity is each row's value at the point.
    buildLp(g.ws, probe);
    for (int k = 0; k < probe.m; ++k) {
        double activity = 0;
        for (int j = 0; j < n; ++j) activity += probe.a(k, j) * g.point[static_cast<size_t>(j)];
        const std::string& item = probe.rowNames[static_cast<size_t>(k)];
        // A row the point gives nothing to gets bounds of 0 to 1e9 % of 1, so it never binds.
        if (activity <= 0) {
            putRequirement(g.ws, item, 1, 0, 1e9);
            continue;
        }
        if (item == "조사료비율") {
            // The roughage share's bounds are % of the required dry-matter intake; left open.
            putRequirement(g.ws, item, 1, 0, 1e9);
            continue;
        }
        // The bounds span 60–100 % to 100–160 % of the point's own activity, so the point stays
        // within them.
        putRequirement(g.ws, item, activity, rng.uniform(60, 100), rng.uniform(100, 160));
    }
    // Extra limits around the point's measures.
    const int count = rng.integer(1, 4);
    for (int t = 0; t < count; ++t) {
        ExtraLimit l;
        l.kind = extraKinds()[static_cast<size_t>(rng.integer(0, 4))];
        const Feed& any = g.feeds[static_cast<size_t>(rng.integer(0, n - 1))];
        switch (l.kind) {
            case ExtraKind::Nutrient:
                l.first = kNutrients[rng.integer(0, 4)];
                break;
            case ExtraKind::Ratio:
                l.first = kNutrients[rng.integer(0, 4)];
                l.second = kNutrients[rng.integer(0, 4)];
                break;
            case ExtraKind::CategoryRatio: {
                const int first = rng.integer(0, 2);
                l.first = kCategories[first];
                // Adding 1 or 2 modulo 3 makes the second category always differ from the first.
                l.second = kCategories[(first + rng.integer(1, 2)) % 3];
                break;
            }
            case ExtraKind::Share:
                l.first = kCategories[rng.integer(0, 2)];
                break;
            case ExtraKind::Ingredient:
                l.first = any.name;
                break;
        }
        l.asFed = rng.chance(0.3);
        l.name = "제한" + std::to_string(t);
        const double m = measureAt(g.feeds, g.point, l);
        if (!std::isfinite(m)) continue;
        // m is never negative here, so lower ≤ m ≤ upper holds and the point keeps each limit
        // added.
        const int sides = rng.integer(1, 3);  // 1 lower, 2 upper, 3 both
        if (sides & 1) l.lower = m * rng.uniform(0.5, 1);
        if (sides & 2) l.upper = m * rng.uniform(1, 1.5);
        g.ws.extraLimits.push_back(l);
    }
    return g;
}

// GLPK's model: the requirement rows of our problem, and every extra limit built from its
// definition.
double glpkCost(const Group& g, const LpProblem& ours, int requirementRows) {
    glp_prob* lp = glp_create_prob();
    glp_set_obj_dir(lp, GLP_MIN);
    const int n = static_cast<int>(g.feeds.size());
    glp_add_cols(lp, n);
    for (int j = 0; j < n; ++j) {
        const Feed& f = g.feeds[static_cast<size_t>(j)];
        // Equal bounds are passed as a fixed column; other columns are double-bounded.
        glp_set_col_bnds(lp, j + 1, f.lower == f.upper ? GLP_FX : GLP_DB, f.lower, f.upper);
        glp_set_obj_coef(lp, j + 1, f.price);
    }
    // GLPK reads these triplets from index 1, so index 0 holds a placeholder, and the count passed
    // is size − 1.
    std::vector<int> ia{0}, ja{0};
    std::vector<double> ar{0};
    for (int k = 0; k < requirementRows; ++k) {
        const int row = glp_add_rows(lp, 1);
        // Our row k's bounds sit at index n + k, after the n column bounds.
        const double lo = ours.LB[static_cast<size_t>(ours.n + k)],
                     up = ours.UB[static_cast<size_t>(ours.n + k)];
        glp_set_row_bnds(lp, row, lo == up ? GLP_FX : GLP_DB, lo, up);
        for (int j = 0; j < n; ++j) {
            ia.push_back(row);
            ja.push_back(j + 1);
            ar.push_back(ours.a(k, j));
        }
    }
    // Each bound becomes its own one-sided row. a / b ≥ L is rewritten as Σ(p − L·q)x ≥ 0, with
    // the bound divided by 100 for shares. A 40 % share thus gives coefficients p − 0.4q.
    for (const ExtraLimit& l : g.ws.extraLimits) {
        const double scale = (l.kind == ExtraKind::Share || l.kind == ExtraKind::Ingredient) ? 100 : 1;
        for (int side = 0; side < 2; ++side) {
            const std::optional<double>& bound = side == 0 ? l.lower : l.upper;
            if (!bound) continue;
            const int row = glp_add_rows(lp, 1);
            glp_set_row_bnds(lp, row, side == 0 ? GLP_LO : GLP_UP, 0, 0);
            for (int j = 0; j < n; ++j) {
                const auto [p, q] = terms(g.feeds[static_cast<size_t>(j)], l);
                ia.push_back(row);
                ja.push_back(j + 1);
                ar.push_back(p - *bound / scale * q);
            }
        }
    }
    glp_load_matrix(lp, static_cast<int>(ia.size()) - 1, ia.data(), ja.data(), ar.data());
    glp_smcp parm;
    glp_init_smcp(&parm);
    parm.msg_lev = GLP_MSG_OFF;
    // The cost is NaN unless GLPK reports an optimum; the problem is freed in either case.
    const bool solved = glp_simplex(lp, &parm) == 0 && glp_get_status(lp) == GLP_OPT;
    const double cost = solved ? glp_get_obj_val(lp) : std::nan("");
    glp_delete_prob(lp);
    return cost;
}

}  // namespace

TEST(ExtraLimitsPeer, RandomGroupsWithExtraLimitsHaveGlpksLeastCost) {
    // A fixed seed makes the 300 trials repeat exactly.
    Rng rng(0x5eed0025);
    int compared = 0, limits = 0;
    double worst = 0;
    for (int trial = 0; trial < 300; ++trial) {
        SCOPED_TRACE(trial);
        Group g = generate(rng);
        LpProblem p;
        buildLp(g.ws, p);
        // Rows of p past requirementRowCount are the assembled extra-limit rows. GLPK sees only
        // the requirement rows and builds the limits from their definitions, so a wrong assembly
        // shows up as a cost difference.
        const int requirementRows = requirementRowCount(g.ws);
        ASSERT_GE(p.m, requirementRows);
        const double peer = glpkCost(g, p, requirementRows);
        ASSERT_TRUE(std::isfinite(peer)) << "the random point keeps every limit, so GLPK finds a ration";
        const LpSolution x = runSimplex(p, {});
        ASSERT_EQ(x.status, SimplexStatus::Solved);
        double ours = 0;
        for (int j = 0; j < p.n; ++j) ours += p.C[static_cast<size_t>(j)] * x.value[static_cast<size_t>(j)];
        // The difference is relative to 1 + |peer|, so a cost near 1000 allows about 0.001.
        const double diff = std::fabs(ours - peer) / (1 + std::fabs(peer));
        worst = std::max(worst, diff);
        EXPECT_LE(diff, 1e-6) << ours << " vs " << peer;
        ++compared;
        limits += static_cast<int>(g.ws.extraLimits.size());
    }
    // The summary line reports how many groups and limits were compared and the worst difference
    // seen.
    std::printf("compared %d groups with %d extra limits; largest relative difference %.3g\n", compared,
                limits, worst);
}
