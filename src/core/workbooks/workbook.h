#pragma once
// A workbook as the composition import reads it: its sheets in workbook order, each with
// its visibility and, for visible sheets, the cells inside the reading window. The readers
// (.xlsx and .xls) fill it; nothing here depends on the file format.
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ruvanta::workbooks {

// The start of every message about a workbook that cannot be read; the readers add at most
// the sheet, the cell or a short detail in brackets.
inline constexpr const char* kDamagedWorkbook = "엑셀 파일이 손상되었거나 형식이 올바르지 않습니다";

// Date: a cell the workbook shows as a date or a time (a number with a date format, or
// a date cell of a .xls), kept apart so that no one takes its serial number for a value.
enum class CellKind { Empty, Number, Text, Boolean, Error, Date };

struct CellValue {
    CellKind kind = CellKind::Empty;
    double number = 0;  // Number; Boolean as 0 or 1; Date as its serial number when known
    std::string text;   // Text; Error as its code ("#N/A"); Date as shown, when known
};

// The cells a reader keeps: rows 1 .. maxRow and columns 1 .. maxCol (A = 1). Anything
// beyond is skipped while reading, so a sheet's size never depends on what lies outside.
struct ReadLimits {
    int maxRow = 10000;
    int maxCol = 256;  // IV
    // Most bytes one part of a workbook may expand to (a zip entry, the workbook stream,
    // the cells a .xls reading process hands back).
    std::size_t maxPartBytes = std::size_t{256} << 20;
    // Most bytes of text the whole workbook may hold, over all its sheets: every cell's
    // text (a shared string counted at each cell that uses it) and the shared-string table.
    std::size_t maxTextBytes = std::size_t{64} << 20;
    // Most cells the whole workbook may hold, over all its sheets.
    std::size_t maxCells = 2000000;
    // Longest a .xls reading process may take before it is stopped.
    int maxSeconds = 60;
    // Most memory (address space) a .xls reading process may take.
    std::size_t maxReaderMemory = std::size_t{768} << 20;
};

// What a workbook has taken of its limits so far, while it is being read.
struct ReadBudget {
    std::size_t textBytes = 0;
    std::size_t cells = 0;
};

// The messages for a workbook beyond maxTextBytes or maxCells.
std::string tooMuchTextMessage(const ReadLimits& limits);
std::string tooManyCellsMessage(const ReadLimits& limits);

class Sheet {
public:
    std::string name;
    bool visible = true;

    // The cell at row, column (both from 1); nullptr when empty or never written.
    const CellValue* cell(int row, int col) const;
    // The cell's value as text: text as held, a number as plain number text, a boolean as
    // TRUE/FALSE, an error as its code, a date as shown (else its serial number); empty
    // for an empty cell.
    std::string text(int row, int col) const;
    // The last row holding a cell (0 for an empty sheet).
    int lastRow() const { return static_cast<int>(rows_.size()); }
    // How many cells it holds, and the bytes of their texts.
    std::size_t cellCount() const { return cells_; }
    std::size_t textBytes() const { return textBytes_; }

    // Used by the readers. A later value for the same cell replaces the earlier one.
    void set(int row, int col, CellValue value);
    // Room for `cells` cells in the row (a reader that knows how many are coming).
    void reserveRow(int row, std::size_t cells);

    // Calls f(row, col, value) for every cell held, row by row, left to right.
    template <class F>
    void forEachCell(F&& f) const {
        for (std::size_t r = 0; r < rows_.size(); ++r)
            for (const auto& [col, value] : rows_[r]) f(static_cast<int>(r + 1), col, value);
    }

private:
    // rows_[row - 1]: that row's cells sorted by column.
    std::vector<std::vector<std::pair<int, CellValue>>> rows_;
    std::size_t cells_ = 0;
    std::size_t textBytes_ = 0;
};

struct Workbook {
    std::vector<Sheet> sheets;  // every sheet in workbook order; hidden ones hold no cells
};

// Column letters to a column number ("A" -> 1, "IV" -> 256); 0 when not letters or beyond
// the 16384 columns of a worksheet.
int columnNumber(std::string_view letters);

// A cell reference such as "B12" or "$B$12": column and row from 1. Either part may be
// missing ("B", "12"), in which case it stays 0. False when the text is not a reference.
bool parseCellReference(std::string_view ref, int& col, int& row);

}  // namespace ruvanta::workbooks
