// ruvanta-cli check FARM.mdb
// Tells whether a file is a whole farm data file: it exists, opens, holds the farm tables
// with their columns, and passes SQLite's full integrity check. Only reads the file.
#include <SQLiteCpp/Database.h>

#include <cstdio>
#include <string>
#include <vector>

#include "command.h"
#include "farm_access.h"
#include "farmfile/engine_errors.h"
#include "farmfile/farm_integrity.h"

namespace ruvanta::cli {
namespace {

int runCheck(const std::vector<std::string>& args) {
    const auto files = positional(args);
    if (files.size() != 1) {
        std::fprintf(stderr, "사용법: ruvanta-cli check FARM.mdb\n");
        return 2;
    }
    const std::string& path = files[0];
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
    return ok ? 0 : 1;
}

const bool registered =
    addCommand({"check", "check FARM.mdb", runCheck,
                "농장 자료파일인지, 손상된 곳이 없는지 검사합니다. 파일은 바꾸지 않습니다."});

}  // namespace
}  // namespace ruvanta::cli
