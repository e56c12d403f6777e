// ruvanta-cli export 농장.mdb 성분표.xlsx [--overwrite]
// Writes the farm's composition table to a workbook, as 원료성분표 엑셀저장 does. An
// existing 성분표.xlsx is replaced only with --overwrite (the save dialog would ask). The farm
// file is only read. Messages go to stderr.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "command.h"
#include "farm_access.h"
#include "farmfile/composition_export.h"

namespace ruvanta::cli {
namespace {

int runExport(const Args& args) {
    const std::string& farmPath = args["농장.mdb"];
    const std::string& out = args["성분표.xlsx"];
    std::error_code ec;
    if (std::filesystem::exists(out, ec) && !args.has("--overwrite")) {
        std::fprintf(stderr, "%s 파일이 이미 있습니다. 바꾸려면 --overwrite를 붙이십시오.\n",
                     terminalText(out).c_str());
        return kExitFailed;
    }
    ScriptedMessages messages;
    messages.files.push_back(out);
    messages.answers.push_back(Answer::No);  // do not open the workbook
    const int status = runOnFarm(
        farmPath, OpenMode::ReadOnly, messages, Shown::AnswersLeftOut,
        [&](FarmDb& farm) -> int { return export원료성분표(farm, messages, {}) ? kExitDone : kExitFailed; });
    if (status == kExitDone) std::printf("원료성분표를 %s에 저장하였습니다.\n", terminalText(out).c_str());
    return status;
}

const bool registered = addCommand({
    .name = "export",
    .summary = "농장의 원료성분표를 엑셀 파일(.xlsx)로 저장합니다(원료성분표 엑셀저장과 같습니다). "
               "농장 자료파일은 읽기만 합니다.",
    .positionals = {{"농장.mdb", "농장 자료파일", Completion::FarmFile},
                    {"성분표.xlsx", "저장할 엑셀 파일", Completion::File}},
    .options = {{"--overwrite",
                 "성분표.xlsx가 이미 있으면 바꿉니다. 없으면 있는 파일은 그대로 두고 1로 끝납니다."}},
    .run = runExport,
});

}  // namespace
}  // namespace ruvanta::cli
