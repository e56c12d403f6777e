// ruvanta-cli new 농장.mdb [--overwrite] [--demo]
// Creates a farm data file as 새 농장 등록 does: the twelve tables with their seed rows and
// the standard library's ingredients. An existing file is replaced only with --overwrite,
// and is then kept as its .dbk backup. --demo adds the example groups, calculated and saved.
#include <cstdio>
#include <filesystem>
#include <string>

#include "command.h"
#include "farm_access.h"
#include "farmfile/farm_commands.h"
#include "farmfile/farm_db.h"
#include "farmfile/farm_file.h"
#include "farmfile/standard_library.h"
#include "formulation/demo_farm.h"
#include "shell/scripted_messages.h"

namespace ruvanta::cli {
namespace {

int runNew(const Args& args) {
    std::error_code ec;
    const std::string path = std::filesystem::absolute(args["농장.mdb"], ec).string();

    // As on the program's first start: the shipped library goes into the Data folder.
    installStandardLibrary();

    ScriptedMessages messages;
    messages.files.push_back(path);  // the file dialog's answer
    // Without --overwrite the safe answer: an existing file stays as it is.
    const Answer overwrite = args.has("--overwrite") ? Answer::Yes : Answer::No;
    messages.answers.push_back(overwrite);  // "... 이미 있습니다.  덮어 쓸까요?"
    messages.answers.push_back(overwrite);  // "농장명이 중복됩니다. ..."
    FarmDb farm;
    FarmCommandContext ctx{farm, messages, {}};
    const FarmCommandResult result = mnu새_농장_등록_Click(ctx);
    bool ok = result.status == FarmCommandStatus::Done && !result.openedPath.empty();
    // --demo: then the example groups, each calculated and saved.
    if (ok && args.has("--demo")) ok = farm.isOpen() && addDemoGroups(farm, messages);
    if (farm.isOpen()) CloseFarmFile(farm, messages);
    printMessages(messages);
    if (result.status == FarmCommandStatus::Cancelled && std::filesystem::exists(path, ec))
        std::fprintf(stderr, "기존 파일을 바꾸려면 --overwrite를 붙이십시오.\n");
    return ok ? kExitDone : kExitFailed;
}

const bool registered = addCommand({
    .name = "new",
    .summary = "새 농장 자료파일을 만듭니다(새 농장 등록과 같습니다): 열두 개의 표와 표준 원료 라이브러리의 "
               "원료가 들어갑니다. 있는 파일은 --overwrite 없이는 그대로 두고 1로 끝납니다.",
    .positionals = {{"농장.mdb", "만들 농장 자료파일", Completion::FarmFile}},
    .options = {{"--overwrite", "농장.mdb가 이미 있으면 농장.dbk 백업으로 옮기고 새로 만듭니다."},
                {"--demo", "예제 축군들을 넣고 하나씩 계산하여 저장합니다."}},
    .run = runNew,
});

}  // namespace
}  // namespace ruvanta::cli
