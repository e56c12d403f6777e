#pragma once
// The subcommands of ruvanta-cli. Each one declares itself once (its words, options, the
// fields of its JSON output) and registers at start-up; from that one declaration come the
// parsing of its command line, its --help, the manual page and the shell completion.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ruvanta::cli {

// The exit statuses of every command; exitStatusTable() says what each one means.
enum ExitStatus : int {
    kExitDone = 0,
    kExitFailed = 1,    // refused or failed; the reason is on stderr
    kExitUsage = 2,     // the command line is wrong; nothing was opened or written
    kExitNoRation = 3,  // no ration within the limits, or a ration that is not current
};

struct ExitStatusRow {
    int status;
    const char* meaning;
};
const std::vector<ExitStatusRow>& exitStatusTable();

// What kind of value an option takes.
enum class ValueKind { Text, Number, Integer };

// How the shell completes a word.
enum class Completion {
    None,      // nothing to offer (a free text or a number)
    File,      // any file (a file to be written)
    FarmFile,  // a farm file, *.mdb
    Workbook,  // *.xlsx or *.xls
    Group,     // a group name of the farm file given before it
};

struct OptionDecl {
    std::string name;     // "--save"
    std::string help;     // what the option does, one Korean sentence or two
    std::string value{};  // the value's name in the usage line ("W"); empty: takes no value
    ValueKind kind = ValueKind::Text;
    std::optional<double> min{}, max{};  // the range of a number
    bool required = false;
    Completion completion = Completion::None;
    bool repeatable = false;  // may be given more than once (each value kept)
    bool takesValue() const { return !value.empty(); }
};

struct PositionalDecl {
    std::string name;  // "농장.mdb"
    std::string help;
    Completion completion = Completion::File;
    bool repeated = false;  // the last one only: takes one or more words ("농장.mdb...")
};

// One field of a command's JSON output. `path` names it from the top object: "groups[].name"
// is the member `name` of each element of the array `groups`. `types` are JSON's own type
// names joined by '|' ("number|null"). An optional field is present only in some outputs.
struct JsonField {
    std::string path;
    std::string types;
    std::string help;
    bool optional = false;
};

class Args;
using CommandFn = int (*)(const Args& args);

struct CommandDecl {
    std::string name;
    std::string summary;  // what the command does (a paragraph)
    std::vector<PositionalDecl> positionals;
    std::vector<OptionDecl> options;
    CommandFn run = nullptr;
    std::vector<JsonField> json{};  // the fields of the output of --json, when it has one
    std::string notes{};            // more for the manual page: exit statuses, what is written

    const OptionDecl* option(std::string_view name) const;
};

// A command line parsed against its command's declaration. Asking for an option the
// command does not declare is a programming error (std::logic_error), so the code can use
// only what the parser knows.
class Args {
public:
    explicit Args(const CommandDecl& decl) : decl_(&decl) {}
    const CommandDecl& decl() const { return *decl_; }

    // The positional argument of that name (every declared one is present).
    const std::string& operator[](std::string_view positional) const;
    bool has(std::string_view option) const;
    // The value given with the option, nullptr when it was not given.
    const std::string* text(std::string_view option) const;
    // Every value given with a repeatable option, in order.
    std::vector<std::string> texts(std::string_view option) const;
    // The value of a number option (checked by the parser), `fallback` when not given.
    double number(std::string_view option, double fallback = 0) const;

    std::vector<std::string> positionals;                      // in declaration order
    std::vector<std::pair<std::string, std::string>> options;  // name and value ("" for a flag)

private:
    const OptionDecl& declared(std::string_view option) const;
    const CommandDecl* decl_;
};

// Parsing a command line: either the arguments, a request for help, or the reason the
// line is refused (a Korean sentence).
struct ParseResult {
    enum { Ok, Help, Error } outcome = Error;
    std::string error;
    std::optional<Args> args;
};
ParseResult parseCommandLine(const CommandDecl& decl, const std::vector<std::string>& words);

// "solve 농장.mdb 축군명 [--save] [--json]"
std::string usageLine(const CommandDecl& decl);
// "--weight W" or "--save"; the option's help with what its value must be.
std::string optionWords(const OptionDecl& option);
std::string optionHelp(const OptionDecl& option);
// The whole --help text of a command.
std::string helpText(const CommandDecl& decl);
// Runs a command: parses, then --help, a usage error (exit 2) or the command itself.
int runCommand(const CommandDecl& decl, const std::vector<std::string>& words);

// Registers a subcommand at start-up; use as `const bool registered = addCommand({...});`.
bool addCommand(CommandDecl command);
// Every command, in the order the help and the manual page list them.
std::vector<const CommandDecl*> commands();
const CommandDecl* findCommand(std::string_view name);

// The program's version ("1.0.0"), the one the program's information window shows.
const char* versionText();
// The manual page ruvanta-cli(1), in troff, and the bash completion script: both from the
// declarations of the commands.
std::string manualPage();
std::string bashCompletion();
// The options of ruvanta-cli itself (before any command).
const std::vector<OptionDecl>& programOptions();

// A text as a JSON string literal (quotes and control characters escaped); bytes that are
// not UTF-8 become U+FFFD, so the output is always valid JSON.
std::string jsonString(const std::string& text);

// A number as JSON: its plain text, null when it is not finite (JSON has no infinity).
std::string jsonNumber(double value);

// A text for the terminal: control characters (C0, DEL, C1) as \t, \n, \xNN or \uNNNN,
// bytes that are not UTF-8 as \xNN, a backslash doubled. Line breaks stay when asked.
std::string terminalText(const std::string& text, bool keepLineBreaks = false);

}  // namespace ruvanta::cli
