#pragma once
// The records of a BIFF5/BIFF8 workbook stream that FreeXL does not report: each sheet's
// BOUNDSHEET record (its visibility and type), the FILEPASS record of a password-protected
// workbook, and the cached results of formula cells. Plain byte walking, checked against
// the stream's size at every record.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "workbooks/workbook.h"

namespace ruvanta::workbooks {

// One BOUNDSHEET record of a workbook stream, in stream order.
struct SheetRecord {
    std::string name;          // UTF-8
    int state = 0;             // 0 visible, 1 hidden, 2 very hidden
    int type = 0;              // 0 worksheet, 1 macro sheet, 2 chart, 6 module
    std::uint32_t offset = 0;  // where its substream begins in the workbook stream
};

struct WorkbookGlobals {
    std::vector<SheetRecord> sheets;
    bool encrypted = false;  // a FILEPASS record
    bool biff8 = true;       // else BIFF5 (texts in bytes)
};

// A formula cell's cached result as the sheet substream starting at `offset` records it
// (row and column from 1): a number, a text (its STRING record), a boolean or an error.
struct FormulaCell {
    int row = 0, col = 0;
    CellValue value;
};
std::vector<FormulaCell> parseFormulaCells(const unsigned char* data, std::size_t size, std::size_t offset,
                                           bool biff8);

// Walks the records of the workbook globals (up to their EOF record) of a BIFF5/BIFF8
// workbook stream. False when the stream does not begin with a BOF record.
bool parseWorkbookGlobals(const unsigned char* data, std::size_t size, WorkbookGlobals& out);

}  // namespace ruvanta::workbooks
