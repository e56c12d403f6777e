#pragma once
// The farm file's side of the composition table: one value written or removed, and the
// ingredient commands (add, copy, rename, delete) with the reference check. Every
// statement binds its names and values; the tables that hold ingredients are read from
// the file's own schema. Database failures are thrown to the caller, which holds the
// savepoint and shows the command's message.
#include <SQLiteCpp/Database.h>

#include <string>
#include <utility>
#include <vector>

namespace ruvanta {

// Writes one value of 원료성분표: a value other than 0 updates the row (or inserts it when
// there is none); 0 deletes the row.
void save함량(SQLite::Database& db, const std::string& ingredient, const std::string& nutrient, double v);

// A new ingredient: 원료명 row with 사용여부 true, limits at their defaults.
void add원료(SQLite::Database& db, const std::string& name, const std::string& category);

// A copy: the 원료명 row of `name` with `category`, and one 원료성분표 row per non-zero
// value (nutrient, value).
void copy원료(SQLite::Database& db, const std::string& name, const std::string& category,
              const std::vector<std::pair<std::string, double>>& values);

// Gives the ingredient `oldName` the category in 원료명; when the name changes too, every
// table with a 원료명 column follows it.
void rename원료(SQLite::Database& db, const std::string& oldName, const std::string& newName,
                const std::string& category);

// The tables other than 원료성분표 and 원료명 that still hold rows of the ingredient
// (empty when it may be deleted).
std::vector<std::string> references원료(SQLite::Database& db, const std::string& name);

// Deletes the ingredient's rows from every table with a 원료명 column.
void delete원료Rows(SQLite::Database& db, const std::string& name);

// The name proposed for a copy of `source`: its base name (without a " 사본[n]" ending,
// n from 1 to 100) followed by the first free " 사본[k]", k from 1 to 100; empty when all
// hundred are taken. `taken` answers whether a name is in the table (exact comparison).
template <class Taken>
std::string make사본명(const std::string& source, Taken taken);

// The base of a name for make사본명: without a " 사본[n]" ending (n 1..100), trimmed.
std::string copyBaseName(const std::string& source);

template <class Taken>
std::string make사본명(const std::string& source, Taken taken) {
    const std::string base = copyBaseName(source);
    for (int k = 1; k <= 100; ++k) {
        std::string candidate = base + " 사본[" + std::to_string(k) + "]";
        if (!taken(candidate)) return candidate;
    }
    return {};
}

}  // namespace ruvanta
