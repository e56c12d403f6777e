#pragma once
// What loading a group reads of the composition: the group's copy (축군원료성분표) and the
// farm's composition table (원료성분표) for the group's ingredients. Read from the file once
// per load and shared by the load's checks (load_checks.h) and the load itself
// (loadComposition), rather than once for each check and again for the load.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace SQLite {
class Column;
class Database;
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
};

struct FarmCompositionRow {
    std::string name, nutrient;  // 원료명 (as the file spells it), 영양소명
    StoredValue content;         // 함량
};

struct StoredComposition {
    // The group's copy, in the order of its key (원료구분, 원료명, 영양소명, compared as the
    // file compares names: Latin letters without regard to case).
    std::vector<CopyRow> copy;
    // The farm's rows of each ingredient read, by the name as asked for (the file matches
    // it without regard to case), in the order of 영양소명.
    std::map<std::string, std::vector<FarmCompositionRow>> farm;

    // The farm's rows of `name`; none for a name that was not read.
    const std::vector<FarmCompositionRow>& farmRows(const std::string& name) const;
};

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
