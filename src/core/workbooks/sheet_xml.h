#pragma once
// The cells of one worksheet part of an .xlsx (xl/worksheets/sheetN.xml), read in one
// pass over its XML without building a tree: the sheet parts are the large ones.
#include <string>
#include <string_view>
#include <vector>

#include "workbooks/workbook.h"

namespace ruvanta::workbooks {

// Reads the cells of `xml`, the part named `part`, into `sheet` (whose name the messages
// use): numbers, booleans, error codes, shared strings by their index into `shared`,
// inline strings and cached formula texts, within the reading window of `limits`. On
// failure returns false with a message for the user in `error`.
bool readSheetXml(std::string_view xml, const std::string& part, const std::vector<std::string>& shared,
                  const ReadLimits& limits, Sheet& sheet, std::string& error);
// The same for one sheet of a workbook: its cells and texts count against what the
// sheets before it (and the shared strings) took of the workbook's limits, in `used`; a
// number whose style `s` is marked in `dateStyles` is a Date.
bool readSheetXml(std::string_view xml, const std::string& part, const std::vector<std::string>& shared,
                  const ReadLimits& limits, ReadBudget& used, const std::vector<bool>& dateStyles,
                  Sheet& sheet, std::string& error);

// Whether a number format shows a date or a time: a built-in format id, or a format code
// with date or time letters outside its quoted texts and [..] sections.
bool isDateFormat(int id, std::string_view code);

// The shared-string table of an .xlsx (xl/sharedStrings.xml), read in one pass: the text
// of each <si> item (its <t> and the <t> of its rich-text runs). The table counts against
// the workbook's text and cell limits in `used`.
bool readSharedStringsXml(std::string_view xml, const std::string& part, const ReadLimits& limits,
                          ReadBudget& used, std::vector<std::string>& shared, std::string& error);

// The value of a cell of type `type` ("n" for a cell without one) whose <v> says `raw`.
// False when a shared-string index ("s") is not one of `shared`'s.
bool cellValueOf(std::string_view type, std::string_view raw, const std::vector<std::string>& shared,
                 CellValue& value);

// A cell's number text ("-12.345", " 1.5E2 ") as the double it names, read exactly.
bool parseNumberText(std::string_view text, double& out);

// A cell's name in A1 style ("B12").
std::string cellName(int row, int col);

}  // namespace ruvanta::workbooks
