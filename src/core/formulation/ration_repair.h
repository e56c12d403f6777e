#pragma once
// Beyond the calculation: what to change when no ration fits the limits (the repair plan),
// and how far prices and limits may move before the ration changes (ranging).
//
// The repair plan relaxes the requirement limits least, measured in per cent of each row's
// requirement (1 % of TDN weighs like 1 % of crude protein; an extra limit weighs one point
// of a share or a content, or 1 % of a ratio, at the required intake), and among the plans with that
// least relaxation takes the cheapest ration. The ingredient limits stay as they are, and so
// does the lower limit of 건물섭취량 (an animal is not fed less dry matter than it eats);
// only when no relaxation of the requirement limits can give a ration are the ingredient
// limits relaxed too, as a second tier, measured in per cent of the as-fed intake
// requirement. The proposed limits are rounded outward to two decimals of a per cent (the
// requirement table's) and to three decimals of a kg (the ingredient table's), never into
// infeasibility, so the plan as written always gives a ration. Ties are broken in a fixed
// order (the simplex's), so the same group always gets the same plan.
//
// Neither changes the normal calculation: both work on copies of the worksheet.
#include <optional>
#include <string>
#include <vector>

#include "formulation/worksheet.h"
#include "lp/lp_problem.h"
#include "lp/lp_ranging.h"
#include "lp/simplex.h"

namespace ruvanta {

// One requirement limit to change.
struct RequirementChange {
    int item = -1;            // position in the requirement item list
    std::string name;         // 요구항목
    bool upper = false;       // 상한 (true) or 하한 (false)
    double fromPct = 0;       // the limit now, % of the requirement
    double toPct = 0;         // the proposed limit, % of the requirement
    double from = 0, to = 0;  // the same in the requirement's units
};

// One ingredient limit to change (second tier).
struct IngredientChange {
    int ingredient = -1;  // entry of the ingredient list
    std::string name;     // 원료명
    bool upper = false;
    double from = 0, to = 0;  // kg as fed per head and day
};

// One bound of an extra limit to change, in the limit's own unit.
struct ExtraLimitChange {
    int limit = -1;    // index in the worksheet's extra limits
    std::string name;  // 제한명
    bool upper = false;
    double from = 0, to = 0;
};

struct RepairPlan {
    bool found = false;    // a plan was made (the group is infeasible and a plan exists)
    int tier = 0;          // 1: requirement limits only; 2: ingredient limits too
    double objective = 0;  // least total relaxation, per cent (requirements and ingredients)
    std::vector<RequirementChange> changes;
    std::vector<IngredientChange> ingredientChanges;
    std::vector<ExtraLimitChange> extraChanges;  // extra limits, relaxed as requirement limits are
    // The ration the plan gives, solved with the proposed limits by the normal calculation.
    bool feasible = false;
    double cost = 0;              // won per head and day
    std::vector<double> amounts;  // one per ingredient entry (0 for an unnamed entry)
};

// The repair plan of the worksheet's group as it stands. Not found when the group has a
// ration within its limits, or nothing can be assembled.
RepairPlan planRepair(const FormulationWorksheet& ws);

// Writes the plan's limits into the requirement and ingredient tables, as typed edits would:
// the status becomes "재계산 필요" and the worksheet unsaved. Nothing is written to the file.
void applyRepair(FormulationWorksheet& ws, const RepairPlan& plan);

// Price and limit intervals of a feasible ration.
struct RationRanges {
    std::vector<LpRange> price;                 // one per ingredient entry, won/kg
    std::vector<std::optional<LpRange>> limit;  // one per requirement item: binding ones, % of requirement
};

// Ranges the ration of `problem`, the worksheet's problem, from `solved`, its solution by
// runSimplex (Solved).
std::optional<RationRanges> rangeRation(const FormulationWorksheet& ws, const LpProblem& problem,
                                        const LpSolution& solved);

// A price interval as it is shown (tooltips, ruvanta-cli): no price is below zero, so a
// lower end at or below zero is no lower end.
LpRange shownPriceRange(const LpRange& range);
// The words for the open end of a shown interval.
inline constexpr const char* kNoLowerEnd = "아래 끝 없음";
inline constexpr const char* kNoUpperEnd = "위 끝 없음";

}  // namespace ruvanta
