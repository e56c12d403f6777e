#pragma once
// Writes a composition table as an .xlsx workbook (libxlsxwriter) in the layout the
// composition import reads: the title in A1, the column headers in rows 2 and 3 (the
// first two merged over both rows), one ingredient per row from row 4, values as numbers
// with the format "0.00_ ", thin borders over the table, columns fitted to their texts.
#include <string>
#include <vector>

namespace ruvanta::workbooks {

inline constexpr const char* kCompositionSheetName = "Ruvanta 원료성분표";
inline constexpr const char* kCompositionNumberFormat = "0.00_ ";

struct CompositionTable {
    struct Header {
        std::string first;   // row 2
        std::string second;  // row 3; empty for the category and name columns
    };
    struct Row {
        std::string category;
        std::string name;
        std::vector<double> values;  // one per nutrient column; 0 = empty
    };
    std::vector<Header> headers;  // every table column: category, name, then the nutrients
    std::vector<Row> rows;
};

// The width, in characters of the sheet's standard font, that shows a text: a Hangul
// (double-byte) character counts as two.
double textWidth(const std::string& text);

// Writes the workbook at `path`, replacing a file there only once the new one is complete.
// False with the reason in `error` (the file at `path` is then as it was).
bool writeCompositionWorkbook(const std::string& path, const CompositionTable& table,
                              const std::string& title, std::string& error);

}  // namespace ruvanta::workbooks
