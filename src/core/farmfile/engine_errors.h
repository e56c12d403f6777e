#pragma once
// The one place where a failure of the database engine becomes a text a Korean user can
// read: a Korean explanation of what went wrong with the farm file, followed by the
// engine's own description (for whoever has to look further).
#include <exception>
#include <string>
#include <system_error>

namespace ruvanta {

// The Korean explanation for an engine result code (primary or extended); empty only for
// the codes that are no failure.
std::string engineErrorExplanation(int code);

// The explanation followed, on its own line, by the engine's description in parentheses.
std::string engineErrorText(int code, const std::string& engineText);

// The same for a caught exception: SQLite's exceptions by their code, a memory shortage
// and system errors (files, folders, disks) by their kind; our own Korean texts stay as
// they are, and any other text comes after a Korean line.
std::string engineErrorText(const std::exception& e);

// The Korean explanation of a system error (an errno value), and the same followed by the
// system's own description in parentheses for an error code.
std::string systemErrorExplanation(int errnoValue);
std::string systemErrorText(const std::error_code& ec);

// Whether an exception (or a result code) says that the file is held by another process.
bool isBusyError(const std::exception& e);
bool isBusyCode(int code);

// Whether an exception says that a row would repeat a key (primary or unique) of its table.
bool isRepeatedKeyError(const std::exception& e);

}  // namespace ruvanta
