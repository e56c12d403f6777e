/*
 * Keeps the ingredient composition table (one row per ingredient, one column per nutrient) in step
 * with the farm file. load원료성분표 builds the lists, name indexes and grid from the file and opens
 * the window's pending-changes transaction. Each edit or command then writes at once in its own
 * NestedChange and changes the grid only after that write commits. save, close and import either
 * commit that transaction or roll it back, and reopen it where the window goes on. Cursor moves
 * and focus changes drive the header and row highlight through setSelColor and paintSelection.
 */
#include "ingredients/composition_window_model.h"

#include <SQLiteCpp/Statement.h>

#include <algorithm>
#include <exception>
#include <tuple>

#include "farmfile/engine_errors.h"
#include "farmfile/pending_changes.h"
#include "farmfile/window_commit.h"
#include "ingredients/ingredient_store.h"
#include "shell/numbers.h"
#include "shell/table_edit.h"

namespace ruvanta {

CompositionWindowModel::CompositionWindowModel(FarmDb& farm, Messages& messages)
    : farm_(farm), messages_(messages) {
    // The grid reports cursor moves through this callback; load원료성분표 installs it again after
    // replacing the grid.
    grid.onCursorChanged = [this](int row, int col) { cursorMoved(row, col); };
}

// Clears the callback that captures this, so a cursor change raised while the remaining members
// are torn down no longer reaches cursorMoved.
CompositionWindowModel::~CompositionWindowModel() { grid.onCursorChanged = nullptr; }

bool CompositionWindowModel::inTransaction() const { return pending_.active(); }

void CompositionWindowModel::pricesChanged(const std::vector<std::pair<std::string, double>>& prices) {
    const ChangeNotice::Operation operation(changed);
    // With no 단가 nutrient, n is -1 and no cell changes, yet a non-empty list still marks the
    // window changed below.
    const int n = seek영양소명("단가");
    if (n >= 0) {
        const int col = kCompFirstNutrientCol + n;
        // Each price scans every row by name, so a name listed twice ends with its last price.
        for (const auto& [name, price] : prices)
            for (int row = kCompFirstRow; row < grid.rows(); ++row)
                if (nameOf(row) == name) grid.setNonZero(row, col, price);
        // Prices with decimals now show them: the column is made wide enough for them.
        formatColumn(col);
        fitWidths();
    }
    // The prices are already written in the pending transaction, so only the changed flags are set
    // here.
    if (!prices.empty()) markChanged();
}

void CompositionWindowModel::beginPending() { pending_.begin(); }

void CompositionWindowModel::commitPending() { pending_.commit(); }

void CompositionWindowModel::rollbackPending() { pending_.rollBack(); }

bool CompositionWindowModel::isNutrientCell(int row, int col) const {
    return row >= kCompFirstRow && row < grid.rows() && col >= kCompFirstNutrientCol && col < grid.cols();
}

const std::string& CompositionWindowModel::nutrientOf(int col) const {
    // No bounds check: col must be a nutrient column, as isNutrientCell checks.
    return nutrients[static_cast<size_t>(col - kCompFirstNutrientCol)].name;
}

int CompositionWindowModel::seek원료명(const std::string& name) const {
    // The indexes hold positions in the lists as loaded. Add, copy, rename and delete change the
    // grid but not these maps, and only loading looks ingredients up here.
    auto it = ingredientIndex_.find(name);
    return it == ingredientIndex_.end() ? -1 : it->second;
}

int CompositionWindowModel::seek영양소명(const std::string& name) const {
    auto it = nutrientIndex_.find(name);
    return it == nutrientIndex_.end() ? -1 : it->second;
}

// f_Update drives the save button and the close question; the dirty mark goes to the pending
// transaction.
void CompositionWindowModel::markChanged() {
    f_Update = true;
    pending_.markDirty();
}

void CompositionWindowModel::fitWidths() { fitColumns(grid); }

// ---- Loading ---------------------------------------------------------------------------

bool CompositionWindowModel::load원료성분표() {
    const ChangeNotice::Operation operation(changed);
    BusyGuard busy(messages_);
    focused_ = false;
    lastRow_ = lastCol_ = -1;
    paintedFrom_ = 0;
    paintedTo_ = -1;
    // Assigning a fresh Grid drops the cursor callback, so it is installed again on the next line.
    grid = Grid{};
    grid.onCursorChanged = [this](int row, int col) { cursorMoved(row, col); };
    grid.setFixedRows(1);
    grid.setFixedCols(2);
    grid.resize(1, 2);
    grid.setText(kCompHeaderRow, kCompCategoryCol, "원료 구분");
    grid.setText(kCompHeaderRow, kCompNameCol, "원료명");
    grid.column(kCompCategoryCol).align = Align::Left;
    grid.column(kCompCategoryCol).headerAlign = Align::Left;
    grid.column(kCompNameCol).align = Align::Left;
    nutrients.clear();
    ingredients.clear();
    ingredientIndex_.clear();
    nutrientIndex_.clear();
    selectionEnd = -1;

    SQLite::Database& db = farm_.db();
    // Rolling back first makes a second load discard any pending edits before a new transaction
    // begins.
    rollbackPending();  // a transaction left by an earlier load of this window
    beginPending();
    f_Update = false;

    bool complete = true;
    try {
        nutrients = nutrientNames(db);
        if (nutrients.empty()) messages_.show(kMsgNoNutrients, Icon::Error);
        // emplace keeps the first index when two nutrients share a name.
        for (size_t i = 0; i < nutrients.size(); ++i)
            nutrientIndex_.emplace(nutrients[i].name, static_cast<int>(i));
        grid.setCols(kCompFirstNutrientCol + static_cast<int>(nutrients.size()));
        for (size_t i = 0; i < nutrients.size(); ++i) {
            const int col = kCompFirstNutrientCol + static_cast<int>(i);
            // The header shows name and unit on two lines: nutrient "조단백" with unit "%" gives
            // "조단백\n(%)".
            grid.setText(kCompHeaderRow, col, nutrients[i].name + "\n(" + nutrients[i].unit + ")");
            grid.column(col).align = Align::Right;
            grid.column(col).headerAlign = Align::Right;
        }

        // Rows come sorted by the category's display order, then category, then name; this order
        // fixes the row of each ingredient.
        SQLite::Statement list(
            db,
            "select  원료명.*, 원료구분.* FROM 원료명, 원료구분 where 원료명.원료구분 = "
            "원료구분.원료구분 order by 원료구분.표시순서, 원료명.원료구분, 원료명.원료명");
        while (list.executeStep()) {
            // Both tables have a 원료구분 column; 원료명's comes first.
            CompositionIngredient e{list.getColumn(list.getColumnIndex("원료구분")).getString(),
                                    list.getColumn(list.getColumnIndex("원료명")).getString()};
            // A duplicate ingredient name keeps the index of its first row.
            ingredientIndex_.emplace(e.name, static_cast<int>(ingredients.size()));
            ingredients.push_back(std::move(e));
        }
        grid.setRows(kCompFirstRow + static_cast<int>(ingredients.size()));
        for (size_t i = 0; i < ingredients.size(); ++i) {
            const int row = kCompFirstRow + static_cast<int>(i);
            grid.setText(row, kCompCategoryCol, ingredients[i].category);
            grid.setText(row, kCompNameCol, ingredients[i].name);
        }

        // The value query runs only when the composition table holds at least one row.
        SQLite::Statement values(db, "select count(*) as recCnt FROM 원료성분표");
        if (values.executeStep() && values.getColumn(0).getInt64() > 0) {
            // Zero amounts are not read, so their cells stay as set by setRows. The 원료명 ordering
            // lets consecutive rows of one ingredient reuse the row looked up for the first.
            SQLite::Statement query(db, "select * FROM 원료성분표 where 함량 <> 0 order by 원료명, 영양소명");
            const int cName = query.getColumnIndex("원료명"), cNutrient = query.getColumnIndex("영양소명");
            const int cValue = query.getColumnIndex("함량");
            std::string previous;
            int row = -1;
            bool first = true;
            while (query.executeStep()) {
                std::string name = query.getColumn(cName).getString();
                // The name lookup runs only when the ingredient changes; `first` covers the first
                // row, where `previous` is still empty.
                if (first || name != previous) {
                    first = false;
                    const int i = seek원료명(name);
                    // An unknown ingredient or nutrient stops the whole read, leaving the
                    // remaining values unread and the columns unformatted.
                    if (i < 0) {
                        messages_.show(std::string(kMsgReadNoIngredient) + "\n" + name, Icon::Error);
                        complete = false;
                        break;
                    }
                    row = kCompFirstRow + i;
                    previous = std::move(name);
                }
                const std::string nutrient = query.getColumn(cNutrient).getString();
                const int n = seek영양소명(nutrient);
                if (n < 0) {
                    messages_.show(std::string(kMsgReadNoNutrient) + "\n" + nutrient, Icon::Error);
                    complete = false;
                    break;
                }
                grid.setValue(row, kCompFirstNutrientCol + n, query.getColumn(cValue).getDouble());
            }
        }
    } catch (const std::exception& e) {
        messages_.show(engineErrorText(e), Icon::Error);
        complete = false;
    }
    if (complete)
        for (int col = kCompFirstNutrientCol; col < grid.cols(); ++col) formatColumn(col);
    fitWidths();
    // The cursor goes to the first value cell only when at least one ingredient and one nutrient
    // exist. focused_ is false here, so cursorMoved only records the row.
    if (grid.rows() > kCompFirstRow && grid.cols() > kCompFirstNutrientCol)
        grid.setCursor(kCompFirstRow, kCompFirstNutrientCol);
    if (focusTable) focusTable();
    grid.touch();
    return complete;
}

bool CompositionWindowModel::formatColumn(int col) {
    if (col < kCompFirstNutrientCol || col >= grid.cols()) return false;
    int decimals = 0;
    // The scan stops once a value with 2 decimals is found, since that is the cap. For example,
    // values 3, 1.5 and 0.25 give 0, 1, then 2 and stop.
    for (int row = kCompFirstRow; row < grid.rows() && decimals < 2; ++row) {
        if (const std::optional<double> v = grid.number(row, col))
            decimals = std::max(decimals, std::min(2, decimalsOf(*v)));
    }
    std::string pattern = numberPattern(decimals);
    // Returns true only for a new pattern, so callers refit column widths only when the format
    // changed.
    if (grid.column(col).pattern == pattern) return false;
    grid.column(col).pattern = std::move(pattern);
    return true;
}

// ---- Saving and closing ----------------------------------------------------------------

bool CompositionWindowModel::commitReporting() {
    // commitOrReport runs the commit and reports a refusal; true means the pending changes are in
    // the file.
    if (commitOrReport([this] { commitPending(); }, messages_)) return true;
    // Refused with the transaction still open (a busy file): everything stays pending.
    // Ended by the engine: the edits are gone, so the table shows the file again.
    if (!inTransaction()) load원료성분표();
    return false;
}

bool CompositionWindowModel::save변경자료() {
    const ChangeNotice::Operation operation(changed);
    if (!commitReporting()) return false;
    // Events run before the new transaction begins, and a refused commit returns before that, so
    // nothing begins on failure.
    messages_.processEvents();
    beginPending();
    f_Update = false;
    return true;
}

// Only rolls back: it neither clears f_Update nor reloads the grid, and callers do both as needed.
void CompositionWindowModel::cancel변경자료() { rollbackPending(); }

bool CompositionWindowModel::closeAsking() {
    if (f_Update) {
        switch (messages_.ask(kAskSaveChanges, Buttons::YesNoCancel, Answer::Yes)) {
            case Answer::Yes:
                // A refused commit keeps the window open with its changes pending, or with the
                // table read again.
                if (!commitReporting()) return false;
                f_Update = false;
                return true;
            case Answer::No:
                cancel변경자료();
                f_Update = false;
                return true;
            default:
                return false;
        }
    }
    // Without changes the transaction is rolled back anyway, and a failing rollback is swallowed
    // so it cannot keep the window open.
    try {
        rollbackPending();
    } catch (...) {
    }
    return true;
}

bool CompositionWindowModel::queryClose(CloseReason reason) {
    const ChangeNotice::Operation operation(changed);
    // A System close never asks and always lets the window close.
    if (reason == CloseReason::System) {
        closeWithoutAsking();
        return true;
    }
    return closeAsking();
}

void CompositionWindowModel::closeWithoutAsking() {
    // The session is ending: nothing may keep the window open.
    if (!commitOrReport([this] { commitPending(); }, messages_)) {
        try {
            rollbackPending();
        } catch (...) {
        }
    }
    f_Update = false;
}

// Unlike save, no new transaction begins here; resumeAfterImport does that once the import is
// over, so the two calls must come in this order.
bool CompositionWindowModel::commitForImport() {
    const ChangeNotice::Operation operation(changed);
    if (!commitReporting()) return false;
    f_Update = false;
    return true;
}

void CompositionWindowModel::resumeAfterImport(bool reload) {
    const ChangeNotice::Operation operation(changed);
    // A reload rolls back and begins inside load원료성분표, so nothing more is needed here.
    if (reload) {
        load원료성분표();
        return;
    }
    // The check avoids beginning a second transaction over one that is still open.
    if (!inTransaction()) beginPending();
    f_Update = false;
}

// ---- Header highlight ------------------------------------------------------------------

void CompositionWindowModel::paintHeaderCell(int col, bool selected) {
    // Negative columns and the category and name columns are ignored, so -1 can stand for no
    // previous position.
    if (col < kCompFirstNutrientCol || col >= grid.cols()) return;
    grid.setColors(kCompHeaderRow, col, selected ? selBack : clrFixedBack, selected ? selFore : clrEditFore);
}

void CompositionWindowModel::paintRowCells(int row, bool selected) {
    if (row < kCompFirstRow || row >= grid.rows()) return;
    for (int col : {kCompCategoryCol, kCompNameCol})
        grid.setColors(row, col, selected ? selBack : clrFixedBack, selected ? selFore : clrEditFore);
}

void CompositionWindowModel::setSelColor(int oldRow, int oldCol, int newRow, int newCol) {
    // A call made while another is running does nothing.
    if (inSelColor_) return;
    inSelColor_ = true;
    // Only the side that changed is repainted. An old position of -1 paints nothing, and a new one
    // of -1 only unpaints.
    if (oldCol != newCol) {
        paintHeaderCell(oldCol, false);
        paintHeaderCell(newCol, true);
    }
    if (oldRow != newRow) {
        paintRowCells(oldRow, false);
        paintRowCells(newRow, true);
    }
    lastRow_ = newRow;
    lastCol_ = newCol;
    inSelColor_ = false;
}

void CompositionWindowModel::paintSelection() {
    // The previously painted range is always unpainted first; the empty range 0..-1 runs no
    // iteration. paintRowCells skips rows no longer in the grid.
    for (int row = paintedFrom_; row <= paintedTo_; ++row) paintRowCells(row, false);
    paintedFrom_ = 0;
    paintedTo_ = -1;
    // Without focus, or with the cursor on the header row, the range stays empty and no row keeps
    // the selection colours.
    if (!focused_ || grid.row() < kCompFirstRow) return;
    std::tie(paintedFrom_, paintedTo_) = selectedRows();
    for (int row = paintedFrom_; row <= paintedTo_; ++row) paintRowCells(row, true);
}

void CompositionWindowModel::cursorMoved(int row, int col) {
    // Moving to another row ends a range selection.
    if (row != cursorRow_) selectionEnd = -1;
    cursorRow_ = row;
    if (!focused_) return;
    setSelColor(lastRow_, lastCol_, row, col);
    paintSelection();
}

void CompositionWindowModel::setSelectionEnd(int row) {
    // Choosing the current row itself leaves a single-row selection.
    selectionEnd = row == grid.row() ? -1 : row;
    paintSelection();
}

void CompositionWindowModel::focusIn() {
    if (focused_) return;
    focused_ = true;
    // The old position -1 differs from any real one, so both the header cell and the row cells are
    // painted.
    setSelColor(-1, -1, grid.row(), grid.col());
    paintSelection();
}

void CompositionWindowModel::focusOut() {
    if (!focused_) return;
    setSelColor(lastRow_, lastCol_, -1, -1);
    // focused_ is cleared before paintSelection, so that call only unpaints.
    focused_ = false;
    paintSelection();
}

// ---- Editing ---------------------------------------------------------------------------

bool CompositionWindowModel::startEdit(int row, int col) {
    if (!isNutrientCell(row, col)) return false;
    // The trimmed text is compared with the edit's result to tell an unchanged value apart.
    editStart = trim(grid.text(row, col));
    return true;
}

bool CompositionWindowModel::editValue(int row, int col, std::string& text) {
    if (!isNutrientCell(row, col)) return false;
    // Text that is unchanged apart from spaces writes nothing; the cell's own display text goes
    // back to the editor.
    if (trim(text) == editStart) {
        text = grid.text(row, col);
        return true;
    }
    const std::optional<double> entered = enteredNumber(text);
    if (!entered) {
        messages_.show(kMsgNumberOnly, Icon::Warning);
        return false;
    }
    // Range checks use v as computed here, and v is also the value written and shown.
    const double v = R(*entered, 2);
    const std::string& nutrient = nutrientOf(col);
    const bool moistureOrDry = nutrient == "건물" || nutrient == "수분";
    // Out-of-range values are refused without a message. 건물 and 수분 need 0 to 100. Other nutrients
    // need at most 100 but may be negative, and 단가, 조단백 and TDN have no limit.
    if (moistureOrDry && (v < 0 || v > 100)) return false;
    if (!moistureOrDry && nutrient != "단가" && nutrient != "조단백" && nutrient != "TDN" && v > 100)
        return false;

    int partnerCol = -1;
    double partner = 0;
    // 건물 and 수분 sum to 100: entering 수분 60 writes 건물 R(100 - 60, 2) = 40, but only when the
    // partner nutrient exists.
    if (moistureOrDry) {
        const int n = seek영양소명(nutrient == "수분" ? "건물" : "수분");
        if (n >= 0) {
            partnerCol = kCompFirstNutrientCol + n;
            partner = R(100 - v, 2);
        }
    }
    const std::string& name = nameOf(row);
    try {
        // Both amounts go in one NestedChange, so either both are written or neither, and the grid
        // changes only after the commit.
        NestedChange change(farm_.db());
        save함량(farm_.db(), name, nutrient, v);
        if (partnerCol >= 0) save함량(farm_.db(), name, nutrientOf(partnerCol), partner);
        change.commit();
    } catch (const std::exception& e) {
        messages_.show(std::string(kLabelSaveValue) + engineErrorText(e), Icon::Error);
        return false;
    }
    grid.setNonZero(row, col, v);
    text = grid.text(row, col);
    bool refit = false;
    if (partnerCol >= 0) {
        grid.setNonZero(row, partnerCol, partner);
        refit = formatColumn(partnerCol);
    }
    editStart = trim(text);
    markChanged();
    // formatColumn(col) is evaluated first, so it runs even when the partner column already needs
    // a refit.
    if (formatColumn(col) || refit) fitWidths();  // a wider or narrower number format
    return true;
}

void CompositionWindowModel::deleteValue(int row, int col, bool visible) {
    const ChangeNotice::Operation operation(changed);
    if (!isNutrientCell(row, col)) return;
    // A cell scrolled out of view is not cleared; the beep is the only effect.
    if (!visible) {
        messages_.beep();
        return;
    }
    try {
        NestedChange change(farm_.db());
        // Zero stands for no value; loading skips zero amounts, so the cell stays empty after a
        // reload.
        save함량(farm_.db(), nameOf(row), nutrientOf(col), 0);
        change.commit();
    } catch (const std::exception& e) {
        messages_.show(std::string(kLabelDeleteValue) + engineErrorText(e), Icon::Error);
        return;
    }
    grid.clearCell(row, col);
    if (formatColumn(col)) fitWidths();
    markChanged();
}

CompositionTableEditor::CompositionTableEditor(CompositionWindowModel& model, Messages& messages)
    : TableEditor(model.grid), model_(model), messages_(messages) {}

bool CompositionTableEditor::canEdit(int row, int col) const { return model_.isNutrientCell(row, col); }

bool CompositionTableEditor::startEdit(int row, int col) { return model_.startEdit(row, col); }

bool CompositionTableEditor::edit(int row, int col, const std::string& text) {
    // editValue rewrites its text argument, so it works on a copy and the rewritten text is
    // dropped.
    std::string shown = text;
    return model_.editValue(row, col, shown);
}

// Always passes visible as true, so the Delete key from this editor never just beeps.
void CompositionTableEditor::deleteKey(int row, int col) { model_.deleteValue(row, col, true); }

KeyResult CompositionTableEditor::key(TableKey k, bool editing, const std::string& editText) {
    if (!model_.isNutrientCell(grid_.row(), grid_.col())) return {};  // consumed
    // Keys that type nothing (page keys, Home, End) and Enter go on to the table, which moves
    // the cursor (Enter ending an edit and moving down); the rest are typing in a number.
    if (k == TableKey::Other || k == TableKey::Enter) return {.pass = true};
    return table_keys::typing(messages_, k, editing, editText, false, false);
}

std::pair<int, int> CompositionWindowModel::selectedRows() const {
    const int current = grid.row();
    // A selection end of -1, or one left outside the grid after rows were removed, falls back to
    // the current row: current 5 with end 2 gives {2, 5}.
    const int other = selectionEnd >= kCompFirstRow && selectionEnd < grid.rows() ? selectionEnd : current;
    return {std::min(current, other), std::max(current, other)};
}

ContextMenuState CompositionWindowModel::contextMenu(int row) {
    ContextMenuState s;
    // Adding is always offered, even on the header row; copy, rename and delete only on an
    // ingredient row.
    s.add = true;
    if (row >= kCompFirstRow && row < grid.rows()) {
        s.copy = s.rename = s.remove = true;
        if (row != grid.row()) {
            selectionEnd = -1;
            // The cursor goes to the clicked row and to at least the first nutrient column.
            grid.setCursor(row, std::max(grid.col(), kCompFirstNutrientCol));
        }
    }
    return s;
}

// ---- Ingredient commands ---------------------------------------------------------------

bool CompositionWindowModel::nameInTable(const std::string& name) const {
    // The grid is scanned rather than the name index, so rows added, copied or renamed since
    // loading are found.
    for (int row = kCompFirstRow; row < grid.rows(); ++row)
        if (grid.text(row, kCompNameCol) == name) return true;
    return false;
}

void CompositionWindowModel::cmd원료_추가_Click() {
    const ChangeNotice::Operation operation(changed);
    if (!askName) return;
    const std::optional<NameAnswer> answer = askName({kCaptionAdd, "", ""});
    if (!answer) return;
    try {
        NestedChange change(farm_.db());
        // The file is written first; the grid gains the row only after the commit succeeds.
        add원료(farm_.db(), answer->name, answer->category);
        change.commit();
    } catch (const std::exception& e) {
        messages_.show(std::string(kLabelAdd) + engineErrorText(e), Icon::Error);
        return;
    }
    // The new row is appended at the bottom, not at its category's place in the loaded order.
    const int row = grid.rows();
    grid.setRows(row + 1);
    grid.setText(row, kCompCategoryCol, answer->category);
    grid.setText(row, kCompNameCol, answer->name);
    selectionEnd = -1;
    // With no nutrient column, the cursor falls back to the name column.
    grid.setCursor(row, kCompFirstNutrientCol < grid.cols() ? kCompFirstNutrientCol : kCompNameCol);
    markChanged();
    fitWidths();
}

void CompositionWindowModel::cmd원료_복제_Click() {
    const ChangeNotice::Operation operation(changed);
    if (dataRows() <= 0) {
        messages_.show(kMsgNoIngredients, Icon::Warning, kTitleCopy);
        return;
    }
    const auto [from, to] = selectedRows();
    if (from != to) {
        messages_.show(kMsgCopyOneOnly, Icon::Warning);
        return;
    }
    const int source = grid.row();
    if (source < kCompFirstRow || !askName) return;
    const std::string proposal =
        make사본명(nameOf(source), [this](const std::string& name) { return nameInTable(name); });
    const std::optional<NameAnswer> answer =
        askName({kCaptionRename, grid.text(source, kCompCategoryCol), proposal});
    if (!answer) return;

    // The row is inserted under the source before the write, so the values can be read from it. It
    // is removed again if the write fails.
    const int row = source + 1;
    grid.insertRow(row);
    std::vector<std::pair<std::string, double>> values;
    for (int col = 0; col < grid.cols(); ++col) {
        // Every column is copied, the category and name as well; both are replaced once the write
        // succeeds.
        grid.cell(row, col).value = std::as_const(grid).cell(source, col).value;
        if (col >= kCompFirstNutrientCol) values.emplace_back(nutrientOf(col), grid.value(row, col));
    }
    try {
        NestedChange change(farm_.db());
        copy원료(farm_.db(), answer->name, answer->category, values);
        change.commit();
    } catch (const std::exception& e) {
        grid.removeRow(row);
        messages_.show(std::string(kLabelCopy) + engineErrorText(e), Icon::Error);
        return;
    }
    grid.setText(row, kCompCategoryCol, answer->category);
    grid.setText(row, kCompNameCol, answer->name);
    // The new row's fixed cells are given the unselected colours; setCursor then lets cursorMoved
    // paint the selection.
    paintRowCells(row, false);
    selectionEnd = -1;
    grid.setCursor(row, std::max(grid.col(), kCompFirstNutrientCol));
    markChanged();
    if (focusTable) focusTable();
    fitWidths();
}

void CompositionWindowModel::renameRow(int row) {
    const ChangeNotice::Operation operation(changed);
    if (row < kCompFirstRow || row >= grid.rows()) return;
    // Selecting a different row ends a range selection before the rename command runs on the
    // current row.
    if (row != grid.row()) {
        selectionEnd = -1;
        grid.setCursor(row, std::max(grid.col(), kCompFirstNutrientCol));
    }
    cmd원료명_수정_Click();
}

void CompositionWindowModel::cmd원료명_수정_Click() {
    const ChangeNotice::Operation operation(changed);
    if (dataRows() <= 0) {
        messages_.show(kMsgNoIngredients, Icon::Warning, kTitleEdit);
        return;
    }
    const int row = grid.row();
    if (row < kCompFirstRow || row >= grid.rows()) {
        messages_.show(kMsgChooseToRename, Icon::Warning, kTitleEdit);
        return;
    }
    if (!askName) return;
    const std::string oldName = nameOf(row);
    // The dialog starts with the row's category and name; cancelling changes nothing.
    const std::optional<NameAnswer> answer =
        askName({kCaptionRename, grid.text(row, kCompCategoryCol), oldName});
    if (!answer) return;
    try {
        NestedChange change(farm_.db());
        // The file is renamed first; the grid shows the new category and name only after the
        // commit.
        rename원료(farm_.db(), oldName, answer->name, answer->category);
        change.commit();
    } catch (const std::exception& e) {
        messages_.show(std::string(kLabelRename) + engineErrorText(e), Icon::Error);
        return;
    }
    grid.setText(row, kCompCategoryCol, answer->category);
    grid.setText(row, kCompNameCol, answer->name);
    markChanged();
    fitWidths();
}

void CompositionWindowModel::cmd원료_삭제_Click() {
    const ChangeNotice::Operation operation(changed);
    if (dataRows() <= 0) {
        messages_.show(kMsgNoIngredients, Icon::Warning, kTitleEdit);
        return;
    }
    auto [from, to] = selectedRows();
    // from is clamped past the header; with only the header row selected, to is below from and
    // nothing happens.
    from = std::max(from, kCompFirstRow);
    if (to < from) return;
    std::string question;
    const int count = to - from + 1;
    // The question names the whole table when every data row is selected, the ingredient for one
    // row, and the count otherwise.
    if (from == kCompFirstRow && to == grid.rows() - 1)
        question = "전체 자료를 삭제합니다.";
    else if (count == 1)
        question = "선택한 1개 자료(원료명:" + nameOf(from) + ")를 삭제합니다.";
    else
        question = "선택한 범위의 자료  " + std::to_string(count) + "개를 삭제합니다.";
    if (messages_.ask(question, Buttons::YesNo, Answer::No) != Answer::Yes) return;

    // Rows move up as others go: the highlight is taken off first and put back after.
    const bool hadFocus = focused_;
    focusOut();
    // Deleting from the bottom up keeps the rows still to be handled at their positions.
    for (int row = to; row >= from; --row) {
        const std::string name = nameOf(row);
        try {
            // An ingredient that other data refers to is skipped with a message, and the loop goes
            // on with the rest.
            if (!references원료(farm_.db(), name).empty()) {
                messages_.show("연관된 자료가 있어 원료(" + name + ")를 삭제할 수 없습니다.", Icon::Error);
                continue;
            }
        } catch (const std::exception& e) {
            messages_.show(std::string(kLabelDelete) + engineErrorText(e), Icon::Error);
            continue;
        }
        try {
            // Each ingredient is deleted in its own NestedChange, so a failure keeps the rows
            // already deleted.
            NestedChange change(farm_.db());
            delete원료Rows(farm_.db(), name);
            change.commit();
        } catch (const std::exception& e) {
            messages_.show(std::string(kLabelDelete) + engineErrorText(e), Icon::Error);
            continue;
        }
        grid.removeRow(row);
        markChanged();
    }
    selectionEnd = -1;
    // The cursor goes to the first deleted position, clamped to the last row left. Deleting rows 3
    // to 5 of rows 0 to 5 leaves 3 rows and puts the cursor on row 2; with no data rows left, no
    // cursor is set.
    int row = std::min(std::max(from, kCompFirstRow), grid.rows() - 1);
    int col = std::max(grid.col(), kCompFirstNutrientCol);
    if (col >= grid.cols()) col = grid.cols() - 1;
    bool refit = false;
    // Every column is reformatted, since a deleted row may have held a column's only value with
    // decimals. formatColumn runs before the ||, so no column is skipped.
    for (int c = kCompFirstNutrientCol; c < grid.cols(); ++c) refit = formatColumn(c) || refit;
    if (refit) fitWidths();
    if (row >= kCompFirstRow) grid.setCursor(row, col);
    if (hadFocus) focusIn();
    if (focusTable) focusTable();
}

}  // namespace ruvanta
