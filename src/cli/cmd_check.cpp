// ruvanta-cli check 농장.mdb
// Tells whether a file is a whole farm data file: it exists, opens, holds the farm tables
// with their columns, and passes SQLite's full integrity check. Only reads the file.
#include <SQLiteCpp/Database.h>

#include <cstdio>
#include <string>

#include "command.h"
#include "farm_access.h"
#include "farmfile/engine_errors.h"
#include "farmfile/farm_integrity.h"

namespace ruvanta::cli {
namespace {

int runCheck(const Args& args) {
    const std::string& path = args["농장.mdb"];
    ScriptedMessages messages;
    FarmDb farm;
    // Opening runs the quick check and the column check; the full check follows.
    bool ok = openFarm(farm, path, OpenMode::ReadOnly, messages);
    if (ok) {
        const std::string problem = integrityCheckProblem(farm.db());
        if (!problem.empty()) {
            messages.show(damagedFarmMessage(path, problem), Icon::Warning);
            ok = false;
        }
    }
    CloseFarmFile(farm, messages);
    printMessages(messages);
    if (ok) std::printf("%s: 농장 자료파일\n", terminalText(path).c_str());
    return ok ? kExitDone : kExitFailed;
}

const bool registered = addCommand({
    .name = "check",
    .summary = "농장 자료파일인지, 손상된 곳이 없는지 검사합니다. 파일은 읽기만 합니다.",
    .positionals = {{"농장.mdb", "검사할 농장 자료파일", Completion::FarmFile}},
    .options = {},
    .run = runCheck,
    .notes = "자료파일이 온전하면 0, 아니면 이유를 알리고 1로 끝납니다.",
});

}  // namespace
}  // namespace ruvanta::cli
