#pragma once
// What the name dialogs ask of the open farm file: whether a group or ingredient name is
// taken, and the ingredient categories in display order.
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

}  // namespace ruvanta
