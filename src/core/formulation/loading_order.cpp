/*
 * Orders a group's ingredients for the mixer and keeps a user's order per group in the 배합순서 table.
 * loadingOrder sorts the items by a key built from each item's default stage and its place in the
 * stored order, and defaultLoadingOrder is that sort with nothing stored. On the file side,
 * reading checks for the table first, and saving creates the table before replacing the group's
 * rows.
 */
#include "formulation/loading_order.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <algorithm>
#include <unordered_map>

#include "farmfile/pending_changes.h"
#include "farmfile/table_def.h"
#include "formulation/worksheet.h"

namespace ruvanta {

namespace {

// These values also index lastStoredOfStage, which is sized kLiquid + 1, so the stages must stay
// dense and end with kLiquid.
enum Stage { kRoughage = 0, kConcentrate = 1, kMineral = 2, kLiquid = 3 };

bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

TableDef loadingOrderDef() {
    return {kLoadingOrderTable,
            {{"축군명", FieldType::Text, "", 30, true},
             {"원료명", FieldType::Text, "", 30, true},
             {"순서", FieldType::Integer, "0", 0, true}},
            {{kLoadingOrderTable, true, true, true, {"축군명", "원료명"}}}};
}

}  // namespace

// The liquid test comes first, so a roughage or mineral whose dry matter is 0 or less still loads
// last, with the liquids.
int loadingStage(const std::string& category, const std::string& name, double dryMatterPct) {
    // Water has no dry matter; molasses and other liquid feeds are named as such.
    if (name == "물" || dryMatterPct <= 0 || contains(name, "당밀") || contains(name, "액상")) return kLiquid;
    if (category == k조사료) return kRoughage;
    if (category == "보충사료") return kMineral;
    return kConcentrate;  // 농후사료, 농산부산물, 밑사료 and categories of the user's own
}

std::vector<int> defaultLoadingOrder(const std::vector<LoadingItem>& items) {
    return loadingOrder(items, {});
}

std::vector<int> loadingOrder(const std::vector<LoadingItem>& items, const std::vector<std::string>& stored) {
    std::unordered_map<std::string, int> storedAt;
    for (size_t k = 0; k < stored.size(); ++k) storedAt.emplace(stored[k], static_cast<int>(k));
    // Sort key: stored ingredients by their stored place; the others by their stage, after
    // the stored ones of an earlier or the same stage.
    struct Key {
        int stage;
        int rank;  // stored place, or a large number for an unnamed one
        int index;
    };
    std::vector<Key> keys;
    keys.reserve(items.size());
    // The highest stored place seen per stage, or -1 for a stage with none. A name listed twice in
    // the stored order keeps its first place, because emplace keeps the first.
    std::vector<int> lastStoredOfStage(kLiquid + 1, -1);
    for (size_t i = 0; i < items.size(); ++i) {
        const LoadingItem& it = items[i];
        const int stage = loadingStage(it.category, it.name, it.dryMatterPct);
        auto found = storedAt.find(it.name);
        if (found != storedAt.end())
            lastStoredOfStage[static_cast<size_t>(stage)] =
                std::max(lastStoredOfStage[static_cast<size_t>(stage)], found->second);
        keys.push_back({stage, found == storedAt.end() ? -1 : found->second, static_cast<int>(i)});
    }
    // An unnamed ingredient goes right after the last stored one of its stage or an earlier one.
    for (Key& k : keys) {
        if (k.rank >= 0) {
            k.rank = k.rank * 2;
            continue;
        }
        int after = -1;
        for (int s = 0; s <= k.stage; ++s) after = std::max(after, lastStoredOfStage[static_cast<size_t>(s)]);
        k.rank = after * 2 + 1;
    }
    // Unnamed items with the same rank go by stage, then by input order, since the sort is stable.
    // With nothing stored, every rank is -1 and the result is the plain stage order.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        if (a.rank != b.rank) return a.rank < b.rank;
        return a.stage < b.stage;
    });
    std::vector<int> order;
    order.reserve(keys.size());
    for (const Key& k : keys) order.push_back(k.index);
    return order;
}

bool hasLoadingOrderTable(SQLite::Database& db) {
    SQLite::Statement q(db, "select count(*) from sqlite_schema where type = 'table' and name = ?");
    q.bind(1, kLoadingOrderTable);
    q.executeStep();
    return q.getColumn(0).getInt() > 0;
}

std::vector<std::string> readLoadingOrder(SQLite::Database& db, const std::string& group) {
    std::vector<std::string> names;
    if (!hasLoadingOrderTable(db)) return names;
    // Ties in 순서 fall back to the name, so the result does not depend on row order in the file.
    SQLite::Statement q(db, "select 원료명 from 배합순서 where 축군명 = ? order by 순서, 원료명");
    q.bind(1, group);
    while (q.executeStep()) names.push_back(q.getColumn(0).getString());
    return names;
}

void saveLoadingOrder(SQLite::Database& db, const std::string& group, const std::vector<std::string>& names) {
    NestedChange tx(db);
    std::string create = createTableSql(loadingOrderDef());
    // This lets the save run whether or not the table exists. It depends on the generated
    // statement starting with exactly "CREATE TABLE ".
    create.replace(0, std::string("CREATE TABLE ").size(), "CREATE TABLE IF NOT EXISTS ");
    db.exec(create);
    {
        SQLite::Statement del(db, "delete from 배합순서 where 축군명 = ?");
        del.bind(1, group);
        del.exec();
    }
    SQLite::Statement ins(db, "insert or replace into 배합순서(축군명, 원료명, 순서) values (?, ?, ?)");
    // The delete above leaves only the new rows, numbered from 1 in the order of `names`.
    int place = 1;
    for (const std::string& name : names) {
        ins.reset();
        ins.bind(1, group);
        ins.bind(2, name);
        ins.bind(3, place++);
        ins.exec();
    }
    tx.commit();
}

}  // namespace ruvanta
