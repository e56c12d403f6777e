#pragma once
// The printed feeding day: the mixing sheet (배합 지시서) a mixer operator takes to the feed
// barn, and the farm's feed plan (사료 수급 계획). Both are A4 portrait documents in the frame
// of the other reports (title, logo, rules, footer with the farm file and the date, page
// numbers). The sheet prints the batch amounts and scale readings in large digits (16 pt)
// with a box to tick for each ingredient loaded.
#include <functional>
#include <string>

#include "formulation/feed_plan.h"
#include "formulation/mixing_sheet.h"
#include "reports/report_document.h"
#include "shell/messages.h"

namespace ruvanta {

// Digits of the batch amounts and scale readings, and of the header's figures.
inline constexpr double kSheetDigitsPt = 16;
inline constexpr double kSheetHeaderPt = 14;

struct MixingSheetReportInput {
    const MixingSheet* sheet = nullptr;
    std::string farmPath;  // full path of the farm file (footer; its name heads the sheet)
    std::string date;      // yyyy-mm-dd
};

// The sheet's tables, for a usable width W (mm).
TableSpec mixingSheetHeaderTable(const MixingSheetReportInput& in, double W);
TableSpec mixingSheetTable(const MixingSheet& sheet, double W);

void buildMixingSheetReport(ReportDocument& doc, const MixingSheetReportInput& in);

struct FeedPlanReportInput {
    const FeedPlan* plan = nullptr;
    std::string farmPath;
    std::string date;
};

TableSpec feedPlanIngredientTable(const FeedPlan& plan, double W);
TableSpec feedPlanGroupTable(const FeedPlan& plan, double W);

void buildFeedPlanReport(ReportDocument& doc, const FeedPlanReportInput& in);

// The plan as a workbook: a sheet of the ingredients and a sheet of the groups, with the
// farm, the days and the date in their titles. False with the reason in `error`.
bool writeFeedPlanWorkbook(const FeedPlanReportInput& in, const std::string& path, std::string& error);

// 엑셀 저장 of the feed plan window: the save dialog (a name proposed from the farm, the
// plan and the date), the workbook, and the question whether to open it (Yes calls
// `openWorkbook`). True when a workbook was written.
bool exportFeedPlan(const FeedPlanReportInput& in, Messages& messages,
                    const std::function<void(const std::string&)>& openWorkbook);

// The farm file's name without its folder and extension (the sheet's header).
std::string farmNameOf(const std::string& farmPath);

}  // namespace ruvanta
