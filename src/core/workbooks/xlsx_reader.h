#pragma once
// The .xlsx reader: the zip archive through libzip, its XML parts through pugixml.
// Sheets in workbook.xml order with their `state` (hidden and veryHidden sheets hold no
// cells); shared strings with rich-text runs joined, inline strings, numbers, booleans,
// error cells; rows and cells without a reference follow the one before. Every part is
// inflated up to ReadLimits::maxPartBytes, no XML entity is expanded.
#include <cstddef>
#include <optional>
#include <string>

#include "workbooks/workbook.h"

namespace ruvanta::workbooks {

std::optional<Workbook> readXlsx(const std::string& path, std::string& error, const ReadLimits& limits = {});
// The same from bytes in memory.
std::optional<Workbook> readXlsxMemory(const void* data, std::size_t size, std::string& error,
                                       const ReadLimits& limits = {});

}  // namespace ruvanta::workbooks
