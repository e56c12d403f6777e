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

// SQLite's full integrity check (also compares every index with its table and checks every
// row against its table's CHECK constraints): empty when the file passed, else up to
// `maxLines` of the problems the engine names, one per line. The engine skips the CHECK
// constraints on a connection that cannot write; on such a connection the check runs on a
// copy of the file in memory.
std::string integrityCheckProblem(SQLite::Database& db, int maxLines = 5);

// Empty when the file holds nothing but plain tables, their indexes and the engine's own
// tables; else a Korean description of the first other object (a trigger, a view, a virtual
// table), which the program never runs. A plain table the program does not know (one that a
// later version keeps beside the farm tables) carries no code and is left alone.
std::string foreignObjectProblem(SQLite::Database& db);

// Empty when every farm table present has every column of its definition, else a Korean
// description naming the first table and column missing.
std::string schemaProblem(SQLite::Database& db);

// The message for a farm file that failed a check: the file, that it is damaged, that a
// backup (.dbk) may exist, and the engine's findings after it.
std::string damagedFarmMessage(const std::string& path, const std::string& findings);

}  // namespace ruvanta
