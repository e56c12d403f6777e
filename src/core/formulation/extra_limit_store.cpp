/*
 * Keeps the groups' extra limits in the farm file's 추가제한 table, one row per limit keyed by group
 * name, with 순서 giving the order. The table is created only by writeExtraLimits, and only when
 * there is something to write. Reading skips rows of unknown kinds and rows without a bound.
 * Writing deletes the group's rows of known kinds and inserts the list again with 순서 1, 2, ...,
 * all in one NestedChange. extraNamesOf gathers the names that limits may refer to.
 */
#include "formulation/extra_limit_store.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include "farmfile/name_lookup.h"
#include "farmfile/pending_changes.h"
#include "farmfile/prepared.h"
#include "farmfile/table_def.h"

namespace ruvanta {

namespace {

// Column for column, the same fields that the select, insert and copy statements name.
TableDef extraLimitTable() {
    TableDef def;
    def.name = kExtraLimitTable;
    def.fields = {{"축군명", FieldType::Text, "", 30, false},
                  {"순서", FieldType::Integer, "0", 0, true},
                  {"제한명", FieldType::Text, "", 30, false},
                  {"종류", FieldType::Text, "", 20, false},
                  {"대상", FieldType::Text, "", 50, false},
                  {"분모", FieldType::Text, "", 50, true},
                  {"원물기준", FieldType::Boolean, "False", 0, true},
                  {"하한", FieldType::Double, "", 0, true},
                  {"상한", FieldType::Double, "", 0, true}};
    def.indexes = {{"추가제한_PK", true, true, true, {"축군명", "제한명"}}};
    return def;
}

// Relies on createTableSql beginning with exactly "CREATE TABLE "; that many characters are
// overwritten with the IF NOT EXISTS form.
void createIfMissing(SQLite::Database& db) {
    std::string sql = createTableSql(extraLimitTable());
    const std::string head = "CREATE TABLE ";
    sql.replace(0, head.size(), "CREATE TABLE IF NOT EXISTS ");
    db.exec(sql);
}

}  // namespace

bool hasExtraLimitTable(SQLite::Database& db) {
    Prepared q(db, "select count(*) from sqlite_master where type = 'table' and name = ?");
    q.bind(1, kExtraLimitTable);
    q.executeStep();
    return q.getColumn(0).getInt() > 0;
}

// 원물기준 is read as true when it is non-zero, and a NULL bound is read as no bound; a row left with
// neither bound is skipped.
std::vector<ExtraLimit> readExtraLimits(SQLite::Database& db, const std::string& group) {
    std::vector<ExtraLimit> limits;
    if (!hasExtraLimitTable(db)) return limits;
    Prepared q(db,
               "select 제한명, 종류, 대상, 분모, 원물기준, 하한, 상한 from 추가제한 "
               "where 축군명 = ? order by 순서, 제한명");
    q.bind(1, group);
    while (q.executeStep()) {
        const auto kind = extraKindOf(q.getColumn(1).getString());
        if (!kind) continue;
        ExtraLimit l;
        l.name = q.getColumn(0).getString();
        l.kind = *kind;
        l.first = q.getColumn(2).getString();
        l.second = q.getColumn(3).getString();
        l.asFed = q.getColumn(4).getInt() != 0;
        if (!q.getColumn(5).isNull()) l.lower = q.getColumn(5).getDouble();
        if (!q.getColumn(6).isNull()) l.upper = q.getColumn(6).getDouble();
        if (!l.lower && !l.upper) continue;
        limits.push_back(std::move(l));
    }
    return limits;
}

void writeExtraLimits(SQLite::Database& db, const std::string& group, const std::vector<ExtraLimit>& limits) {
    const bool table = hasExtraLimitTable(db);
    // With no table and nothing to keep, the file is left untouched rather than given an empty
    // table.
    if (!table && limits.empty()) return;
    NestedChange tx(db);
    createIfMissing(db);
    // Rows of a kind this program does not know (a later version's) stay as they are.
    std::string known;
    // Builds the quoted list of known codes, such as 'nutrient', 'ratio', ..., so only rows of
    // those kinds are deleted.
    for (const ExtraKind k : extraKinds())
        known += std::string(known.empty() ? "'" : ", '") + extraKindCode(k) + "'";
    Prepared del(db, "delete from 추가제한 where 축군명 = ? and 종류 in (" + known + ")");
    del.bind(1, group);
    del.exec();
    Prepared add(db,
                 "insert into 추가제한(축군명, 순서, 제한명, 종류, 대상, 분모, 원물기준, 하한, 상한) "
                 "values (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    int order = 0;
    for (const ExtraLimit& l : limits) {
        add.reset();
        add.bind(1, group);
        add.bind(2, ++order);
        add.bind(3, l.name);
        add.bind(4, extraKindCode(l.kind));
        add.bind(5, l.first);
        add.bind(6, l.second);
        add.bind(7, l.asFed ? 1 : 0);
        // A missing bound is bound as NULL, which readExtraLimits reads back as no bound.
        if (l.lower)
            add.bind(8, *l.lower);
        else
            add.bind(8);
        if (l.upper)
            add.bind(9, *l.upper);
        else
            add.bind(9);
        add.exec();
    }
    tx.commit();
}

// Copies every row of the group, unknown kinds included, keeping 순서.
void copyExtraLimits(SQLite::Database& db, const std::string& from, const std::string& to) {
    if (!hasExtraLimitTable(db)) return;
    Prepared q(db,
               "insert into 추가제한(축군명, 순서, 제한명, 종류, 대상, 분모, 원물기준, 하한, 상한) "
               "select ?, 순서, 제한명, 종류, 대상, 분모, 원물기준, 하한, 상한 from 추가제한 "
               "where 축군명 = ?");
    q.bind(1, to);
    q.bind(2, from);
    q.exec();
}

ExtraNames extraNamesOf(SQLite::Database& db) {
    ExtraNames names;
    for (const NutrientName& n : nutrientNames(db)) names.nutrients.emplace_back(n.name, n.unit);
    Prepared c(db, "select 원료구분 from 원료구분");
    while (c.executeStep()) names.categories.insert(c.getColumn(0).getString());
    // 밑사료 is always offered as a category, whether or not the 원료구분 table lists it.
    names.categories.insert("밑사료");
    Prepared i(db, "select 원료명 from 원료명");
    while (i.executeStep()) names.ingredients.insert(i.getColumn(0).getString());
    return names;
}

}  // namespace ruvanta
