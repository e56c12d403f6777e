#pragma once
// What loading a group reads of the composition: the group's copy (축군원료성분표) and the
// farm's composition table (원료성분표) for the group's ingredients. Read from the file once
// per load and shared by the load's checks (load_checks.h) and the load itself
// (loadComposition), rather than once for each check and again for the load.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace SQLite {
class Column;
class Database;
class Statement;
}  // namespace SQLite

namespace ruvanta {

// A stored content as the file holds it: its engine type (SQLITE_INTEGER, SQLITE_FLOAT,
// SQLITE_TEXT, SQLITE_BLOB, SQLITE_NULL) and its value as the engine reads it as a number.
struct StoredValue {
    int type = 0;
    double number = 0;
    std::int64_t integer = 0;  // an SQLITE_INTEGER's own value
    std::string text;          // an SQLITE_TEXT's own text

    static StoredValue of(const SQLite::Column& column);
    bool isNumber() const;
    // Whether a query's "함량 <> 0" takes the value: anything but a null or a number 0.
    bool nonZero() const;
};

struct CopyRow {
    std::string category, name, nutrient;  // 원료구분, 원료명, 영양소명
    StoredValue content;                   // 함량
    std::int64_t rowid = 0;
    bool textKey = true;       // the three names are stored as texts
    bool groupAsAsked = true;  // its 축군명 is spelled as the group was asked for
};

struct FarmCompositionRow {
    std::string name, nutrient;  // 원료명 (as the file spells it), 영양소명
    StoredValue content;         // 함량
};

// What many group loads inside one change (re-solving every group) have read of the
// composition, so that a copy or an ingredient's farm rows are read from the file once and
// not at every load. Those who write the rows inside that change tell it: a price copy
// brought up to date (copyWritten), a group's own save (forgetCopy), a farm row written
// (forgetFarm). A cache that is not told of a write gives what the file held before it:
// give it only to code that tells it of every write of the two tables.
class CompositionReads {
public:
    // The copy of `group` (readCompositionCopy), read once.
    const std::vector<CopyRow>& copy(SQLite::Database& db, const std::string& group);
    // Reads the farm's rows of those of `names` not read yet (readFarmComposition).
    void readFarm(SQLite::Database& db, const std::set<std::string>& names);
    // The farm's rows of `name` as read; none for a name not read.
    const std::vector<FarmCompositionRow>& farmRows(const std::string& name) const;

    // The copy rows `rowids` of `group` now hold `values` (a NaN: a null), or are deleted
    // where `erased`.
    struct CopyWrite {
        std::int64_t rowid;
        bool erased;
        double value;
    };
    void copyWritten(const std::string& group, const std::vector<CopyWrite>& writes);
    // Whether writing the 단가 `price` of (category, name) into the copy of `group`, as a
    // save writes it (updating every row the file takes for that key, names without case;
    // adding the row spelled so where there is none; deleting zero contents after), would
    // change nothing: every such row holds the price and one is spelled so, or the price is
    // 0 and there is none. False when the copy was not read.
    bool copyHoldsPrice(const std::string& group, const std::string& category, const std::string& name,
                        double price);
    // The same for the 단가 of `name` in the farm's composition table.
    bool farmHoldsPrice(const std::string& name, double price) const;
    // The copy of `group` when it was read (spelled so), else nullptr.
    const std::vector<CopyRow>* keptCopy(const std::string& group) const;
    // Reads the copy of `group` (every spelling of it) again when next asked.
    void forgetCopy(const std::string& group);
    // Reads the farm's rows of `name` (every spelling of it), or of every name, again.
    void forgetFarm(const std::string& name);
    void forgetFarm() { farm_.clear(); }

private:
    struct Copy {
        std::vector<CopyRow> rows;
        // Its price rows by category and ingredient (folded as the file compares names),
        // made when first asked; dropped when rows change.
        std::optional<std::map<std::string, std::vector<size_t>>> prices;
    };
    std::map<std::string, Copy> copies_;  // by the group name as asked for
    size_t largestCopy_ = 0;
    std::map<std::string, std::vector<FarmCompositionRow>> farm_;
};

struct StoredComposition {
    // The group's copy, in the order of its key (원료구분, 원료명, 영양소명, compared as the
    // file compares names: Latin letters without regard to case): `copy` as read, or the
    // one a CompositionReads keeps (`keptCopy`).
    std::vector<CopyRow> copy;
    const std::vector<CopyRow>* keptCopy = nullptr;
    // The farm's rows of each ingredient read, by the name as asked for (the file matches
    // it without regard to case), in the order of 영양소명: `farm` as read, or those a
    // CompositionReads keeps (`keptFarm`).
    std::map<std::string, std::vector<FarmCompositionRow>> farm;
    const CompositionReads* keptFarm = nullptr;

    const std::vector<CopyRow>& copyRows() const { return keptCopy ? *keptCopy : copy; }
    // The farm's rows of `name`; none for a name that was not read.
    const std::vector<FarmCompositionRow>& farmRows(const std::string& name) const;
};

// A copy row from the current row of `q`, whose first columns are 원료구분, 원료명, 영양소명,
// 함량 and rowid (groupAsAsked left true).
CopyRow copyRowOf(SQLite::Statement& q);

// Each of these throws the database's exception.
// The copy of `group` in the order of its key.
std::vector<CopyRow> readCompositionCopy(SQLite::Database& db, const std::string& group);
// The farm's rows of the ingredients `names` (StoredComposition::farm).
std::map<std::string, std::vector<FarmCompositionRow>> readFarmComposition(
    SQLite::Database& db, const std::set<std::string>& names);
// Both: the copy of `group` and the farm's rows of `names`.
StoredComposition readStoredComposition(SQLite::Database& db, const std::string& group,
                                        const std::set<std::string>& names);

// The order an "order by 원료명, 영양소명" of the copy gives: names, then nutrients, as the
// file compares them; rows of the same name and nutrient in the copy's own order. Whether
// row `a` of the copy comes before row `b` in it.
bool beforeByName(const std::vector<CopyRow>& copy, size_t a, size_t b);

// The first row of the copy in that order for which `pick` holds; copy.size() when none.
template <class Pick>
size_t firstByName(const std::vector<CopyRow>& copy, Pick pick) {
    size_t first = copy.size();
    for (size_t k = 0; k < copy.size(); ++k)
        if (pick(copy[k]) && (first == copy.size() || beforeByName(copy, k, first))) first = k;
    return first;
}

}  // namespace ruvanta
