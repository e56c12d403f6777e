#pragma once
// The standard library written anew from an import: the previous library is kept as its
// backup beside it, and comes back when the new one cannot be written.
#include <string>
#include <vector>

#include "farmfile/standard_library.h"
#include "shell/messages.h"

namespace ruvanta {

// Writes `rows` as the library at `libraryPath`; the library there before becomes
// kStandardLibraryBackupName (replacing an older backup). True when the new library was
// written; otherwise the messages have said why, and the previous library is in place.
bool writeLibraryWithBackup(const std::string& libraryPath, const std::vector<LibraryIngredient>& rows,
                            Messages& messages);

}  // namespace ruvanta
