// ruvanta-cli check FARM.mdb
// Tells whether a file is a farm data file (exists, opens, and holds the farm tables).
#include <cstdio>
#include <string>
#include <vector>

#include "command.h"
#include "farmfile/farm_db.h"
#include "farmfile/farm_file.h"
#include "shell/scripted_messages.h"

namespace ruvanta::cli {
namespace {

int runCheck(const std::vector<std::string>& args) {
    const auto files = positional(args);
    if (files.size() != 1) {
        std::fprintf(stderr, "사용법: ruvanta-cli check FARM.mdb\n");
        return 2;
    }
    ScriptedMessages messages;
    FarmDb farm;
    const bool ok = CheckFarmFile(farm, files[0], messages);
    for (const auto& m : messages.log) std::fprintf(stderr, "%s\n", m.text.c_str());
    if (ok) std::printf("%s: 농장 자료파일\n", files[0].c_str());
    return ok ? 0 : 1;
}

const bool registered = addCommand({"check", "check FARM.mdb", runCheck});

}  // namespace
}  // namespace ruvanta::cli
