#pragma once
// The tables of a price change as the window, the printed summary and the exported workbook
// show them: the prices that change, and per group what the change costs. Each cell keeps
// its number (for the workbook) beside the text shown.
#include <optional>
#include <string>
#include <vector>

#include "ingredients/price_change.h"
#include "ingredients/resolve_all.h"

namespace ruvanta {

struct SummaryCell {
    std::string text;              // as shown
    std::optional<double> number;  // the figure of a number cell
};

struct SummaryTable {
    std::vector<std::string> headers;
    std::vector<bool> numeric;  // per column: numbers, right-aligned
    std::vector<std::vector<SummaryCell>> rows;
    bool totalsRow = false;  // the last row sums the others
};

// 원료구분, 원료명, 이전 단가, 새 단가, 변동, 변동률(%).
SummaryTable priceSummary(const PriceChange& change);
// 축군, 이전 상태, 이전 비용, 새 비용, 차이, 급여두수, 30일 차이, 결과, 원료 변경; a totals row.
SummaryTable groupSummary(const std::vector<GroupResolve>& groups);

// Writes both tables as an .xlsx workbook (sheet "축군별 비용" then "단가 변경"), numbers as
// numbers, replacing a file at `path` only once the new one is complete. False with the
// reason in `error`.
bool writeRepriceWorkbook(const std::string& path, const std::string& title, const SummaryTable& groups,
                          const SummaryTable& prices, std::string& error);

}  // namespace ruvanta
