// ruvanta-cli requirements --kind K --weight W [--gain G] [--days-pregnant D] [--milk Y] [--json]
// The daily nutrient requirements of one animal, as the ration window computes them when
// the group's parameters change: dry-matter intake, roughage share, TDN, crude protein,
// calcium and phosphorus.
#include <SQLiteCpp/Database.h>

#include <cstdio>
#include <string>
#include <vector>

#include "animals/requirements.h"
#include "command.h"
#include "farm_access.h"
#include "farmfile/schema.h"
#include "formulation/group_params.h"
#include "formulation/worksheet.h"
#include "shell/numbers.h"

namespace ruvanta::cli {
namespace {

int runRequirements(const Args& args) {
    // The parser has checked the numbers and their ranges.
    const double kind = args.number("--kind"), weight = args.number("--weight"), gain = args.number("--gain"),
                 days = args.number("--days-pregnant"), milk = args.number("--milk");

    // The parameter table's own checks, with its messages, for the values given: the
    // kinds' weight ranges and stages come from the tables a new farm file receives.
    {
        ScriptedMessages messages;
        FormulationWorksheet ws;
        try {
            SQLite::Database kinds(":memory:", SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
            if (!create_축종(kinds, messages)) throw std::runtime_error("축종");
            if (!create_사양단계(kinds, messages)) throw std::runtime_error("사양단계");
            ws.species.load(kinds);
            ws.stages.load(kinds, static_cast<int>(kind));
        } catch (const std::exception&) {
            printMessages(messages);
            return kExitFailed;
        }
        ws.setupTables();
        const int code = static_cast<int>(kind);
        ws.pGrid.setText(kParamRow, pcol::축종, ws.species.get축종명(code));
        ws.showParamCols(code);
        const std::pair<int, const char*> given[] = {{pcol::체중, "--weight"},
                                                     {pcol::일당증체, "--gain"},
                                                     {pcol::임신일수, "--days-pregnant"},
                                                     {pcol::산유량, "--milk"}};
        bool ok = true;
        for (const auto& [col, flag] : given) {
            if (!args.has(flag)) continue;
            const double value = col == pcol::체중       ? weight
                                 : col == pcol::일당증체 ? gain
                                 : col == pcol::임신일수 ? days
                                                         : milk;
            ok = checkParam(ws, col, value, messages) && ok;
        }
        if (!ok) {
            printMessages(messages);
            return kExitFailed;
        }
    }

    RequirementInput in;
    in.kind = static_cast<int>(kind);
    in.weight = weight;
    in.gain = gain;
    in.daysPregnant = days;
    in.milk = milk;
    in.headCount = 1;
    RequirementResult r;
    if (!calc요구량(in, r)) {
        std::fprintf(stderr, "체중은 0보다 커야 합니다.\n");
        return kExitFailed;
    }

    if (args.has("--json")) {
        std::printf(
            "{\"kind\":%d,\"weight\":%s,\"gain\":%s,\"days_pregnant\":%s,\"milk\":%s,"
            "\"dmi\":%s,\"roughage\":%s,\"tdn\":%s,\"cp\":%s,\"ca\":%s,\"p\":%s}\n",
            in.kind, numberText(weight).c_str(), numberText(gain).c_str(), numberText(days).c_str(),
            numberText(milk).c_str(), numberText(r.dmi).c_str(), numberText(r.roughage).c_str(),
            numberText(r.tdn).c_str(), numberText(r.cp).c_str(), numberText(r.ca).c_str(),
            numberText(r.p).c_str());
    } else {
        std::printf("건물섭취량\t%s\tkg\n", numberText(r.dmi).c_str());
        std::printf("조사료비율\t%s\t%%건물\n", numberText(r.roughage).c_str());
        std::printf("TDN\t%s\tkg\n", numberText(r.tdn).c_str());
        std::printf("조단백\t%s\tg\n", numberText(r.cp).c_str());
        std::printf("칼슘\t%s\tg\n", numberText(r.ca).c_str());
        std::printf("인\t%s\tg\n", numberText(r.p).c_str());
    }
    return kExitDone;
}

// A number option of the parameter table: the parser asks only for a number not below
// zero; the table's own ranges (with its messages, exit 1) come after.
OptionDecl parameter(const char* name, const char* value, const char* help, bool required = false) {
    return {.name = name,
            .help = help,
            .value = value,
            .kind = ValueKind::Number,
            .min = 0,
            .required = required};
}

const bool registered = addCommand({
    .name = "requirements",
    .summary = "한 마리의 하루 영양소 요구량(건물섭취량, 조사료비율, TDN, 조단백, 칼슘, 인)을 배합비 계산 "
               "창과 같이 계산합니다. 값은 매개변수 표처럼 축종의 범위로 검사하며, 범위를 벗어나면 그 "
               "메시지를 알리고 1로 끝납니다. 농장 자료파일은 쓰지 않습니다.",
    .positionals = {},
    .options = {{.name = "--kind",
                 .help = "축종 번호: 1 숫소 육성 및 비육, 2 거세우 육성 및 비육, 3 암소 육성, 4 성빈우 유지, "
                         "5 임신우, 6 포유모우.",
                 .value = "K",
                 .kind = ValueKind::Integer,
                 .min = 1,
                 .max = 6,
                 .required = true},
                parameter("--weight", "W", "체중(kg).", true),
                parameter("--gain", "G", "일당증체(kg/일)."),
                parameter("--days-pregnant", "D", "임신일수(일)."),
                parameter("--milk", "Y", "산유량(kg/일)."),
                {"--json", "JSON으로 출력합니다."}},
    .run = runRequirements,
    .json =
        {
            {"kind", "number", "축종 번호입니다."},
            {"weight", "number", "체중(kg)입니다."},
            {"gain", "number", "일당증체(kg/일)입니다. 주지 않았으면 0입니다."},
            {"days_pregnant", "number", "임신일수(일)입니다. 주지 않았으면 0입니다."},
            {"milk", "number", "산유량(kg/일)입니다. 주지 않았으면 0입니다."},
            {"dmi", "number", "건물섭취량(kg/일)입니다."},
            {"roughage", "number", "조사료비율(건물의 %)입니다."},
            {"tdn", "number", "TDN(kg/일)입니다."},
            {"cp", "number", "조단백(g/일)입니다."},
            {"ca", "number", "칼슘(g/일)입니다."},
            {"p", "number", "인(g/일)입니다."},
        },
});

}  // namespace
}  // namespace ruvanta::cli
