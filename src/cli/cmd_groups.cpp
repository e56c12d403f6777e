// ruvanta-cli groups 농장.mdb [--json]
// Lists the livestock groups of a farm file with their kind, stage and saved ration.
// Only reads the file.
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "command.h"
#include "farm_access.h"
#include "farmfile/engine_errors.h"
#include "formulation/group_manage.h"
#include "ingredients/resolve_all.h"
#include "shell/numbers.h"

namespace ruvanta::cli {
namespace {

// Opens the farm file read-only. If opening fails, the collected messages are printed and the
// command ends with kExitFailed before anything else is read.
int runGroups(const Args& args) {
    ScriptedMessages messages;
    FarmDb farm;
    if (!openFarm(farm, args["농장.mdb"], OpenMode::ReadOnly, messages)) {
        printMessages(messages);
        return kExitFailed;
    }
    std::vector<GroupSummary> groups;
    std::set<std::string> stale;
    // Reading the group list and the set of groups needing recalculation may throw. The core's
    // error text is then printed to stderr, and the command ends with kExitFailed.
    try {
        groups = listGroups(farm.db());
        stale = groupsNeedingRecalc(farm);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n",
                     terminalText("축군 목록을 읽을 수 없습니다: " + engineErrorText(e), true).c_str());
        return kExitFailed;
    }
    // The JSON is built by hand. An empty kind name, an empty stage or a weight of 0 becomes null.
    // amount is rounded to three decimals and cost_per_kg to one. recalculation_needed is true
    // when the group's name is in the stale set.
    if (args.has("--json")) {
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
                   ",\"cost_per_kg\":" + jsonNumber(R(g.costPerKg, 1)) +
                   ",\"recalculation_needed\":" + (stale.count(g.name) ? "true" : "false") + "}";
        }
        out += "]}";
        std::printf("%s\n", out.c_str());
    } else if (groups.empty()) {
        std::fprintf(stderr, "등록된 축군이 없습니다.\n");
    } else {
        // Prints a header line, then one tab-separated line per group, with "*" in the first
        // column for the recent group.
        std::printf("최근\t축군명\t축종\t사양단계\t체중(kg)\t원료 수\t배합량(kg/두/일)\t단가(원/kg)\n");
        for (const auto& g : groups) {
            // The kind by its number and name; a group without a kind says so.
            const std::string kind = g.kind <= 0 ? std::string("(축종 없음)")
                                                 : std::to_string(g.kind) + " " + terminalText(g.kindName);
            // A weight of 0 leaves its cell empty, matching null in the JSON form.
            std::printf("%s\t%s\t%s\t%s\t%s\t%d\t%s\t%s\n", g.recent ? "*" : "", terminalText(g.name).c_str(),
                        kind.c_str(), terminalText(g.stage).c_str(),
                        g.weight == 0 ? "" : numberText(g.weight).c_str(), g.ingredients,
                        numberText(R(g.amount, 3)).c_str(), numberText(R(g.costPerKg, 1)).c_str());
        }
    }
    return kExitDone;
}

// Registers the command while static objects are initialised. Because json is not empty, helpText
// adds the pointer to the manual's JSON section.
const bool registered = addCommand({
    .name = "groups",
    .summary = "축군마다 축종, 사양단계, 체중과 저장된 배합비를 탭으로 나눈 표로 보여 줍니다(첫 줄은 "
               "제목, 최근 축군에는 *). 파일은 읽기만 합니다.",
    .positionals = {{"농장.mdb", "농장 자료파일", Completion::FarmFile}},
    .options = {{"--json", "표 대신 JSON으로 출력합니다."}},
    .run = runGroups,
    .json =
        {
            {"groups", "array", "축군마다 하나, 축군명 순서입니다."},
            {"groups[]", "object", "축군 하나입니다."},
            {"groups[].name", "string", "축군명입니다."},
            {"groups[].recent", "boolean", "최근 축군(프로그램이 마지막으로 보여 준 축군)이면 true입니다."},
            {"groups[].kind", "number", "축종 번호(1~6)입니다. 축종이 없으면 0입니다."},
            {"groups[].kind_name", "string|null",
             "축종 이름입니다. 축종이 없거나 모르는 번호이면 null입니다."},
            {"groups[].stage", "string|null", "사양단계입니다. 없으면 null입니다."},
            {"groups[].weight", "number|null", "체중(kg)입니다. 없으면 null입니다."},
            {"groups[].ingredients", "number", "고른 원료(밑사료 포함)의 수입니다."},
            {"groups[].amount", "number",
             "저장된 배합비의 원물 배합량 합계(kg/두/일, 소수 셋째 자리)입니다."},
            {"groups[].cost_per_kg", "number", "저장된 배합비의 원물 1 kg 값(원/kg, 소수 첫째 자리)입니다."},
            {"groups[].recalculation_needed", "boolean",
             "배합비 계산 창에서 \"재계산 필요\"로 열리면 true입니다(마지막 계산 뒤에 성분이나 단가가 바뀐 "
             "축군)."},
        },
});

}  // namespace
}  // namespace ruvanta::cli
