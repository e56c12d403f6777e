#pragma once
// The printed summary of a price change: the prices that changed and, per group, what the
// change costs (per head and day and per 30 days), on landscape A4 pages with the title on
// each; the tables continue over pages with their headers again.
#include <string>

#include "ingredients/reprice_summary.h"
#include "reports/report_document.h"

namespace ruvanta {

struct RepriceReportInput {
    std::string farmPath;
    std::string date;    // yyyy-mm-dd
    std::string source;  // what the change was, in words
    const SummaryTable* prices = nullptr;
    const SummaryTable* groups = nullptr;
};

inline constexpr const char* kRepriceReportTitle = "단가 변경 요약";

void buildRepriceReport(ReportDocument& doc, const RepriceReportInput& input);
// A4 landscape with the report's margins.
PageSetup repricePageSetup(double paperWidth = 297, double paperHeight = 210);

}  // namespace ruvanta
