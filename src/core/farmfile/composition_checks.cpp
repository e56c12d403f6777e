/*
 * Checks a grid of imported ingredients against what the farm file accepts and builds the warning
 * text for problems found while reading a sheet. Each grid's row 0 is skipped as the header.
 */
#include "farmfile/composition_checks.h"

#include <algorithm>
#include <set>

#include "farmfile/schema.h"
#include "shell/name_entry.h"

namespace ruvanta {

std::string sheetProblemsText(const SheetReading& found) {
    // An out-of-range problem on its own gets a dedicated two-line text. Any other combination
    // gets one line per problem plus a closing line, and no problem at all gives an empty string.
    if (found.outOfRange && !found.beyondLimit && !found.dated && !found.longNames)
        return "영양소 함량이 0~100% 범위를 벗어나는 자료가 있습니다(노란색).\n영양소 함량을 수정 후 다시 "
               "가져오기 하십시오.";
    std::string problems;
    if (found.longNames)
        problems += "원료구분이나 원료명이 " + std::to_string(kNameMaxBytes) + "바이트(한글 " +
                    std::to_string(kNameMaxBytes / 2) + "자)보다 긴 자료가 있습니다(노란색).\n";
    if (found.outOfRange) problems += "영양소 함량이 0~100% 범위를 벗어나는 자료가 있습니다(노란색).\n";
    if (found.beyondLimit) problems += kMsgBeyondLimit + std::string("\n");
    if (found.dated) problems += "영양소 칸에 날짜가 들어 있는 자료가 있습니다(노란색).\n";
    if (problems.empty()) return {};
    return problems + "노란색 칸을 수정 후 다시 가져오기 하십시오.";
}

bool refusedByFarmFile(const Grid& table) {
    if (unknownCategory(table)) return true;
    std::set<std::string> names;
    for (int r = 1; r < table.rows(); ++r) {
        // Names are folded before insertion, so a name differing from an earlier one only in case
        // counts as a repeat and refuses the table.
        if (!names.insert(nocaseFolded(table.text(r, impcol::원료명))).second) return true;
    }
    return false;
}

std::optional<std::string> unknownCategory(const Grid& table) {
    const auto& categories = ingredientCategories();
    for (int r = 1; r < table.rows(); ++r) {
        const std::string& category = table.textRef(r, impcol::원료구분);
        // Returns the first category text that ingredientCategories() does not hold, compared
        // exactly.
        if (std::find(categories.begin(), categories.end(), category) == categories.end()) return category;
    }
    return std::nullopt;
}

int markRows(Grid& table, int col, const std::string& text) {
    int last = -1;
    // The file compares names as its NOCASE collation does: "Corn" repeats "CORN".
    for (int r = 1; r < table.rows(); ++r)
        if (const std::string& t = table.textRef(r, col); nocaseSame(t, text)) {
            // Each matching row has every cell coloured with clrRejected.
            for (int c = 0; c < table.cols(); ++c) table.cell(r, c).back = clrRejected;
            last = r;
        }
    // The last matching row, or -1 when none matched.
    return last;
}

}  // namespace ruvanta
