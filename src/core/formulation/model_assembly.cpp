#include "formulation/model_assembly.h"

#include <SQLiteCpp/Statement.h>

#include <cmath>
#include <set>
#include <unordered_map>

#include "farmfile/composition_checks.h"
#include "farmfile/name_lookup.h"
#include "farmfile/prepared.h"
#include "formulation/base_feed.h"
#include "formulation/extra_limits.h"
#include "formulation/ration_lines.h"
#include "formulation/stored_composition.h"
#include "shell/numbers.h"

namespace ruvanta {

namespace {

// find원료 for many names at once: the first entry of each name.
std::unordered_map<std::string, int> ingredientIndex(const FormulationWorksheet& ws) {
    std::unordered_map<std::string, int> index;
    index.reserve(ws.ingredients.size());
    for (int i = 0; i < ws.ingredientCount(); ++i)
        index.emplace(ws.ingredients[static_cast<size_t>(i)].name, i);
    return index;
}

int lookup(const std::unordered_map<std::string, int>& index, const std::string& name) {
    auto it = index.find(name);
    return it == index.end() ? -1 : it->second;
}

// Names as the file compares them (Latin letters without regard to case).
struct FileOrder {
    bool operator()(const std::string& a, const std::string& b) const { return nocaseLess(a, b); }
};

// The categories of the copy rows that belong to ingredient rows the table shows: rows of a
// category that no longer exists are left out with their ingredient rows (load원료선택).
std::set<std::string, FileOrder> shownCategories(SQLite::Database& db) {
    std::set<std::string, FileOrder> shown = {k밑사료};
    Prepared q(db, "select 원료구분 from 원료구분");
    while (q.executeStep()) shown.insert(q.getColumn(0).getString());
    return shown;
}

void readError(Messages& messages, const char* what, const std::string& name) {
    messages.show(std::string("원료성분표 읽기오류: ") + what + "을 찾을 수 없습니다.\n" + name, Icon::Error);
}

}  // namespace

bool loadNutrients(FormulationWorksheet& ws, SQLite::Database& db, Messages& messages) {
    std::vector<NutrientEntry> list;
    for (const NutrientName& n : nutrientNames(db)) list.push_back({n.name, n.unit, n.order});
    const bool ok = !list.empty();
    if (!ok) messages.show("영양소명이 등록되지 않았습니다.", Icon::Error);
    ws.setNutrients(std::move(list));
    return ok;
}

bool loadComposition(FormulationWorksheet& ws, SQLite::Database& db, const std::string& group,
                     Messages& messages) {
    std::set<std::string> names;
    for (const IngredientEntry& e : ws.ingredients)
        if (!e.name.empty()) names.insert(e.name);
    return loadComposition(ws, db, messages, readStoredComposition(db, group, names));
}

bool loadComposition(FormulationWorksheet& ws, SQLite::Database& db, Messages& messages,
                     const StoredComposition& read) {
    ws.sizeComp();
    const int rows = ws.comp.rows();
    const int cols = ws.comp.cols();
    const auto index = ingredientIndex(ws);

    // The group's stored copy, read in the order of names and nutrients up to the first row
    // of an ingredient or a nutrient the lists lack. The rows are taken in the copy's own
    // order: rows that fill the same cell have the same name and nutrient, so that is also
    // their order by name.
    const auto shownCategory = shownCategories(db);
    std::unordered_map<std::string, int> nutrientIndex;  // find영양소: the first of a name
    for (int j = static_cast<int>(ws.nutrients.size()) - 1; j >= 0; --j)
        nutrientIndex[ws.nutrients[static_cast<size_t>(j)].name] = j;
    const std::vector<CopyRow>& copy = read.copyRows();
    // Where each row of the copy goes: whether the table shows it, and its ingredient row
    // and nutrient column (-1 for one the lists lack). The copy is in the order of its key,
    // so a category or a name is mostly that of the row before.
    struct Cell {
        bool shown = false;
        int ingredient = -1, nutrient = -1;
    };
    std::vector<Cell> cells(copy.size());
    const std::string* category = nullptr;
    const std::string* name = nullptr;
    bool categoryShown = false;
    int ingredient = -1;
    for (size_t k = 0; k < copy.size(); ++k) {
        const CopyRow& row = copy[k];
        if (!row.content.nonZero()) continue;
        if (!category || *category != row.category) {
            category = &row.category;
            categoryShown = shownCategory.count(row.category) > 0;
        }
        if (!categoryShown) continue;
        if (!name || *name != row.name) {
            name = &row.name;
            ingredient = lookup(index, row.name);
        }
        const auto j = nutrientIndex.find(row.nutrient);
        cells[k] = {true, ingredient, j == nutrientIndex.end() ? -1 : j->second};
    }
    auto cellOf = [&](const CopyRow& row) -> const Cell& {
        return cells[static_cast<size_t>(&row - copy.data())];
    };
    const size_t unknown = firstByName(copy, [&](const CopyRow& row) {
        const Cell& c = cellOf(row);
        return c.shown && (c.ingredient < 0 || c.nutrient < 0);
    });
    for (size_t k = 0; k < copy.size(); ++k) {
        const Cell& c = cells[k];
        if (!c.shown || (unknown < copy.size() && !beforeByName(copy, k, unknown))) continue;
        ws.comp(ws.ingRow(c.ingredient), c.nutrient) = copy[k].content.number;
    }
    if (unknown < copy.size()) {
        const CopyRow& row = copy[unknown];
        if (lookup(index, row.name) < 0)
            readError(messages, "원료명", row.name);
        else
            readError(messages, "영양소명", row.nutrient);
        return false;
    }

    // The farm's composition table, for the listed ingredients only (the other rows of the
    // table take no part).
    Matrix<double> lib;
    lib.resize(rows, cols, -1.0);
    for (int i = 0; i < ws.ingredientCount(); ++i) {
        const std::string& name = ws.ingredients[static_cast<size_t>(i)].name;
        if (name.empty() || lookup(index, name) != i) continue;  // first entry of a name only
        for (const FarmCompositionRow& row : read.farmRows(name)) {
            // The database compares names without regard to case; the list does not.
            if (!row.content.nonZero() || row.name != name) continue;
            const int j = ws.find영양소(row.nutrient);
            if (j < 0) {
                readError(messages, "영양소명", row.nutrient);
                return false;
            }
            lib(ws.ingRow(i), j) = row.content.number;
        }
    }

    // Base feeds: computed from the other group's saved ration.
    for (int i = 0; i < ws.ingredientCount(); ++i) {
        if (ws.ingredients[static_cast<size_t>(i)].category == k밑사료) calc밑사료(ws, db, ws.ingRow(i), lib);
    }

    // Refresh: take over every value that differs from the stored one.
    int changes = 0;
    for (int r = 0; r < rows; ++r)
        for (int j = 0; j < cols; ++j) {
            const double v = lib(r, j);
            if (v >= 0 && std::fabs(ws.comp(r, j) - v) > 0.001) {
                ws.comp(r, j) = v;
                ws.compMarked(r, j) = true;
                ++changes;
            }
        }
    ws.compChanges = changes;

    // Prices.
    if (ws.pos단가 >= 0) {
        for (int i = 0; i < ws.ingredientCount(); ++i) {
            const int r = ws.ingRow(i);
            if (ws.ingredients[static_cast<size_t>(i)].name.empty() || r >= ws.iGrid.rows()) continue;
            ws.iGrid.setValue(r, icol::단가, plainValue(ws.comp(r, ws.pos단가)));
        }
        FormulationWorksheet::fitColFormat(ws.iGrid, icol::단가, 1);
    }

    if (changes > 0) {
        ws.status = CalcStatus::NeedsRecalc;
        messages.show("원료성분표가 변경되었습니다.\n다시 배합비계산을 하십시오.", Icon::Warning);
    }
    return true;
}

void buildLp(const FormulationWorksheet& ws, LpProblem& problem) {
    // Rows: the requirement items except 수분함량.
    std::vector<int> rowItems;
    for (int p = 0; p < static_cast<int>(ws.items.size()); ++p)
        if (ws.items[static_cast<size_t>(p)].name != "수분함량") rowItems.push_back(p);
    // Columns: the named ingredient entries.
    std::vector<int> columns;
    for (int i = 0; i < ws.ingredientCount(); ++i)
        if (!ws.ingredients[static_cast<size_t>(i)].name.empty()) columns.push_back(i);

    const int m = static_cast<int>(rowItems.size());
    const int n = static_cast<int>(columns.size());
    // The extra limits' rows follow the requirement rows, one per bound.
    int extra = 0;
    for (const ExtraLimit& l : ws.extraLimits) extra += (l.lower ? 1 : 0) + (l.upper ? 1 : 0);
    problem.resize(m + extra, n);
    for (int k = 0; k < m; ++k)
        problem.rowNames[static_cast<size_t>(k)] =
            ws.items[static_cast<size_t>(rowItems[static_cast<size_t>(k)])].name;

    const auto index = ingredientIndex(ws);
    const int p건물 = ws.find영양소("건물"), pTDN = ws.find영양소("TDN"), p조단백 = ws.find영양소("조단백"),
              p칼슘 = ws.find영양소("칼슘"), p인 = ws.find영양소("인");
    auto compAt = [&](int r, int j) {
        return (j >= 0 && r < ws.comp.rows() && j < ws.comp.cols()) ? ws.comp(r, j) : 0.0;
    };
    auto cellValue = [](const Grid& g, int r, int c) { return orZero(cellFigure(g, r, c)); };

    for (int k = 0; k < n; ++k) {
        const IngredientEntry& e = ws.ingredients[static_cast<size_t>(columns[static_cast<size_t>(k)])];
        problem.columnNames[static_cast<size_t>(k)] = {e.category, e.name};
        const int r = ws.ingRow(lookup(index, e.name));
        const double h = compAt(r, p건물) / 100;
        const bool roughage = e.category == k조사료;
        for (int row = 0; row < m; ++row) {
            const std::string& item = problem.rowNames[static_cast<size_t>(row)];
            double a = 0;
            if (row == 0 || item == "원물섭취량")
                a = 1;
            else if (item == "건물섭취량")
                a = h;
            else if (item == "조사료비율")
                a = roughage ? h : 0;
            else if (item == "TDN")
                a = h * compAt(r, pTDN) / 100;
            else if (item == "조단백")
                a = h * compAt(r, p조단백) * 10;
            else if (item == "칼슘")
                a = h * compAt(r, p칼슘) * 10;
            else if (item == "인")
                a = h * compAt(r, p인) * 10;
            problem.a(row, k) = a;
        }
        problem.C[static_cast<size_t>(k)] = cellValue(ws.iGrid, r, icol::단가);
        problem.LB[static_cast<size_t>(k)] = cellValue(ws.iGrid, r, icol::하한);
        problem.UB[static_cast<size_t>(k)] = cellValue(ws.iGrid, r, icol::상한);
    }

    const double dmi =
        ws.pos건물섭취량 >= 0 ? cellValue(ws.rGrid, ws.reqRow(ws.pos건물섭취량), rcol::요구량) : 0;
    for (int k = 0; k < m + extra; ++k) problem.a(k, n + k) = -1;
    for (int k = 0; k < m; ++k) {
        const int p = rowItems[static_cast<size_t>(k)];
        const int r = ws.reqRow(p);
        const double V = cellValue(ws.rGrid, r, rcol::요구량);
        const double L = cellValue(ws.rGrid, r, rcol::하한);
        const double U = cellValue(ws.rGrid, r, rcol::상한);
        double lower = L * V / 100, upper = U * V / 100;
        if (problem.rowNames[static_cast<size_t>(k)] == "조사료비율") {
            lower = L * V * dmi / 100 / 100;
            upper = U * V * dmi / 100 / 100;
        }
        problem.LB[static_cast<size_t>(n + k)] = lower;
        problem.UB[static_cast<size_t>(n + k)] = upper;
    }
    if (extra == 0) return;
    const std::vector<double> columnUpper(problem.UB.begin(), problem.UB.begin() + n);
    const std::vector<ExtraRow> rows = extraRows(ws, columnUpper);
    for (int e = 0; e < extra && e < static_cast<int>(rows.size()); ++e) {
        const ExtraRow& row = rows[static_cast<size_t>(e)];
        const int k = m + e;
        problem.rowNames[static_cast<size_t>(k)] = row.name;
        for (int j = 0; j < n; ++j) problem.a(k, j) = row.coefficient[static_cast<size_t>(j)];
        problem.LB[static_cast<size_t>(n + k)] = row.lo;
        problem.UB[static_cast<size_t>(n + k)] = row.hi;
    }
}

}  // namespace ruvanta
