/*
 * Looks for limit changes that make an infeasible ration solvable. planRepair builds the same LP
 * as the calculation. Only when that LP is infeasible does it solve an elastic version, where
 * crossing a requirement limit by 1 % of the requirement, or an extra limit by one unit, costs
 * about 1. A second attempt also weights the columns. The limits that the elastic point crosses
 * become the plan's requirement, extra and ingredient changes, rounded outward. The plan is then
 * checked by applying it to a copy and solving normally. applyRepair writes the changes into the
 * tables, and rangeRation turns LP ranging into price ranges per ingredient and limit ranges per
 * item in percent.
 */
#include "formulation/ration_repair.h"

#include <algorithm>
#include <cmath>

#include "formulation/extra_limits.h"
#include "formulation/model_assembly.h"
#include "formulation/ration_lines.h"
#include "lp/lp_elastic.h"
#include "shell/numbers.h"

namespace ruvanta {
namespace {

// A row's or an ingredient's amount counts as outside its limit beyond this.
constexpr double kOutside = 1e-7;

// Empty cells read as 0 here.
double cell(const Grid& g, int r, int c) { return orZero(cellFigure(g, r, c)); }

// The LP row of each requirement item (-1 for 수분함량, which has none), as buildLp lays them.
std::vector<int> itemOfRow(const FormulationWorksheet& ws, const LpProblem& p) {
    // Rows from requirementRowCount on stay -1. Those are the extra limit rows that follow the
    // requirement rows, and each requirement row is matched to its item by its row name.
    std::vector<int> items(static_cast<size_t>(p.m), -1);
    for (int k = 0; k < std::min(p.m, requirementRowCount(ws)); ++k)
        items[static_cast<size_t>(k)] = ws.find요구항목(p.rowNames[static_cast<size_t>(k)]);
    return items;
}

// The ingredient entry of each LP column (buildLp takes the named entries in order).
std::vector<int> entryOfColumn(const FormulationWorksheet& ws) {
    // Index j of this list belongs to LP column j, so entries[j] maps a solved amount back to its
    // place in the ingredient list.
    std::vector<int> entries;
    for (int i = 0; i < ws.ingredientCount(); ++i)
        if (!ws.ingredients[static_cast<size_t>(i)].name.empty()) entries.push_back(i);
    return entries;
}

// Row units per 1 % of the item's requirement: requirement / 100, and for the roughage share
// (a % of the dry-matter intake) requirement x intake / 10 000. 0 when there is no requirement.
double unitsPerPct(const FormulationWorksheet& ws, int item) {
    // For example, a requirement of 2.5 gives 0.025 per %. A roughage share requirement of 40 with
    // an intake requirement of 20 gives 40 × 20 / 10 000 = 0.08.
    if (item < 0) return 0;
    const double V = cell(ws.rGrid, ws.reqRow(item), rcol::요구량);
    if (item == ws.pos조사료비율) {
        const double dmi =
            ws.pos건물섭취량 >= 0 ? cell(ws.rGrid, ws.reqRow(ws.pos건물섭취량), rcol::요구량) : 0;
        return V * dmi / 10000;
    }
    return V / 100;
}

// Row units of an extra limit's row per unit of relaxation: one point of a content or a
// share, or 1 % of a ratio's bound (0.01 for a bound of 0), with the measure's base taken at
// the required intake (dry matter, or as fed) and the mean base coefficient of the columns.
double extraRowUnit(const FormulationWorksheet& ws, const ExtraRow& row) {
    const ExtraLimit& l = ws.extraLimits[static_cast<size_t>(row.limit)];
    // Nutrient and ratio limits are measured on dry matter whatever asFed says.
    const bool asFedBasis = l.asFed && l.kind != ExtraKind::Nutrient && l.kind != ExtraKind::Ratio;
    const int item = asFedBasis ? ws.pos원물섭취량 : ws.pos건물섭취량;
    const double intake = item >= 0 ? cell(ws.rGrid, ws.reqRow(item), rcol::요구량) : 0;
    const ExtraMeasure m = extraMeasure(ws, l);
    const int p건물 = ws.find영양소("건물");
    double sum = 0;
    int count = 0;
    for (int i = 0; i < ws.ingredientCount(); ++i) {
        if (ws.ingredients[static_cast<size_t>(i)].name.empty()) continue;
        const int r = ws.ingRow(ws.find원료(ws.ingredients[static_cast<size_t>(i)].name));
        // h is the ingredient's 건물 fraction. On a dry-matter basis, ingredients without one are
        // left out of the mean.
        const double h = (p건물 >= 0 && r < ws.comp.rows()) ? ws.comp(r, p건물) / 100 : 0;
        const double d = asFedBasis ? 1.0 : h;
        if (d <= 0) continue;
        sum += m.base[static_cast<size_t>(i)] / d;
        ++count;
    }
    // base is the intake times the mean of base / d over the counted ingredients. With none
    // counted it is 0, and the caller then uses a weight of 1.
    const double base = count > 0 ? intake * sum / count : 0;
    const bool ratio = l.kind == ExtraKind::Ratio || l.kind == ExtraKind::CategoryRatio;
    const double bound = row.upper ? l.upper.value_or(0) : l.lower.value_or(0);
    // For example, a ratio with bound 3 relaxes in steps of 0.03, a bound of 0 uses 0.01, and a
    // content or share uses 1.0.
    const double step = ratio ? (bound > 0 ? bound / 100 : 0.01) : 1.0;
    return step * base / row.scale;
}

// The 1e-9 slack keeps a value that sits on a step, up to rounding error, from moving a whole
// step; floorTo(0.3, 0.01) stays 0.3 rather than 0.29.
double floorTo(double v, double step) { return std::floor(v / step + 1e-9) * step; }
double ceilTo(double v, double step) { return std::ceil(v / step - 1e-9) * step; }

}  // namespace

RepairPlan planRepair(const FormulationWorksheet& ws) {
    RepairPlan plan;
    LpProblem p;
    buildLp(ws, p);
    // A problem that does not report Infeasible gets the plan as default-constructed.
    if (runSimplex(p, {}).status != SimplexStatus::Infeasible) return plan;
    const std::vector<int> items = itemOfRow(ws, p);
    const std::vector<int> entries = entryOfColumn(ws);

    ElasticOptions options;
    options.rowWeight.assign(static_cast<size_t>(p.m), 0.0);
    options.hardLower.assign(static_cast<size_t>(p.m), false);
    for (int k = 0; k < p.m; ++k) {
        const int item = items[static_cast<size_t>(k)];
        const double unit = unitsPerPct(ws, item);
        // A weight of 1/unit makes crossing a limit by 1 % of its requirement cost 1, whatever the
        // item's units. Rows with no requirement keep weight 0.
        if (unit > 0) options.rowWeight[static_cast<size_t>(k)] = 1 / unit;
        // Only the 건물섭취량 row is marked hardLower.
        options.hardLower[static_cast<size_t>(k)] = item >= 0 && item == ws.pos건물섭취량;
    }
    const int firstExtra = std::min(p.m, requirementRowCount(ws));
    // extraRows is given the first p.n entries of p.UB, the column bounds; the row bounds are read
    // further on from p.n + k.
    const std::vector<double> columnUpper(p.UB.begin(), p.UB.begin() + p.n);
    const std::vector<ExtraRow> extra = extraRows(ws, columnUpper);
    for (int e = 0; e < static_cast<int>(extra.size()) && firstExtra + e < p.m; ++e) {
        const double unit = extraRowUnit(ws, extra[static_cast<size_t>(e)]);
        // An extra row whose unit comes out as 0 falls back to weight 1.
        options.rowWeight[static_cast<size_t>(firstExtra + e)] = unit > 0 ? 1 / unit : 1;
    }
    ElasticResult result = solveElastic(p, options);
    plan.tier = 1;
    if (result.status != SimplexStatus::Solved) {
        // The second try gives every column one weight, 1 over 1 % of the 원물섭취량 requirement, or 1
        // when there is none.
        const double asFed = ws.pos원물섭취량 >= 0 ? unitsPerPct(ws, ws.pos원물섭취량) : 0;
        options.columnWeight.assign(static_cast<size_t>(p.n), asFed > 0 ? 1 / asFed : 1.0);
        result = solveElastic(p, options);
        plan.tier = 2;
        // If both tries fail, the plan returns with tier 2 and found unset.
        if (result.status != SimplexStatus::Solved) return plan;
    }
    plan.found = true;
    plan.objective = result.relaxation;

    // Requirement limits the chosen point lies outside, moved outward to it.
    for (int k = 0; k < p.m; ++k) {
        const int item = items[static_cast<size_t>(k)];
        const double unit = unitsPerPct(ws, item);
        // Rows without an item, which includes the extra rows, or without a requirement, are
        // skipped here.
        if (item < 0 || unit <= 0) continue;
        const double value = result.rowValue[static_cast<size_t>(k)];
        const double lo = p.LB[static_cast<size_t>(p.n + k)], hi = p.UB[static_cast<size_t>(p.n + k)];
        const int row = ws.reqRow(item);
        RequirementChange c;
        c.item = item;
        c.name = ws.items[static_cast<size_t>(item)].name;
        if (value < lo - kOutside) {
            c.upper = false;
            c.fromPct = cell(ws.rGrid, row, rcol::하한);
            // The new limit is rounded outward so that it still contains the point. For example, a
            // value of 1.234 at unit 0.025 is 49.36 %. A lower limit is floored to 0.01 and
            // clamped at 0, and an upper limit is ceiled.
            c.toPct = std::max(0.0, floorTo(value / unit, 0.01));
        } else if (value > hi + kOutside) {
            c.upper = true;
            c.fromPct = cell(ws.rGrid, row, rcol::상한);
            c.toPct = ceilTo(value / unit, 0.01);
        } else {
            continue;
        }
        c.toPct = R(c.toPct, 2);
        const double V = cell(ws.rGrid, row, rcol::요구량);
        // from and to are put back into row units as % × requirement / 100.
        c.from = c.fromPct * V / 100;
        c.to = c.toPct * V / 100;
        plan.changes.push_back(c);
    }
    // Extra limits the chosen point lies outside, moved outward to its measure.
    std::vector<double> amounts(static_cast<size_t>(ws.ingredientCount()), 0.0);
    // amounts is indexed by ingredient list position; unnamed entries stay 0.
    for (int j = 0; j < p.n && j < static_cast<int>(entries.size()); ++j)
        amounts[static_cast<size_t>(entries[static_cast<size_t>(j)])] = result.amount[static_cast<size_t>(j)];
    for (int e = 0; e < static_cast<int>(extra.size()) && firstExtra + e < p.m; ++e) {
        const ExtraRow& row = extra[static_cast<size_t>(e)];
        const double value = result.rowValue[static_cast<size_t>(firstExtra + e)];
        const bool outside = row.upper ? value > row.hi + kOutside : value < row.lo - kOutside;
        if (!outside) continue;
        const ExtraLimit& l = ws.extraLimits[static_cast<size_t>(row.limit)];
        const auto measure = extraMeasure(ws, l).of(amounts);
        // An extra limit whose measure gives nothing for these amounts gets no change.
        if (!measure) continue;
        ExtraLimitChange c;
        c.limit = row.limit;
        c.name = l.name;
        c.upper = row.upper;
        c.from = row.upper ? l.upper.value_or(0) : l.lower.value_or(0);
        // Extra limits are rounded outward to 0.01, and a lowered bound is clamped at 0.
        c.to = R(row.upper ? ceilTo(*measure, 0.01) : std::max(0.0, floorTo(*measure, 0.01)), 2);
        plan.extraChanges.push_back(c);
    }
    for (int j = 0; j < p.n; ++j) {
        const double x = result.amount[static_cast<size_t>(j)];
        const double lo = p.LB[static_cast<size_t>(j)], hi = p.UB[static_cast<size_t>(j)];
        IngredientChange c;
        c.ingredient = entries[static_cast<size_t>(j)];
        c.name = ws.ingredients[static_cast<size_t>(c.ingredient)].name;
        if (x < lo - kOutside) {
            c.upper = false;
            c.from = lo;
            // Ingredient limits are rounded outward to 0.001 kg, and a lowered limit is clamped at
            // 0.
            c.to = R(std::max(0.0, floorTo(x, 0.001)), 3);
        } else if (x > hi + kOutside) {
            c.upper = true;
            c.from = hi;
            c.to = R(ceilTo(x, 0.001), 3);
        } else {
            continue;
        }
        plan.ingredientChanges.push_back(c);
    }

    // The ration the plan gives: the normal calculation on a copy with the proposed limits.
    FormulationWorksheet applied = ws;
    // The caller's worksheet is left untouched, and plan.feasible records whether the rounded
    // limits really solve under the normal calculation.
    applyRepair(applied, plan);
    LpProblem q;
    buildLp(applied, q);
    const LpSolution given = runSimplex(q, {});
    plan.feasible = given.status == SimplexStatus::Solved;
    plan.amounts.assign(static_cast<size_t>(ws.ingredientCount()), 0.0);
    if (plan.feasible) {
        for (int j = 0; j < q.n; ++j) {
            // cost and amounts are filled only for a solved check; otherwise amounts stay all 0.
            plan.cost += q.C[static_cast<size_t>(j)] * given.value[static_cast<size_t>(j)];
            plan.amounts[static_cast<size_t>(entries[static_cast<size_t>(j)])] =
                given.value[static_cast<size_t>(j)];
        }
    }
    return plan;
}

void applyRepair(FormulationWorksheet& ws, const RepairPlan& plan) {
    for (const RequirementChange& c : plan.changes)
        ws.rGrid.setText(ws.reqRow(c.item), c.upper ? rcol::상한 : rcol::하한, numberText(c.toPct));
    for (const IngredientChange& c : plan.ingredientChanges)
        ws.iGrid.setText(ws.ingRow(c.ingredient), c.upper ? icol::상한 : icol::하한, numberText(c.to));
    for (const ExtraLimitChange& c : plan.extraChanges) {
        // A limit index outside extraLimits is skipped.
        if (c.limit < 0 || c.limit >= static_cast<int>(ws.extraLimits.size())) continue;
        ExtraLimit& l = ws.extraLimits[static_cast<size_t>(c.limit)];
        (c.upper ? l.upper : l.lower) = c.to;
    }
    // The worksheet is marked NeedsRecalc and unsaved only when the plan holds at least one
    // change.
    if (!plan.changes.empty() || !plan.ingredientChanges.empty() || !plan.extraChanges.empty()) {
        ws.status = CalcStatus::NeedsRecalc;
        ws.unsaved = true;
    }
}

LpRange shownPriceRange(const LpRange& range) {
    LpRange shown = range;
    // A lower end at or below 0 is dropped, so the range has no lower end.
    if (shown.lo && *shown.lo <= 0) shown.lo.reset();
    return shown;
}

std::optional<RationRanges> rangeRation(const FormulationWorksheet& ws, const LpProblem& problem,
                                        const LpSolution& solution) {
    const auto ranging = rangeLp(problem, solution);
    // When rangeLp gives no ranging, there are no ranges at all.
    if (!ranging) return std::nullopt;
    RationRanges out;
    out.price.resize(static_cast<size_t>(ws.ingredientCount()));
    const std::vector<int> entries = entryOfColumn(ws);
    // Prices are stored by ingredient list position; unnamed entries keep a default LpRange.
    for (int j = 0; j < problem.n && j < static_cast<int>(entries.size()); ++j)
        out.price[static_cast<size_t>(entries[static_cast<size_t>(j)])] =
            ranging->cost[static_cast<size_t>(j)];
    out.limit.resize(ws.items.size());
    const std::vector<int> items = itemOfRow(ws, problem);
    for (int k = 0; k < problem.m; ++k) {
        const auto& range = ranging->limit[static_cast<size_t>(k)];
        const int item = items[static_cast<size_t>(k)];
        const double unit = unitsPerPct(ws, item);
        // Rows without an item or a requirement are left empty, and the others are divided by
        // unitsPerPct. For example, a range of 2.0 to 3.0 for a requirement of 2.5 (unit 0.025)
        // gives 80 to 120 %.
        if (!range || item < 0 || unit <= 0) continue;
        LpRange pct;
        if (range->lo) pct.lo = *range->lo / unit;
        if (range->hi) pct.hi = *range->hi / unit;
        out.limit[static_cast<size_t>(item)] = pct;
    }
    return out;
}

}  // namespace ruvanta
