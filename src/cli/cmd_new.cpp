// ruvanta-cli new FARM.mdb [--overwrite]
// Creates a farm data file as 새 농장 등록 does: the twelve tables with their seed rows and
// the standard library's ingredients. An existing file is replaced only with --overwrite,
// and is then kept as its .dbk backup.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "command.h"
#include "farmfile/farm_commands.h"
#include "farmfile/farm_db.h"
#include "farmfile/farm_file.h"
#include "farmfile/standard_library.h"
#include "formulation/demo_farm.h"
#include "shell/scripted_messages.h"

namespace ruvanta::cli {
namespace {

void printMessages(const ScriptedMessages& messages) {
    for (const auto& m : messages.log) std::fprintf(stderr, "%s\n", m.text.c_str());
}

int runNew(const std::vector<std::string>& args) {
    const auto files = positional(args);
    if (files.size() != 1) {
        std::fprintf(stderr, "사용법: ruvanta-cli new FARM.mdb [--overwrite]\n");
        return 2;
    }
    if (hasFlag(args, "--demo")) {
        // A new farm as below, then the example groups, each calculated and saved.
        std::error_code demoEc;
        const std::string demoPath = std::filesystem::absolute(files[0], demoEc).string();
        installStandardLibrary();
        ScriptedMessages demoMessages;
        demoMessages.files.push_back(demoPath);
        // Without --overwrite an existing file stays as it is.
        const Answer demoOverwrite = hasFlag(args, "--overwrite") ? Answer::Yes : Answer::No;
        demoMessages.answers.push_back(demoOverwrite);
        demoMessages.answers.push_back(demoOverwrite);
        FarmDb demoFarm;
        FarmCommandContext demoCtx{demoFarm, demoMessages, {}};
        const FarmCommandResult made = mnu새_농장_등록_Click(demoCtx);
        bool ok = made.status == FarmCommandStatus::Done && !made.openedPath.empty() && demoFarm.isOpen();
        if (ok) ok = addDemoGroups(demoFarm, demoMessages);
        if (demoFarm.isOpen()) CloseFarmFile(demoFarm, demoMessages);
        printMessages(demoMessages);
        if (made.status == FarmCommandStatus::Cancelled && std::filesystem::exists(demoPath, demoEc))
            std::fprintf(stderr, "기존 파일을 바꾸려면 --overwrite 를 붙이십시오.\n");
        return ok ? 0 : 1;
    }
    std::error_code ec;
    const std::string path = std::filesystem::absolute(files[0], ec).string();

    // As on the program's first start: the shipped library goes into the Data folder.
    installStandardLibrary();

    ScriptedMessages messages;
    messages.files.push_back(path);  // the file dialog's answer
    // Without --overwrite the safe answer: an existing file stays as it is.
    const Answer overwrite = hasFlag(args, "--overwrite") ? Answer::Yes : Answer::No;
    messages.answers.push_back(overwrite);  // "... 이미 있습니다.  덮어 쓸까요?"
    messages.answers.push_back(overwrite);  // "농장명이 중복됩니다. ..."
    FarmDb farm;
    FarmCommandContext ctx{farm, messages, {}};
    const FarmCommandResult result = mnu새_농장_등록_Click(ctx);
    printMessages(messages);
    if (result.status == FarmCommandStatus::Cancelled && std::filesystem::exists(path, ec))
        std::fprintf(stderr, "기존 파일을 바꾸려면 --overwrite 를 붙이십시오.\n");
    return result.status == FarmCommandStatus::Done && !result.openedPath.empty() ? 0 : 1;
}

const bool registered =
    addCommand({"new", "new FARM.mdb [--overwrite]", runNew});

}  // namespace
}  // namespace ruvanta::cli
