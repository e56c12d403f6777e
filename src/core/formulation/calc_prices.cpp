#include "formulation/calc_prices.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "farmfile/nocase.h"
#include "farmfile/prepared.h"
#include "formulation/ration_lines.h"

namespace ruvanta {

namespace {

bool stampTableExists(SQLite::Database& db) {
    Prepared q(db, "select count(*) from sqlite_master where type = 'table' and name = ?");
    q.bind(1, kCalcPriceTable);
    return q.executeStep() && q.getColumn(0).getInt() > 0;
}

// Prices are typed and stored to two decimals; a difference below a thousandth of a won is
// the same price read back through another path.
bool samePrice(double a, double b) { return std::fabs(a - b) < 5e-4; }

}  // namespace

std::vector<CalcPrice> worksheetPrices(const FormulationWorksheet& ws) {
    std::vector<CalcPrice> out;
    for (const IngredientLine& line : ingredientLines(ws))
        if (!line.name.empty()) out.push_back({line.name, orZero(line.price)});
    return out;
}

void writeCalcPrices(SQLite::Database& db, const std::string& group, const std::vector<CalcPrice>& prices) {
    db.exec(
        "create table if not exists 축군계산단가 ("
        "축군명 TEXT NOT NULL COLLATE NOCASE CHECK(length(축군명) <= 30), "
        "원료명 TEXT NOT NULL COLLATE NOCASE CHECK(length(원료명) <= 30), "
        "단가 REAL NOT NULL DEFAULT 0, "
        "PRIMARY KEY (축군명, 원료명)) STRICT");
    // The rows the stamp is to hold: one per name as the file compares names, the last of
    // a name wins (as "insert or replace" would leave them).
    std::unordered_map<std::string, const CalcPrice*> wanted;
    for (const CalcPrice& p : prices) wanted[nocaseFolded(p.name)] = &p;
    // A stored row that already is one of them stays; the others go, and the missing ones
    // are added. Re-saving a group whose prices did not change writes nothing.
    std::vector<std::int64_t> stale;
    {
        Prepared q(db, "select rowid, 축군명, 원료명, 단가 from 축군계산단가 where 축군명 = ?");
        q.bind(1, group);
        while (q.executeStep()) {
            const auto it = wanted.find(nocaseFolded(q.getColumn(2).getString()));
            if (it != wanted.end() && it->second && q.getColumn(1).getString() == group &&
                q.getColumn(2).getString() == it->second->name &&
                q.getColumn(3).getDouble() == it->second->price && !std::isnan(it->second->price)) {
                it->second = nullptr;  // kept
            } else {
                stale.push_back(q.getColumn(0).getInt64());
            }
        }
    }
    Prepared del(db, "delete from 축군계산단가 where rowid = ?");
    for (const std::int64_t rowid : stale) {
        del.reset();
        del.bind(1, rowid);
        del.exec();
    }
    Prepared ins(db, "insert or replace into 축군계산단가 (축군명, 원료명, 단가) values (?, ?, ?)");
    for (const CalcPrice& p : prices) {
        const auto it = wanted.find(nocaseFolded(p.name));
        if (it->second != &p) continue;  // kept, or not the last of its name
        ins.reset();
        ins.bind(1, group);
        ins.bind(2, p.name);
        ins.bind(3, p.price);
        ins.exec();
    }
}

std::vector<CalcPrice> readCalcPrices(SQLite::Database& db, const std::string& group) {
    std::vector<CalcPrice> out;
    if (!stampTableExists(db)) return out;
    Prepared q(db, "select 원료명, 단가 from 축군계산단가 where 축군명 = ?");
    q.bind(1, group);
    while (q.executeStep()) {
        const SQLite::Column price = q.getColumn(1);
        out.push_back({q.getColumn(0).getString(), price.isNull() ? 0.0 : price.getDouble()});
    }
    return out;
}

bool pricesChangedSinceCalc(const FormulationWorksheet& ws, const std::vector<CalcPrice>& stamp) {
    if (stamp.empty()) return false;
    std::unordered_multimap<std::string, double> then;
    for (const CalcPrice& p : stamp) then.emplace(p.name, p.price);
    for (const CalcPrice& now : worksheetPrices(ws)) {
        const auto [first, last] = then.equal_range(now.name);
        for (auto it = first; it != last; ++it)
            if (!samePrice(it->second, now.price)) return true;
    }
    return false;
}

}  // namespace ruvanta
