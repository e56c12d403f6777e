#pragma once
// The feeding day as the windows offer it: the cost of the ration on display per head and
// per group (beside its cost per kg), the ration window's 배합 지시서 command, and the rows
// the mixing sheet and feed plan windows show.
#include <optional>
#include <string>
#include <vector>

#include "formulation/feed_plan.h"
#include "formulation/mixing_sheet.h"
#include "formulation/ration_window_model.h"

namespace ruvanta {

inline constexpr const char* kMixingSheetTitle = "배합 지시서";

struct RationCost {
    double perKg = 0;        // won per kg as fed
    double perHeadDay = 0;   // won per head per day
    int head = 1;            // 급여두수
    double perGroupDay = 0;  // won per day for the group
};

// The cost of the ration in the ingredient table; nothing while it has no amounts.
std::optional<RationCost> rationCostOf(const FormulationWorksheet& ws);
// "배합비용 3,025 원/두/일 · 48,402 원/일(16두) · 270.1 원/kg"; empty without a ration.
std::string rationCostText(const FormulationWorksheet& ws);

// 배합 지시서 of the ration window: the sheet of the group on display with its stored
// loading order, or nothing after the reason was shown (no group, no ration, a ration to
// be calculated again or outside its limits).
std::optional<MixingSheetEditor> cmd배합_지시서_Click(RationWindowModel& w);
// The head count the user gave the sheet becomes the group's 급여두수, an edit of the group
// like any other (unsaved until the group is saved); the same count changes nothing.
void keepSheetHeadCount(RationWindowModel& w, int head);

// The texts of a table as a window shows it: header texts and one row of texts per line.
struct ShownTable {
    std::vector<std::string> headers;
    std::vector<std::vector<std::string>> rows;
    std::vector<bool> rightAligned;  // per column
};

ShownTable mixingSheetRows(const MixingSheet& sheet);  // lines, then the totals row
ShownTable feedPlanIngredientRows(const FeedPlan& plan);
ShownTable feedPlanGroupRows(const FeedPlan& plan);
// "106두 · 하루 1,328.8 kg · 325,876 원/일 · 30일 9,776,269 원"
std::string feedPlanSummary(const FeedPlan& plan);

}  // namespace ruvanta
