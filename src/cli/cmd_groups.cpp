// ruvanta-cli groups FARM.mdb [--json]
// Lists the livestock groups of a farm file with their kind, stage and saved ration.
// Only reads the file.
#include <cstdio>
#include <string>
#include <vector>

#include "command.h"
#include "farm_access.h"
#include "farmfile/engine_errors.h"
#include "formulation/group_manage.h"
#include "shell/numbers.h"

namespace ruvanta::cli {
namespace {

constexpr const char* kUsage = "groups FARM.mdb [--json]";

int runGroups(const std::vector<std::string>& args) {
    const auto files = positional(args);
    if (files.size() != 1) {
        std::fprintf(stderr, "사용법: ruvanta-cli %s\n", kUsage);
        return 2;
    }
    ScriptedMessages messages;
    FarmDb farm;
    if (!openFarm(farm, files[0], OpenMode::ReadOnly, messages)) {
        printMessages(messages);
        return 1;
    }
    std::vector<GroupSummary> groups;
    try {
        groups = listGroups(farm.db());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", terminalText("축군 목록 읽기:" + engineErrorText(e), true).c_str());
        return 1;
    }
    if (hasFlag(args, "--json")) {
        std::string out = "{\"groups\":[";
        for (size_t i = 0; i < groups.size(); ++i) {
            const auto& g = groups[i];
            if (i) out += ",";
            out += "{\"name\":" + jsonString(g.name) + ",\"recent\":" + (g.recent ? "true" : "false") +
                   ",\"kind\":" + std::to_string(g.kind) +
                   ",\"kind_name\":" + (g.kindName.empty() ? "null" : jsonString(g.kindName)) +
                   ",\"stage\":" + (g.stage.empty() ? "null" : jsonString(g.stage)) +
                   ",\"weight\":" + (g.weight == 0 ? "null" : jsonNumber(g.weight)) +
                   ",\"ingredients\":" + std::to_string(g.ingredients) +
                   ",\"amount\":" + jsonNumber(R(g.amount, 3)) +
                   ",\"cost_per_kg\":" + jsonNumber(R(g.costPerKg, 1)) + "}";
        }
        out += "]}";
        std::printf("%s\n", out.c_str());
    } else if (groups.empty()) {
        std::fprintf(stderr, "등록된 축군이 없습니다.\n");
    } else {
        std::printf("최근\t축군명\t축종\t사양단계\t체중(kg)\t원료 수\t배합량(kg/두/일)\t단가(원/kg)\n");
        for (const auto& g : groups) {
            // The kind by its number and name; a group without a kind says so.
            const std::string kind = g.kind <= 0 ? std::string("(축종 없음)")
                                                 : std::to_string(g.kind) + " " + terminalText(g.kindName);
            std::printf("%s\t%s\t%s\t%s\t%s\t%d\t%s\t%s\n", g.recent ? "*" : "", terminalText(g.name).c_str(),
                        kind.c_str(), terminalText(g.stage).c_str(),
                        g.weight == 0 ? "" : numberText(g.weight).c_str(), g.ingredients,
                        numberText(R(g.amount, 3)).c_str(), numberText(R(g.costPerKg, 1)).c_str());
        }
    }
    return 0;
}

const bool registered =
    addCommand({"groups", kUsage, runGroups,
                "축군마다 축종, 사양단계, 체중과 저장된 배합비를 보여 줍니다. 파일은 바꾸지 "
                "않습니다. --json: 기계가 읽는 JSON으로 출력합니다."});

}  // namespace
}  // namespace ruvanta::cli
