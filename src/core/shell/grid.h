#pragma once
// A table of cells as the windows show it: header rows and columns first, then data;
// each cell holds a number, a text or nothing, and its colours; columns carry a display
// pattern, alignment and visibility; merged cells are listed as spans. It holds no widget:
// a table view shows it. Numbers stay numbers: text is made of them only for the screen
// (displayText) and for the page.
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "shell/colors.h"

namespace ruvanta {

enum class Align { Left = 1, Center = 4, Right = 7 };

// What a cell holds: nothing, a number (numeric columns) or a text (names, captions, states).
using CellValue = std::variant<std::monostate, double, std::string>;

struct Cell {
    CellValue value;
    Rgb back = clrEditBack;
    Rgb fore = clrEditFore;
    bool bold = false;
    bool italic = false;
};

struct GridColumn {
    std::string pattern;  // display pattern of numeric cells, empty = text as stored
    Align align = Align::Left;
    Align headerAlign = Align::Center;  // of the captions in the header rows
    bool hidden = false;
    int width = 0;                       // twips; 0 = fit to contents
    int maxLength = 0;                   // most characters an edit accepts; 0 = no limit
    std::vector<std::string> comboList;  // drop-down choices for edits; empty = free text
};

struct Span {
    int row = 0, col = 0, rows = 1, cols = 1;
};

class Grid {
public:
    // Size. New cells get the standard look (header colour in header rows/columns).
    void resize(int rows, int cols);
    void setRows(int rows);
    void setCols(int cols);
    int rows() const { return rows_; }
    int cols() const { return cols_; }
    void setFixedRows(int n) { fixedRows_ = n; }
    void setFixedCols(int n) { fixedCols_ = n; }
    int fixedRows() const { return fixedRows_; }
    int fixedCols() const { return fixedCols_; }
    bool isFixed(int row, int col) const { return row < fixedRows_ || col < fixedCols_; }

    // Cells.
    Cell& cell(int row, int col);
    const Cell& cell(int row, int col) const;
    // The cell's text as stored: a text cell's text, a number in its plain form
    // (numberText), nothing for an empty cell.
    std::string text(int row, int col) const;
    // A text cell's own text without a copy; empty for a number or an empty cell.
    const std::string& textRef(int row, int col) const;
    void setText(int row, int col, std::string text);  // the empty text empties the cell
    // The number of a number cell; nothing for an empty or a text cell.
    std::optional<double> number(int row, int col) const;
    double value(int row, int col) const { return number(row, col).value_or(0.0); }
    void setValue(int row, int col, double v);
    void setNumber(int row, int col, std::optional<double> v);  // nothing empties the cell
    // A number cell, empty when v is 0 (as the tables leave a zero unshown).
    void setNonZero(int row, int col, double v);
    void clearCell(int row, int col);
    void setColors(int row, int col, Rgb back, Rgb fore);
    void setRowColors(int row, int fromCol, int toCol, Rgb back, Rgb fore);
    // A data cell is editable exactly when it carries the editable background.
    bool isEditable(int row, int col) const;

    // The text a view shows: a number through its column's pattern (in its plain form in
    // header cells and columns without a pattern), a text as it is.
    std::string displayText(int row, int col) const;

    // Columns.
    GridColumn& column(int col);
    const GridColumn& column(int col) const;
    void removeRow(int row);
    void insertRow(int row);

    // Merged cells.
    void clearSpans() { spans_.clear(); }
    void addSpan(Span s) { spans_.push_back(s); }
    const std::vector<Span>& spans() const { return spans_; }
    // Merges equal neighbouring texts of the header rows: across each header row, then
    // down each column where the header rows hold the same text.
    void mergeEqualHeaders();

    // Cursor; every move is reported to the listener (the window's row/cell change).
    int row() const { return row_; }
    int col() const { return col_; }
    void setCursor(int row, int col);
    std::function<void(int row, int col)> onCursorChanged;

    bool enabled = true;
    bool visible = true;

    // Bumped on every change of shape or content, so a view knows when to refresh.
    unsigned revision() const { return revision_; }
    void touch() { ++revision_; }

private:
    Cell makeCell(int row, int col) const;
    int rows_ = 0, cols_ = 0, fixedRows_ = 0, fixedCols_ = 0;
    int row_ = 0, col_ = 0;
    std::vector<std::vector<Cell>> cells_;
    std::vector<GridColumn> columns_;
    std::vector<Span> spans_;
    unsigned revision_ = 0;
};

}  // namespace ruvanta
