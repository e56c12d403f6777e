#pragma once
// Writes plain tables as an .xlsx workbook (libxlsxwriter), one sheet per table: a title
// in A1, a bold header row with thin borders in row 3, one row per record, numbers as
// numbers with their column's format, a bold totals row when given, columns fitted to
// their texts.
#include <string>
#include <vector>

namespace ruvanta::workbooks {

struct SheetCell {
    std::string text;  // shown when the cell is not a number
    double number = 0;
    bool isNumber = false;
    static SheetCell of(std::string t) { return {std::move(t), 0, false}; }
    static SheetCell of(double v) { return {std::string(), v, true}; }
};

struct SheetTable {
    std::string name;   // the sheet's name (at most 31 characters)
    std::string title;  // A1
    std::vector<std::string> headers;
    std::vector<std::string> formats;  // number format of each column ("#,##0.0"); empty = general
    std::vector<std::vector<SheetCell>> rows;
    std::vector<SheetCell> totals;  // empty = no totals row
};

// Writes the workbook at `path`, replacing a file there only once the new one is complete.
// False with the reason in `error` (the file at `path` is then as it was).
bool writeTableWorkbook(const std::string& path, const std::vector<SheetTable>& sheets, std::string& error);

}  // namespace ruvanta::workbooks
