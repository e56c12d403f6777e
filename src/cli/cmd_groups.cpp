// ruvanta-cli groups FARM.mdb [--json]
// Lists the livestock groups of a farm file with their kind, stage and saved ration.
#include <cstdio>
#include <string>
#include <vector>

#include "command.h"
#include "farmfile/farm_db.h"
#include "farmfile/farm_file.h"
#include "formulation/group_manage.h"
#include "shell/numbers.h"
#include "shell/scripted_messages.h"

namespace ruvanta::cli {
namespace {

int runGroups(const std::vector<std::string>& args) {
    const auto files = positional(args);
    if (files.size() != 1) {
        std::fprintf(stderr, "사용법: ruvanta-cli groups FARM.mdb [--json]\n");
        return 2;
    }
    ScriptedMessages messages;
    FarmDb farm;
    auto report = [&] {
        for (const auto& m : messages.log) std::fprintf(stderr, "%s\n", m.text.c_str());
    };
    if (!CheckFarmFile(farm, files[0], messages) || !OpenFarmFile(farm, files[0], messages)) {
        report();
        return 1;
    }
    std::vector<GroupSummary> groups;
    try {
        groups = listGroups(farm.db());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "축군 읽기:%s\n", e.what());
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
                   ",\"weight\":" + (g.weight == 0 ? "null" : numberText(g.weight)) +
                   ",\"ingredients\":" + std::to_string(g.ingredients) +
                   ",\"amount\":" + numberText(R(g.amount, 3)) +
                   ",\"cost_per_kg\":" + numberText(R(g.costPerKg, 1)) + "}";
        }
        out += "]}";
        std::printf("%s\n", out.c_str());
    } else {
        if (groups.empty()) std::fprintf(stderr, "등록된 축군이 없습니다.\n");
        for (const auto& g : groups)
            std::printf("%s\t%s\t%s\t%s\t%s\t%d\t%s\t%s\n", g.recent ? "*" : "", g.name.c_str(),
                        g.kindName.c_str(), g.stage.c_str(),
                        g.weight == 0 ? "" : numberText(g.weight).c_str(), g.ingredients,
                        numberText(R(g.amount, 3)).c_str(), numberText(R(g.costPerKg, 1)).c_str());
    }
    return 0;
}

const bool registered = addCommand({"groups", "groups FARM.mdb [--json]", runGroups});

}  // namespace
}  // namespace ruvanta::cli
