/*
 * Holds a table view's cells as rows of Cell values, each with a value variant and colours, plus
 * per-column settings, header spans and a cursor. Cells in the fixed rows and columns get the
 * fixed background when they are created. Editability is read from a cell's background, so colour
 * setters decide what the user may edit. Every non-const access to a cell or column bumps
 * revision_, and size changes call touch(). Callers can use either to see that something changed.
 */
#include "shell/grid.h"

#include <stdexcept>

#include "shell/numbers.h"

namespace ruvanta {

Cell Grid::makeCell(int row, int col) const {
    Cell c;
    // Only cells in the fixed rows or columns get a colour here. All other cells keep the Cell
    // defaults.
    if (row < fixedRows_ || col < fixedCols_) c.back = clrFixedBack;
    return c;
}

void Grid::resize(int rows, int cols) {
    // Columns are set first so that rows added by setRows are built at the new width.
    setCols(cols);
    setRows(rows);
}

void Grid::setRows(int rows) {
    if (rows < 0) rows = 0;
    cells_.resize(static_cast<size_t>(rows));
    // Only rows beyond the old count are built, and existing rows keep their cells. When
    // shrinking, the resize alone drops rows.
    for (int r = rows_; r < rows; ++r) {
        auto& line = cells_[static_cast<size_t>(r)];
        line.clear();
        line.reserve(static_cast<size_t>(cols_));
        for (int c = 0; c < cols_; ++c) line.push_back(makeCell(r, c));
    }
    rows_ = rows;
    // The cursor row is clamped into the new range, and it becomes 0 for an empty grid.
    if (row_ >= rows_) row_ = rows_ > 0 ? rows_ - 1 : 0;
    touch();
}

void Grid::setCols(int cols) {
    if (cols < 0) cols = 0;
    columns_.resize(static_cast<size_t>(cols));
    for (int r = 0; r < rows_; ++r) {
        auto& line = cells_[static_cast<size_t>(r)];
        // Missing cells are appended before the resize truncates, so a row gets exactly `cols`
        // cells whether it grows or shrinks.
        for (int c = static_cast<int>(line.size()); c < cols; ++c) line.push_back(makeCell(r, c));
        line.resize(static_cast<size_t>(cols));
    }
    cols_ = cols;
    if (col_ >= cols_) col_ = cols_ > 0 ? cols_ - 1 : 0;
    touch();
}

Cell& Grid::cell(int row, int col) {
    if (row < 0 || row >= rows_ || col < 0 || col >= cols_) throw std::out_of_range("grid cell");
    // Every mutable access counts as a change, so the setters below need no revision step of their
    // own.
    ++revision_;
    return cells_[static_cast<size_t>(row)][static_cast<size_t>(col)];
}

const Cell& Grid::cell(int row, int col) const {
    if (row < 0 || row >= rows_ || col < 0 || col >= cols_) throw std::out_of_range("grid cell");
    return cells_[static_cast<size_t>(row)][static_cast<size_t>(col)];
}

std::string Grid::text(int row, int col) const {
    const CellValue& v = cell(row, col).value;
    if (const auto* s = std::get_if<std::string>(&v)) return *s;
    // Numbers come back through numberText without the column pattern. displayText applies the
    // pattern.
    if (const auto* d = std::get_if<double>(&v)) return numberText(*d);
    return {};
}

const std::string& Grid::textRef(int row, int col) const {
    // For a cell that holds no string, including one holding a number, this returns a reference to
    // a static empty text, so no copy is made.
    static const std::string none;
    const auto* s = std::get_if<std::string>(&cell(row, col).value);
    return s ? *s : none;
}

void Grid::setText(int row, int col, std::string text) {
    CellValue& v = cell(row, col).value;
    // An empty text stores no value, so it reads back the same as a cleared cell.
    if (text.empty())
        v = std::monostate{};
    else
        v = std::move(text);
}

std::optional<double> Grid::number(int row, int col) const {
    if (const auto* d = std::get_if<double>(&cell(row, col).value)) return *d;
    return std::nullopt;
}

void Grid::setValue(int row, int col, double v) { cell(row, col).value = v; }

void Grid::setNumber(int row, int col, std::optional<double> v) {
    if (v)
        cell(row, col).value = *v;
    else
        cell(row, col).value = std::monostate{};
}

void Grid::setNonZero(int row, int col, double v) {
    // Zero is stored as a blank cell. For example, setNonZero(r, c, 0) leaves number(r, c) empty.
    setNumber(row, col, v == 0 ? std::nullopt : std::optional(v));
}

void Grid::clearCell(int row, int col) { cell(row, col).value = std::monostate{}; }

void Grid::setColors(int row, int col, Rgb back, Rgb fore) {
    Cell& c = cell(row, col);
    c.back = back;
    c.fore = fore;
}

void Grid::setRowColors(int row, int fromCol, int toCol, Rgb back, Rgb fore) {
    // The column range is inclusive at both ends.
    for (int c = fromCol; c <= toCol; ++c) setColors(row, c, back, fore);
}

bool Grid::isEditable(int row, int col) const {
    if (isFixed(row, col) || row >= rows_ || col >= cols_) return false;
    // A cell is editable only when its background is exactly clrEditBack.
    return cell(row, col).back == clrEditBack;
}

std::string Grid::displayText(int row, int col) const {
    const CellValue& v = cell(row, col).value;
    if (const auto* s = std::get_if<std::string>(&v)) return *s;
    const auto* d = std::get_if<double>(&v);
    if (!d) return {};
    const GridColumn& column = columns_[static_cast<size_t>(col)];
    // Header cells and columns without a pattern show the plain number text.
    if (column.pattern.empty() || isFixed(row, col)) return numberText(*d);
    return formatNumber(*d, column.pattern);
}

GridColumn& Grid::column(int col) {
    if (col < 0 || col >= cols_) throw std::out_of_range("grid column");
    ++revision_;
    return columns_[static_cast<size_t>(col)];
}

const GridColumn& Grid::column(int col) const {
    if (col < 0 || col >= cols_) throw std::out_of_range("grid column");
    return columns_[static_cast<size_t>(col)];
}

void Grid::removeRow(int row) {
    // A row outside the grid is ignored.
    if (row < 0 || row >= rows_) return;
    cells_.erase(cells_.begin() + row);
    --rows_;
    if (row_ >= rows_) row_ = rows_ > 0 ? rows_ - 1 : 0;
    touch();
}

void Grid::insertRow(int row) {
    // The position is clamped to 0 .. rows_, so any index inserts somewhere. The new cells are
    // built for that row index, so a row inserted among the fixed rows gets the fixed background.
    if (row < 0) row = 0;
    if (row > rows_) row = rows_;
    std::vector<Cell> line;
    for (int c = 0; c < cols_; ++c) line.push_back(makeCell(row, c));
    cells_.insert(cells_.begin() + row, std::move(line));
    ++rows_;
    touch();
}

// Rebuilds all spans from the header texts. A run down a column is taken first, and only a cell
// with no vertical run spreads across. For example, "A" in rows 0 and 1 of column 2 gives one span
// of 2 × 1, while "B" in columns 3 to 5 of row 0 alone gives a span of 1 × 3.
void Grid::mergeEqualHeaders() {
    spans_.clear();
    std::vector<std::vector<bool>> used(static_cast<size_t>(fixedRows_),
                                        std::vector<bool>(static_cast<size_t>(cols_), false));
    for (int r = 0; r < fixedRows_ && r < rows_; ++r) {
        for (int c = 0; c < cols_; ++c) {
            if (used[static_cast<size_t>(r)][static_cast<size_t>(c)]) continue;
            const std::string& t = text(r, c);
            // Empty header cells never start a span.
            if (t.empty()) continue;
            int down = 1;
            while (r + down < fixedRows_ && r + down < rows_ && text(r + down, c) == t) ++down;
            int across = 1;
            if (down == 1) {
                while (c + across < cols_ && text(r, c + across) == t &&
                       !used[static_cast<size_t>(r)][static_cast<size_t>(c + across)])
                    ++across;
            }
            for (int rr = r; rr < r + down; ++rr)
                for (int cc = c; cc < c + across; ++cc)
                    used[static_cast<size_t>(rr)][static_cast<size_t>(cc)] = true;
            // Single cells are marked as used but are not stored as spans.
            if (down > 1 || across > 1) spans_.push_back({r, c, down, across});
        }
    }
    touch();
}

void Grid::setCursor(int row, int col) {
    // The position is stored as given, without clamping, and the listener is told about every
    // call.
    row_ = row;
    col_ = col;
    if (onCursorChanged) onCursorChanged(row, col);
}

}  // namespace ruvanta
