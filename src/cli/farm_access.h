#pragma once
// How the subcommands open a farm file and report what the core said.
#include <cstddef>
#include <string>

#include "farmfile/farm_db.h"
#include "farmfile/farm_file.h"
#include "shell/scripted_messages.h"

namespace ruvanta::cli {

// Prints the messages logged from `from` on to stderr, made safe for the terminal, and
// moves `from` past them.
void printMessages(const ScriptedMessages& messages, size_t& from);
void printMessages(const ScriptedMessages& messages);

// Checks that `path` is a farm file and opens it: read-only for commands that only read
// (no lock, nothing written), for writing under the farm's one-writer lock otherwise.
// False after logging the reason.
bool openFarm(FarmDb& farm, const std::string& path, OpenMode mode, ScriptedMessages& messages);

}  // namespace ruvanta::cli
