#pragma once
// Table definition records: the form in which every table of a farm data file (and of the
// standard ingredient library) is declared before it is created.
#include <SQLiteCpp/Database.h>

#include <string>
#include <vector>

#include "shell/messages.h"

namespace ruvanta {

enum class FieldType {
    Text,     // text(size): at most `size` characters, Latin case ignored in comparisons
    Integer,  // signed 16-bit integer
    Double,   // 64-bit floating point
    Boolean,  // 0 (no) / 1 (yes)
};

struct FieldDef {
    std::string name;
    FieldType type = FieldType::Text;
    // Default as text: trimmed; an empty result means no default. Numbers are written as
    // their decimal text, a boolean yes as "True" (or "-1"/"1"), no as "False" (or "0").
    std::string defaultValue;
    int size = 0;                 // width of a text column; ignored for other types
    bool allowZeroLength = true;  // text columns accept the empty text
};

struct IndexDef {
    std::string name;
    bool primary = true;
    bool unique = true;
    bool required = true;
    std::vector<std::string> fields;  // key columns, in key order
};

struct TableDef {
    std::string name;
    std::vector<FieldDef> fields;
    std::vector<IndexDef> indexes;  // in this schema exactly one: the primary key
};

// An SQL identifier in double quotes (embedded quotes doubled).
std::string quoteIdentifier(const std::string& name);

// The column names of `table` as the file defines them, in column order (none when the
// table does not exist).
std::vector<std::string> columnsOf(SQLite::Database& db, const std::string& table);

// The tables of the file (the engine's own left out) that have a column named exactly
// `column`, in the order they were created. Cascades over a name use it, so that a table a
// user added to the file is reached too.
std::vector<std::string> tablesWithColumn(SQLite::Database& db, const std::string& column);

// The CREATE TABLE statement for a definition: a STRICT table, text columns COLLATE NOCASE
// with a length check, integers checked to 16 bits, booleans checked to 0/1, defaults as
// defined, and the primary key named after the table.
std::string createTableSql(const TableDef& def);

// Replaces any table of that name in `db` by a new, empty one built from `def`. On failure
// shows the engine's description (error icon, title "<table> 테이블 생성") and returns false.
bool CreateTableFromDef(SQLite::Database& db, const TableDef& def, Messages& messages);

}  // namespace ruvanta
