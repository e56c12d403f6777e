/*
 * Reads a group's copy of the ingredient composition (축군원료성분표) and the farm's composition (원료성분표),
 * and keeps them in memory for saves and loads that cover many groups. CompositionReads caches
 * copies by group name and farm rows by ingredient name. After a save, copyWritten patches the
 * cached copies so that later checks see what the file now holds. copyHoldsPrice and
 * farmHoldsPrice tell whether writing a price would change anything. StoredValue keeps a column's
 * storage type beside its value, so a stored price counts as unchanged only when it is a REAL
 * equal to the new price.
 */
#include "formulation/stored_composition.h"

#include <SQLiteCpp/Column.h>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "farmfile/composition_checks.h"
#include "farmfile/prepared.h"

namespace ruvanta {

// The number is always read. The integer and text parts are filled only for their own storage
// types.
StoredValue StoredValue::of(const SQLite::Column& column) {
    StoredValue v;
    v.type = column.getType();
    v.number = column.getDouble();
    if (v.type == SQLITE_INTEGER) v.integer = column.getInt64();
    if (v.type == SQLITE_TEXT) v.text = column.getString();
    return v;
}

namespace {

// A column's bytes as a text (Column::getString).
void assignText(std::string& to, sqlite3_stmt* q, int column) {
    // The column is read as a blob, so its bytes arrive without conversion and a null pointer
    // clears the text. The length is asked for after the blob pointer, so it counts those same
    // bytes, embedded zeros included.
    const void* bytes = sqlite3_column_blob(q, column);
    if (bytes)
        to.assign(static_cast<const char*>(bytes), static_cast<size_t>(sqlite3_column_bytes(q, column)));
    else
        to.clear();
}

// StoredValue::of from the engine's own statement, for the many rows of a copy.
StoredValue storedValueAt(sqlite3_stmt* q, int column) {
    StoredValue v;
    v.type = sqlite3_column_type(q, column);
    v.number = sqlite3_column_double(q, column);
    if (v.type == SQLITE_INTEGER) v.integer = sqlite3_column_int64(q, column);
    if (v.type == SQLITE_TEXT) assignText(v.text, q, column);
    return v;
}

}  // namespace

bool StoredValue::isNumber() const { return type == SQLITE_INTEGER || type == SQLITE_FLOAT; }

// A null value counts as zero, and so does a number equal to 0. Any text counts as non-zero, even
// "0".
bool StoredValue::nonZero() const { return type != SQLITE_NULL && !(isNumber() && number == 0); }

namespace {
const std::vector<FarmCompositionRow> kNoRows;
}

const std::vector<FarmCompositionRow>& StoredComposition::farmRows(const std::string& name) const {
    // When keptFarm is set it answers for every name and this object's own map is ignored. An
    // unknown name gets the shared empty list.
    if (keptFarm) return keptFarm->farmRows(name);
    const auto it = farm.find(name);
    return it == farm.end() ? kNoRows : it->second;
}

CopyRow copyRowOf(SQLite::Statement& q) {
    // textKey is true only when all three key columns are stored as text.
    const bool textKey = q.getColumn(0).getType() == SQLITE_TEXT && q.getColumn(1).getType() == SQLITE_TEXT &&
                         q.getColumn(2).getType() == SQLITE_TEXT;
    return {q.getColumn(0).getString(),      q.getColumn(1).getString(), q.getColumn(2).getString(),
            StoredValue::of(q.getColumn(3)), q.getColumn(4).getInt64(),  textKey};
}

namespace {

// `expected`: about how many rows there will be (room is made for them at once). Read through
// the engine's own interface: a copy has thousands of rows, and each column taken through a
// Statement's Column costs more than the engine's own reading of it.
std::vector<CopyRow> readCopy(SQLite::Database& db, const std::string& group, size_t expected = 0) {
    std::vector<CopyRow> rows;
    rows.reserve(expected);
    sqlite3* const handle = db.getHandle();
    sqlite3_stmt* q = nullptr;
    const int prepared =
        sqlite3_prepare_v2(handle,
                           "select 원료구분, 원료명, 영양소명, 함량, rowid, 축군명 = ?1 collate binary "
                           "from 축군원료성분표 where 축군명 = ?1 order by 원료구분, 원료명, 영양소명",
                           -1, &q, nullptr);
    // The guard finalizes the statement on every exit, including the throws below.
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> finalize(q, sqlite3_finalize);
    if (prepared != SQLITE_OK) throw SQLite::Exception(handle, prepared);
    // SQLITE_TRANSIENT makes the engine take its own copy of the name.
    const int bound = sqlite3_bind_text(q, 1, group.data(), static_cast<int>(group.size()), SQLITE_TRANSIENT);
    if (bound != SQLITE_OK) throw SQLite::Exception(handle, bound);
    int step;
    while ((step = sqlite3_step(q)) == SQLITE_ROW) {
        CopyRow& row = rows.emplace_back();
        row.textKey = sqlite3_column_type(q, 0) == SQLITE_TEXT && sqlite3_column_type(q, 1) == SQLITE_TEXT &&
                      sqlite3_column_type(q, 2) == SQLITE_TEXT;
        assignText(row.category, q, 0);
        assignText(row.name, q, 1);
        assignText(row.nutrient, q, 2);
        row.content = storedValueAt(q, 3);
        row.rowid = sqlite3_column_int64(q, 4);
        row.groupAsAsked = sqlite3_column_int(q, 5) == 1;
    }
    // Any stop other than SQLITE_DONE throws, and the rows read up to then are dropped.
    if (step != SQLITE_DONE) throw SQLite::Exception(handle, step);
    return rows;
}

// Ingredient by ingredient through the table's key (the other rows take no part).
constexpr const char* kFarmRowsSql =
    "select 원료명, 영양소명, 함량 from 원료성분표 where 원료명 = ? order by 영양소명";

std::vector<FarmCompositionRow> readFarmRows(SQLite::Statement& q, const std::string& name) {
    std::vector<FarmCompositionRow> rows;
    // Resetting before binding lets one prepared statement serve name after name.
    q.reset();
    q.bind(1, name);
    while (q.executeStep())
        rows.push_back(
            {q.getColumn(0).getString(), q.getColumn(1).getString(), StoredValue::of(q.getColumn(2))});
    return rows;
}

// Whether a save writing `price` to `rows` (the price rows the file takes for one key)
// changes nothing (CompositionReads::copyHoldsPrice).
template <class Row, class IsExact>
bool holdsPrice(const std::vector<const Row*>& rows, double price, IsExact isExact) {
    if (rows.empty()) return price == 0;  // a zero row added is deleted again
    bool exact = false;
    for (const Row* row : rows) {
        // Every row for the key must be a REAL equal to the price. A row stored as the INTEGER 5
        // does not match a price of 5. At least one row must also match the key exactly, because
        // the lookup ignores case.
        if (row->content.type != SQLITE_FLOAT || row->content.number != price) return false;
        exact = exact || isExact(*row);
    }
    return exact;
}

}  // namespace

const std::vector<CopyRow>& CompositionReads::copy(SQLite::Database& db, const std::string& group) {
    auto it = copies_.find(group);
    if (it == copies_.end()) {
        // The groups of one farm mostly have copies of about the same size.
        it = copies_.emplace(group, Copy{readCopy(db, group, largestCopy_), std::nullopt}).first;
        largestCopy_ = std::max(largestCopy_, it->second.rows.size());
    }
    return it->second.rows;
}

void CompositionReads::readFarm(SQLite::Database& db, const std::set<std::string>& names) {
    std::optional<Prepared> q;
    for (const std::string& name : names) {
        // Names already read are skipped. The statement is prepared at most once, and only when
        // some name still needs reading.
        if (farm_.count(name)) continue;
        if (!q) q.emplace(db, kFarmRowsSql);
        farm_.emplace(name, readFarmRows(*q, name));
    }
}

const std::vector<FarmCompositionRow>& CompositionReads::farmRows(const std::string& name) const {
    const auto it = farm_.find(name);
    return it == farm_.end() ? kNoRows : it->second;
}

void CompositionReads::copyWritten(const std::string& group, const std::vector<CopyWrite>& writes) {
    if (writes.empty()) return;
    std::map<std::int64_t, const CopyWrite*> byRow;
    // If two writes share a rowid, the later one is used.
    for (const CopyWrite& w : writes) byRow[w.rowid] = &w;
    for (auto& [name, copy] : copies_) {
        // Every cached copy whose name matches regardless of case is patched. Its price index is
        // cleared, because erasing rows shifts the positions the index holds.
        if (!nocaseSame(name, group)) continue;
        copy.prices.reset();
        std::erase_if(copy.rows, [&](CopyRow& row) {
            const auto it = byRow.find(row.rowid);
            if (it == byRow.end()) return false;
            if (it->second->erased) return true;
            const double v = it->second->value;
            row.content = {};  // as the file gives it back: a REAL, or a null for a NaN
            row.content.type = std::isnan(v) ? SQLITE_NULL : SQLITE_FLOAT;
            row.content.number = std::isnan(v) ? 0 : v;
            return false;
        });
    }
}

bool CompositionReads::copyHoldsPrice(const std::string& group, const std::string& category,
                                      const std::string& name, double price) {
    const auto it = copies_.find(group);
    if (it == copies_.end()) return false;
    Copy& copy = it->second;
    auto key = [](const std::string& c, const std::string& n) {
        // The key folds case and joins category and name with a control character, so two
        // different pairs cannot join into the same string.
        return nocaseFolded(c) + '\x1f' + nocaseFolded(n);
    };
    // The price index is built on the first question after a read or a write. It holds positions
    // of 단가 rows within the copy.
    if (!copy.prices) {
        copy.prices.emplace();
        for (size_t k = 0; k < copy.rows.size(); ++k)
            if (copy.rows[k].nutrient == "단가")
                (*copy.prices)[key(copy.rows[k].category, copy.rows[k].name)].push_back(k);
    }
    std::vector<const CopyRow*> rows;
    if (const auto found = copy.prices->find(key(category, name)); found != copy.prices->end())
        for (size_t k : found->second) rows.push_back(&copy.rows[k]);
    // The exact test asks for category and name equal byte for byte.
    return holdsPrice(rows, price,
                      [&](const CopyRow& r) { return r.category == category && r.name == name; });
}

bool CompositionReads::farmHoldsPrice(const std::string& name, double price) const {
    const auto it = farm_.find(name);
    if (it == farm_.end()) return false;
    std::vector<const FarmCompositionRow*> rows;
    for (const FarmCompositionRow& r : it->second)
        if (r.nutrient == "단가") rows.push_back(&r);
    return holdsPrice(rows, price, [&](const FarmCompositionRow& r) { return r.name == name; });
}

const std::vector<CopyRow>* CompositionReads::keptCopy(const std::string& group) const {
    const auto it = copies_.find(group);
    return it == copies_.end() ? nullptr : &it->second.rows;
}

void CompositionReads::forgetCopy(const std::string& group) {
    // Forgetting matches names regardless of case, so every cached spelling of the group goes.
    std::erase_if(copies_, [&](const auto& entry) { return nocaseSame(entry.first, group); });
}

void CompositionReads::forgetFarm(const std::string& name) {
    std::erase_if(farm_, [&](const auto& entry) { return nocaseSame(entry.first, name); });
}

std::vector<CopyRow> readCompositionCopy(SQLite::Database& db, const std::string& group) {
    return readCopy(db, group);
}

std::map<std::string, std::vector<FarmCompositionRow>> readFarmComposition(
    SQLite::Database& db, const std::set<std::string>& names) {
    std::map<std::string, std::vector<FarmCompositionRow>> farm;
    Prepared q(db, kFarmRowsSql);
    // Unlike readFarm, this reads every name again and keeps nothing between calls.
    for (const std::string& name : names) farm[name] = readFarmRows(q, name);
    return farm;
}

StoredComposition readStoredComposition(SQLite::Database& db, const std::string& group,
                                        const std::set<std::string>& names) {
    StoredComposition read;
    read.copy = readCompositionCopy(db, group);
    read.farm = readFarmComposition(db, names);
    return read;
}

// Orders copy rows by name and then nutrient, ignoring case and the category. Ties fall back to
// the index, so equal rows keep their file order under any sort.
bool beforeByName(const std::vector<CopyRow>& copy, size_t a, size_t b) {
    const CopyRow &x = copy[a], &y = copy[b];
    if (nocaseLess(x.name, y.name)) return true;
    if (nocaseLess(y.name, x.name)) return false;
    if (nocaseLess(x.nutrient, y.nutrient)) return true;
    if (nocaseLess(y.nutrient, x.nutrient)) return false;
    return a < b;
}

}  // namespace ruvanta
