#pragma once
// The .xls reader: cells through FreeXL; each sheet's visibility from the BOUNDSHEET
// records of the workbook stream, read with libgsf (FreeXL does not report it). A
// password-protected workbook is refused, and so is an encrypted .xlsx (a compound file
// holding an EncryptedPackage stream).
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "workbooks/workbook.h"

namespace ruvanta::workbooks {

std::optional<Workbook> readXls(const std::string& path, std::string& error, const ReadLimits& limits = {});

// One BOUNDSHEET record of a workbook stream, in stream order.
struct SheetRecord {
    std::string name;  // UTF-8
    int state = 0;     // 0 visible, 1 hidden, 2 very hidden
    int type = 0;      // 0 worksheet, 1 macro sheet, 2 chart, 6 module
};

struct WorkbookGlobals {
    std::vector<SheetRecord> sheets;
    bool encrypted = false;  // a FILEPASS record
};

// Walks the records of the workbook globals (up to their EOF record) of a BIFF5/BIFF8
// workbook stream. False when the stream does not begin with a BOF record.
bool parseWorkbookGlobals(const unsigned char* data, std::size_t size, WorkbookGlobals& out);

}  // namespace ruvanta::workbooks
