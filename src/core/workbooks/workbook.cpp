/*
 * Keeps a sheet's cells row by row, each row a vector of (column, value) pairs sorted by column.
 * Lookups use a binary search. set appends in the usual left-to-right case and otherwise inserts
 * or replaces. The cell and text-byte counters follow every change. Also converts A1-style
 * references and column letters to numbers, and builds the limit messages.
 */
#include "workbooks/workbook.h"

#include <algorithm>
#include <cstdio>

#include "shell/numbers.h"

namespace ruvanta::workbooks {

namespace {
constexpr int kWorksheetColumns = 16384;  // XFD
constexpr int kWorksheetRows = 1048576;
}  // namespace

const CellValue* Sheet::cell(int row, int col) const {
    // Rows past the last one ever set or reserved give nullptr; a stored Empty value counts as no
    // cell.
    if (row < 1 || row > lastRow()) return nullptr;
    const auto& line = rows_[static_cast<size_t>(row - 1)];
    auto it =
        std::lower_bound(line.begin(), line.end(), col,
                         [](const std::pair<int, CellValue>& c, int wanted) { return c.first < wanted; });
    if (it == line.end() || it->first != col || it->second.kind == CellKind::Empty) return nullptr;
    return &it->second;
}

std::string Sheet::text(int row, int col) const {
    const CellValue* v = cell(row, col);
    if (!v) return {};
    switch (v->kind) {
        case CellKind::Number:
            return numberText(v->number);
        case CellKind::Boolean:
            return v->number != 0 ? "TRUE" : "FALSE";
        case CellKind::Text:
        case CellKind::Error:
            return v->text;
        case CellKind::Date:
            // A Date read without its shown text falls back to its serial number.
            return v->text.empty() ? numberText(v->number) : v->text;
        case CellKind::Empty:
            break;
    }
    return {};
}

void Sheet::set(int row, int col, CellValue value) {
    if (row < 1 || col < 1) return;
    // Setting row 5 on an empty sheet creates rows 1 to 4 empty, and lastRow becomes 5.
    if (static_cast<size_t>(row) > rows_.size()) rows_.resize(static_cast<size_t>(row));
    auto& line = rows_[static_cast<size_t>(row - 1)];
    // Readers write a row's cells from left to right: appending is the usual case.
    textBytes_ += value.text.size();
    if (line.empty() || line.back().first < col) {
        line.emplace_back(col, std::move(value));
        ++cells_;
        return;
    }
    auto it =
        std::lower_bound(line.begin(), line.end(), col,
                         [](const std::pair<int, CellValue>& c, int wanted) { return c.first < wanted; });
    if (it != line.end() && it->first == col) {
        textBytes_ -= it->second.text.size();
        it->second = std::move(value);
    } else {
        // Inserting at lower_bound keeps the row sorted, which cell's binary search relies on.
        line.insert(it, {col, std::move(value)});
        ++cells_;
    }
}

void Sheet::reserveRow(int row, std::size_t cells) {
    if (row < 1) return;
    // Reserving also extends rows_, so lastRow can grow without any cell being set.
    if (static_cast<size_t>(row) > rows_.size()) rows_.resize(static_cast<size_t>(row));
    rows_[static_cast<size_t>(row - 1)].reserve(cells);
}

std::string tooMuchTextMessage(const ReadLimits& limits) {
    // The shift turns bytes into MB, e.g. 64 << 20 shows as 64.
    return "엑셀 파일의 글자가 너무 많습니다(모든 시트를 합해 " + std::to_string(limits.maxTextBytes >> 20) +
           "MB 초과).\n원료성분표만 남긴 엑셀 파일로 다시 가져오십시오.";
}

std::string tooManyCellsMessage(const ReadLimits& limits) {
    return "엑셀 파일의 칸이 너무 많습니다(모든 시트를 합해 " + std::to_string(limits.maxCells) +
           "개 초과).\n원료성분표만 남긴 엑셀 파일로 다시 가져오십시오.";
}

int columnNumber(std::string_view letters) {
    // Four letters already exceed the column limit. Letters count in base 26 from 1: "AA" = 1·26+1
    // = 27, and "XFD" = 24·676+6·26+4 = 16384, the last accepted.
    if (letters.empty() || letters.size() > 3) return 0;
    int n = 0;
    for (char c : letters) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c < 'A' || c > 'Z') return 0;
        n = n * 26 + (c - 'A' + 1);
    }
    return n <= kWorksheetColumns ? n : 0;
}

bool parseCellReference(std::string_view ref, int& col, int& row) {
    col = 0;
    row = 0;
    size_t i = 0;
    // A `$` may precede the letters and the digits, as in "$B$12".
    if (i < ref.size() && ref[i] == '$') ++i;
    const size_t letterStart = i;
    while (i < ref.size() && ((ref[i] >= 'A' && ref[i] <= 'Z') || (ref[i] >= 'a' && ref[i] <= 'z'))) ++i;
    if (i > letterStart) {
        col = columnNumber(ref.substr(letterStart, i - letterStart));
        if (col == 0) return false;
    }
    if (i < ref.size() && ref[i] == '$') ++i;
    const size_t digitStart = i;
    long long r = 0;
    while (i < ref.size() && ref[i] >= '0' && ref[i] <= '9') {
        r = r * 10 + (ref[i] - '0');
        // Stopping as soon as the row passes the worksheet's row count keeps a long digit run from
        // overflowing `r`.
        if (r > kWorksheetRows) return false;
        ++i;
    }
    if (i != ref.size()) return false;
    if (i > digitStart) {
        // A row of 0, as in "B0" or "A00", is not a reference.
        if (r < 1) return false;
        row = static_cast<int>(r);
    }
    // Neither letters nor digits ("", "$") gives false.
    return col > 0 || row > 0;
}

}  // namespace ruvanta::workbooks
