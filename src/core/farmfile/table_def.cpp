#include "farmfile/table_def.h"

#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Statement.h>

#include <stdexcept>

#include "farmfile/engine_errors.h"
#include "shell/numbers.h"

namespace ruvanta {
namespace {

// A definition default as SQL literal text for a column of the given type; empty for none.
std::string defaultLiteral(const FieldDef& f) {
    // Text defaults double their single quotes, so O'Neil becomes 'O''Neil'. An invalid boolean or
    // number throws invalid_argument, which CreateTableFromDef reports like an engine error.
    std::string d = trim(f.defaultValue);
    if (d.empty()) return {};
    switch (f.type) {
        case FieldType::Text: {
            std::string quoted = "'";
            for (char c : d) {
                if (c == '\'') quoted += '\'';
                quoted += c;
            }
            return quoted + "'";
        }
        case FieldType::Boolean:
            // Yes may be spelled in several ways, including -1. Any other text is refused, not
            // read as no.
            if (d == "True" || d == "true" || d == "TRUE" || d == "-1" || d == "1" || d == "Yes") return "1";
            if (d == "False" || d == "false" || d == "FALSE" || d == "0" || d == "No") return "0";
            throw std::invalid_argument("열 " + f.name + "의 기본값(" + d + ")이 올바르지 않습니다.");
        case FieldType::Integer:
        case FieldType::Double:
            // Integer defaults are not range-checked here. The column's 16-bit CHECK applies when
            // a row takes the default.
            if (const std::optional<double> v = parseNumber(d)) return numberText(*v);
            throw std::invalid_argument("열 " + f.name + "의 기본값(" + d + ")이 올바르지 않습니다.");
    }
    // Reached only for a value outside the four enumerators.
    return {};
}

// `soleKey`: the column alone makes up the primary key.
std::string columnSql(const FieldDef& f, bool soleKey) {
    const std::string q = quoteIdentifier(f.name);
    std::string sql = q;
    switch (f.type) {
        case FieldType::Text:
            // STRICT tables accept only a few type names, such as INT, INTEGER, REAL and TEXT, so
            // these are the only types written.
            sql += " TEXT COLLATE NOCASE";
            break;
        case FieldType::Integer:
        case FieldType::Boolean:
            // A lone INTEGER key would become the rowid: a row without it would get the next
            // free number instead of its default, and a null would be filled in instead of
            // refused. INT stores the same integers without that.
            sql += soleKey ? " INT" : " INTEGER";
            break;
        case FieldType::Double:
            sql += " REAL";
            break;
    }
    // DEFAULT always precedes the CHECK clauses in the column text.
    if (std::string d = defaultLiteral(f); !d.empty()) sql += " DEFAULT " + d;
    switch (f.type) {
        case FieldType::Text:
            // Size 0 means no length limit. A null passes these CHECKs, since only a false result
            // is refused, so null is blocked only by the NOT NULL that createTableSql adds.
            if (f.size > 0) sql += " CHECK(length(" + q + ") <= " + std::to_string(f.size) + ")";
            if (!f.allowZeroLength) sql += " CHECK(" + q + " <> '')";
            break;
        case FieldType::Integer:
            // The range matches FieldType::Integer's signed 16 bits and applies to sole-key INT
            // columns too.
            sql += " CHECK(" + q + " BETWEEN -32768 AND 32767)";
            break;
        case FieldType::Boolean:
            sql += " CHECK(" + q + " IN (0, 1))";
            break;
        case FieldType::Double:
            break;
    }
    return sql;
}

std::string columnList(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) {
        if (!out.empty()) out += ", ";
        out += quoteIdentifier(n);
    }
    return out;
}

}  // namespace

// For example, ab"c becomes "ab""c".
std::string quoteIdentifier(const std::string& name) {
    std::string out = "\"";
    for (char c : name) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::vector<std::string> columnsOf(SQLite::Database& db, const std::string& table) {
    std::vector<std::string> cols;
    SQLite::Statement q(db, "select name from pragma_table_info(?)");
    q.bind(1, table);
    while (q.executeStep()) cols.push_back(q.getColumn(0).getString());
    return cols;
}

// The LIKE pattern escapes the underscore, so only names that really start with sqlite_ are left
// out. Ordering by rowid gives the order of creation.
std::vector<std::string> tablesWithColumn(SQLite::Database& db, const std::string& column) {
    // pragma_table_info compares column names without a collation: exactly `column`.
    SQLite::Statement query(db,
                            "select m.name from sqlite_schema m where m.type = 'table' "
                            "and m.name not like 'sqlite\\_%' escape '\\' "
                            "and exists (select 1 from pragma_table_info(m.name) p where p.name = ?) "
                            "order by m.rowid");
    query.bind(1, column);
    std::vector<std::string> tables;
    while (query.executeStep()) tables.push_back(query.getColumn(0).getString());
    return tables;
}

std::string createTableSql(const TableDef& def) {
    std::string sql = "CREATE TABLE " + quoteIdentifier(def.name) + " (";
    bool first = true;
    for (const auto& f : def.fields) {
        sql += first ? "\n  " : ",\n  ";
        first = false;
        bool soleKey = false;
        for (const auto& ix : def.indexes)
            soleKey = soleKey || (ix.primary && ix.fields.size() == 1 && ix.fields[0] == f.name);
        sql += columnSql(f, soleKey);
        // Key columns of a required index may not be null.
        for (const auto& ix : def.indexes) {
            bool inKey = false;
            for (const auto& k : ix.fields) inKey = inKey || k == f.name;
            // NOT NULL is added at most once, even when the column is in several required indexes.
            if (inKey && ix.required) {
                sql += " NOT NULL";
                break;
            }
        }
    }
    for (const auto& ix : def.indexes) {
        // Primary is tested first, so an index marked both primary and unique becomes only a
        // PRIMARY KEY. Indexes marked neither are left to CreateTableFromDef.
        if (ix.primary)
            sql += ",\n  CONSTRAINT " + quoteIdentifier(ix.name) + " PRIMARY KEY (" + columnList(ix.fields) +
                   ")";
        else if (ix.unique)
            sql += ",\n  CONSTRAINT " + quoteIdentifier(ix.name) + " UNIQUE (" + columnList(ix.fields) + ")";
    }
    sql += "\n) STRICT";
    return sql;
}

bool CreateTableFromDef(SQLite::Database& db, const TableDef& def, Messages& messages) {
    // Whatever table had this name goes first; a failure here (no such table) does not matter.
    try {
        db.exec("DROP TABLE IF EXISTS " + quoteIdentifier(def.name));
    } catch (const std::exception&) {
    }
    try {
        // If this fails, the old table has already been dropped, so the name is left without a
        // table.
        db.exec(createTableSql(def));
        for (const auto& ix : def.indexes) {
            // Primary and unique indexes already exist as table constraints.
            if (ix.primary || ix.unique) continue;
            db.exec("CREATE INDEX " + quoteIdentifier(ix.name) + " ON " + quoteIdentifier(def.name) + " (" +
                    columnList(ix.fields) + ")");
        }
    } catch (const std::exception& e) {
        messages.show(engineErrorText(e), Icon::Error, def.name + " 테이블 생성");
        return false;
    }
    return true;
}

}  // namespace ruvanta
