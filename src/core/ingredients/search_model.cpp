/*
 * Finds the ingredients whose names contain a text, lists each with its category and nonzero
 * nutrient values, and colours the rows the selection window has already chosen. A result's
 * selection state is held only in the text colour of its row, which isSelected reads and toggle
 * flips. Toggle then adds or removes the ingredient through the shared SelectionWindowModel.
 * Results and grid rows are appended together, so result i is expected at grid row fixedRows() +
 * i.
 */
#include "ingredients/search_model.h"

#include <SQLiteCpp/Statement.h>

#include <unordered_map>

#include "shell/numbers.h"

namespace ruvanta {

// Each "%", "_" or "\" gets a "\" before it, and the whole text is wrapped in "%". For example,
// 5%_a becomes %5\%\_a%.
std::string containsPattern(const std::string& text) {
    std::string p = "%";
    for (char ch : text) {
        if (ch == '%' || ch == '_' || ch == '\\') p += '\\';
        p += ch;
    }
    p += '%';
    return p;
}

IngredientSearchModel::IngredientSearchModel(SelectionWindowModel& selection) : sel_(selection) {}

void IngredientSearchModel::setup() {
    // Runs at the start of every search as well as on open, so each search begins from a freshly
    // set-up list.
    SelectionWindowModel::setupList(fGrid, "검색된 원료", false, sel_.nutrients);
    fGrid.column(fcol::원료구분).hidden = false;
    fGrid.column(fcol::원료구분).width = kSelectedCategoryWidth;
    fGrid.cell(0, fcol::원료명).bold = true;
    fGrid.cell(0, fcol::원료명).fore = clrEditFore;
}

void IngredientSearchModel::open(const std::string& text) {
    // The nutrients are the selection window's, read when it loaded (which has shown
    // the message when there are none).
    setup();
    search(text);
}

bool IngredientSearchModel::search(const std::string& text) {
    if (!sel_.checkSearchText(text)) return false;
    BusyGuard busy(sel_.messages());
    setup();
    results.clear();
    SQLite::Database& db = sel_.farm().db();
    // The pattern is a bound value, and the text's own wildcard characters are escaped, so
    // what the user typed is always matched as it stands. The file's collation makes Latin
    // letters match without regard to case.
    SQLite::Statement q(db, "select 원료구분, 원료명 from 원료명 where 원료명 like ? escape '\\'");
    q.bind(1, containsPattern(trim(text)));
    // Maps each name to its grid row so nutrient rows can be placed. With duplicate names, emplace
    // keeps the first row.
    std::unordered_map<std::string, int> rowOf;
    while (q.executeStep()) {
        FoundIngredient f{q.getColumn(0).getString(), q.getColumn(1).getString()};
        const int r = fGrid.rows();
        fGrid.setRows(r + 1);
        fGrid.setRowColors(r, 0, fGrid.cols() - 1, clrEditBack, clrListFore);
        fGrid.setText(r, fcol::원료구분, f.category);
        fGrid.setText(r, fcol::원료명, f.name);
        rowOf.emplace(f.name, r);
        results.push_back(std::move(f));
    }
    // With no matches, the nutrient table is not read at all.
    if (results.empty()) return true;
    // Reads the whole nutrient table and skips the ingredients that were not found.
    SQLite::Statement v(db, "select * from 원료성분표 where 함량 <> 0 order by 원료명, 영양소명");
    while (v.executeStep()) {
        auto it = rowOf.find(v.getColumn("원료명").getString());
        if (it == rowOf.end()) continue;
        const std::string nutrient = v.getColumn("영양소명").getString();
        const int j = sel_.seek영양소명(nutrient);
        // A nutrient the selection window does not know shows an error and stops filling values,
        // so later values stay blank. The search still returns true.
        if (j < 0) {
            sel_.messages().show(std::string(kMsgCompMissingNutrient) + "\n" + nutrient, Icon::Error);
            break;
        }
        fGrid.setValue(it->second, fcol::firstNutrient + j, v.getColumn("함량").getDouble());
    }
    SelectionWindowModel::fitNutrientPatterns(fGrid, fcol::firstNutrient);
    const Grid& chosen = sel_.selected;
    // Marks each found ingredient that is already chosen, using the result index to find its grid
    // row.
    for (int r = chosen.fixedRows(); r < chosen.rows(); ++r) {
        const int i = seek_F_원료명(chosen.text(r, scol::원료명));
        if (i < 0) continue;
        for (int c = 0; c < fGrid.cols(); ++c) fGrid.cell(fGrid.fixedRows() + i, c).fore = clrEditFore;
    }
    fGrid.setCursor(fGrid.fixedRows(), fcol::원료명);
    return true;
}

bool IngredientSearchModel::isSelected(int row) const {
    return row >= fGrid.fixedRows() && row < fGrid.rows() &&
           fGrid.cell(row, fcol::원료명).fore == clrEditFore;
}

void IngredientSearchModel::toggle(int row) {
    if (row < fGrid.fixedRows() || row >= fGrid.rows()) return;
    const std::string category = fGrid.text(row, fcol::원료구분), name = fGrid.text(row, fcol::원료명);
    // at.row is negative when the ingredient is not shown in the selection window's lists, and
    // those lists are then left alone.
    const ListRow at = sel_.seek_I_원료명(name);
    if (isSelected(row)) {
        sel_.removeChosen(category, name);
        if (at.row >= 0) sel_.markRow(at.list, at.row, false);
        fGrid.setRowColors(row, 0, fGrid.cols() - 1, clrEditBack, clrListFore);
    } else {
        for (int c = 0; c < fGrid.cols(); ++c) fGrid.cell(row, c).fore = clrEditFore;
        if (at.row >= 0) sel_.markRow(at.list, at.row, true);
        std::vector<CellValue> values;
        // Passes the nutrient columns in column order as the values of the newly chosen
        // ingredient.
        for (int c = fcol::firstNutrient; c < fGrid.cols(); ++c) values.push_back(fGrid.cell(row, c).value);
        sel_.appendChosen(category, name, values);
    }
    sel_.saveEnabled = true;
}

// Linear scan that returns the first matching result.
int IngredientSearchModel::seek_F_원료명(const std::string& name) const {
    for (size_t i = 0; i < results.size(); ++i)
        if (results[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace ruvanta
