#pragma once
// How the subcommands open a farm file and report what the core said.
#include <cstddef>
#include <functional>
#include <string>

#include "farmfile/farm_db.h"
#include "farmfile/farm_file.h"
#include "shell/scripted_messages.h"

namespace ruvanta::cli {

// Prints the messages logged from `from` on to stderr, made safe for the terminal, and
// moves `from` past them.
void printMessages(const ScriptedMessages& messages, size_t& from);
void printMessages(const ScriptedMessages& messages);

// Which of the logged messages a command prints.
enum class Shown {
    All,
    AnswersLeftOut,  // the questions the command answered itself are its own choice, not news
};

// Checks that `path` is a farm file and opens it: read-only for commands that only read
// (no lock, nothing written), for writing under the farm's one-writer lock otherwise.
// False after logging the reason.
bool openFarm(FarmDb& farm, const std::string& path, OpenMode mode, ScriptedMessages& messages);

// The shape of a command that works on one farm: opens `path` as openFarm does, runs `body`
// on it, closes the farm, and prints what the core said along the way to stderr. Returns
// 1 when the farm could not be opened, `body`'s exit status otherwise.
int runOnFarm(const std::string& path, OpenMode mode, ScriptedMessages& messages, Shown shown,
              const std::function<int(FarmDb&)>& body);

}  // namespace ruvanta::cli
