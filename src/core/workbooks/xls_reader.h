#pragma once
// .xls workbooks. FreeXL crashes on some crafted files, so the reading runs in a program of
// its own (ruvanta-xls-reader, installed with the program; its code is in src/xlsreader,
// the only part linked with FreeXL and libgsf), started for each workbook with a time and a
// memory limit: it sends the workbook (or its message) back as a reply, which the caller
// checks in full; a reader that crashes, hangs, runs out of memory or answers too much ends
// in a message, never in the caller. A password-protected workbook is refused, and so is an
// encrypted .xlsx.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "workbooks/workbook.h"

namespace ruvanta::workbooks {

std::optional<Workbook> readXls(const std::string& path, std::string& error, const ReadLimits& limits = {});

// The reader program's file name.
inline constexpr const char* kXlsReaderName = "ruvanta-xls-reader";
// The reader program: beside the running executable, in ../libexec/ruvanta from it, or,
// for an executable of the build tree, where the build put it. Empty when there is none.
std::string xlsReaderProgram();

// The reply of the reading process: either the workbook or the message of its failure.
// Sheets in order (name, visibility, cells row by row, left to right) with a closing mark.
std::string encodeXlsReply(const std::optional<Workbook>& book, const std::string& error);
// False when `reply` is not one complete, well-formed reply within `limits` (cells inside
// the reading window, in order, finite numbers, UTF-8 texts). Otherwise sets `book`, or
// `error` to the reading process's message.
bool decodeXlsReply(std::string_view reply, const ReadLimits& limits, std::optional<Workbook>& book,
                    std::string& error);
// The message in place of a reply longer than `limits` allow.
std::string xlsReplyTooLargeMessage(const ReadLimits& limits);

}  // namespace ruvanta::workbooks
