#pragma once
// The .xls reader: cells through FreeXL; each sheet's visibility from the BOUNDSHEET
// records of the workbook stream, read with libgsf (FreeXL does not report it). A
// password-protected workbook is refused, and so is an encrypted .xlsx (a compound file
// holding an EncryptedPackage stream).
//
// FreeXL crashes on some crafted files, so the reading runs in a program of its own
// (ruvanta-xls-reader, installed with the program), started for each workbook with a time
// and a memory limit: it sends the workbook (or its message) back as a reply, which the
// caller checks in full; a reader that crashes, hangs, runs out of memory or answers too
// much ends in a message, never in the caller.
//
// FreeXL skips formula cells; their cached results are read from the FORMULA records of
// the workbook stream, as the .xlsx reader reads a formula cell's cached value.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "workbooks/workbook.h"

namespace ruvanta::workbooks {

std::optional<Workbook> readXls(const std::string& path, std::string& error, const ReadLimits& limits = {});

// The reader program: beside the running executable, in ../libexec/ruvanta from it, or,
// for an executable of the build tree, where the build put it. Empty when there is none.
std::string xlsReaderProgram();

// The reader program's whole work: reads the workbook named by the arguments that readXls
// passes, within their limits, writes the reply to standard output; the exit status.
int xlsReaderMain(int argc, char** argv);

// The reading itself, as the reader program does it: the reply for `path`.
std::string readXlsReply(const std::string& path, const ReadLimits& limits);

// The reply of the reading process: either the workbook or the message of its failure.
// Sheets in order (name, visibility, cells row by row, left to right) with a closing mark.
std::string encodeXlsReply(const std::optional<Workbook>& book, const std::string& error);
// False when `reply` is not one complete, well-formed reply within `limits` (cells inside
// the reading window, in order, finite numbers, UTF-8 texts). Otherwise sets `book`, or
// `error` to the reading process's message.
bool decodeXlsReply(std::string_view reply, const ReadLimits& limits, std::optional<Workbook>& book,
                    std::string& error);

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
