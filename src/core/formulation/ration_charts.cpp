/*
 * Turns the worksheet's tables into the figures of the three ration charts. buildRationCharts
 * first decides whether anything can be drawn. It then makes one SupplyBar per requirement line
 * through supplyBar and one IngredientSlice per named ingredient with a positive amount. It groups
 * the slices into CategoryBlocks by category and orders the blocks, the slices within each block,
 * and a separate cost order. The numbers come from the ration_lines readers and from comp, and
 * only the tooltips are formatted. Blocks and costOrder refer to slices by index, so c.slices
 * keeps its build order.
 */
#include "formulation/ration_charts.h"

#include <algorithm>
#include <map>

#include "formulation/requirement_writers.h"
#include "shell/numbers.h"

namespace ruvanta {

namespace {

// A column's display pattern, or the plain number when the column has none.
std::string patternOf(const Grid& g, int col) {
    // A column outside the grid gives an empty pattern rather than an out-of-range read.
    return col >= 0 && col < g.cols() ? g.column(col).pattern : std::string();
}

std::string shown(const Figure& f, const std::string& pattern) {
    // An empty figure prints as "-" rather than 0, so a tooltip tells a blank cell from a zero
    // one.
    return f ? formatNumber(*f, pattern) : std::string("-");
}

std::string pct(double v) { return formatNumber(v, "#,##0.0") + " %"; }

}  // namespace

// NotHeld leaves the switch and takes the grey after it.
Rgb supplyClassColor(SupplyClass c) {
    switch (c) {
        case SupplyClass::Below:
            return {40, 90, 235};
        case SupplyClass::Inside:
            return {20, 170, 60};
        case SupplyClass::Above:
            return {225, 35, 35};
        case SupplyClass::NotHeld:
            break;
    }
    return {150, 150, 150};
}

Rgb categoryColor(const std::string& category, int& spare) {
    static const std::map<std::string, Rgb> own = {{"농후사료", {230, 159, 0}},
                                                   {"농산부산물", {86, 160, 215}},
                                                   {"조사료", {0, 150, 110}},
                                                   {"보충사료", {204, 121, 167}},
                                                   {k밑사료, {120, 100, 200}}};
    // Categories in the map do not use up spare, so spare colours go only to other categories, in
    // the order they are asked for.
    if (auto it = own.find(category); it != own.end()) return it->second;
    static const Rgb palette[] = {
        {213, 94, 0}, {0, 114, 178}, {160, 140, 40}, {110, 110, 110}, {170, 60, 120}};
    const int n = static_cast<int>(std::size(palette));
    // spare is used and then incremented, so the first other category gets palette[0], the next
    // palette[1], and so on. The double modulo keeps the index in range even for a negative spare:
    // -1 gives (-1 % 5 + 5) % 5 = 4.
    return palette[(spare++ % n + n) % n];
}

SupplyBar supplyBar(const SupplyFigures& f) {
    SupplyBar b;
    b.label = f.label;
    b.row = f.row;
    b.requirement = f.requirement;
    b.supply = f.supply;
    b.lowerPct = orZero(f.lowerPct);
    b.upperPct = orZero(f.upperPct);
    // A missing requirement or supply counts as 0 in the class rule. percent is set only for a
    // positive requirement, so there is no division by zero. For example, requirement 10 and
    // supply 12 give 120.
    const double requirement = orZero(f.requirement), supply = orZero(f.supply);
    if (requirement > 0) b.percent = supply / requirement * 100;
    // bound is -1 for 하한, 1 for 상한, and 0 for any other status text.
    b.bound = f.status == "하한" ? -1 : f.status == "상한" ? 1 : 0;
    // The rule of the 편차 cell, on the same figures.
    if (supply < requirement * b.lowerPct / 100)
        b.cls = SupplyClass::Below;
    else if (supply > requirement * b.upperPct / 100)
        b.cls = SupplyClass::Above;
    else
        b.cls = SupplyClass::Inside;
    // notHeld is applied last so that it overrides the band test. For example, requirement 10 with
    // a band of 90 to 110 % and supply 8.5 is under 9, so Below, unless notHeld is set.
    if (f.notHeld) b.cls = SupplyClass::NotHeld;

    std::string tip = f.label;
    tip += "\n요구량 " + shown(f.requirement, f.requirementPattern) + "  (하한 " +
           shown(f.lowerPct, f.limitPattern) + " %, 상한 " + shown(f.upperPct, f.limitPattern) + " %)";
    tip += "\n공급량 " + shown(f.supply, f.supplyPattern);
    // The share of the requirement is written only when percent was set, that is, when the
    // requirement was positive.
    if (b.percent) tip += "  (요구량의 " + pct(*b.percent) + ")";
    if (!f.deviationText.empty()) tip += "\n편차 " + trim(f.deviationText);
    // The note on the binding limit appears only for 하한 or 상한.
    if (b.bound != 0) tip += "\n상태 " + f.status + " (계산이 이 제한에 맞추었습니다)";
    if (f.notHeld && !f.notHeldTip.empty()) tip += "\n" + f.notHeldTip;
    b.tip = std::move(tip);
    return b;
}

RationCharts buildRationCharts(const FormulationWorksheet& ws) {
    RationCharts c;
    // The early returns run in this order. With no calculation at all, emptyText stays empty. A
    // zero total gives kChartsNoRation. Only a ration with amounts that needs recalculation gives
    // kChartsRecalc.
    if (ws.status == CalcStatus::None) return c;
    const std::vector<IngredientLine> lines = ingredientLines(ws);
    double total = 0;
    // Unnamed entries are left out of the total, as they are left out of the slices.
    for (const IngredientLine& l : lines)
        if (!l.name.empty()) total += orZero(l.amount);
    if (total <= 0) {
        c.emptyText = kChartsNoRation;
        return c;
    }
    if (ws.status == CalcStatus::NeedsRecalc) {
        c.emptyText = kChartsRecalc;
        return c;
    }
    c.shown = true;

    // 1. Supply against requirement, from the requirement rows.
    const Grid& rg = ws.rGrid;
    // Every requirement line gets a bar, even one without a requirement; its percent then stays
    // empty.
    for (const RequirementLine& l : requirementLines(ws)) {
        SupplyFigures f;
        f.label = l.label;
        f.row = l.row;
        f.requirement = l.requirement;
        f.lowerPct = l.lowerPct;
        f.upperPct = l.upperPct;
        f.supply = l.supply;
        f.status = l.status;
        // notHeld is true exactly when deviationNotHeld returned some text.
        f.notHeldTip = deviationNotHeld(ws, l.row);
        f.notHeld = !f.notHeldTip.empty();
        f.requirementPattern = patternOf(rg, rcol::요구량);
        f.limitPattern = patternOf(rg, rcol::하한);
        f.supplyPattern = patternOf(rg, rcol::공급량);
        f.deviationText = rg.text(l.row, rcol::편차);
        c.supply.push_back(supplyBar(f));
    }
    // The bars of further limits (a group's extra limits) follow here.

    // 2. and 3. The used ingredients.
    const Grid& ig = ws.iGrid;
    // find영양소 gives a negative position when there is no 건물 nutrient. Then every dmKg is 0, and so
    // is every dmPct.
    const int dmPos = ws.find영양소("건물");
    double dmTotal = 0, costTotal = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const IngredientLine& l = lines[i];
        const double amount = orZero(l.amount);
        if (l.name.empty() || amount <= 0) continue;
        IngredientSlice s;
        s.entry = static_cast<int>(i);
        s.row = l.row;
        s.category = l.category;
        s.name = l.name;
        s.amount = amount;
        s.asFedPct = orZero(l.share);
        // dm is the ingredient's 건물 percentage from comp at row l.row, guarded against comp being
        // smaller than the table. For example, 20 kg at 88 % gives a dmKg of 17.6.
        const double dm =
            (dmPos >= 0 && l.row < ws.comp.rows() && dmPos < ws.comp.cols()) ? ws.comp(l.row, dmPos) : 0;
        s.dmKg = amount * dm / 100;
        // For example, 350 won/kg × 4 kg gives a cost of 1400 won per head and day.
        s.cost = orZero(l.price) * amount;
        dmTotal += s.dmKg;
        costTotal += s.cost;
        c.slices.push_back(std::move(s));
    }
    c.costPerHead = costTotal;
    c.costPerHeadText = formatNumber(costTotal, "#,##0");

    const std::string amountPattern = patternOf(ig, icol::배합량), sharePattern = patternOf(ig, icol::배합비),
                      pricePattern = patternOf(ig, icol::단가);
    std::map<std::string, int> blockOf;
    for (size_t k = 0; k < c.slices.size(); ++k) {
        IngredientSlice& s = c.slices[k];
        // Shares are taken over the slices only; with a total dry matter or cost of 0, every share
        // is 0.
        s.dmPct = dmTotal > 0 ? s.dmKg / dmTotal * 100 : 0;
        s.costPct = costTotal > 0 ? s.cost / costTotal * 100 : 0;
        // emplace keeps the first index given to a category, so blocks are created in the order
        // their first ingredient appears, and stable_sort keeps that order for ties.
        auto [it, added] = blockOf.emplace(s.category, static_cast<int>(c.categories.size()));
        if (added) c.categories.push_back({s.category, 0, 0, {}, {}});
        CategoryBlock& b = c.categories[static_cast<size_t>(it->second)];
        b.asFedPct += s.asFedPct;
        b.dmPct += s.dmPct;
        b.slices.push_back(static_cast<int>(k));
        s.compositionTip = s.category + " · " + s.name + "\n배합량 " + formatNumber(s.amount, amountPattern) +
                           " kg, 배합비 " + formatNumber(s.asFedPct, sharePattern) + " %\n건물 " +
                           formatNumber(s.dmKg, "#,##0.00") + " kg, 건물의 " + pct(s.dmPct);
        s.costTip = s.category + " · " + s.name + "\n" + formatNumber(s.cost, "#,##0") +
                    " 원/두/일 (배합비용의 " + pct(s.costPct) + ")\n단가 " +
                    formatNumber(orZero(lines[static_cast<size_t>(s.entry)].price), pricePattern) +
                    " 원/kg × 배합량 " + formatNumber(s.amount, amountPattern) + " kg";
    }
    // Largest first: categories by their as-fed share, ingredients within them by theirs;
    // equal shares keep the table's order.
    std::stable_sort(c.categories.begin(), c.categories.end(),
                     [](const CategoryBlock& a, const CategoryBlock& b) { return a.asFedPct > b.asFedPct; });
    // spare starts at 0 on each build, and colours are dealt after sorting, so other categories
    // get palette colours in order of falling share.
    int spare = 0;
    for (CategoryBlock& b : c.categories) {
        b.color = categoryColor(b.category, spare);
        // The blocks hold slice indexes, so the sort compares the slices they point to and leaves
        // c.slices itself in place.
        std::stable_sort(b.slices.begin(), b.slices.end(), [&](int x, int y) {
            return c.slices[static_cast<size_t>(x)].asFedPct > c.slices[static_cast<size_t>(y)].asFedPct;
        });
        for (int k : b.slices) c.slices[static_cast<size_t>(k)].color = b.color;
    }
    // costOrder starts as 0..n-1 in slice order and is then sorted by cost, so equal costs keep
    // the table order.
    for (size_t k = 0; k < c.slices.size(); ++k) c.costOrder.push_back(static_cast<int>(k));
    std::stable_sort(c.costOrder.begin(), c.costOrder.end(), [&](int x, int y) {
        return c.slices[static_cast<size_t>(x)].cost > c.slices[static_cast<size_t>(y)].cost;
    });
    return c;
}

}  // namespace ruvanta
