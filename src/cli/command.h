#pragma once
// Subcommands of ruvanta-cli register themselves here; main dispatches by name.
#include <string>
#include <vector>

namespace ruvanta::cli {

using CommandFn = int (*)(const std::vector<std::string>& args);

struct Command {
    const char* name;
    const char* usage;  // the line printed by ruvanta-cli without arguments
    CommandFn run;
};

// Registers a subcommand at start-up; use as `static const bool registered = addCommand({...});`.
bool addCommand(const Command& command);
const std::vector<Command>& commands();

// Helpers for argument lists: a flag's presence, and a flag's value.
bool hasFlag(const std::vector<std::string>& args, const std::string& flag);
const std::string* flagValue(const std::vector<std::string>& args, const std::string& flag);
// The arguments that are neither flags nor flag values (flags listed in valueFlags take one).
std::vector<std::string> positional(const std::vector<std::string>& args,
                                    const std::vector<std::string>& valueFlags = {});

// A text as a JSON string literal (quotes and control characters escaped).
std::string jsonString(const std::string& text);

}  // namespace ruvanta::cli
