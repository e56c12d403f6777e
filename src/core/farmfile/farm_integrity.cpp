#include "farmfile/farm_integrity.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <exception>
#include <set>

#include "farmfile/engine_errors.h"
#include "farmfile/farm_file.h"
#include "farmfile/schema.h"

namespace ruvanta {
namespace {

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
    return runCheck(db, "PRAGMA integrity_check(" + std::to_string(maxLines + 1) + ")", maxLines);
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
