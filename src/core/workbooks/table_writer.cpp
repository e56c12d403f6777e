/*
 * Writes each SheetTable as one worksheet of a libxlsxwriter workbook. The workbook is built at
 * the temporary path of a ReplacingFile, and only after workbook_close succeeds is commit called
 * to put it at `path`. The title and header formats are shared by all sheets. Each sheet gets its
 * own border and number formats per column, one plain and one bold. Column widths are tracked from
 * every text written and applied once the sheet's rows are done.
 */
#include "workbooks/table_writer.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "shell/atomic_file.h"
#include "shell/text.h"
#include "workbooks/composition_writer.h"

namespace ruvanta::workbooks {

bool writeTableWorkbook(const std::string& path, const std::vector<SheetTable>& sheets, std::string& error) {
    ReplacingFile file(path);
    if (!file.open(error)) return false;
    // libxlsxwriter writes only to the temporary path, and every early return skips commit.
    lxw_workbook* wb = workbook_new(file.temporaryPath().c_str());
    if (!wb) {
        error = "엑셀 파일을 만들 수 없습니다: " + path;
        return false;
    }
    lxw_format* titleFormat = workbook_add_format(wb);
    format_set_bold(titleFormat);
    format_set_font_size(titleFormat, 13);
    lxw_format* head = workbook_add_format(wb);
    format_set_border(head, LXW_BORDER_THIN);
    format_set_bold(head);
    format_set_align(head, LXW_ALIGN_CENTER);
    format_set_text_wrap(head);
    format_set_bg_color(head, 0xDCDCF0);
    for (const SheetTable& t : sheets) {
        lxw_worksheet* ws = workbook_add_worksheet(wb, t.name.c_str());
        const size_t cols = t.headers.size();
        // Both formats of a column get a thin border and the column's number format when `formats`
        // has a non-empty entry there, so a `formats` shorter than `headers` leaves the later
        // columns general.
        std::vector<lxw_format*> plain(cols), bold(cols);
        for (size_t c = 0; c < cols; ++c) {
            plain[c] = workbook_add_format(wb);
            bold[c] = workbook_add_format(wb);
            for (lxw_format* f : {plain[c], bold[c]}) {
                format_set_border(f, LXW_BORDER_THIN);
                if (c < t.formats.size() && !t.formats[c].empty())
                    format_set_num_format(f, t.formats[c].c_str());
            }
            format_set_bold(bold[c]);
        }
        std::vector<double> widths(cols, 0);
        // widths[c] ends as the widest textWidth of anything written in column c, header included.
        auto fit = [&](size_t c, const std::string& shown) {
            widths[c] = std::max(widths[c], textWidth(shown));
        };
        worksheet_write_string(ws, 0, 0, t.title.c_str(), titleFormat);
        for (size_t c = 0; c < cols; ++c) {
            // Row index 2 is the sheet's third row, leaving the second row empty between title and
            // headers.
            worksheet_write_string(ws, 2, static_cast<lxw_col_t>(c), t.headers[c].c_str(), head);
            fit(c, t.headers[c]);
        }
        auto writeRow = [&](lxw_row_t r, const std::vector<SheetCell>& cells,
                            const std::vector<lxw_format*>& fmt) {
            for (size_t c = 0; c < cols; ++c) {
                const auto col = static_cast<lxw_col_t>(c);
                // A record shorter than the headers gets bordered blanks so the grid stays whole;
                // cells beyond the header count are never written.
                if (c >= cells.size()) {
                    worksheet_write_blank(ws, r, col, fmt[c]);
                } else if (cells[c].isNumber) {
                    worksheet_write_number(ws, r, col, cells[c].number, fmt[c]);
                    char buf[64];
                    // Numbers are measured by their one-decimal text, e.g. 1234.56 as "1234.6",
                    // whatever the column's number format shows.
                    std::snprintf(buf, sizeof buf, "%.1f", cells[c].number);
                    fit(c, buf);
                } else {
                    worksheet_write_string(ws, r, col, cells[c].text.c_str(), fmt[c]);
                    fit(c, cells[c].text);
                }
            }
        };
        // Records start at the fourth row and the totals row comes right after them, e.g. two
        // records at indices 3 and 4, totals at 5.
        lxw_row_t r = 3;
        for (const auto& row : t.rows) writeRow(r++, row, plain);
        if (!t.totals.empty()) writeRow(r, t.totals, bold);
        // Widths are capped at 60 and padded by 2.5: a width of 10 becomes 12.5, one of 80 becomes
        // 62.5.
        for (size_t c = 0; c < cols; ++c)
            worksheet_set_column(ws, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                                 std::min(widths[c], 60.0) + 2.5, nullptr);
        // Freezing at row 3 keeps the title, the empty row and the headers in view while
        // scrolling.
        worksheet_freeze_panes(ws, 3, 0);
    }
    // Cleared so that a nonzero errno after the close comes from the close; otherwise the message
    // carries libxlsxwriter's error code.
    errno = 0;
    const lxw_error rc = workbook_close(wb);
    if (rc != LXW_NO_ERROR) {
        const int why = errno;
        error = why != 0
                    ? "엑셀 파일을 저장할 수 없습니다: " + path + "\n" + fileErrorText(why)
                    : "엑셀 파일을 저장할 수 없습니다: " + path + " (오류 번호 " + std::to_string(rc) + ")";
        return false;
    }
    return file.commit(error);
}

}  // namespace ruvanta::workbooks
