#pragma once
// What the windows ask of the open farm file's name lists: whether a group or ingredient
// name is taken, the ingredient categories and the nutrients in display order.
#include <SQLiteCpp/Database.h>

#include <string>
#include <vector>

#include "farmfile/farm_db.h"
#include "shell/messages.h"
#include "shell/name_entry.h"

namespace ruvanta {

// True when a row of the table has the name in the column (bound parameter; the
// database compares Latin letters without case). Table and column are fixed names.
bool nameTaken(SQLite::Database& db, const char* table, const char* column, const std::string& name);

// Whether a name is in 축군명 / 원료명 of the open farm file; no name is taken while no file
// is open. Database errors reach the dialog's model as exceptions.
NameTaken groupNameTaken(FarmDb& farm);
NameTaken ingredientNameTaken(FarmDb& farm);

// Every 원료구분 in the order of "select * FROM 원료구분 order by  표시순서, 원료구분"; none
// while no file is open. A database error is shown and gives what was read before it.
std::vector<std::string> ingredientCategories(FarmDb& farm, Messages& messages);

// One row of 영양소명.
struct NutrientName {
    std::string name;  // 영양소명
    std::string unit;  // 단위
    int order = 0;     // 표시순서
    int shown = 0;     // 표시여부
};

// Every 영양소명 row in display order ("select * from 영양소명 order by 표시순서, 영양소명");
// none when the table is empty. Database errors are thrown to the caller.
std::vector<NutrientName> nutrientNames(SQLite::Database& db);

}  // namespace ruvanta
