#pragma once
// The prices a group's ration was calculated with. Saving a group copies its prices into
// every other group (and a price changed in the composition table reaches a group when it
// is loaded), so a saved ration may stand on prices that are no longer the group's. The
// save after a calculation keeps the prices of that calculation in a table of our own,
// 축군계산단가 (축군명, 원료명, 단가); a group whose loaded prices differ from them opens as
// "재계산 필요".
//
// The table is created by its first write, inside the write's transaction; every reader
// takes a missing table as empty (a farm saved before the table existed, or by a program
// that does not know it, has no stamp, and its groups open as before). Renaming and
// deleting a group reach the table with every other table that has a 축군명 column.
#include <string>
#include <vector>

#include "formulation/worksheet.h"

namespace SQLite {
class Database;
}

namespace ruvanta {

inline constexpr const char* kCalcPriceTable = "축군계산단가";

struct CalcPrice {
    std::string name;  // 원료명
    double price = 0;  // 단가, won/kg as fed
};

// The price of every named ingredient row of the worksheet, as the calculation reads it.
std::vector<CalcPrice> worksheetPrices(const FormulationWorksheet& ws);

// Replaces the group's stamp with `prices` (creating the table when missing). Runs inside
// the caller's transaction; throws the database's exception.
void writeCalcPrices(SQLite::Database& db, const std::string& group, const std::vector<CalcPrice>& prices);

// The group's stamp; empty when the table or the group's rows are missing.
std::vector<CalcPrice> readCalcPrices(SQLite::Database& db, const std::string& group);

// Whether an ingredient of the worksheet now has a price other than the one in the group's
// stamp (ingredients without a stamped price are not compared; no stamp: false).
bool pricesChangedSinceCalc(const FormulationWorksheet& ws, const std::vector<CalcPrice>& stamp);

}  // namespace ruvanta
