/*
 * Loads, edits and saves one group's ingredient choice against the farm database. Loading runs in
 * a fixed order: set up the lists, fill the category and base-feed rows, index every source name,
 * add the library values, then read the group's stored choice and its values before marking
 * differences. Selecting recolours a source row and appends or removes the matching row of
 * `selected`, and saveEnabled records unsaved edits. Saving compares `selected` with loadedChoice
 * inside one NestedChange, rewrites the group's nutrient values, then makes the saved rows the new
 * loadedChoice.
 */
#include "ingredients/selection_model.h"

#include <SQLiteCpp/Statement.h>

#include <algorithm>
#include <exception>
#include <utility>

#include "farmfile/engine_errors.h"
#include "farmfile/name_lookup.h"
#include "farmfile/pending_changes.h"
#include "formulation/base_feed.h"
#include "shell/numbers.h"

namespace ruvanta {

namespace {

// The standard minerals a group without any choice starts with.
const char* const kStandardMinerals[] = {"인산칼슘(DCP)", "석회석", "물"};

}  // namespace

SelectionWindowModel::SelectionWindowModel(FarmDb& farm, Messages& messages)
    : farm_(farm), messages_(messages) {}

// ---- Set-up ----------------------------------------------------------------------------

void SelectionWindowModel::setupList(Grid& grid, const std::string& nameHeader, bool amountColumn,
                                     const std::vector<NutrientEntry>& nutrients) {
    // The selected list has the extra amount column, so its nutrients start one column later: 3
    // instead of 2.
    const int first = amountColumn ? scol::firstNutrient : lcol::firstNutrient;
    grid.clearSpans();
    grid.resize(0, 0);
    grid.setFixedRows(1);
    grid.setFixedCols(0);
    grid.resize(1, first + static_cast<int>(nutrients.size()));
    // Every column's settings are reset, so widths, patterns and hidden flags from an earlier
    // set-up don't carry over into this one.
    for (int c = 0; c < grid.cols(); ++c) grid.column(c) = GridColumn{};
    grid.setText(0, lcol::원료구분, "원료구분");
    grid.setText(0, lcol::원료명, nameHeader);
    // lcol and scol share indices 0 and 1, so the lcol names serve both kinds of list; the
    // category column is shown only in the selected list.
    grid.column(lcol::원료구분).hidden = !amountColumn;
    if (amountColumn) {
        grid.setText(0, scol::배합량, "배합량\n(kg)");
        grid.column(scol::배합량).align = Align::Right;
        grid.column(scol::배합량).pattern = "#,##0.000";
        grid.column(scol::원료구분).width = kSelectedCategoryWidth;
        grid.column(scol::원료명).width = kSelectedNameWidth;
    }
    for (size_t j = 0; j < nutrients.size(); ++j) {
        const int c = first + static_cast<int>(j);
        grid.setText(0, c, nutrients[j].name + "\n(" + nutrients[j].unit + ")");
        grid.column(c).align = Align::Right;
        // Zero decimals for now; fitNutrientPatterns widens the pattern once values are filled.
        grid.column(c).pattern = numberPattern(0);
    }
    for (int c = 0; c < grid.cols(); ++c)
        grid.cell(0, c).back = amountColumn ? clrSelectedHeaderBack : clrFixedBack;
    grid.setCursor(0, lcol::원료명);
}

// Each nutrient column gets the most decimals any of its numeric data cells needs, capped at 2,
// and the row scan stops once 2 is reached. For example, 1.5 and 3.25 give 2 decimals, while 4 and
// 7 give 0.
void SelectionWindowModel::fitNutrientPatterns(Grid& grid, int firstNutrientCol) {
    for (int c = firstNutrientCol; c < grid.cols(); ++c) {
        int decimals = 0;
        for (int r = grid.fixedRows(); r < grid.rows() && decimals < 2; ++r) {
            if (const std::optional<double> v = grid.number(r, c))
                decimals = std::max(decimals, std::min(2, decimalsOf(*v)));
        }
        grid.column(c).pattern = numberPattern(decimals);
    }
    grid.touch();
}

// ---- Loading ---------------------------------------------------------------------------

void SelectionWindowModel::load선택원료(const std::string& groupName) {
    BusyGuard busy(messages_);
    group = groupName;
    // The index and the loaded choice are rebuilt from scratch, so loading another group keeps
    // nothing of the previous one.
    index_.clear();
    loadedChoice.clear();
    saved = false;
    readNutrients();
    fillCategoryLists();
    fillBaseFeeds();
    // The index is built only after both the category lists and the base feeds are filled, because
    // fillLibraryValues, readChoice and markDifferences find rows through it. emplace keeps the
    // first row for a repeated name, so a duplicate resolves to the earlier list.
    for (int k = 0; k < kSourceLists; ++k) {
        const Grid& g = lists[static_cast<size_t>(k)];
        for (int r = g.fixedRows(); r < g.rows(); ++r) index_.emplace(g.text(r, lcol::원료명), ListRow{k, r});
    }
    fillLibraryValues();
    for (Grid& g : lists) fitNutrientPatterns(g, lcol::firstNutrient);
    // readChoice needs the index and the marked library rows. fillGroupValues relies on
    // loadedChoice entry i being selected row i+1, so nothing may touch `selected` in between.
    readChoice();
    fillGroupValues();
    fitNutrientPatterns(selected, scol::firstNutrient);
    // Cleared after reading the stored choice, so loading alone is no change; only the mineral
    // preselection just below can set it again.
    saveEnabled = false;
    // Only a group with no stored row at all gets the standard minerals.
    if (selected.rows() == selected.fixedRows()) preselectMinerals();
    markDifferences();
    // Row 1 is the first data row when there is one; otherwise the cursor stays on the header row.
    selected.setCursor(selected.rows() > 1 ? 1 : 0, scol::원료명);
}

void SelectionWindowModel::readNutrients() {
    nutrients.clear();
    SQLite::Database& db = farm_.db();
    for (const NutrientName& n : nutrientNames(db)) nutrients.push_back({n.name, n.unit, n.order});
    // An empty nutrient table only shows an error; set-up still runs and gives lists without
    // nutrient columns.
    if (nutrients.empty()) messages_.show(kMsgNoNutrients, Icon::Error);
    for (int k = 0; k < kSelectionCategoryLists; ++k)
        setupList(lists[static_cast<size_t>(k)], "", false, nutrients);
    setupList(lists[kBaseFeedList], k밑사료, false, nutrients);
    setupList(selected, "선택된 원료", true, nutrients);
}

void SelectionWindowModel::fillCategoryLists() {
    SQLite::Database& db = farm_.db();
    std::vector<std::string> categories;
    {
        // Categories come in 표시순서 order, and the k-th one becomes list k.
        SQLite::Statement q(db, "select * FROM 원료구분 order by 표시순서");
        while (q.executeStep()) categories.push_back(q.getColumn("원료구분").getString());
    }
    SQLite::Statement q(db, "select 원료명 from 원료명 where 원료구분 = ? order by 원료명");
    // Only the first four categories get a list. Extra categories are ignored, and with fewer than
    // four the remaining lists keep a blank header and no rows.
    for (int k = 0; k < kSelectionCategoryLists && k < static_cast<int>(categories.size()); ++k) {
        Grid& g = lists[static_cast<size_t>(k)];
        const std::string& category = categories[static_cast<size_t>(k)];
        g.setText(0, lcol::원료명, category);
        // One prepared statement serves every category; it is reset before each new binding.
        q.reset();
        q.bind(1, category);
        while (q.executeStep()) {
            const int r = g.rows();
            g.setRows(r + 1);
            g.setText(r, lcol::원료구분, category);
            g.setText(r, lcol::원료명, q.getColumn(0).getString());
            g.setRowColors(r, 0, g.cols() - 1, clrEditBack, clrListFore);
        }
    }
}

void SelectionWindowModel::fillLibraryValues() {
    SQLite::Database& db = farm_.db();
    SQLite::Statement n(db, "select count(*) as recCnt FROM 원료성분표 where 함량 <> 0");
    // With no nonzero composition rows, nothing is read and no message is shown.
    if (!n.executeStep() || n.getColumn(0).getInt() == 0) return;
    SQLite::Statement q(db, "select * FROM 원료성분표 where 함량 <> 0 order by 원료명, 영양소명");
    while (q.executeStep()) {
        const std::string name = q.getColumn("원료명").getString();
        const ListRow at = seek_I_원료명(name);
        // The first composition row whose ingredient is in no source list ends the whole fill
        // after one message; later rows are not read.
        if (at.row < 0) {
            messages_.show(std::string(kMsgCompMissingIngredient) + "\n" + name, Icon::Error);
            return;
        }
        const std::string nutrient = q.getColumn("영양소명").getString();
        const int j = seek영양소명(nutrient);
        if (j < 0) {
            messages_.show(std::string(kMsgCompMissingNutrient) + "\n" + nutrient, Icon::Error);
            return;
        }
        // j is the nutrient's position in `nutrients`, which is also its offset from the list's
        // first nutrient column.
        lists[static_cast<size_t>(at.list)].setValue(at.row, lcol::firstNutrient + j,
                                                     q.getColumn("함량").getDouble());
    }
}

void SelectionWindowModel::fillBaseFeeds() {
    SQLite::Database& db = farm_.db();
    Grid& g = lists[kBaseFeedList];
    FormulationWorksheet names;  // only its nutrient list, to name the computed values
    names.setNutrients(nutrients);
    SQLite::Statement nested(db, "select count(*) from 원료선택 where 축군명 = ? and 원료구분 = ?");
    // Every other group is a candidate base feed; the group being edited is excluded, so it can
    // never be its own base.
    SQLite::Statement q(db, "select 축군명 from 축군 where 축군명 <> ?");
    q.bind(1, group);
    while (q.executeStep()) {
        const std::string other = q.getColumn(0).getString();
        nested.reset();
        nested.bind(1, other);
        nested.bind(2, k밑사료);
        // A group that itself uses a base feed is not offered, so base feeds never nest.
        if (nested.executeStep() && nested.getColumn(0).getInt() > 0) continue;
        const int r = g.rows();
        g.setRows(r + 1);
        g.setText(r, lcol::원료구분, k밑사료);
        g.setText(r, lcol::원료명, other);
        g.setRowColors(r, 0, g.cols() - 1, clrEditBack, clrListFore);
        // The other group's computed values go into the columns whose nutrient name is registered,
        // rounded to 2 places; a name missing from `nutrients` is skipped.
        const BaseFeedValues v = baseFeedValues(names, db, other);
        const std::pair<const char*, double> put[] = {
            {"단가", v.price},    {"건물", v.건물},     {"수분", v.수분},     {"TDN", v.tdn},
            {"조단백", v.조단백}, {"조지방", v.조지방}, {"조회분", v.조회분}, {"조섬유", v.조섬유},
            {"ADF", v.adf},       {"NDF", v.ndf},       {"칼슘", v.칼슘},     {"인", v.인}};
        for (const auto& [nutrient, value] : put) {
            const int j = seek영양소명(nutrient);
            if (j >= 0) g.setNonZero(r, lcol::firstNutrient + j, R(value, 2));
        }
    }
}

void SelectionWindowModel::readChoice() {
    SQLite::Database& db = farm_.db();
    // Base feeds are read first, then ordinary ingredients in category display order, so base
    // feeds sit at the top of the selected list.
    SQLite::Statement bases(db,
                            "select 원료구분, 원료명, 원물배합량 from 원료선택 "
                            "where 축군명 = ? and 원료구분 = ? order by 원료명");
    bases.bind(1, group);
    bases.bind(2, k밑사료);
    // The inner join drops stored rows whose category is not in 원료구분. Such rows are neither shown
    // nor put in loadedChoice, so the save's per-row delete never removes them.
    SQLite::Statement feeds(db,
                            "select s.원료구분, s.원료명, s.원물배합량 from 원료선택 s "
                            "inner join 원료구분 c on s.원료구분 = c.원료구분 "
                            "where s.축군명 = ? and s.원료구분 <> ? "
                            "order by c.표시순서, s.원료구분, s.원료명");
    feeds.bind(1, group);
    feeds.bind(2, k밑사료);
    for (SQLite::Statement* q : {&bases, &feeds}) {
        while (q->executeStep()) {
            ChosenIngredient c{q->getColumn(0).getString(), q->getColumn(1).getString(),
                               q->getColumn(2).getDouble()};
            const int r = selected.rows();
            selected.setRows(r + 1);
            selected.setRowColors(r, 0, selected.cols() - 1, clrEditBack, clrListFore);
            selected.setText(r, scol::원료구분, c.category);
            selected.setText(r, scol::원료명, c.name);
            selected.setNonZero(r, scol::배합량, c.amount);
            const ListRow at = seek_I_원료명(c.name);
            // A chosen name found in no source list still gets a selected row but marks nothing.
            if (at.row >= 0) markRow(at.list, at.row, true);
            // The entry's index matches its row in `selected` minus the header, and
            // fillGroupValues depends on that.
            loadedChoice.push_back(std::move(c));
        }
    }
}

void SelectionWindowModel::fillGroupValues() {
    SQLite::Database& db = farm_.db();
    SQLite::Statement q(db,
                        "select 원료명, 영양소명, 함량 from 축군원료성분표 "
                        "where 축군명 = ? and 함량 <> 0 order by 원료명, 영양소명");
    q.bind(1, group);
    while (q.executeStep()) {
        const std::string name = q.getColumn(0).getString();
        int row = -1;
        // The name is looked up linearly in loadedChoice, and index i maps to selected row
        // fixedRows()+i; with one header row, the third loaded ingredient is row 3. A name chosen
        // twice resolves to its first row.
        for (size_t i = 0; i < loadedChoice.size() && row < 0; ++i)
            if (loadedChoice[i].name == name) row = selected.fixedRows() + static_cast<int>(i);
        // As in fillLibraryValues, the first unknown ingredient or nutrient ends the fill after
        // one message.
        if (row < 0) {
            messages_.show(std::string(kMsgCompMissingIngredient) + "\n" + name, Icon::Error);
            return;
        }
        const std::string nutrient = q.getColumn(1).getString();
        const int j = seek영양소명(nutrient);
        if (j < 0) {
            messages_.show(std::string(kMsgCompMissingNutrient) + "\n" + nutrient, Icon::Error);
            return;
        }
        selected.setValue(row, scol::firstNutrient + j, q.getColumn(2).getDouble());
    }
}

void SelectionWindowModel::preselectMinerals() {
    // The standard minerals are looked for only in the last category list, index 3, each by exact
    // name; a mineral absent there is skipped.
    const Grid& g = lists[kSelectionCategoryLists - 1];
    for (int r = g.fixedRows(); r < g.rows(); ++r)
        for (const char* mineral : kStandardMinerals)
            if (g.text(r, lcol::원료명) == mineral && !isSelected(kSelectionCategoryLists - 1, r))
                toggle선택원료(kSelectionCategoryLists - 1, r);
}

// For each chosen row that has a source row, every nutrient whose value is not exactly equal to
// the library value turns the nutrient, category and name cells yellow in both lists.
void SelectionWindowModel::markDifferences() {
    const int n = static_cast<int>(nutrients.size());
    for (int r = selected.fixedRows(); r < selected.rows(); ++r) {
        const ListRow at = seek_I_원료명(selected.text(r, scol::원료명));
        if (at.row < 0) continue;
        Grid& src = lists[static_cast<size_t>(at.list)];
        for (int j = 0; j < n; ++j) {
            const int sc = scol::firstNutrient + j, lc = lcol::firstNutrient + j;
            if (selected.cell(r, sc).value == std::as_const(src).cell(at.row, lc).value) continue;
            for (int c : {sc, scol::원료구분, scol::원료명}) selected.cell(r, c).back = clrDiffBack;
            for (int c : {lc, lcol::원료구분, lcol::원료명}) src.cell(at.row, c).back = clrDiffBack;
        }
    }
}

// ---- Selecting -------------------------------------------------------------------------

bool SelectionWindowModel::isDataRow(int list, int row) const {
    // Only the five source lists qualify; the selected list is not addressable here.
    if (list < 0 || list >= kSourceLists) return false;
    const Grid& g = lists[static_cast<size_t>(list)];
    return row >= g.fixedRows() && row < g.rows();
}

bool SelectionWindowModel::isSelected(int list, int row) const {
    // Selection is kept only as the name cell's foreground colour, so anything that recolours that
    // cell also changes the answer.
    return isDataRow(list, row) &&
           lists[static_cast<size_t>(list)].cell(row, lcol::원료명).fore == clrEditFore;
}

void SelectionWindowModel::markRow(int list, int row, bool selectedRow) {
    if (!isDataRow(list, row)) return;
    Grid& g = lists[static_cast<size_t>(list)];
    if (selectedRow) {
        // Selecting changes only foreground colours, which keeps a yellow difference mark;
        // unselecting resets the whole row's colours, which clears it.
        for (int c = 0; c < g.cols(); ++c) g.cell(row, c).fore = clrEditFore;
    } else {
        g.setRowColors(row, 0, g.cols() - 1, clrEditBack, clrListFore);
    }
}

void SelectionWindowModel::appendChosen(const std::string& category, const std::string& name,
                                        const std::vector<CellValue>& values) {
    const int r = selected.rows();
    selected.setRows(r + 1);
    selected.setRowColors(r, 0, selected.cols() - 1, clrEditBack, clrListFore);
    selected.setText(r, scol::원료구분, category);
    selected.setText(r, scol::원료명, name);
    // Values beyond the selected list's last column are dropped; both lists have one column per
    // nutrient, so they normally all fit.
    for (size_t j = 0; j < values.size() && scol::firstNutrient + static_cast<int>(j) < selected.cols(); ++j)
        selected.cell(r, scol::firstNutrient + static_cast<int>(j)).value = values[j];
    fitNutrientPatterns(selected, scol::firstNutrient);
    selected.setCursor(r, scol::원료명);
    saveEnabled = true;
}

bool SelectionWindowModel::removeChosen(const std::string& category, const std::string& name) {
    for (int r = selected.fixedRows(); r < selected.rows(); ++r) {
        // Category and name must both match, so the same name under two categories counts as two
        // rows.
        if (selected.text(r, scol::원료구분) != category || selected.text(r, scol::원료명) != name) continue;
        selected.removeRow(r);
        // After removing the last row, the cursor moves to the new last row, which is the header
        // when no data row is left.
        if (selected.row() >= selected.rows()) selected.setCursor(selected.rows() - 1, scol::원료명);
        saveEnabled = true;
        return true;
    }
    return false;
}

void SelectionWindowModel::toggle선택원료(int list, int row) {
    if (!isDataRow(list, row)) return;
    Grid& g = lists[static_cast<size_t>(list)];
    const std::string category = g.text(row, lcol::원료구분), name = g.text(row, lcol::원료명);
    if (isSelected(list, row)) {
        removeChosen(category, name);
        markRow(list, row, false);
    } else {
        // The row is marked before the append, so it already counts as selected when appendChosen
        // runs.
        markRow(list, row, true);
        std::vector<CellValue> values;
        // Values are copied by position: source column firstNutrient+j becomes selected column
        // firstNutrient+j, so the third nutrient moves from column 4 to column 5.
        for (int c = lcol::firstNutrient; c < g.cols(); ++c)
            values.push_back(std::as_const(g).cell(row, c).value);
        appendChosen(category, name, values);
    }
    saveEnabled = true;
}

void SelectionWindowModel::deselect(int row) {
    if (row < selected.fixedRows() || row >= selected.rows()) return;
    // The source row is found by name only; unlike toggle선택원료, the category is not checked.
    const ListRow at = seek_I_원료명(selected.text(row, scol::원료명));
    if (at.row >= 0) markRow(at.list, at.row, false);
    selected.removeRow(row);
    if (selected.row() >= selected.rows()) selected.setCursor(selected.rows() - 1, scol::원료명);
    saveEnabled = true;
}

// ---- Lookups ---------------------------------------------------------------------------

ListRow SelectionWindowModel::seek_I_원료명(const std::string& name) const {
    auto it = index_.find(name);
    // A missing name gives the default ListRow with row -1, which every caller tests.
    return it == index_.end() ? ListRow{} : it->second;
}

int SelectionWindowModel::seek영양소명(const std::string& name) const {
    for (size_t j = 0; j < nutrients.size(); ++j)
        if (nutrients[j].name == name) return static_cast<int>(j);
    return -1;
}

bool SelectionWindowModel::checkSearchText(const std::string& text) {
    if (!trim(text).empty()) return true;
    messages_.show(kMsgEmptySearch, Icon::Warning);
    return false;
}

// ---- Saving and closing ----------------------------------------------------------------

bool SelectionWindowModel::save선택원료() {
    SQLite::Database& db = farm_.db();
    BusyGuard busy(messages_);
    // Both lambdas match category and name together, scanning the grid or the loaded list on each
    // call.
    auto chosenNow = [&](const std::string& category, const std::string& name) {
        for (int r = selected.fixedRows(); r < selected.rows(); ++r)
            if (selected.text(r, scol::원료구분) == category && selected.text(r, scol::원료명) == name)
                return true;
        return false;
    };
    auto chosenBefore = [&](const std::string& category, const std::string& name) {
        return std::any_of(loadedChoice.begin(), loadedChoice.end(), [&](const ChosenIngredient& c) {
            return c.category == category && c.name == name;
        });
    };
    try {
        // Every delete and insert shares this NestedChange. If a statement throws, commit is not
        // reached and the handler reports the error; loadedChoice and saved keep their values.
        NestedChange tx(db);
        // This deletes rows with an empty category or name for every group, not only this one.
        db.exec("delete from 원료선택 where 원료구분='' or 원료명=''");
        SQLite::Statement drop(db, "delete from 원료선택 where 축군명 = ? and 원료구분 = ? and 원료명 = ?");
        // Only loaded rows that are no longer chosen are deleted; rows still chosen are left
        // untouched, including their stored amounts and limits.
        for (const ChosenIngredient& c : loadedChoice) {
            if (chosenNow(c.category, c.name)) continue;
            drop.reset();
            drop.bind(1, group);
            drop.bind(2, c.category);
            drop.bind(3, c.name);
            drop.exec();
        }
        // Nutrient values are replaced wholesale: all of the group's rows are deleted and then
        // rewritten from the grid.
        SQLite::Statement clear(db, "delete from 축군원료성분표 where 축군명 = ?");
        clear.bind(1, group);
        clear.exec();
        SQLite::Statement add(
            db, "insert into 원료선택(축군명, 원료명, 원료구분, 배합량상한) values (?, ?, ?, 999)");
        SQLite::Statement value(db,
                                "insert into 축군원료성분표(축군명, 원료명, 원료구분, 영양소명, 함량) "
                                "values (?, ?, ?, ?, ?)");
        for (int r = selected.fixedRows(); r < selected.rows(); ++r) {
            const std::string category = selected.text(r, scol::원료구분),
                              name = selected.text(r, scol::원료명);
            // Only pairs absent from loadedChoice are inserted, with an upper limit of 999. A row
            // deselected and reselected before saving is therefore neither deleted nor inserted.
            if (!chosenBefore(category, name)) {
                add.reset();
                add.bind(1, group);
                add.bind(2, name);
                add.bind(3, category);
                add.exec();
            }
            // A row without a name may still get its 원료선택 row, but it gets no nutrient values.
            if (name.empty()) continue;
            for (size_t j = 0; j < nutrients.size(); ++j) {
                const double v = selected.value(r, scol::firstNutrient + static_cast<int>(j));
                // Zeros are not stored, matching the loads, which read only nonzero 함량.
                if (v == 0) continue;
                value.reset();
                value.bind(1, group);
                value.bind(2, name);
                value.bind(3, category);
                value.bind(4, nutrients[j].name);
                value.bind(5, v);
                value.exec();
            }
        }
        tx.commit();
    } catch (const std::exception& e) {
        messages_.show(std::string("원료선택 저장:") + engineErrorText(e), Icon::Error);
        return false;
    }
    // What is stored now is the loaded choice of the next save.
    loadedChoice.clear();
    // The amount comes from the selected list's amount column, which readChoice filled from 원물배합량.
    for (int r = selected.fixedRows(); r < selected.rows(); ++r)
        loadedChoice.push_back({selected.text(r, scol::원료구분), selected.text(r, scol::원료명),
                                selected.value(r, scol::배합량)});
    saved = true;
    return true;
}

bool SelectionWindowModel::cmd저장_Click() {
    // After a failed save, saveEnabled stays on, so a later close asks again.
    if (!save선택원료()) return false;
    saveEnabled = false;
    return true;
}

bool SelectionWindowModel::queryClose(CloseReason reason) {
    if (!saveEnabled) return true;
    if (reason == CloseReason::System) {
        // The session is ending: the choice is kept without a question.
        (void)cmd저장_Click();
        return true;
    }
    // Yes closes only when the save succeeds, No closes without saving, and any other answer keeps
    // the window open.
    switch (messages_.ask(kAskSaveSelection, Buttons::YesNoCancel, Answer::Yes, Icon::None)) {
        case Answer::Yes:
            return cmd저장_Click();
        case Answer::No:
            return true;
        default:
            return false;
    }
}

}  // namespace ruvanta
