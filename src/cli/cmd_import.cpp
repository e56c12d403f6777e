// ruvanta-cli import FARM.mdb BOOK.xlsx|BOOK.xls [--library]
// Replaces the farm's ingredient list and composition table with a composition workbook,
// as 원료성분표 가져오기 does; --library answers the library question with yes, so the
// workbook also becomes the standard ingredient library. Messages go to stderr. Exit
// status: 0 imported (and, with --library, the library written), 1 refused, 2 usage.
#include <cstdio>
#include <string>
#include <vector>

#include "command.h"
#include "farm_access.h"
#include "farmfile/composition_import.h"
#include "farmfile/standard_library.h"

namespace ruvanta::cli {
namespace {

constexpr const char* kUsage = "import FARM.mdb BOOK.xlsx|BOOK.xls [--library]";

int runImport(const std::vector<std::string>& args) {
    const auto files = positional(args);
    if (files.size() != 2) {
        std::fprintf(stderr, "사용법: ruvanta-cli %s\n", kUsage);
        return 2;
    }
    const bool library = hasFlag(args, "--library");
    ScriptedMessages messages;
    messages.answers.push_back(library ? Answer::Yes : Answer::No);
    int rows = 0;
    CompositionImport::Removal removed;
    bool librarySaved = false;
    const int status =
        runOnFarm(files[0], OpenMode::ReadWrite, messages, Shown::AnswersLeftOut, [&](FarmDb& farm) {
            CompositionImport model(farm, messages);
            model.txt자료파일 = files[1];
            model.askBeforeReplacing = false;  // no one to ask: the output says what was removed
            const bool ok = model.cmd가져오기_Click();
            rows = model.dataRows();
            removed = model.removed;
            librarySaved = model.librarySaved;
            return ok ? 0 : 1;
        });
    if (status != 0) return status;
    std::printf("원료 %d개를 가져왔습니다.\n", rows);
    std::printf(
        "통합문서에 없는 원료 %d개를 원료 목록에서 삭제했습니다(그 가운데 축군에서 쓰던 원료 %d개).\n",
        removed.count, removed.inUse);
    if (library) {
        if (!librarySaved) return 1;
        std::printf("원료 라이브러리를 저장하였습니다: %s\n", terminalText(standardLibraryPath()).c_str());
    }
    return 0;
}

const bool registered = addCommand({"import", kUsage, runImport});

}  // namespace
}  // namespace ruvanta::cli
