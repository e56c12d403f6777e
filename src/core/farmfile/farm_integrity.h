#pragma once
// Checks that a farm file is whole before anything is read from it: SQLite's own checks of
// the file's pages and indexes, and the columns the program reads from each farm table.
#include <string>

namespace SQLite {
class Database;
}

namespace ruvanta {

// SQLite's quick check (cheap at farm sizes): empty when the file passed, else the first
// problem the engine names. An engine error during the check is also a problem.
std::string quickCheckProblem(SQLite::Database& db);

// SQLite's full integrity check (also compares every index with its table): empty when the
// file passed, else up to `maxLines` of the problems the engine names, one per line.
std::string integrityCheckProblem(SQLite::Database& db, int maxLines = 5);

// Empty when every farm table present has every column of its definition, else a Korean
// description naming the first table and column missing.
std::string schemaProblem(SQLite::Database& db);

// The message for a farm file that failed a check: the file, that it is damaged, that a
// backup (.dbk) may exist, and the engine's findings after it.
std::string damagedFarmMessage(const std::string& path, const std::string& findings);

}  // namespace ruvanta
