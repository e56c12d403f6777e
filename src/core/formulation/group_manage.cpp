/*
 * Keeps the livestock-group tables of the farm file in step with each other. It reads the group
 * names with the group flagged as recent, lists every group with its saved ration's totals, and
 * adds, renames, deletes or copies a group. Every write runs inside a NestedChange that is
 * committed only after the last statement, so a statement that throws leaves the file as it was.
 * Renaming and deleting walk every table that has a 축군명 column, so group rows in tables not named
 * here follow the group too.
 */
#include "formulation/group_manage.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include "farmfile/pending_changes.h"
#include "farmfile/table_def.h"
#include "formulation/extra_limit_store.h"
#include "formulation/loading_order.h"

namespace ruvanta {

namespace {

// The column that tablesWithColumn looks for, and the column whose value copyGroup replaces with
// the new name.
constexpr const char* kGroupColumn = "축군명";

}  // namespace

GroupNames readGroupNames(SQLite::Database& db) {
    GroupNames out;
    SQLite::Statement q(db, "select * FROM 축군명 order by 축군명");
    while (q.executeStep()) {
        out.names.push_back(q.getColumn("축군명").getString());
        auto flag = q.getColumn("최근축군");
        // If several rows are flagged, the last one in name order wins. For example, with names A,
        // B and C and only B flagged, recent is 1.
        if (!flag.isNull() && flag.getInt() != 0) out.recent = static_cast<int>(out.names.size()) - 1;
    }
    return out;
}

void setRecentGroup(SQLite::Database& db, const std::string& name) {
    NestedChange tx(db);
    // Clearing every flag first leaves the named group as the only recent one. If no row has that
    // name, no group is left recent.
    db.exec("update 축군명 set 최근축군 =  False");
    SQLite::Statement set(db, "update 축군명 set 최근축군 = True where 축군명 = ?");
    set.bind(1, name);
    set.exec();
    tx.commit();
}

std::vector<GroupSummary> listGroups(SQLite::Database& db) {
    std::vector<GroupSummary> out;
    // The left joins keep groups that have no 축군 or 축종 row. count() and total() give 0 rather than
    // null for a group without 원료선택 rows, which is why columns 6 to 8 are read without null
    // checks.
    SQLite::Statement q(db,
                        "select n.축군명, n.최근축군, g.축종, k.축종명, g.사양단계, g.체중, "
                        "(select count(*) from 원료선택 s where s.축군명 = n.축군명), "
                        "(select total(원물배합량) from 원료선택 s where s.축군명 = n.축군명), "
                        "(select total(금액) from 원료선택 s where s.축군명 = n.축군명) "
                        "from 축군명 n left join 축군 g on g.축군명 = n.축군명 "
                        "left join 축종 k on k.축종 = g.축종 order by n.축군명");
    while (q.executeStep()) {
        GroupSummary s;
        s.name = q.getColumn(0).getString();
        s.recent = !q.getColumn(1).isNull() && q.getColumn(1).getInt() != 0;
        s.kind = q.getColumn(2).isNull() ? 0 : q.getColumn(2).getInt();
        s.kindName = q.getColumn(3).isNull() ? std::string() : q.getColumn(3).getString();
        s.stage = q.getColumn(4).isNull() ? std::string() : q.getColumn(4).getString();
        s.weight = q.getColumn(5).isNull() ? 0 : q.getColumn(5).getDouble();
        s.ingredients = q.getColumn(6).getInt();
        s.amount = q.getColumn(7).getDouble();
        s.costPerKg = q.getColumn(8).getDouble();
        out.push_back(std::move(s));
    }
    return out;
}

void addGroup(SQLite::Database& db, const std::string& name) {
    NestedChange tx(db);
    db.exec("update 축군명 set 최근축군 =  False");
    SQLite::Statement n(db, "insert into 축군명(축군명, 최근축군) values (?, True)");
    n.bind(1, name);
    n.exec();
    // The new group's 축군 row starts with fixed values for 월령, 임신일수, 분만후일수 and 산유량.
    SQLite::Statement p(
        db, "insert into 축군(축군명, 월령, 임신일수, 분만후일수, 산유량) values (?, 10, 222, 45, 4.34)");
    p.bind(1, name);
    p.exec();
    tx.commit();
}

void renameGroup(SQLite::Database& db, const std::string& from, const std::string& to) {
    NestedChange tx(db);
    for (const auto& t : tablesWithColumn(db, kGroupColumn)) {
        SQLite::Statement q(db, "update " + quoteIdentifier(t) + " set 축군명 = ? where 축군명 = ?");
        q.bind(1, to);
        q.bind(2, from);
        q.exec();
    }
    tx.commit();
}

void deleteGroup(SQLite::Database& db, const std::string& name) {
    NestedChange tx(db);
    for (const auto& t : tablesWithColumn(db, kGroupColumn)) {
        SQLite::Statement q(db, "delete from " + quoteIdentifier(t) + " where 축군명 = ?");
        q.bind(1, name);
        q.exec();
    }
    tx.commit();
}

void copyGroup(SQLite::Database& db, const std::string& from, const std::string& to) {
    NestedChange tx(db);
    // The copied 축군명 row takes the source's flag, which this update has just cleared. As a result,
    // the copy leaves no group recent.
    db.exec("update 축군명 set 최근축군 =  False");
    std::vector<std::string> tables = {"축군명", "축군", "원료선택", "축군원료성분표", "요구항목"};
    // The loading-order table is copied only when the file has it.
    if (hasLoadingOrderTable(db)) tables.push_back(kLoadingOrderTable);
    for (const std::string& t : tables) {
        std::string cols, values;
        for (const auto& c : columnsOf(db, t)) {
            if (!cols.empty()) {
                cols += ", ";
                values += ", ";
            }
            cols += quoteIdentifier(c);
            // The group column is replaced by a placeholder in the select list, and every other
            // column is copied as it is. For columns 축군명 and 원료명 this builds: insert into t (축군명,
            // 원료명) select ?, 원료명 from t where 축군명 = ?.
            values += c == kGroupColumn ? std::string("?") : quoteIdentifier(c);
        }
        SQLite::Statement q(db, "insert into " + quoteIdentifier(t) + " (" + cols + ") select " + values +
                                    " from " + quoteIdentifier(t) + " where 축군명 = ?");
        // Placeholder 1 is the new name in the select list, and placeholder 2 is the source name
        // in the where clause.
        q.bind(1, to);
        q.bind(2, from);
        q.exec();
    }
    // Extra limits are copied by their own store, inside the same transaction.
    copyExtraLimits(db, from, to);
    tx.commit();
}

}  // namespace ruvanta
