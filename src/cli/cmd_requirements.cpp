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

constexpr const char* kUsage =
    "requirements --kind K --weight W [--gain G] [--days-pregnant D] [--milk Y] [--json]";

// Reads a numeric flag; absent gives `fallback`, a text that is not a number fails.
bool numberFlag(const std::vector<std::string>& args, const std::string& flag, double fallback, double& out) {
    const std::string* text = flagValue(args, flag);
    if (!text) {
        out = fallback;
        return !hasFlag(args, flag);  // a flag given as the last word has no value
    }
    if (!isNumeric(*text)) {
        std::fprintf(stderr, "%s: 숫자가 아닙니다: %s\n", flag.c_str(), text->c_str());
        return false;
    }
    out = valueOf(*text);
    return true;
}

int runRequirements(const std::vector<std::string>& args) {
    double kind = 0, weight = 0, gain = 0, days = 0, milk = 0;
    const std::vector<std::string> valueFlags = {"--kind", "--weight", "--gain", "--days-pregnant", "--milk"};
    if (!flagValue(args, "--kind") || !flagValue(args, "--weight") || !positional(args, valueFlags).empty() ||
        !numberFlag(args, "--kind", 0, kind) || !numberFlag(args, "--weight", 0, weight) ||
        !numberFlag(args, "--gain", 0, gain) || !numberFlag(args, "--days-pregnant", 0, days) ||
        !numberFlag(args, "--milk", 0, milk)) {
        std::fprintf(stderr, "사용법: ruvanta-cli %s\n", kUsage);
        return 2;
    }
    if (!(kind >= 1 && kind <= 6) || kind != static_cast<int>(kind)) {  // range first: the cast needs it
        std::fprintf(stderr, "축종은 1부터 6까지의 번호입니다.\n");
        return 2;
    }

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
            return 1;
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
            if (!flagValue(args, flag)) continue;
            const double value = col == pcol::체중       ? weight
                                 : col == pcol::일당증체 ? gain
                                 : col == pcol::임신일수 ? days
                                                         : milk;
            ok = checkParam(ws, col, value, messages) && ok;
        }
        if (!ok) {
            printMessages(messages);
            return 1;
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
        return 1;
    }

    if (hasFlag(args, "--json")) {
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
    return 0;
}

const bool registered =
    addCommand({"requirements", kUsage, runRequirements,
                "한 마리의 하루 영양소 요구량(건물섭취량, 조사료비율, TDN, 조단백, 칼슘, 인)을 "
                "계산합니다. 축종: 1 숫소 육성 및 비육, 2 거세우 육성 및 비육, 3 암소 육성, "
                "4 성빈우 유지, 5 임신우, 6 포유모우."});

}  // namespace
}  // namespace ruvanta::cli
