#pragma once
// The composition import's checks of its table: what reading the sheets found, as the
// message the import shows; categories and names the farm file would refuse; the rows a
// refused text stands in, marked.
#include <optional>
#include <string>
#include <string_view>

#include "farmfile/composition_sheet.h"
#include "farmfile/nocase.h"
#include "shell/grid.h"

namespace ruvanta {

inline constexpr const char* kMsgBeyondLimit =
    "단가나 영양소 함량이 0보다 작거나 1,000,000,000보다 큰 자료가 있습니다(노란색).";

// The message for what reading the sheets found; empty when the table may be imported.
std::string sheetProblemsText(const SheetReading& found);

// Whether the farm file will refuse the table: a category it does not know, or a name
// twice (names compare as the file compares them, Latin letters without regard to case).
bool refusedByFarmFile(const Grid& table);

// The first category of the table that the farm file does not know (the empty one too);
// nothing when it knows them all.
std::optional<std::string> unknownCategory(const Grid& table);

// Marks the rows whose `col` holds `text` (as the file compares names); the last one
// marked, -1 when none.
int markRows(Grid& table, int col, const std::string& text);

}  // namespace ruvanta
