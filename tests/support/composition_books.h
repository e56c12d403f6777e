#pragma once
// Composition workbooks for the tests and the benchmark, in the layout the import reads:
// row 2 from column C the nutrient names, from row 4 one ingredient per row (category in
// A, name in B, contents from C). Written as .xlsx with libxlsxwriter or as .xls with the
// project's small BIFF8 writer.
#include <xlsxwriter.h>

#include <string>
#include <variant>
#include <vector>

#include "support/xls_writer.h"

// GCC 12 takes the string alternative of a freshly built variant for uninitialised.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

namespace ruvanta::test {

using BookValue = std::variant<std::monostate, double, std::string>;

struct BookSheet {
    std::string name = "Sheet1";
    bool hidden = false;
    std::vector<std::string> headers;          // row 2 from column C
    std::vector<std::vector<BookValue>> rows;  // from row 4, from column A
    int firstRow = 4;                          // sheet row of rows[0]
};

inline bool writeCompositionXlsx(const std::string& path, const std::vector<BookSheet>& sheets) {
    lxw_workbook* wb = workbook_new(path.c_str());
    if (!wb) return false;
    for (const auto& s : sheets) {
        lxw_worksheet* ws = workbook_add_worksheet(wb, s.name.c_str());
        worksheet_write_string(ws, 0, 0, "원료성분표", nullptr);
        for (size_t c = 0; c < s.headers.size(); ++c)
            worksheet_write_string(ws, 1, static_cast<lxw_col_t>(c + 2), s.headers[c].c_str(), nullptr);
        for (size_t r = 0; r < s.rows.size(); ++r)
            for (size_t c = 0; c < s.rows[r].size(); ++c) {
                const auto row = static_cast<lxw_row_t>(s.firstRow - 1 + static_cast<int>(r));
                const auto col = static_cast<lxw_col_t>(c);
                if (const auto* d = std::get_if<double>(&s.rows[r][c]))
                    worksheet_write_number(ws, row, col, *d, nullptr);
                else if (const auto* t = std::get_if<std::string>(&s.rows[r][c]))
                    worksheet_write_string(ws, row, col, t->c_str(), nullptr);
            }
        if (s.hidden) worksheet_hide(ws);
    }
    return workbook_close(wb) == LXW_NO_ERROR;
}

inline bool writeCompositionXls(const std::string& path, const std::vector<BookSheet>& sheets) {
    std::vector<XlsSheet> out;
    for (const auto& s : sheets) {
        XlsSheet x{s.name, s.hidden ? 1 : 0, {}};
        x.cells.push_back({1, 1, std::string("원료성분표")});
        for (size_t c = 0; c < s.headers.size(); ++c)
            x.cells.push_back({2, static_cast<int>(c) + 3, s.headers[c]});
        for (size_t r = 0; r < s.rows.size(); ++r)
            for (size_t c = 0; c < s.rows[r].size(); ++c) {
                const int row = s.firstRow + static_cast<int>(r);
                const int col = static_cast<int>(c) + 1;
                if (const auto* d = std::get_if<double>(&s.rows[r][c]))
                    x.cells.push_back({row, col, *d});
                else if (const auto* t = std::get_if<std::string>(&s.rows[r][c]))
                    x.cells.push_back({row, col, *t});
            }
        out.push_back(std::move(x));
    }
    return writeXls(path, out);
}

// A composition sheet of `rows` generated ingredients with all twelve nutrients.
inline BookSheet generatedCompositionSheet(int rows) {
    BookSheet s;
    s.headers = {"단가",   "건물",   "수분", "TDN", "조단백", "조지방",
                 "조회분", "조섬유", "NDF",  "ADF", "칼슘",   "인"};
    static const char* categories[] = {"농후사료", "농산부산물", "조사료", "보충사료"};
    for (int i = 0; i < rows; ++i) {
        std::vector<BookValue> row = {std::string(categories[i % 4]), "원료 " + std::to_string(i + 1)};
        const double f = (i % 97) / 97.0;
        for (double v : {300 + 700 * f, 60 + 30 * f, 40 - 30 * f, 50 + 40 * f, 8 + 20 * f, 1 + 5 * f,
                         3 + 6 * f, 5 + 30 * f, 20 + 50 * f, 10 + 30 * f, 0.1 + 0.8 * f, 0.2 + 0.5 * f})
            row.emplace_back(v);
        s.rows.push_back(std::move(row));
    }
    return s;
}

}  // namespace ruvanta::test

#pragma GCC diagnostic pop
