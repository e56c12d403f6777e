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
#include "farmfile/composition_export.h"
#include "farmfile/farm_db.h"
#include "farmfile/farm_file.h"
#include "shell/scripted_messages.h"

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
    FarmDb farm;
    auto report = [&] {
        for (const auto& m : messages.log)
            if (!m.question) std::fprintf(stderr, "%s\n", m.text.c_str());
        messages.clear();
    };
    if (!CheckFarmFile(farm, files[0], messages) || !OpenFarmFile(farm, files[0], messages)) {
        report();
        return 1;
    }
    messages.files.push_back(files[1]);
    messages.answers.push_back(Answer::No);  // do not open the workbook
    const bool ok = export원료성분표(farm, messages, {});
    report();
    CloseFarmFile(farm, messages);
    report();
    if (!ok) return 1;
    std::printf("원료성분표를 %s 에 저장하였습니다.\n", files[1].c_str());
    return 0;
}

const bool registered = addCommand({"export", kUsage, runExport});

}  // namespace
}  // namespace ruvanta::cli
