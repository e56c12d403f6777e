#pragma once
// Opening, closing, checking and creating farm data files. Each operation shows its own
// message through `messages` and reports success as its result.
#include <string>

#include "farmfile/farm_db.h"
#include "farmfile/farm_paths.h"
#include "shell/messages.h"

namespace ruvanta {

enum class OpenMode {
    ReadWrite,  // takes the one-writer lock; the file must be writable now
    ReadOnly,   // for commands that only read: no lock, the file is never written
};

// Makes `path` the open farm file (closing the one open before); nothing happens when it
// is already the open one. For writing, the file must be readable and writable now:
// another Ruvanta holding the farm's lock, or another process holding a database lock on it
// past farm.busyTimeoutMs, gives the in-use message; any other engine failure (read-only
// file, not a database) its Korean explanation with the engine's description after it; a
// file failing the quick check or missing a column the damaged-file message. All as a
// warning titled "자료파일 열기". Calls farm.changed after a successful open.
bool OpenFarmFile(FarmDb& farm, const std::string& path, Messages& messages,
                  OpenMode mode = OpenMode::ReadWrite);

// The message of a farm file in use by another program.
std::string farmInUseMessage(const std::string& path);

// Closes the open farm file, if any. Calls farm.changed (FarmChange::Closed) on success.
bool CloseFarmFile(FarmDb& farm, Messages& messages);

// Whether `path` exists and holds the eleven farm tables. The open file always passes.
bool CheckFarmFile(FarmDb& farm, const std::string& path, Messages& messages);

// Empty when `path` may be replaced by a new farm file (nothing is there, or a regular file,
// also through a link); else the Korean refusal naming what is there (a folder, a pipe, a
// device, a link to nothing).
std::string replaceableFileProblem(const std::string& path);

// Creates a new farm file at `path` (asking before replacing an existing one), fills it
// with the twelve tables, their seed rows and the standard library's ingredients, and
// opens it.
bool CreateFarmFile(FarmDb& farm, const std::string& path, Messages& messages);

// During CreateFarmFile, with the new file as farm.connection: copies the ingredients
// (원료명) and composition (원료성분표) of the standard library at `libraryPath` into it.
// Reports its own problems; the creation goes on whatever happens.
void load_원료성분표_LIB(FarmDb& farm, const std::string& libraryPath, Messages& messages);
// The same with the standard library in the user's Data folder.
void load_원료성분표_LIB(FarmDb& farm, Messages& messages);

}  // namespace ruvanta
