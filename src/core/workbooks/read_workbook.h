#pragma once
// Reading a workbook file of either format.
#include <optional>
#include <string>

#include "workbooks/workbook.h"

namespace ruvanta::workbooks {

// Reads a workbook, choosing the reader by the file's first bytes (a zip archive: .xlsx;
// a compound file: .xls, or an encrypted .xlsx). On failure returns nothing with a
// description for the user in `error`.
std::optional<Workbook> readWorkbook(const std::string& path, std::string& error,
                                     const ReadLimits& limits = {});

}  // namespace ruvanta::workbooks
