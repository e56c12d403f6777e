#pragma once
// The order in which a group's ingredients go into the mixer. By default roughage and
// silage first (the mixer chops and spreads them), then concentrates, by-products and base
// feeds, then minerals and premixes, and water and liquids last (they would ball the dry
// feed otherwise). A user's own order is kept per group in the farm file, in the table
// 배합순서, which the program creates when it first writes an order: a farm without it reads
// as a farm without stored orders, and a program that does not know it leaves it alone.
// Renaming and deleting a group reach it as they reach every table with a 축군명 column;
// copying a group copies its order too.
#include <string>
#include <vector>

namespace SQLite {
class Database;
}

namespace ruvanta {

inline constexpr const char* kLoadingOrderTable = "배합순서";

// The place of an ingredient in the default loading order: 0 roughage, 1 concentrates,
// by-products and base feeds, 2 minerals and premixes, 3 water and liquids.
int loadingStage(const std::string& category, const std::string& name, double dryMatterPct);

// The default loading order of `count` ingredients: indexes in loading order, stable
// (ingredients of one stage keep their order).
struct LoadingItem {
    std::string category;
    std::string name;
    double dryMatterPct = 0;
};
std::vector<int> defaultLoadingOrder(const std::vector<LoadingItem>& items);

// The loading order of `items` with a stored order applied: the named ingredients come in
// the stored order; ingredients the stored order does not name go in by their default stage
// after the last stored ingredient of an earlier or the same stage.
std::vector<int> loadingOrder(const std::vector<LoadingItem>& items, const std::vector<std::string>& stored);

// The stored order of a group (ingredient names, first loaded first); empty when the group
// has none or the file has no 배합순서 table. Never writes.
std::vector<std::string> readLoadingOrder(SQLite::Database& db, const std::string& group);

// Replaces the group's stored order, creating the table when the file has none, in one
// transaction; throws the database's exception after rolling back.
void saveLoadingOrder(SQLite::Database& db, const std::string& group, const std::vector<std::string>& names);

// Whether the file has the 배합순서 table.
bool hasLoadingOrderTable(SQLite::Database& db);

}  // namespace ruvanta
