// ruvanta-cli solve-all 농장.mdb... [--save] [--json] [--jobs N]
// Re-solves every group with a saved ration as 배합비 계산(F5) does and compares each new
// ration with the saved one; --save keeps them all at once.
#include "command.h"
#include "farm_batch.h"
#include "farm_reprice.h"

namespace ruvanta::cli {
namespace {

int runSolveAll(const Args& args) {
    const bool save = args.has("--save"), json = args.has("--json");
    return runFarms(args, [&](const std::string& farm) {
        return runFarmJob(farm, FarmJobKind::SolveAll, {}, save, json);
    });
}

const bool registered = addCommand({
    .name = "solve-all",
    .summary = "저장된 배합비가 있는 축군을 모두 배합비 계산(F5)처럼 다시 계산하고, 축군마다 저장된 배합비와 "
               "비교합니다. --save 없이는 자료파일을 바꾸지 않습니다. 농장 파일을 여럿 주면 여러 프로세스가 "
               "나누어 동시에 처리합니다.",
    .positionals = {{"농장.mdb", "농장 자료파일(여럿 줄 수 있습니다)", Completion::FarmFile, true}},
    .options = {{"--save",
                 "다시 계산한 축군을 한꺼번에 저장합니다(모두 저장하거나 하나도 저장하지 않습니다)."},
                {"--json", "JSON으로 출력합니다."},
                jobsOption()},
    .run = runSolveAll,
    .json = batchJsonFields(solveAllJsonFields()),
    .notes =
        "처리했으면 0, 농장을 하나라도 처리하지 못했으면(사용 중, 손상) 1, 명령줄이 틀리면 2로 끝납니다.",
});

}  // namespace
}  // namespace ruvanta::cli
