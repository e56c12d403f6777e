#include "farmfile/farm_integrity.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>

#include <algorithm>
#include <exception>
#include <set>

#include "farmfile/engine_errors.h"
#include "farmfile/farm_paths.h"
#include "farmfile/schema.h"

namespace ruvanta {
namespace {

// Works on a raw handle, which is used for the in-memory copy; errors come from the handle's
// extended code because nothing throws here.
std::string runCheck(sqlite3* db, const std::string& pragma, int maxLines) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, pragma.c_str(), -1, &raw, nullptr) != SQLITE_OK)
        return engineErrorText(sqlite3_extended_errcode(db), sqlite3_errmsg(db));
    std::string out;
    int lines = 0;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(raw, 0);
        const std::string line = text ? reinterpret_cast<const char*>(text) : "";
        // On a first row of "ok", out stays empty and rc is still SQLITE_ROW, so the error branch
        // below is skipped.
        if (lines == 0 && line == "ok") break;
        // Appends rows 0 to maxLines-1 and stops at the next one, so with maxLines 5 at most five
        // lines come back.
        if (lines++ >= maxLines) break;
        out += (out.empty() ? "" : "\n") + line;
    }
    // After a break rc is SQLITE_ROW, so only a step that failed, not the normal end, replaces the
    // collected lines with the error text.
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        out = engineErrorText(sqlite3_extended_errcode(db), sqlite3_errmsg(db));
    sqlite3_finalize(raw);
    return out;
}

std::string runCheck(SQLite::Database& db, const std::string& pragma, int maxLines) {
    try {
        SQLite::Statement q(db, pragma);
        std::string out;
        int lines = 0;
        while (q.executeStep()) {
            const std::string line = q.getColumn(0).getString();
            if (lines == 0 && line == "ok") return {};
            if (lines++ >= maxLines) break;
            out += (out.empty() ? "" : "\n") + line;
        }
        return out;
    } catch (const std::exception& e) {
        return engineErrorText(e);
    }
}

// A name not in the list gives an empty TableDef with no fields, so schemaProblem then requires no
// columns of that table.
TableDef definitionOf(const std::string& table) {
    static const std::vector<TableDef (*)()> all = {
        def원료구분, def원료명,   def영양소명,       def원료성분표, def축종,     def축군명,
        def축군,     def원료선택, def축군원료성분표, def요구항목명, def요구항목, def사양단계,
    };
    for (auto make : all) {
        TableDef d = make();
        if (d.name == table) return d;
    }
    return {};
}

}  // namespace

std::string quickCheckProblem(SQLite::Database& db) { return runCheck(db, "PRAGMA quick_check(5)", 5); }

std::string integrityCheckProblem(SQLite::Database& db, int maxLines) {
    // Asks the engine for one row more than is kept: maxLines 5 gives integrity_check(6), and
    // runCheck returns at most 5 lines.
    const std::string pragma = "PRAGMA integrity_check(" + std::to_string(maxLines + 1) + ")";
    // sqlite3_db_readonly gives 1 for read-only, 0 for writable and -1 for no such database; only
    // 1 takes the copy path.
    if (sqlite3_db_readonly(db.getHandle(), "main") != 1) return runCheck(db, pragma, maxLines);
    // A connection that cannot write skips the CHECK constraints: check a writable copy of
    // the file in memory instead (farm files are a few megabytes).
    sqlite3_int64 size = 0;
    // Flag 0 makes SQLite return a fresh sqlite3_malloc copy; a null result falls back to checking
    // the original connection.
    unsigned char* bytes = sqlite3_serialize(db.getHandle(), "main", &size, 0);
    if (!bytes) return runCheck(db, pragma, maxLines);
    sqlite3* copy = nullptr;
    if (sqlite3_open_v2(":memory:", &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        // The handle is closed even though opening failed, because sqlite3_open_v2 can hand back a
        // handle on failure.
        sqlite3_close(copy);
        sqlite3_free(bytes);
        return runCheck(db, pragma, maxLines);
    }
    std::string out;
    // FREEONCLOSE gives the buffer to the copy, so closing the copy frees it; size is passed as
    // both the database size and the buffer size.
    if (sqlite3_deserialize(copy, "main", bytes, size, size,
                            SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE) == SQLITE_OK)
        out = runCheck(copy, pragma, maxLines);
    else
        out = runCheck(db, pragma, maxLines);
    sqlite3_close(copy);
    return out;
}

std::string foreignObjectProblem(SQLite::Database& db) {
    // Rows are read in rowid order, so the object reported is the earliest foreign one in
    // sqlite_master.
    SQLite::Statement q(db, "SELECT type, name, coalesce(sql, '') FROM sqlite_master ORDER BY rowid");
    while (q.executeStep()) {
        const std::string type = q.getColumn(0).getString();
        const std::string name = q.getColumn(1).getString();
        std::string sql = q.getColumn(2).getString();
        // Upper-casing lets "create table" in any case match; a virtual table's text starts
        // "CREATE VIRTUAL TABLE", fails plainTable, and is reported as 표.
        std::transform(sql.begin(), sql.end(), sql.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        // Covers the engine's tables such as sqlite_sequence, whatever their SQL text.
        const bool engineOwn = name.rfind("sqlite_", 0) == 0;
        const bool plainTable = sql.rfind("CREATE TABLE", 0) == 0;
        if (type == "table" && (engineOwn || plainTable)) continue;
        if (type == "index") continue;  // its table is judged on its own row
        const std::string kind = type == "trigger" ? "트리거" : type == "view" ? "뷰" : "표";
        return "농장 자료파일에 속하지 않는 개체(" + kind + " " + name +
               ")가 들어 있습니다.\n이런 개체가 든 파일은 열지 않습니다.";
    }
    return {};
}

std::string schemaProblem(SQLite::Database& db) {
    for (const auto& table : farmTableNames()) {
        std::set<std::string> have;
        SQLite::Statement q(db, "SELECT name FROM pragma_table_info(?)");
        q.bind(1, table);
        while (q.executeStep()) have.insert(q.getColumn(0).getString());
        if (have.empty()) continue;  // a missing table is the farm check's business
        for (const auto& field : definitionOf(table).fields)
            if (!have.count(field.name))
                return "농장 자료파일의 " + table + " 표에 " + field.name + " 열이 없습니다.";
    }
    return {};
}

std::string damagedFarmMessage(const std::string& path, const std::string& findings) {
    return "자료파일 ( " + path + " ) 이 손상되었습니다.\n같은 폴더에 백업 파일(" + backupPathOf(path) +
           ")이 있으면 그 파일을 여십시오.\n(" + findings + ")";
}

}  // namespace ruvanta
