#pragma once
// The editing support every table view shares: a column registry from which a table is
// set up, the standard set-up, and cursor movement between editable cells.
// Decimals and display patterns live in shell/numbers.h, line splitting in shell/text.h.
#include <array>
#include <functional>
#include <string>

#include "shell/grid.h"

namespace ruvanta {

inline constexpr int kRegistryColumns = 501;
inline constexpr int kKindEditable = 0;
inline constexpr int kKindHidden = 3;  // any other kind: shown, not editable
inline constexpr int kRowHeightTwipsPerPoint = 35;

// A numeric cell given text that is no number (pasted text with a unit, words, two values).
inline constexpr const char* kMsgNumberOnly = "숫자만 입력할 수 있습니다.";

struct ColumnDef {
    std::string field;   // database column shown
    std::string header;  // header text
    int kind = kKindEditable;
    int maxLength = 0;    // most characters an edit accepts
    std::string pattern;  // display pattern, empty = as stored
    Align align = Align::Left;
    bool defined = false;
};

struct ColumnRegistry {
    std::array<ColumnDef, kRegistryColumns> columns;
    int lastColumn = -1;
    // false: Enter moves down; true: Enter moves right.
    bool enterMovesRight = false;

    // The registered kind of a column; a column never registered counts as editable.
    int kindOf(int col) const;
    void clear();
};

// The program's one registry.
ColumnRegistry& columnRegistry();

// What a table view lends the operations below: let pending window messages run, give
// the table the focus, fit the column widths. A grid without a view has none of them.
struct TableHooks {
    std::function<void()> pump;
    std::function<void()> focus;
    std::function<void()> fitColumns;
};
void attachTableHooks(const Grid& grid, TableHooks hooks);
void detachTableHooks(const Grid& grid);

// Registers a column at the counter's number and advances the counter.
void defineColumn(int& counter, const std::string& field, const std::string& header, int kind, int maxLength,
                  const std::string& pattern, Align align, ColumnRegistry& registry = columnRegistry());

// Standard set-up: header rows only (no data rows), standard colours, and for every
// registered column its alignment, header text, pattern and input length, or hidden.
void setupTable(Grid& grid, int fixedRows, int headerRow, const ColumnRegistry& registry = columnRegistry());

// Fits the column widths to their contents (through the view) and lets messages run.
void fitColumns(Grid& grid);

// Cursor one data row down; on the last row it stays but the row change is reported.
void nextRow(Grid& grid);
// Cursor to the next / previous editable column, wrapping around the data columns.
void nextEditColumn(Grid& grid, const ColumnRegistry& registry = columnRegistry());
void prevEditColumn(Grid& grid, const ColumnRegistry& registry = columnRegistry());
// Cursor onto an editable data cell (to the first data cell when forced), then focus.
void placeCursor(Grid& grid, bool forced, const ColumnRegistry& registry = columnRegistry());
// The read-only background for every registered non-editable column of the row.
void greyReadOnlyCells(Grid& grid, int row, const ColumnRegistry& registry = columnRegistry());

// Minimum row height of a table in twips for a font size in points.
inline int minRowHeightTwips(int fontPoints) { return fontPoints * kRowHeightTwipsPerPoint; }

}  // namespace ruvanta
