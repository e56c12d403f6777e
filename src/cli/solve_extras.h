#pragma once
// What `solve` adds to the calculation's own output: the price and limit ranges of a
// feasible ration, and the repair plan of an infeasible group.
#include <optional>
#include <string>

#include "formulation/ration_repair.h"
#include "formulation/worksheet.h"

namespace ruvanta::cli {

struct SolveExtras {
    std::optional<RationRanges> ranges;  // feasible: ranged from the final basis
    RepairPlan repair;                   // infeasible: the plan (found = false when none)
};

// JSON value of one ingredient's price range, or of one requirement's limit range:
// [lo, hi] with null for an open end; null for no range.
std::string jsonRange(const std::optional<LpRange>& range);
// An ingredient's price range as the window shows it (no lower end at or below zero).
std::string jsonPriceRange(const LpRange& range);
// The "repair" object.
std::string jsonRepair(const RepairPlan& plan);
// The text sections: ranges after a feasible ration, the plan after an infeasible one.
void printExtrasText(const SolveExtras& extras, const FormulationWorksheet& ws);

}  // namespace ruvanta::cli
