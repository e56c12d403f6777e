/*
 * Answers name questions from the open farm file: whether a name is in a table column, the
 * ingredient categories, and the nutrient rows in display order. The name checks are returned as
 * callables that consult the farm each time they run, so they follow whichever file is open at
 * that moment.
 */
#include "farmfile/name_lookup.h"

#include <SQLiteCpp/Statement.h>

#include <exception>

#include "farmfile/engine_errors.h"
#include "farmfile/prepared.h"

namespace ruvanta {

bool nameTaken(SQLite::Database& db, const char* table, const char* column, const std::string& name) {
    // Table and column are joined into the SQL text, and only the name is bound as a parameter.
    Prepared query(db, std::string("SELECT COUNT(*) FROM ") + table + " WHERE " + column + " = ?");
    query.bind(1, name);
    // COUNT(*) gives one row even on an empty table; the result is false only when that count is
    // zero.
    return query.executeStep() && query.getColumn(0).getInt64() > 0;
}

namespace {
NameTaken takenIn(FarmDb& farm, const char* table, const char* column) {
    // The callable captures farm by reference, so the FarmDb must outlive the returned NameTaken.
    return [&farm, table, column](const std::string& name) {
        return farm.isOpen() && nameTaken(farm.db(), table, column, name);
    };
}
}  // namespace

NameTaken groupNameTaken(FarmDb& farm) { return takenIn(farm, "축군명", "축군명"); }

NameTaken ingredientNameTaken(FarmDb& farm) { return takenIn(farm, "원료명", "원료명"); }

std::vector<std::string> ingredientCategories(FarmDb& farm, Messages& messages) {
    std::vector<std::string> categories;
    if (!farm.isOpen()) return categories;
    try {
        Prepared query(farm.db(), "select * FROM 원료구분 order by  표시순서, 원료구분");
        // The column is found by name because "select *" does not fix column positions.
        const int nameColumn = query.getColumnIndex("원료구분");
        while (query.executeStep()) categories.push_back(query.getColumn(nameColumn).getString());
    } catch (const std::exception& e) {
        // The error is shown, and the categories read before it are still returned.
        messages.show(engineErrorText(e), Icon::Error);
    }
    return categories;
}

std::vector<NutrientName> nutrientNames(SQLite::Database& db) {
    std::vector<NutrientName> out;
    Prepared q(db, "select * from 영양소명 order by 표시순서, 영양소명");
    const int cName = q.getColumnIndex("영양소명"), cUnit = q.getColumnIndex("단위");
    const int cOrder = q.getColumnIndex("표시순서"), cShown = q.getColumnIndex("표시여부");
    while (q.executeStep())
        out.push_back({q.getColumn(cName).getString(), q.getColumn(cUnit).getString(),
                       q.getColumn(cOrder).getInt(), q.getColumn(cShown).getInt()});
    return out;
}

}  // namespace ruvanta
