#pragma once
// The reading of an .xls workbook inside the reader program, the only code linked with
// FreeXL and libgsf: cells through FreeXL; each sheet's visibility from the BOUNDSHEET
// records of the workbook stream, read with libgsf (FreeXL does not report it). A
// password-protected workbook is refused, and so is an encrypted .xlsx (a compound file
// holding an EncryptedPackage stream).
//
// FreeXL skips formula cells; their cached results are read from the FORMULA records of
// the workbook stream, as the .xlsx reader reads a formula cell's cached value.
#include <string>

#include "workbooks/workbook.h"

namespace ruvanta::workbooks {

// The reader program's whole work: reads the workbook named by the arguments that readXls
// passes, within their limits, writes the reply to standard output; the exit status.
int xlsReaderMain(int argc, char** argv);

// The reading itself, as the reader program does it: the reply for `path`.
std::string readXlsReply(const std::string& path, const ReadLimits& limits);

}  // namespace ruvanta::workbooks
