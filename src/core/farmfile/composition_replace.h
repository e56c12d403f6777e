#pragma once
// The composition import's change of the farm file: the ingredient list (원료명) and the
// composition table (원료성분표) replaced with the import table's rows, all or nothing.
#include <string>

#include "shell/grid.h"

namespace SQLite {
class Database;
}  // namespace SQLite

namespace ruvanta {

// The farm's ingredients that the import table does not hold, which a replacement
// removes, and how many of them groups use (원료선택). Names compare as the farm file
// compares them (Latin letters without regard to case).
struct CompositionRemoval {
    int count = 0;
    int inUse = 0;
};
CompositionRemoval compositionRemoval(const Grid& table, SQLite::Database& db);

// How a replacement went.
struct CompositionReplacement {
    std::string unknownCategory;  // a category the file does not know: nothing was changed
    std::string repeatedName;     // set when the file refused a name it already had
    CompositionRemoval removed;   // what the replacement removed
};

// Replaces 원료명 and 원료성분표 with the table's rows in one change (a savepoint within
// an open transaction). Returns false, having changed nothing, when a category is not
// known; throws the engine's error (with `repeatedName` set when a name repeated), the
// change undone.
bool replaceCompositionTables(SQLite::Database& db, const Grid& table, CompositionReplacement& out);

}  // namespace ruvanta
