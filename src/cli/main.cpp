/*
 * Keeps the table of commands that other files register with addCommand, orders them for help and
 * the manual page, and dispatches the command line: a registered command first, then help, then
 * the program options, otherwise a usage error with kExitUsage.
 */
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "command.h"
#include "ruvanta_version.h"

namespace ruvanta::cli {

namespace {

std::vector<CommandDecl>& registry() {
    // A function-local static is built on first use, so addCommand works even when it is called
    // during another file's static initialization.
    static std::vector<CommandDecl> all;
    return all;
}

// The order of the help and the manual page: making a farm, looking at it, calculating,
// printing, exchanging the composition table. A command not named here comes last.
constexpr const char* kOrder[] = {
    "new", "check", "groups", "requirements",       "solve",  "limits", "solve-all", "reprice",
    "mix", "plan",  "report", "composition-report", "import", "export"};

// An unlisted name gets the count of kOrder, 14, so it sorts after every listed one.
size_t rank(const std::string& name) {
    const auto at = std::find(std::begin(kOrder), std::end(kOrder), name);
    return static_cast<size_t>(at - std::begin(kOrder));
}

}  // namespace

bool addCommand(CommandDecl command) {
    registry().push_back(std::move(command));
    return true;
}

// The pointers point into the registry vector, so they hold only while no later addCommand grows
// it.
std::vector<const CommandDecl*> commands() {
    std::vector<const CommandDecl*> out;
    for (const auto& c : registry()) out.push_back(&c);
    // Equal ranks fall back to name order.
    std::stable_sort(out.begin(), out.end(), [](const CommandDecl* a, const CommandDecl* b) {
        return rank(a->name) != rank(b->name) ? rank(a->name) < rank(b->name) : a->name < b->name;
    });
    return out;
}

// With two registrations of one name, the first registered is found.
const CommandDecl* findCommand(std::string_view name) {
    for (const auto& c : registry())
        if (c.name == name) return &c;
    return nullptr;
}

const char* versionText() { return RUVANTA_VERSION; }

const std::vector<OptionDecl>& programOptions() {
    static const std::vector<OptionDecl> options = {
        {"--help",
         "모든 명령의 사용법과 종료 상태를 보여 줍니다. ruvanta-cli help 명령 은 그 명령의 도움말입니다."},
        {"--version", "프로그램의 버전을 보여 줍니다(프로그램의 정보 창과 같은 버전)."},
        {"--manpage", "이 설명서를 troff 형식으로 출력합니다. 빌드가 설치할 설명서를 이것으로 만듭니다."},
        {"--bash-completion",
         "bash 자동 완성 스크립트를 출력합니다. 빌드가 설치할 자동 완성 파일을 이것으로 만듭니다."},
    };
    return options;
}

}  // namespace ruvanta::cli

namespace {

using namespace ruvanta::cli;

std::string generalUsage() {
    std::string text = "사용법:\n";
    for (const CommandDecl* c : commands()) text += "  ruvanta-cli " + usageLine(*c) + "\n";
    text += "  ruvanta-cli --help | --version\n";
    text += "명령마다 도움말: ruvanta-cli 명령 --help (또는 ruvanta-cli help 명령)\n\n종료 상태:\n";
    for (const auto& row : exitStatusTable())
        text += "  " + std::to_string(row.status) + "  " + row.meaning + "\n";
    return text;
}

int usageError(const std::string& why) {
    std::fprintf(stderr, "ruvanta-cli: %s\n%s", why.c_str(), generalUsage().c_str());
    return kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usageError("명령이 없습니다.");
    const std::string first = argv[1];
    std::vector<std::string> rest(argv + 2, argv + argc);
    // A registered command is tried before help and the program options, so it keeps its name even
    // if that name is help.
    if (const CommandDecl* command = findCommand(first)) return runCommand(*command, rest);

    if (first == "help" || first == "--help" || first == "-h") {
        if (rest.empty()) {
            std::fputs(generalUsage().c_str(), stdout);
            return kExitDone;
        }
        // help takes at most one command name; e.g. "help solve mix" is refused at mix.
        if (rest.size() > 1) return usageError("남는 인자가 있습니다: " + terminalText(rest[1]));
        const CommandDecl* command = findCommand(rest[0]);
        if (!command) return usageError("알 수 없는 명령입니다: " + terminalText(rest[0]));
        std::fputs(helpText(*command).c_str(), stdout);
        return kExitDone;
    }
    const bool programOption = std::any_of(programOptions().begin(), programOptions().end(),
                                           [&](const OptionDecl& o) { return o.name == first; });
    if (programOption) {
        if (!rest.empty()) return usageError(first + " 뒤에 남는 인자가 있습니다: " + terminalText(rest[0]));
        if (first == "--version") std::printf("ruvanta-cli %s\n", versionText());
        if (first == "--manpage") std::fputs(manualPage().c_str(), stdout);
        if (first == "--bash-completion") std::fputs(bashCompletion().c_str(), stdout);
        // Output is flushed and checked so that a failed write, such as to a closed pipe, ends
        // with kExitFailed instead of success.
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? kExitDone : kExitFailed;
    }
    // A lone "-" is reported as an unknown command, not as an option.
    if (first.size() > 1 && first[0] == '-')
        return usageError("알 수 없는 옵션입니다: " + terminalText(first));
    return usageError("알 수 없는 명령입니다: " + terminalText(first));
}
