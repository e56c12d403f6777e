#pragma once
// The twelve tables of a farm data file: their definitions, their seed rows and one
// creation operation per table. The first four also make up the standard ingredient library.
#include <SQLiteCpp/Database.h>

#include <string>
#include <vector>

#include "farmfile/table_def.h"
#include "shell/messages.h"

namespace ruvanta {

// Table definitions, as created.
TableDef def원료구분();
TableDef def원료명();
TableDef def영양소명();
TableDef def원료성분표();
TableDef def축종();
TableDef def축군명();
TableDef def축군();
TableDef def원료선택();
TableDef def축군원료성분표();
TableDef def요구항목명();
TableDef def요구항목();
TableDef def사양단계();

// The seed statements of a table (empty for tables without seed rows), in the order run.
const std::vector<std::string>& seedStatements(const std::string& table);

// Each creates its table in `db` with CreateTableFromDef (replacing an existing one) and,
// on success only, runs the table's seed statements. A failing seed statement is shown
// like a creation failure and makes the operation return false.
bool create_원료구분(SQLite::Database& db, Messages& messages);
bool create_원료명(SQLite::Database& db, Messages& messages);
bool create_영양소명(SQLite::Database& db, Messages& messages);
bool create_원료성분표(SQLite::Database& db, Messages& messages);
bool create_축종(SQLite::Database& db, Messages& messages);
bool create_축군명(SQLite::Database& db, Messages& messages);
bool create_축군(SQLite::Database& db, Messages& messages);
bool create_원료선택(SQLite::Database& db, Messages& messages);
bool create_축군원료성분표(SQLite::Database& db, Messages& messages);
bool create_요구항목명(SQLite::Database& db, Messages& messages);
bool create_요구항목(SQLite::Database& db, Messages& messages);
bool create_사양단계(SQLite::Database& db, Messages& messages);

// All twelve tables in creation order.
const std::vector<std::string>& farmTableNames();

// The eleven tables whose presence makes a file a farm data file, in the order checked
// (사양단계 is not among them).
const std::vector<std::string>& requiredFarmTables();

// The four ingredient categories a composition table accepts.
const std::vector<std::string>& ingredientCategories();  // 농후사료, 농산부산물, 조사료, 보충사료

}  // namespace ruvanta
