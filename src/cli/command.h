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
    const char* summary = "";  // what the command does, shown by COMMAND --help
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

// A text as a JSON string literal (quotes and control characters escaped); bytes that are
// not UTF-8 become U+FFFD, so the output is always valid JSON.
std::string jsonString(const std::string& text);

// A number as JSON: its plain text, null when it is not finite (JSON has no infinity).
std::string jsonNumber(double value);

// A text for the terminal: control characters (C0, DEL, C1) as \t, \n, \xNN or \uNNNN,
// bytes that are not UTF-8 as \xNN, a backslash doubled. Line breaks stay when asked.
std::string terminalText(const std::string& text, bool keepLineBreaks = false);

}  // namespace ruvanta::cli
