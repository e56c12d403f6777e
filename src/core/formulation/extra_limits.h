#pragma once
// The extra limits of a group in the ration calculation: their rows of the linear programme,
// their measure of a ration, their results after a solve, and the short form in which a
// limit is written on the command line ("ratio:칼슘/인>=1.5").
//
// Every extra limit measures the ration as part ÷ base × scale, both sums over the
// ingredients of a coefficient times the amount:
//   영양소        Σ DM·content ÷ Σ DM                  (the nutrient's unit, on dry matter)
//   영양소 비율   Σ DM·content(first) ÷ Σ DM·content(second)
//   원료구분 비율 Σ DM of category first ÷ Σ DM of category second (or as fed)
//   원료구분      Σ DM of the category ÷ Σ DM × 100     (or as fed)
//   원료          DM of the ingredient ÷ Σ DM × 100     (or as fed)
// A bound B then is the linear row Σ (part − B/scale · base) · x ≥ 0 (lower) or ≤ 0 (upper).
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "formulation/extra_limit.h"
#include "formulation/worksheet.h"
#include "lp/lp_problem.h"
#include "lp/simplex.h"

namespace ruvanta {

// The stored and printed code of a kind ("nutrient", "ratio", "category_ratio", "share",
// "ingredient"), its name in the window ("영양소", "영양소 비율", "원료구분 비율", "원료구분",
// "원료"), and the way back from either.
const char* extraKindCode(ExtraKind kind);
const char* extraKindName(ExtraKind kind);
std::optional<ExtraKind> extraKindOf(const std::string& codeOrName);
// Every kind, in the order of the window's list.
const std::vector<ExtraKind>& extraKinds();

// What a limit measures, as the window and the report show it: "칼슘/인", "NDF", "조사료".
std::string extraMeasureText(const ExtraLimit& limit);
// The unit of its measure and bounds: "%건물", "%원물", "비" for a ratio, or the nutrient's
// unit as the worksheet lists it.
std::string extraUnit(const FormulationWorksheet& ws, const ExtraLimit& limit);
// The measure's deviation from its bounds: supply − lower below the lower bound, supply −
// upper above the upper one, 0 between them; nothing without a supply.
std::optional<double> extraDeviation(const ExtraLimit& limit);

// The coefficients of one limit's measure over the worksheet's ingredient entries (one per
// entry, unnamed entries 0) and its scale.
struct ExtraMeasure {
    std::vector<double> part, base;
    double scale = 1;
    // The measure of amounts (one per entry); nothing when the base is 0.
    std::optional<double> of(const std::vector<double>& amounts) const;
};
ExtraMeasure extraMeasure(const FormulationWorksheet& ws, const ExtraLimit& limit);

// The number of requirement rows of the worksheet's problem (every item but 수분함량): the
// extra rows follow them.
int requirementRowCount(const FormulationWorksheet& ws);

// One row of the problem for one bound of an extra limit.
struct ExtraRow {
    int limit = -1;      // index in ws.extraLimits
    bool upper = false;  // the row holds the upper bound (≤ 0), else the lower one (≥ 0)
    std::string name;    // the limit's name; with both bounds followed by "(하한)" or "(상한)"
    std::vector<double> coefficient;  // one per problem column: part − B/scale · base
    std::vector<double> base;         // one per problem column
    double scale = 1;
    double lo = 0, hi = 0;  // bounds of the row variable
};

// The rows of the worksheet's extra limits, in list order (lower bound first), over the
// problem's columns (the named ingredient entries in list order), given their upper limits
// (kg). The open side of a row gets a bound no ration within the amount limits can reach.
std::vector<ExtraRow> extraRows(const FormulationWorksheet& ws, const std::vector<double>& columnUpper);

// After a solve: the 상태 and 잠재가 of every extra limit from its rows (the requirement rows
// come first in `problem`) and `solution`, the solve's. The supply is the evaluation's.
void writeExtraResults(FormulationWorksheet& ws, const LpProblem& problem, const LpSolution& solution);
// Clears the 상태 and 잠재가 of every extra limit (a solve that gave no answer, a new group).
void clearExtraResults(FormulationWorksheet& ws);
// The supply of every extra limit for the amounts in the ingredient table.
void evaluateExtraLimits(FormulationWorksheet& ws);

// The names a limit may refer to: nutrients of the composition table (with their units),
// categories and ingredients.
struct ExtraNames {
    std::vector<std::pair<std::string, std::string>> nutrients;  // name, unit
    std::set<std::string> categories;
    std::set<std::string> ingredients;
};

// Why a limit cannot be kept, in the user's words; empty when it can. Checks the names
// against `names`, the bounds (at least one, none negative, lower not above upper) and the
// name (not empty, at most 30 bytes as the file stores names).
std::string extraLimitProblem(const ExtraLimit& limit, const ExtraNames& names);

// Reads the short form of a limit: KIND:WHAT OP VALUE[UNIT][,OP VALUE[UNIT]], for example
// "ratio:칼슘/인>=1.5", "ratio:칼슘/인>=1.5,<=2.5", "share:조사료>=20%DM",
// "nutrient:NDF<=35%DM", "ingredient:볏짚<=30%DM" or "ingredient:물<=20%AF". KIND is one of
// nutrient, ratio, share, ingredient (a ratio of two categories is a category ratio); OP is
// >= or <=; UNIT is %DM (of dry matter, the default) or %AF (of the ration as fed). The
// limit is named after what it measures ("칼슘:인", "NDF", "조사료") unless `name` is given.
// Nothing, with the reason in `error`, when the text is not such a limit.
std::optional<ExtraLimit> parseExtraLimit(const std::string& rule, const ExtraNames& names,
                                          const std::string& name, std::string& error);
// The short form of a limit (as parseExtraLimit reads it).
std::string extraLimitText(const ExtraLimit& limit);

}  // namespace ruvanta
