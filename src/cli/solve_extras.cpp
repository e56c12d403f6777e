/*
 * Renders what a solve adds, ranging results and a repair plan, both as JSON fragments and as
 * tab-separated text. The JSON helpers build strings by concatenation, rounding through R and
 * formatting through jsonNumber, while printExtrasText writes straight to stdout and reads names,
 * prices and limit states from the worksheet's grids.
 */
#include "solve_extras.h"

#include <cstdio>

#include "command.h"
#include "shell/numbers.h"

namespace ruvanta::cli {
namespace {

// An end is rounded to 4 decimals; an absent end is null, as is a rounded value that is not
// finite.
std::string end(const std::optional<double>& v) { return v ? jsonNumber(R(*v, 4)) : std::string("null"); }
// An end as the text output shows it; an open end in the words of the window's tooltips.
std::string shownEnd(const std::optional<double>& v, const char* open) {
    return v ? formatNumber(*v, "#,##0.00") : std::string(open);
}
const char* side(bool upper) { return upper ? "상한" : "하한"; }

}  // namespace

// Goes through shownPriceRange, as the text output does at the price table, so JSON and text show
// the same ends.
std::string jsonPriceRange(const LpRange& range) { return jsonRange(shownPriceRange(range)); }

std::string jsonRange(const std::optional<LpRange>& range) {
    if (!range) return "null";
    return "[" + end(range->lo) + "," + end(range->hi) + "]";
}

std::string jsonRepair(const RepairPlan& plan) {
    if (!plan.found) return "null";
    // objective is rounded to 6 decimals and tier written as a whole number.
    std::string out = "{\"objective\":" + jsonNumber(R(plan.objective, 6)) +
                      ",\"tier\":" + std::to_string(plan.tier) + ",\"changes\":[";
    bool first = true;
    for (const RequirementChange& c : plan.changes) {
        if (!first) out += ",";
        first = false;
        // The percent fields pass through unrounded, while the absolute from and to are rounded to
        // 4 decimals.
        out += "{\"item\":" + jsonString(c.name) + ",\"side\":" + jsonString(side(c.upper)) +
               ",\"from_pct\":" + jsonNumber(c.fromPct) + ",\"to_pct\":" + jsonNumber(c.toPct) +
               ",\"from\":" + jsonNumber(R(c.from, 4)) + ",\"to\":" + jsonNumber(R(c.to, 4)) + "}";
    }
    out += "],\"ingredient_changes\":[";
    first = true;
    for (const IngredientChange& c : plan.ingredientChanges) {
        if (!first) out += ",";
        first = false;
        out += "{\"name\":" + jsonString(c.name) + ",\"side\":" + jsonString(side(c.upper)) +
               ",\"from\":" + jsonNumber(c.from) + ",\"to\":" + jsonNumber(c.to) + "}";
    }
    out += "],\"extra_changes\":[";
    first = true;
    for (const ExtraLimitChange& c : plan.extraChanges) {
        if (!first) out += ",";
        first = false;
        out += "{\"name\":" + jsonString(c.name) + ",\"side\":" + jsonString(side(c.upper)) +
               ",\"from\":" + jsonNumber(c.from) + ",\"to\":" + jsonNumber(c.to) + "}";
    }
    // cost is null whenever the plan is not feasible, whatever plan.cost holds.
    out += "],\"feasible\":" + std::string(plan.feasible ? "true" : "false") +
           ",\"cost\":" + (plan.feasible ? jsonNumber(R(plan.cost, 2)) : std::string("null")) + "}";
    return out;
}

void printExtrasText(const SolveExtras& extras, const FormulationWorksheet& ws) {
    if (extras.ranges) {
        std::printf(
            "\n단가 범위(원/kg): 이 범위 안에서는 배합비가 바뀌지 않습니다.\n원료명\t단가\t아래 끝\t위 끝\n");
        for (int i = 0; i < ws.ingredientCount(); ++i) {
            const auto& name = ws.ingredients[static_cast<size_t>(i)].name;
            // Unnamed rows are skipped, but i still indexes ranges->price, so that vector must
            // line up with the worksheet's ingredient indices.
            if (name.empty()) continue;
            const LpRange r = shownPriceRange(extras.ranges->price[static_cast<size_t>(i)]);
            std::printf("%s\t%s\t%s\t%s\n", terminalText(name).c_str(),
                        trim(ws.iGrid.text(ws.ingRow(i), icol::단가)).c_str(),
                        shownEnd(r.lo, kNoLowerEnd).c_str(), shownEnd(r.hi, kNoUpperEnd).c_str());
        }
        std::printf(
            "\n제한 범위(요구량의 %%): 이 범위 안에서는 잠재가가 바뀌지 "
            "않습니다.\n요구항목\t제한\t아래 끝\t위 끝\n");
        for (size_t p = 0; p < ws.items.size(); ++p) {
            const auto& r = extras.ranges->limit[p];
            // Items without a range are left out, so this table can have fewer rows than ws.items.
            if (!r) continue;
            const int row = ws.reqRow(static_cast<int>(p));
            std::printf("%s\t%s\t%s\t%s\n", terminalText(ws.items[p].name).c_str(),
                        trim(ws.rGrid.text(row, rcol::상태)).c_str(), shownEnd(r->lo, kNoLowerEnd).c_str(),
                        shownEnd(r->hi, kNoUpperEnd).c_str());
        }
    }
    const RepairPlan& plan = extras.repair;
    // Without a found plan nothing follows the ranges, so an infeasible solve with no plan prints
    // no repair section.
    if (!plan.found) return;
    std::printf("\n조정안: 다음 제한을 바꾸면 배합비를 구할 수 있습니다.\n");
    std::printf("요구항목\t구분\t현재(%%)\t조정(%%)\t현재\t조정\n");
    for (const RequirementChange& c : plan.changes)
        std::printf("%s\t%s\t%s\t%s\t%s\t%s\n", terminalText(c.name).c_str(), side(c.upper),
                    formatNumber(c.fromPct, "#,##0.00").c_str(), formatNumber(c.toPct, "#,##0.00").c_str(),
                    formatNumber(c.from, "#,##0.00").c_str(), formatNumber(c.to, "#,##0.00").c_str());
    // The extra-limit and ingredient tables appear only when they have rows, and ingredient
    // amounts show three decimals against two elsewhere.
    if (!plan.extraChanges.empty()) {
        std::printf("\n추가 제한\t구분\t현재\t조정\n");
        for (const ExtraLimitChange& c : plan.extraChanges)
            std::printf("%s\t%s\t%s\t%s\n", terminalText(c.name).c_str(), side(c.upper),
                        formatNumber(c.from, "#,##0.00").c_str(), formatNumber(c.to, "#,##0.00").c_str());
    }
    if (!plan.ingredientChanges.empty()) {
        std::printf(
            "\n요구량 제한만으로는 풀 수 없어 원료 배합량 제한도 "
            "바꿉니다.\n원료명\t구분\t현재(kg)\t조정(kg)\n");
        for (const IngredientChange& c : plan.ingredientChanges)
            std::printf("%s\t%s\t%s\t%s\n", terminalText(c.name).c_str(), side(c.upper),
                        formatNumber(c.from, "#,##0.000").c_str(), formatNumber(c.to, "#,##0.000").c_str());
    }
    // The cost line is printed only for a plan that makes the ration feasible.
    if (plan.feasible)
        std::printf("\n조정 후 배합비용(원/두/일)\t%s\n", formatNumber(plan.cost, "#,##0.00").c_str());
}

}  // namespace ruvanta::cli
