// ruvanta-cli reprice 농장.mdb... (--prices 단가표.xlsx | --percent P [--category C]... [--ingredient N]...)
//                     [--save] [--json] [--jobs N]
// Changes many prices at once, re-solves every group with a saved ration as 배합비 계산(F5)
// does, and shows what the change costs each group. Without --save the farm file stays
// exactly as it was.
#include <cstdio>

#include "command.h"
#include "farm_batch.h"
#include "farm_reprice.h"

namespace ruvanta::cli {
namespace {

// runReprice turns the options into one PriceRequest and rejects the combinations that each option
// alone can't catch, with a line on stderr and kExitUsage. Every farm path then gets a Reprice job
// built from that same request, so every farm receives the same price change.
int runReprice(const Args& args) {
    PriceRequest request;
    // The checks below only ask whether book and percent are set or unset, so the order in which
    // the options were given does not matter.
    if (const std::string* book = args.text("--prices")) request.book = *book;
    if (args.has("--percent")) request.percent = args.number("--percent");
    request.categories = args.texts("--category");
    request.ingredients = args.texts("--ingredient");
    auto usage = [](const char* why) {
        std::fprintf(stderr, "ruvanta-cli reprice: %s\n", why);
        return kExitUsage;
    };
    // Exactly one price source is allowed. For example, "--prices a.xlsx --percent 5" stops here,
    // before any farm is opened.
    if (request.book && request.percent) return usage("--prices와 --percent는 함께 줄 수 없습니다.");
    if (!request.book && !request.percent) return usage("--prices 또는 --percent가 필요합니다.");
    // A percent alone names nothing to change. At least one --category or --ingredient must say
    // which ingredients the percent applies to.
    if (request.percent && request.categories.empty() && request.ingredients.empty())
        return usage("--percent에는 --category나 --ingredient로 바꿀 원료를 정해 주어야 합니다.");
    // With a price book, the category and ingredient filters are refused rather than silently
    // ignored, because they only shape a percent change.
    if (request.book && (!request.categories.empty() || !request.ingredients.empty()))
        return usage("--category와 --ingredient는 --percent와 함께만 씁니다.");
    // Both flags are read once and captured by reference. They apply alike to every farm job.
    const bool save = args.has("--save"), json = args.has("--json");
    // runFarms calls the lambda once for each farm path given, and whatever it returns becomes the
    // command's exit status.
    return runFarms(args, [&](const std::string& farm) {
        return runFarmJob(farm, FarmJobKind::Reprice, request, save, json);
    });
}

// The namespace-scope initializer runs addCommand during static initialization, so the command is
// known before main parses the command line.
const bool registered = addCommand({
    .name = "reprice",
    .summary =
        "여러 단가를 한꺼번에 바꾸고, 저장된 배합비가 있는 축군을 모두 배합비 계산(F5)처럼 다시 계산하여 "
        "축군마다 비용이 얼마나 바뀌는지 보여 줍니다. 단가는 단가표(첫 10행 안의 한 행에 \"원료명\"과 "
        "\"단가\" 제목이 있는 엑셀 파일)에서 읽거나, 원료구분과 원료에 비율로 줍니다. --save 없이는 "
        "자료파일을 바꾸지 않습니다. 농장 파일을 여럿 주면 여러 프로세스가 나누어 동시에 처리합니다.",
    .positionals = {{"농장.mdb", "농장 자료파일(여럿 줄 수 있습니다)", Completion::FarmFile, true}},
    .options =
        {{"--prices",
          "단가표 엑셀 파일(.xlsx, .xls)입니다. 숨긴 시트는 읽지 않습니다.",
          "단가표.xlsx",
          ValueKind::Text,
          {},
          {},
          false,
          Completion::Workbook},
         {"--percent", "단가를 이 비율(%)만큼 바꿉니다. 새 단가는 소수 둘째 자리로 반올림합니다.", "P",
          ValueKind::Number, -99.99, 1000.0},
         {"--category",
          "--percent로 바꿀 원료구분입니다.",
          "C",
          ValueKind::Text,
          {},
          {},
          false,
          Completion::None,
          true},
         {"--ingredient",
          "--percent로 바꿀 원료명입니다.",
          "N",
          ValueKind::Text,
          {},
          {},
          false,
          Completion::None,
          true},
         {"--save",
          "바뀐 단가와 다시 계산한 축군을 한꺼번에 저장합니다(모두 저장하거나 하나도 저장하지 않습니다)."},
         {"--json", "JSON으로 출력합니다."},
         jobsOption()},
    .run = runReprice,
    .json = batchJsonFields(repriceJsonFields()),
    .notes =
        "처리했으면 0, 농장을 하나라도 처리하지 못했으면(사용 중, 손상, 단가표 오류) 1, 명령줄이 틀리면 2로 "
        "끝납니다. 제한 안의 배합비가 없는 축군은 저장된 배합비를 그대로 두며, 그 축군은 다음에 열 때 "
        "\"재계산 필요\"입니다.",
});

}  // namespace
}  // namespace ruvanta::cli
