/*
 * Drives a grid as an editing table from a column registry. defineColumn fills slots in order,
 * setupTable applies them to the grid, and the cursor helpers move onto editable columns. Per-grid
 * callbacks are looked up by the grid's address, and pump runs the grid's pump hook after cursor
 * moves. When a move would land on the current cell, the cursor first goes to row or column 0 so
 * that the final move is a real change.
 */
#include "shell/table_edit.h"

#include <map>

namespace ruvanta {
namespace {

std::map<const Grid*, TableHooks>& hookTable() {
    // An entry stays until detachTableHooks removes it, and it is found by the grid's address
    // alone.
    static std::map<const Grid*, TableHooks> hooks;
    return hooks;
}

const TableHooks* hooksOf(const Grid& grid) {
    auto it = hookTable().find(&grid);
    return it == hookTable().end() ? nullptr : &it->second;
}

void pump(const Grid& grid) {
    if (const TableHooks* h = hooksOf(grid); h && h->pump) h->pump();
}

// Steps from the current column in one direction over the data columns, wrapping, to the
// first editable column; -1 when the table has none.
int stepToEditColumn(const Grid& grid, const ColumnRegistry& registry, int direction) {
    const int first = grid.fixedCols();
    const int last = grid.cols() - 1;
    if (last < first) return -1;
    int c = grid.col();
    // Up to cols()+1 steps cover a full wrap, so the current column is found again when it is the
    // only editable one. Example: with 1 fixed column and 5 columns, stepping +1 from column 4
    // goes to column 1.
    for (int tries = 0; tries <= grid.cols(); ++tries) {
        c += direction;
        if (c > last) c = first;
        if (c < first) c = last;
        if (registry.kindOf(c) == kKindEditable) return c;
    }
    return -1;
}

void moveToColumn(Grid& grid, int target) {
    if (target < 0) return;
    if (target == grid.col()) {
        grid.setCursor(grid.row(), 0);
        pump(grid);
    }
    grid.setCursor(grid.row(), target);
}

}  // namespace

int ColumnRegistry::kindOf(int col) const {
    // Columns outside the registry, or never defined, count as editable, so the cursor helpers
    // stop on them.
    if (col < 0 || col >= kRegistryColumns) return kKindEditable;
    const ColumnDef& c = columns[static_cast<size_t>(col)];
    return c.defined ? c.kind : kKindEditable;
}

void ColumnRegistry::clear() {
    columns = {};
    lastColumn = -1;
    enterMovesRight = false;
}

ColumnRegistry& columnRegistry() {
    static ColumnRegistry registry;
    return registry;
}

void attachTableHooks(const Grid& grid, TableHooks hooks) { hookTable()[&grid] = std::move(hooks); }

void detachTableHooks(const Grid& grid) { hookTable().erase(&grid); }

void defineColumn(int& counter, const std::string& field, const std::string& header, int kind, int maxLength,
                  const std::string& pattern, Align align, ColumnRegistry& registry) {
    // An out-of-range slot is ignored, and the counter is not advanced.
    if (counter < 0 || counter >= kRegistryColumns) return;
    ColumnDef& c = registry.columns[static_cast<size_t>(counter)];
    c.field = field;
    c.header = header;
    c.kind = kind;
    c.maxLength = maxLength;
    c.pattern = pattern;
    c.align = align;
    c.defined = true;
    // lastColumn follows the slot just written, so reusing a lower counter lowers it.
    registry.lastColumn = counter;
    ++counter;
}

void setupTable(Grid& grid, int fixedRows, int headerRow, const ColumnRegistry& registry) {
    grid.visible = true;
    grid.setFixedRows(fixedRows);
    // Dropping to zero rows and back to fixedRows removes every data row. The column count only
    // grows.
    grid.setRows(0);
    if (grid.cols() < registry.lastColumn + 1) grid.setCols(registry.lastColumn + 1);
    grid.setRows(fixedRows);
    grid.clearSpans();
    for (int r = 0; r < grid.rows(); ++r)
        for (int c = 0; c < grid.cols(); ++c) grid.setColors(r, c, clrFixedBack, clrEditFore);
    for (int c = 0; c <= registry.lastColumn && c < grid.cols(); ++c) {
        const ColumnDef& def = registry.columns[static_cast<size_t>(c)];
        if (!def.defined) continue;
        GridColumn& column = grid.column(c);
        column.align = def.align;
        // Hidden columns keep their alignment but get no header, pattern or length limit.
        if (def.kind == kKindHidden) {
            column.hidden = true;
            continue;
        }
        if (headerRow >= 0 && headerRow < grid.rows()) grid.setText(headerRow, c, def.header);
        column.pattern = def.pattern;
        column.maxLength = def.maxLength;
    }
    pump(grid);
    fitColumns(grid);
}

void fitColumns(Grid& grid) {
    if (const TableHooks* h = hooksOf(grid); h && h->fitColumns) h->fitColumns();
    pump(grid);
}

void nextRow(Grid& grid) {
    const int firstData = grid.fixedRows();
    const int last = grid.rows() - 1;
    if (last < firstData) return;
    int target = grid.row() + 1;
    // Example: with 1 fixed row, 4 rows and the cursor on row 3, the target stays 3, so the cursor
    // visits row 0 first.
    if (target > last) target = last;
    if (target < firstData) target = firstData;
    if (target == grid.row()) {
        grid.setCursor(0, grid.col());
        pump(grid);
    }
    grid.setCursor(target, grid.col());
}

void nextEditColumn(Grid& grid, const ColumnRegistry& registry) {
    moveToColumn(grid, stepToEditColumn(grid, registry, +1));
}

void prevEditColumn(Grid& grid, const ColumnRegistry& registry) {
    moveToColumn(grid, stepToEditColumn(grid, registry, -1));
}

void placeCursor(Grid& grid, bool forced, const ColumnRegistry& registry) {
    if ((forced || grid.row() < grid.fixedRows()) && grid.rows() > grid.fixedRows())
        grid.setCursor(grid.fixedRows(), grid.col());
    if ((forced || grid.col() < grid.fixedCols()) && grid.cols() > grid.fixedCols())
        grid.setCursor(grid.row(), grid.fixedCols());
    // After placing, a non-editable data column moves the cursor forward to the next editable one.
    if (grid.col() >= grid.fixedCols() && registry.kindOf(grid.col()) != kKindEditable)
        nextEditColumn(grid, registry);
    if (grid.enabled) {
        if (const TableHooks* h = hooksOf(grid); h && h->focus) h->focus();
    }
    pump(grid);
}

void greyReadOnlyCells(Grid& grid, int row, const ColumnRegistry& registry) {
    if (row < 0 || row >= grid.rows()) return;
    for (int c = 0; c <= registry.lastColumn && c < grid.cols(); ++c) {
        const ColumnDef& def = registry.columns[static_cast<size_t>(c)];
        // Every defined column that is not editable is greyed, hidden ones included; undefined
        // columns keep their colour.
        if (def.defined && def.kind != kKindEditable) grid.cell(row, c).back = clrReadOnlyNewRow;
    }
}

}  // namespace ruvanta
