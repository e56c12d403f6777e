/*
 * Opens a farm file for a subcommand, runs the subcommand's work on it, closes it, and copies the
 * core's logged messages to stderr as they build up. A running index into the message log is
 * advanced by each print, so across the open, body and close steps each message is printed once.
 */
#include "farm_access.h"

#include <cstdio>

#include "command.h"
#include "farmfile/engine_errors.h"

namespace ruvanta::cli {

// Moves from past everything it printed, so a later call with the same index prints only newer
// messages.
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

namespace {

// With AnswersLeftOut, question messages are skipped, but from still moves past them.
void printShown(const ScriptedMessages& messages, Shown shown, size_t& from) {
    if (shown == Shown::All) return printMessages(messages, from);
    for (; from < messages.log.size(); ++from)
        if (!messages.log[from].question)
            std::fprintf(stderr, "%s\n", terminalText(messages.log[from].text, true).c_str());
}

}  // namespace

int runOnFarm(const std::string& path, OpenMode mode, ScriptedMessages& messages, Shown shown,
              const std::function<int(FarmDb&)>& body) {
    size_t printed = 0;
    FarmDb farm;
    if (!openFarm(farm, path, mode, messages)) {
        printShown(messages, shown, printed);
        return 1;
    }
    int status = 1;
    // An exception from body is logged as an error and leaves status at 1, and the farm is still
    // closed below.
    try {
        status = body(farm);
    } catch (const std::exception& e) {
        messages.show(engineErrorText(e), Icon::Error);
    }
    printShown(messages, shown, printed);
    CloseFarmFile(farm, messages);
    // Printed again after closing, because closing can log messages of its own.
    printShown(messages, shown, printed);
    return status;
}

}  // namespace ruvanta::cli
