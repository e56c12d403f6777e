// ruvanta-cli import FARM.mdb BOOK.xlsx|BOOK.xls [--library]
// Replaces the farm's ingredient list and composition table with a composition workbook,
// as 원료성분표 가져오기 does; --library answers the library question with yes, so the
// workbook also becomes the standard ingredient library. Messages go to stderr. Exit
// status: 0 imported (and, with --library, the library written), 1 refused, 2 usage.
#include <cstdio>
#include <string>
#include <vector>

#include "command.h"
#include "farmfile/composition_import.h"
#include "farmfile/farm_db.h"
#include "farmfile/farm_file.h"
#include "farmfile/standard_library.h"
#include "shell/scripted_messages.h"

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
    CompositionImport model(farm, messages);
    model.txt자료파일 = files[1];
    messages.answers.push_back(library ? Answer::Yes : Answer::No);
    const bool ok = model.cmd가져오기_Click();
    report();
    CloseFarmFile(farm, messages);
    report();
    if (!ok) return 1;
    std::printf("원료 %d개를 가져왔습니다.\n", model.dataRows());
    if (library) {
        if (!model.librarySaved) return 1;
        std::printf("원료 라이브러리를 저장하였습니다: %s\n", standardLibraryPath().c_str());
    }
    return 0;
}

const bool registered = addCommand({"import", kUsage, runImport});

}  // namespace
}  // namespace ruvanta::cli
