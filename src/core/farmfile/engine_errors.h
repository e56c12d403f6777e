#pragma once
// The one place where a failure of the database engine becomes a text a Korean user can
// read: a Korean explanation of what went wrong with the farm file, followed by the
// engine's own description (for whoever has to look further).
#include <exception>
#include <string>

namespace ruvanta {

// The Korean explanation for an engine result code (primary or extended), or an empty text
// for codes that have none (the caller then shows the engine's description alone).
std::string engineErrorExplanation(int code);

// The explanation followed, on its own line, by the engine's description in parentheses;
// just the description when the code has no explanation.
std::string engineErrorText(int code, const std::string& engineText);

// The same for a caught exception: SQLite's exceptions carry their code; any other
// exception shows its own description.
std::string engineErrorText(const std::exception& e);

// Whether an exception (or a result code) says that the file is held by another process.
bool isBusyError(const std::exception& e);
bool isBusyCode(int code);

}  // namespace ruvanta
