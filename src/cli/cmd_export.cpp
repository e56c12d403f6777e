// ruvanta-cli export FARM.mdb OUT.xlsx [--overwrite]
// Writes the farm's composition table to a workbook, as 원료성분표 엑셀저장 does. An
// existing OUT.xlsx is replaced only with --overwrite (the save dialog would ask).
// Messages go to stderr. Exit status: 0 written, 1 refused or failed, 2 usage.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "command.h"
#include "farm_access.h"
#include "farmfile/composition_export.h"

namespace ruvanta::cli {
namespace {

constexpr const char* kUsage = "export FARM.mdb OUT.xlsx [--overwrite]";

int runExport(const std::vector<std::string>& args) {
    const auto files = positional(args);
    if (files.size() != 2) {
        std::fprintf(stderr, "사용법: ruvanta-cli %s\n", kUsage);
        return 2;
    }
    std::error_code ec;
    if (std::filesystem::exists(files[1], ec) && !hasFlag(args, "--overwrite")) {
        std::fprintf(stderr, "%s 파일이 이미 있습니다. 바꾸려면 --overwrite를 붙이십시오.\n",
                     files[1].c_str());
        return 1;
    }
    ScriptedMessages messages;
    messages.files.push_back(files[1]);
    messages.answers.push_back(Answer::No);  // do not open the workbook
    const int status = runOnFarm(files[0], OpenMode::ReadWrite, messages, Shown::AnswersLeftOut,
                                 [&](FarmDb& farm) { return export원료성분표(farm, messages, {}) ? 0 : 1; });
    if (status == 0) std::printf("원료성분표를 %s 에 저장하였습니다.\n", terminalText(files[1]).c_str());
    return status;
}

const bool registered = addCommand({"export", kUsage, runExport});

}  // namespace
}  // namespace ruvanta::cli
