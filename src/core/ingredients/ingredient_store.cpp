/*
 * Writes composition values and ingredient rows of a farm database with bound statements, finding
 * every table that has a 원료명 column through tablesWithColumn. Commands that touch several rows or
 * tables (copy, rename, delete) open a NestedChange first and call commit as their last step, so
 * commit is reached only when every statement before it ran. copyBaseName strips a trailing "
 * 사본[n]" so that make사본명 numbers a copy of a copy from the base name again.
 */
#include "ingredients/ingredient_store.h"

#include <SQLiteCpp/Statement.h>

#include "farmfile/pending_changes.h"
#include "farmfile/table_def.h"
#include "shell/numbers.h"

namespace ruvanta {
namespace {

// A table name read from the schema, quoted as an identifier.
std::string quoted(const std::string& identifier) {
    // Each embedded double quote is doubled, so a table named a"b becomes "a""b" and the name
    // cannot close the identifier early.
    std::string out = "\"";
    for (char ch : identifier) {
        if (ch == '"') out += '"';
        out += ch;
    }
    return out + "\"";
}

int runBound(SQLite::Database& db, const std::string& sql, const std::vector<std::string>& values) {
    SQLite::Statement st(db, sql);
    // SQLite parameters are numbered from 1, so values[0] binds the first ?; every value is bound
    // as text.
    for (size_t i = 0; i < values.size(); ++i) st.bind(static_cast<int>(i + 1), values[i]);
    return st.exec();
}

}  // namespace

void save함량(SQLite::Database& db, const std::string& ingredient, const std::string& nutrient, double v) {
    // A value of 0 is never stored: it deletes the row, so a missing row and a zero value read the
    // same.
    if (v != 0) {
        SQLite::Statement update(db, "update 원료성분표 set 함량 = ? where 원료명 = ? and 영양소명 = ?");
        update.bind(1, v);
        update.bind(2, ingredient);
        update.bind(3, nutrient);
        // exec returns the number of changed rows; 0 means no row exists for this pair, so the
        // insert runs only then.
        if (update.exec() > 0) return;
        SQLite::Statement insert(db, "insert into 원료성분표(원료명, 영양소명, 함량) values (?, ?, ?)");
        insert.bind(1, ingredient);
        insert.bind(2, nutrient);
        insert.bind(3, v);
        insert.exec();
        return;
    }
    runBound(db, "delete from 원료성분표 where 원료명 = ? and 영양소명 = ?", {ingredient, nutrient});
}

void add원료(SQLite::Database& db, const std::string& name, const std::string& category) {
    runBound(db, "insert into 원료명(원료명, 원료구분, 사용여부) values (?, ?, 1)", {name, category});
}

void copy원료(SQLite::Database& db, const std::string& name, const std::string& category,
              const std::vector<std::pair<std::string, double>>& values) {
    NestedChange change(db);  // the name and its values together, or nothing
    add원료(db, name, category);
    SQLite::Statement insert(db, "insert into 원료성분표(원료명, 영양소명, 함량) values (?, ?, ?)");
    for (const auto& [nutrient, v] : values) {
        // Zero values get no row, keeping the rule of save함량; reset clears the previous run so the
        // one prepared insert can be bound again.
        if (v == 0) continue;
        insert.reset();
        insert.bind(1, name);
        insert.bind(2, nutrient);
        insert.bind(3, v);
        insert.exec();
    }
    change.commit();
}

void rename원료(SQLite::Database& db, const std::string& oldName, const std::string& newName,
                const std::string& category) {
    NestedChange change(db);  // every table renamed, or none
    runBound(db, "update 원료명 set 원료명 = ?, 원료구분 = ? where 원료명 = ?", {newName, category, oldName});
    // A change of category alone touches only 원료명; otherwise every table follows, and 원료명 itself
    // then matches nothing because its row already carries newName.
    if (newName != oldName)
        for (const std::string& table : tablesWithColumn(db, "원료명"))
            runBound(db, "update " + quoted(table) + " set 원료명 = ? where 원료명 = ?", {newName, oldName});
    change.commit();
}

std::vector<std::string> references원료(SQLite::Database& db, const std::string& name) {
    std::vector<std::string> found;
    for (const std::string& table : tablesWithColumn(db, "원료명")) {
        // Composition rows and the name row go away with the ingredient, so only other tables
        // count as references.
        if (table == "원료성분표" || table == "원료명") continue;
        SQLite::Statement count(db, "select count(*) from " + quoted(table) + " where 원료명 = ?");
        count.bind(1, name);
        // A table is listed once however many rows it holds.
        if (count.executeStep() && count.getColumn(0).getInt64() > 0) found.push_back(table);
    }
    return found;
}

void delete원료Rows(SQLite::Database& db, const std::string& name) {
    NestedChange change(db);  // gone from every table, or from none
    for (const std::string& table : tablesWithColumn(db, "원료명"))
        runBound(db, "delete from " + quoted(table) + " where 원료명 = ?", {name});
    change.commit();
}

// Example: "옥수수 사본[12]" gives digits "12" and returns "옥수수"; "옥수수 사본[0]", "옥수수 사본[012]" and "옥수수
// 사본[101]" are returned whole.
std::string copyBaseName(const std::string& source) {
    static const std::string marker = " 사본[";
    if (source.size() > marker.size() + 1 && source.back() == ']') {
        const size_t at = source.rfind(marker);
        if (at != std::string::npos) {
            const std::string digits =
                source.substr(at + marker.size(), source.size() - 1 - at - marker.size());
            // One to three digits without a leading zero give each n one spelling and keep stoi
            // far from overflow.
            bool plain = !digits.empty() && digits.size() <= 3 && digits[0] != '0';
            for (char ch : digits) plain = plain && ch >= '0' && ch <= '9';
            if (plain) {
                const int n = std::stoi(digits);
                if (n >= 1 && n <= 100) return trim(source.substr(0, at));
            }
        }
    }
    return source;
}

}  // namespace ruvanta
