/*
 * Turns a price change and the per-group re-solve results into two SummaryTables, then writes both
 * to an .xlsx workbook. Each cell carries its display text and, for number cells, the raw value.
 * The workbook writer uses the headers and rows and ignores the numeric flags; it writes number
 * cells as numbers and all others as strings. The workbook is written to the temporary path of a
 * ReplacingFile and committed only after workbook_close succeeds.
 */
#include "ingredients/reprice_summary.h"

#include <xlsxwriter.h>

#include <algorithm>

#include "shell/atomic_file.h"
#include "shell/numbers.h"
#include "shell/text.h"

namespace ruvanta {

namespace {

SummaryCell text(const std::string& t) { return {t, std::nullopt}; }
// Keeps the formatted text for display and the unformatted value for the workbook, so a number
// cell carries both.
SummaryCell number(double x, const char* pattern) { return {formatNumber(x, pattern), x}; }
SummaryCell maybe(const std::optional<double>& x, const char* pattern) {
    // An absent value becomes an empty cell: empty text and no number, so the workbook writes an
    // empty string there.
    return x ? number(*x, pattern) : SummaryCell{};
}

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    // The separator goes only before names after the first, so {"a", "b"} gives "a, b" and an
    // empty list gives "".
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

}  // namespace

SummaryTable priceSummary(const PriceChange& change) {
    SummaryTable t;
    t.headers = {"원료구분", "원료명", "이전 단가(원/kg)", "새 단가(원/kg)", "변동(원/kg)", "변동률(%)"};
    t.numeric = {false, false, true, true, true, true};
    // A previous price of 0 leaves the percentage cell empty instead of computing a percentage
    // from it; otherwise the value passes through R with 1 before formatting.
    for (const PriceLine& l : change.lines)
        t.rows.push_back({text(l.category), text(l.name), number(l.from, "#,##0.00"),
                          number(l.to, "#,##0.00"), number(l.change(), "#,##0.00"),
                          l.from == 0 ? SummaryCell{} : number(R(l.changePct(), 1), "#,##0.0")});
    return t;
}

SummaryTable groupSummary(const std::vector<GroupResolve>& groups) {
    SummaryTable t;
    t.headers = {"축군",           "이전 상태", "이전 배합비용(원/두/일)", "새 배합비용(원/두/일)",
                 "차이(원/두/일)", "급여두수",  "30일 차이(원)",           "결과",
                 "원료 변경"};
    t.numeric = {false, false, true, true, true, true, true, false, false};
    double total = 0;
    for (const GroupResolve& g : groups) {
        std::string result = resolveStatusText(g.status);
        if (!g.repair.empty()) result += " — 조정안: " + g.repair;
        if (!g.error.empty()) result += " — " + g.error;
        std::optional<double> diff, month;
        // Groups without an after cost get empty difference and 30-day cells and add nothing to
        // the total. For example, a difference of 12.5 won with 100 heads adds 12.5 × 100 × 30 =
        // 37,500.
        if (g.costAfter) {
            diff = g.difference();
            month = g.per30Days();
            total += *month;
        }
        t.rows.push_back(
            {text(g.group), text(g.neededRecalc ? "재계산 필요" : ""), number(g.costBefore, "#,##0.00"),
             maybe(g.costAfter, "#,##0.00"), maybe(diff, "#,##0.00"), number(g.heads, "#,##0"),
             maybe(month, "#,##0"), text(result),
             text(g.changedIngredients.empty() ? "아니요" : "예 (" + joined(g.changedIngredients) + ")")});
    }
    // The totals row fills only the label column and the 30-day column (index 6), which keeps it
    // as wide as the header.
    t.rows.push_back({text("합계"), {}, {}, {}, {}, {}, number(total, "#,##0"), {}, {}});
    t.totalsRow = true;
    return t;
}

bool writeRepriceWorkbook(const std::string& path, const std::string& title, const SummaryTable& groups,
                          const SummaryTable& prices, std::string& error) {
    // The target path is not touched until commit; a failed open returns with the reason already
    // in `error`.
    ReplacingFile file(path);
    if (!file.open(error)) return false;
    lxw_workbook* wb = workbook_new(file.temporaryPath().c_str());
    if (!wb) {
        error = "엑셀 파일을 만들 수 없습니다: " + path;
        return false;
    }
    lxw_format* head = workbook_add_format(wb);
    format_set_bold(head);
    format_set_border(head, LXW_BORDER_THIN);
    format_set_bg_color(head, 0xDCDCF0);
    lxw_format* cell = workbook_add_format(wb);
    format_set_border(cell, LXW_BORDER_THIN);
    lxw_format* num = workbook_add_format(wb);
    format_set_border(num, LXW_BORDER_THIN);
    // Every number cell gets this two-decimal format, whatever pattern produced its display text.
    format_set_num_format(num, "#,##0.00");
    lxw_format* bold = workbook_add_format(wb);
    format_set_bold(bold);

    // Lays out each sheet with the title in A1, a blank row, headers in row 2 and data from row 3,
    // so data row r lands at sheet row r + 3.
    auto sheet = [&](const char* name, const SummaryTable& t) {
        lxw_worksheet* ws = workbook_add_worksheet(wb, name);
        worksheet_write_string(ws, 0, 0, title.c_str(), bold);
        // Each column starts at width 6 and grows to the longest header or cell text in bytes. A
        // width of w is set as w + 2, capped at 80, so a 30-byte text gives 32.
        std::vector<double> widths(t.headers.size(), 6);
        for (size_t c = 0; c < t.headers.size(); ++c) {
            worksheet_write_string(ws, 2, static_cast<lxw_col_t>(c), t.headers[c].c_str(), head);
            widths[c] = std::max(widths[c], static_cast<double>(AnsiByteLen(t.headers[c])));
        }
        for (size_t r = 0; r < t.rows.size(); ++r)
            for (size_t c = 0; c < t.rows[r].size(); ++c) {
                const SummaryCell& x = t.rows[r][c];
                const auto row = static_cast<lxw_row_t>(r + 3);
                const auto col = static_cast<lxw_col_t>(c);
                if (x.number)
                    worksheet_write_number(ws, row, col, *x.number, num);
                else
                    worksheet_write_string(ws, row, col, x.text.c_str(), cell);
                // Number cells are measured by their formatted text as well, so a column fits the
                // text shown in the window.
                widths[c] = std::max(widths[c], static_cast<double>(AnsiByteLen(x.text)));
            }
        for (size_t c = 0; c < widths.size(); ++c)
            worksheet_set_column(ws, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                                 std::min(widths[c] + 2, 80.0), nullptr);
    };
    sheet("축군별 비용", groups);
    sheet("단가 변경", prices);
    // The workbook data is written here. On failure the function returns before commit, so the
    // file at `path` is not replaced.
    if (workbook_close(wb) != LXW_NO_ERROR) {
        error = "엑셀 파일을 쓸 수 없습니다: " + path;
        return false;
    }
    return file.commit(error);
}

}  // namespace ruvanta
