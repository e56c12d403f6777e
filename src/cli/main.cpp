#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

#include "command.h"

namespace ruvanta::cli {

static std::vector<Command>& registry() {
    static std::vector<Command> all;
    return all;
}

bool addCommand(const Command& command) {
    registry().push_back(command);
    return true;
}

const std::vector<Command>& commands() { return registry(); }

bool hasFlag(const std::vector<std::string>& args, const std::string& flag) {
    for (const auto& a : args)
        if (a == flag) return true;
    return false;
}

const std::string* flagValue(const std::vector<std::string>& args, const std::string& flag) {
    for (size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == flag) return &args[i + 1];
    return nullptr;
}

std::vector<std::string> positional(const std::vector<std::string>& args,
                                    const std::vector<std::string>& valueFlags) {
    std::vector<std::string> out;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i].rfind("--", 0) == 0) {
            for (const auto& v : valueFlags)
                if (args[i] == v) {
                    ++i;
                    break;
                }
            continue;
        }
        out.push_back(args[i]);
    }
    return out;
}

}  // namespace ruvanta::cli

namespace {

bool isHelp(const std::string& word) { return word == "--help" || word == "-h" || word == "help"; }

void printUsage(std::FILE* to) {
    using namespace ruvanta::cli;
    std::fprintf(to, "사용법:\n");
    for (const auto& c : commands()) std::fprintf(to, "  ruvanta-cli %s\n", c.usage);
    std::fprintf(to, "명령마다 도움말: ruvanta-cli 명령 --help\n");
}

}  // namespace

int main(int argc, char** argv) {
    using namespace ruvanta::cli;
    if (argc >= 2) {
        std::string name = argv[1];
        std::vector<std::string> args(argv + 2, argv + argc);
        if (isHelp(name)) {
            printUsage(stdout);
            return 0;
        }
        for (const auto& c : commands())
            if (name == c.name) {
                if (hasFlag(args, "--help") || hasFlag(args, "-h")) {
                    std::printf("사용법: ruvanta-cli %s\n", c.usage);
                    if (c.summary && *c.summary) std::printf("%s\n", c.summary);
                    return 0;
                }
                return c.run(args);
            }
        std::fprintf(stderr, "알 수 없는 명령: %s\n", terminalText(name).c_str());
    }
    printUsage(stderr);
    return 2;
}
