#include "workbooks/composition_writer.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "shell/atomic_file.h"
#include "shell/text.h"

namespace ruvanta::workbooks {
namespace {

// The text "0.00_ " shows for a value: two decimals and the room of a ")" after them.
std::string shownNumber(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f ", v);
    return buf;
}

}  // namespace

double textWidth(const std::string& text) { return AnsiByteLen(text); }

bool writeCompositionWorkbook(const std::string& path, const CompositionTable& table,
                              const std::string& title, std::string& error) {
    // Written beside the target and renamed over it once complete: a failure leaves the
    // workbook that was there.
    ReplacingFile file(path);
    if (!file.open(error)) return false;
    lxw_workbook* wb = workbook_new(file.temporaryPath().c_str());
    if (!wb) {
        error = "엑셀 파일을 만들 수 없습니다: " + path;
        return false;
    }
    lxw_worksheet* ws = workbook_add_worksheet(wb, kCompositionSheetName);

    lxw_format* text = workbook_add_format(wb);
    format_set_border(text, LXW_BORDER_THIN);
    lxw_format* merged = workbook_add_format(wb);
    format_set_border(merged, LXW_BORDER_THIN);
    format_set_align(merged, LXW_ALIGN_CENTER);
    format_set_align(merged, LXW_ALIGN_VERTICAL_CENTER);
    lxw_format* number = workbook_add_format(wb);
    format_set_border(number, LXW_BORDER_THIN);
    format_set_num_format(number, kCompositionNumberFormat);
    format_set_align(number, LXW_ALIGN_RIGHT);

    const int cols = static_cast<int>(table.headers.size());
    std::vector<double> widths(static_cast<size_t>(cols), 0);
    auto fit = [&](int col, const std::string& shown) {
        widths[static_cast<size_t>(col)] = std::max(widths[static_cast<size_t>(col)], textWidth(shown));
    };
    auto cellFormat = [&](int col) { return col >= 2 ? number : text; };

    // Headers: the first two columns merged over both rows.
    for (int c = 0; c < cols; ++c) {
        const auto& h = table.headers[static_cast<size_t>(c)];
        const auto col = static_cast<lxw_col_t>(c);
        if (c < 2) {
            worksheet_merge_range(ws, 1, col, 2, col, h.first.c_str(), merged);
        } else {
            worksheet_write_string(ws, 1, col, h.first.c_str(), number);
            if (h.second.empty())
                worksheet_write_blank(ws, 2, col, number);
            else
                worksheet_write_string(ws, 2, col, h.second.c_str(), number);
        }
        fit(c, h.first);
        fit(c, h.second);
    }
    // Rows: category, name, the values that are not 0; every cell bordered.
    for (size_t r = 0; r < table.rows.size(); ++r) {
        const auto& row = table.rows[r];
        const auto sheetRow = static_cast<lxw_row_t>(3 + r);
        for (int c = 0; c < cols; ++c) {
            const auto col = static_cast<lxw_col_t>(c);
            if (c < 2) {
                const std::string& s = c == 0 ? row.category : row.name;
                worksheet_write_string(ws, sheetRow, col, s.c_str(), text);
                fit(c, s);
                continue;
            }
            const size_t v = static_cast<size_t>(c - 2);
            const double value = v < row.values.size() ? row.values[v] : 0;
            if (value != 0) {
                worksheet_write_number(ws, sheetRow, col, value, number);
                fit(c, shownNumber(value));
            } else {
                worksheet_write_blank(ws, sheetRow, col, cellFormat(c));
            }
        }
    }
    // Column widths from the texts (the title in A1 does not count), with a little room.
    for (int c = 0; c < cols; ++c)
        worksheet_set_column(ws, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                             widths[static_cast<size_t>(c)] + 1.5, nullptr);
    worksheet_write_string(ws, 0, 0, title.c_str(), nullptr);

    errno = 0;
    const lxw_error rc = workbook_close(wb);
    if (rc != LXW_NO_ERROR) {
        // The system's reason (a full disk) says more than the library's own text.
        const int why = errno;
        error = why != 0
                    ? "엑셀 파일을 저장할 수 없습니다: " + path + "\n" + fileErrorText(why)
                    : "엑셀 파일을 저장할 수 없습니다: " + path + " (오류 번호 " + std::to_string(rc) + ")";
        return false;
    }
    return file.commit(error);
}

}  // namespace ruvanta::workbooks
