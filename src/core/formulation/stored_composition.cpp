#include "formulation/stored_composition.h"

#include <SQLiteCpp/Column.h>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>

#include "farmfile/composition_checks.h"

namespace ruvanta {

StoredValue StoredValue::of(const SQLite::Column& column) {
    StoredValue v;
    v.type = column.getType();
    v.number = column.getDouble();
    if (v.type == SQLITE_INTEGER) v.integer = column.getInt64();
    if (v.type == SQLITE_TEXT) v.text = column.getString();
    return v;
}

bool StoredValue::isNumber() const { return type == SQLITE_INTEGER || type == SQLITE_FLOAT; }

bool StoredValue::nonZero() const { return type != SQLITE_NULL && !(isNumber() && number == 0); }

const std::vector<FarmCompositionRow>& StoredComposition::farmRows(const std::string& name) const {
    static const std::vector<FarmCompositionRow> none;
    const auto it = farm.find(name);
    return it == farm.end() ? none : it->second;
}

std::vector<CopyRow> readCompositionCopy(SQLite::Database& db, const std::string& group) {
    std::vector<CopyRow> rows;
    SQLite::Statement q(db,
                        "select 원료구분, 원료명, 영양소명, 함량 from 축군원료성분표 where 축군명 = ? "
                        "order by 원료구분, 원료명, 영양소명");
    q.bind(1, group);
    while (q.executeStep())
        rows.push_back({q.getColumn(0).getString(), q.getColumn(1).getString(), q.getColumn(2).getString(),
                        StoredValue::of(q.getColumn(3))});
    return rows;
}

std::map<std::string, std::vector<FarmCompositionRow>> readFarmComposition(
    SQLite::Database& db, const std::set<std::string>& names) {
    std::map<std::string, std::vector<FarmCompositionRow>> farm;
    // Ingredient by ingredient through the table's key (the other rows take no part).
    SQLite::Statement q(db,
                        "select 원료명, 영양소명, 함량 from 원료성분표 where 원료명 = ? order by 영양소명");
    for (const std::string& name : names) {
        q.reset();
        q.bind(1, name);
        std::vector<FarmCompositionRow>& rows = farm[name];
        while (q.executeStep())
            rows.push_back(
                {q.getColumn(0).getString(), q.getColumn(1).getString(), StoredValue::of(q.getColumn(2))});
    }
    return farm;
}

StoredComposition readStoredComposition(SQLite::Database& db, const std::string& group,
                                        const std::set<std::string>& names) {
    return {readCompositionCopy(db, group), readFarmComposition(db, names)};
}

bool beforeByName(const std::vector<CopyRow>& copy, size_t a, size_t b) {
    const CopyRow &x = copy[a], &y = copy[b];
    if (nocaseLess(x.name, y.name)) return true;
    if (nocaseLess(y.name, x.name)) return false;
    if (nocaseLess(x.nutrient, y.nutrient)) return true;
    if (nocaseLess(y.nutrient, x.nutrient)) return false;
    return a < b;
}

}  // namespace ruvanta
