#include "farmfile/composition_replace.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Statement.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "farmfile/composition_checks.h"
#include "farmfile/composition_sheet.h"
#include "farmfile/engine_errors.h"
#include "farmfile/pending_changes.h"

namespace ruvanta {
namespace {

// Rows of 원료성분표, inserted many per statement. Each row keeps the rowid it would get
// when inserted in the order added (the table is empty at the start), but the rows go in
// in the order of the table's key, so that each key lands at the end of the key index
// instead of being searched for. The texts must outlive insertAll().
class ValueInserter {
public:
    explicit ValueInserter(SQLite::Database& db) : db_(db) {}

    void add(const std::string& name, const char* nutrient, double value) {
        rows_.push_back(
            {&name, nutrient, value, static_cast<std::int64_t>(rows_.size()) + 1, rank(nutrient)});
    }

    void insertAll() {
        // Rows come grouped by ingredient: order the groups by name, and the nutrients in
        // each group by their own order.
        std::vector<std::pair<std::size_t, std::size_t>> groups;  // first row, row count
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            if (i == 0 || rows_[i].name != rows_[i - 1].name)
                groups.push_back({i, 1});
            else
                ++groups.back().second;
        }
        std::stable_sort(groups.begin(), groups.end(), [&](const auto& a, const auto& b) {
            return nocaseLess(*rows_[a.first].name, *rows_[b.first].name);
        });
        std::vector<Row> ordered;
        ordered.reserve(rows_.size());
        for (const auto& [first, count] : groups) {
            const std::size_t start = ordered.size();
            ordered.insert(ordered.end(), rows_.begin() + static_cast<std::ptrdiff_t>(first),
                           rows_.begin() + static_cast<std::ptrdiff_t>(first + count));
            std::stable_sort(ordered.begin() + static_cast<std::ptrdiff_t>(start), ordered.end(),
                             [](const Row& a, const Row& b) { return a.rank < b.rank; });
        }
        std::unique_ptr<SQLite::Statement> full;
        for (std::size_t at = 0; at < ordered.size(); at += kBatch) {
            const std::size_t n = std::min(kBatch, ordered.size() - at);
            std::unique_ptr<SQLite::Statement> rest;
            if (n == kBatch && !full) full = prepare(kBatch);
            SQLite::Statement& insert = n == kBatch ? *full : *(rest = prepare(n));
            int k = 1;
            for (std::size_t i = at; i < at + n; ++i) {
                const Row& row = ordered[i];
                insert.bind(k++, static_cast<int64_t>(row.rowid));
                insert.bindNoCopy(k++, *row.name);
                insert.bindNoCopy(k++, row.nutrient);
                insert.bind(k++, row.value);
            }
            insert.exec();
            insert.reset();
        }
        rows_.clear();
    }

private:
    static constexpr std::size_t kBatch = 100;
    struct Row {
        const std::string* name;
        const char* nutrient;
        double value;
        std::int64_t rowid;
        int rank;  // of the nutrient name in key order
    };

    // A nutrient name's place among the names seen so far, in NOCASE order (the import
    // adds a dozen names, always the same).
    int rank(const char* nutrient) {
        auto it = ranks_.find(nutrient);
        if (it != ranks_.end()) return it->second;
        ranks_.emplace(nutrient, 0);
        int i = 0;
        std::vector<const char*> names;
        for (const auto& [name, r] : ranks_) names.push_back(name);
        std::sort(names.begin(), names.end(), [](const char* a, const char* b) { return nocaseLess(a, b); });
        for (const char* name : names) ranks_[name] = i++;
        // Rows already added keep comparing correctly only if their ranks follow.
        for (Row& row : rows_) row.rank = ranks_[row.nutrient];
        return ranks_[nutrient];
    }
    std::map<const char*, int> ranks_;

    std::unique_ptr<SQLite::Statement> prepare(std::size_t rows) {
        std::string sql = "INSERT INTO 원료성분표 (rowid, 원료명, 영양소명, 함량) VALUES (?, ?, ?, ?)";
        for (std::size_t i = 1; i < rows; ++i) sql += ", (?, ?, ?, ?)";
        return std::make_unique<SQLite::Statement>(db_, sql);
    }

    SQLite::Database& db_;
    std::vector<Row> rows_;
};

}  // namespace

CompositionRemoval compositionRemoval(const Grid& table, SQLite::Database& db) {
    std::set<std::string> kept;
    for (int r = 1; r < table.rows(); ++r) kept.insert(nocaseFolded(table.text(r, impcol::원료명)));
    std::set<std::string> used;
    {
        SQLite::Statement q(db, "select distinct 원료명 from 원료선택");
        while (q.executeStep()) used.insert(nocaseFolded(q.getColumn(0).getString()));
    }
    CompositionRemoval out;
    SQLite::Statement q(db, "select 원료명 from 원료명");
    while (q.executeStep()) {
        const std::string name = nocaseFolded(q.getColumn(0).getString());
        if (kept.count(name)) continue;
        ++out.count;
        if (used.count(name)) ++out.inUse;
    }
    return out;
}

bool replaceCompositionTables(SQLite::Database& db, const Grid& table, CompositionReplacement& out) {
    NestedChange change(db);
    const CompositionRemoval removing = compositionRemoval(table, db);
    db.exec("delete from 원료명");
    db.exec("delete from 원료성분표");
    if (const std::optional<std::string> category = unknownCategory(table)) {
        out.unknownCategory = *category;
        return false;  // the change is undone
    }

    // The texts stay in the table while the statements run: bound without copies. The
    // contents go in after the names, many rows per statement.
    SQLite::Statement addName(db, "INSERT INTO 원료명 (원료구분, 원료명) VALUES (?, ?)");
    ValueInserter addValues(db);
    const auto& list = importNutrients();
    for (int r = 1; r < table.rows(); ++r) {
        const std::string& name = table.textRef(r, impcol::원료명);
        addName.bindNoCopy(1, table.textRef(r, impcol::원료구분));
        addName.bindNoCopy(2, name);
        try {
            addName.exec();
        } catch (const SQLite::Exception& e) {
            if (isRepeatedKeyError(e)) out.repeatedName = name;
            throw;
        }
        addName.reset();
        for (int c = impcol::firstNutrient; c < impcol::count; ++c) {
            const double v = table.value(r, c);
            if (v == 0) continue;
            addValues.add(name, list[static_cast<size_t>(c - impcol::firstNutrient)].name, v);
        }
    }
    addValues.insertAll();
    change.commit();
    out.removed = removing;
    return true;
}

}  // namespace ruvanta
