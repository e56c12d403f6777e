#include "farm_access.h"

#include <cstdio>

#include "command.h"

namespace ruvanta::cli {

void printMessages(const ScriptedMessages& messages, size_t& from) {
    for (; from < messages.log.size(); ++from)
        std::fprintf(stderr, "%s\n", terminalText(messages.log[from].text, true).c_str());
}

void printMessages(const ScriptedMessages& messages) {
    size_t from = 0;
    printMessages(messages, from);
}

bool openFarm(FarmDb& farm, const std::string& path, OpenMode mode, ScriptedMessages& messages) {
    return CheckFarmFile(farm, path, messages) && OpenFarmFile(farm, path, messages, mode);
}

}  // namespace ruvanta::cli
