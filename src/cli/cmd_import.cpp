// ruvanta-cli import 농장.mdb 성분표.xlsx|성분표.xls [--library]
// Replaces the farm's ingredient list and composition table with a composition workbook,
// as 원료성분표 가져오기 does; --library answers the library question with yes, so the
// workbook also becomes the standard ingredient library. Messages go to stderr.
#include <cstdio>
#include <string>

#include "command.h"
#include "farm_access.h"
#include "farmfile/composition_import.h"
#include "farmfile/standard_library.h"

namespace ruvanta::cli {
namespace {

int runImport(const Args& args) {
    const bool library = args.has("--library");
    ScriptedMessages messages;
    messages.answers.push_back(library ? Answer::Yes : Answer::No);
    int rows = 0;
    CompositionImport::Removal removed;
    bool librarySaved = false;
    const int status = runOnFarm(args["농장.mdb"], OpenMode::ReadWrite, messages, Shown::AnswersLeftOut,
                                 [&](FarmDb& farm) -> int {
                                     CompositionImport model(farm, messages);
                                     model.txt자료파일 = args["성분표.xlsx|성분표.xls"];
                                     // No one to ask: the output says what was removed.
                                     model.askBeforeReplacing = false;
                                     const bool ok = model.cmd가져오기_Click();
                                     rows = model.dataRows();
                                     removed = model.removed;
                                     librarySaved = model.librarySaved;
                                     return ok ? kExitDone : kExitFailed;
                                 });
    if (status != kExitDone) return status;
    std::printf("원료 %d개를 가져왔습니다.\n", rows);
    std::printf(
        "엑셀 파일에 없는 원료 %d개를 원료 목록에서 삭제했습니다(그 가운데 축군에서 쓰던 원료 %d개).\n",
        removed.count, removed.inUse);
    if (library) {
        if (!librarySaved) return kExitFailed;
        std::printf("원료 라이브러리를 저장하였습니다: %s\n", terminalText(standardLibraryPath()).c_str());
    }
    return kExitDone;
}

const bool registered = addCommand({
    .name = "import",
    .summary = "원료성분표 엑셀 파일로 농장의 원료 목록과 원료성분표를 바꿉니다(원료성분표 가져오기와 "
               "같습니다). 농장의 잠금을 잡고 씁니다.",
    .positionals = {{"농장.mdb", "농장 자료파일", Completion::FarmFile},
                    {"성분표.xlsx|성분표.xls", "가져올 원료성분표 엑셀 파일", Completion::Workbook}},
    .options = {{"--library",
                 "가져온 원료성분표를 표준 원료 라이브러리로도 저장합니다. 라이브러리를 저장하지 "
                 "못하면 1로 끝납니다."}},
    .run = runImport,
});

}  // namespace
}  // namespace ruvanta::cli
