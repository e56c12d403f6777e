// ruvanta-cli solve FARM.mdb GROUP [--save] [--json]
// Loads a livestock group as the ration window does, runs its calculation and prints every
// ingredient and every requirement with the result; --save then saves the group as the save
// button does. Without --save the farm file is only read (the group is not even marked as
// the recent one). Exit status: 0 feasible, 3 no ration within the limits, 1 an error
// (also a group whose stored data cannot be used), 2 usage.
#include <SQLiteCpp/Statement.h>

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "command.h"
#include "farm_access.h"
#include "farmfile/engine_errors.h"
#include "formulation/group_store.h"
#include "formulation/model_assembly.h"
#include "formulation/ration_lines.h"
#include "formulation/ration_window_model.h"
#include "lp/lp_problem.h"
#include "shell/numbers.h"
#include "shell/scripted_messages.h"
#include "solve_extras.h"

namespace ruvanta::cli {
namespace {

constexpr const char* kUsage = "solve FARM.mdb GROUP [--save] [--json]";

// A figure as a JSON number, null when its cell is empty.
std::string jsonFigure(const Figure& f) { return f ? jsonNumber(*f) : std::string("null"); }

// A cell as shown in the text output.
std::string shownCell(const Grid& g, int r, int c) { return terminalText(trim(g.text(r, c))); }

struct Printed {
    bool json = false;
    std::string group;
    bool feasible = false;
    double objective = 0;
    SolveExtras extras;
};

void printJson(const Printed& p, const FormulationWorksheet& ws) {
    std::string out = "{\"group\":" + jsonString(p.group) +
                      ",\"feasible\":" + (p.feasible ? "true" : "false") +
                      ",\"objective\":" + jsonNumber(p.objective) + ",\"ingredients\":[";
    bool first = true;
    for (const IngredientLine& l : ingredientLines(ws)) {
        if (!first) out += ",";
        first = false;
        out += "{\"category\":" + jsonString(l.category) + ",\"name\":" + jsonString(l.name) +
               ",\"price\":" + jsonFigure(l.price) + ",\"amount\":" + jsonFigure(l.amount) +
               ",\"lower\":" + jsonFigure(l.lower) + ",\"upper\":" + jsonFigure(l.upper) +
               ",\"share\":" + jsonFigure(l.share) + ",\"cost\":" + jsonFigure(l.cost) +
               ",\"status\":" + jsonString(l.status) + ",\"reduced_cost\":" + jsonFigure(l.reducedCost);
        const int entry = ws.find원료(l.name);
        if (p.extras.ranges && entry >= 0)
            out += ",\"price_range\":" + jsonRange(p.extras.ranges->price[static_cast<size_t>(entry)]);
        out += "}";
    }
    out += "],\"requirements\":[";
    first = true;
    for (const RequirementLine& l : requirementLines(ws)) {
        if (!first) out += ",";
        first = false;
        out += "{\"item\":" + jsonString(l.item) + ",\"unit\":" + jsonString(l.unit) +
               ",\"requirement\":" + jsonFigure(l.requirement) + ",\"lower_pct\":" + jsonFigure(l.lowerPct) +
               ",\"upper_pct\":" + jsonFigure(l.upperPct) + ",\"supply\":" + jsonFigure(l.supply) +
               ",\"deviation\":" + jsonFigure(l.deviation) +
               ",\"content\":" + (l.content.empty() ? std::string("null") : jsonString(l.content)) +
               ",\"status\":" + jsonString(l.status) + ",\"shadow_price\":" + jsonFigure(l.shadowPrice);
        const int item = ws.find요구항목(l.item);
        if (p.extras.ranges && item >= 0)
            out += ",\"limit_range\":" + jsonRange(p.extras.ranges->limit[static_cast<size_t>(item)]);
        out += "}";
    }
    out += "]";
    if (!p.feasible) out += ",\"repair\":" + jsonRepair(p.extras.repair);
    out += "}";
    std::printf("%s\n", out.c_str());
}

void printText(const Printed& p, const FormulationWorksheet& ws) {
    const Grid& ig = ws.iGrid;
    const Grid& rg = ws.rGrid;
    std::printf("축군\t%s\n", terminalText(p.group).c_str());
    std::printf("결과\t%s\n\n", statusText(ws.status).c_str());
    std::printf(
        "원료구분\t원료명\t단가(원/kg)\t배합량(kg/두/일)\t하한\t상한\t배합비(%%)\t금액(원/"
        "kg)\t상태\t할인가(원/kg)\n");
    for (int i = 0; i < ws.ingredientCount(); ++i) {
        const int r = ws.ingRow(i);
        std::string line;
        for (int c = icol::원료구분; c < icol::count; ++c) line += (c ? "\t" : "") + shownCell(ig, r, c);
        std::printf("%s\n", line.c_str());
    }
    std::printf("합계\t\t\t%s\t\t\t%s\t%s\t\t\n\n", shownCell(ig, kTotalsRow, icol::배합량).c_str(),
                shownCell(ig, kTotalsRow, icol::배합비).c_str(),
                shownCell(ig, kTotalsRow, icol::금액).c_str());
    std::printf("요구항목\t요구량\t하한(%%)\t상한(%%)\t공급량\t편차\t함량\t상태\t잠재가(원/단위)\n");
    for (int p2 = 0; p2 < static_cast<int>(ws.items.size()); ++p2) {
        const int r = ws.reqRow(p2);
        std::string line = terminalText(rg.text(r, rcol::항목));
        for (int c = rcol::요구량; c < rcol::count; ++c) line += "\t" + shownCell(rg, r, c);
        std::printf("%s\n", line.c_str());
    }
    std::printf("\n배합비용(원/두/일)\t%s\n", formatNumber(p.objective, "#,##0.00").c_str());
    printExtrasText(p.extras, ws);
}

int runSolve(const std::vector<std::string>& args) {
    const auto words = positional(args);
    if (words.size() != 2) {
        std::fprintf(stderr, "사용법: ruvanta-cli %s\n", kUsage);
        return 2;
    }
    const std::string& path = words[0];
    const std::string& group = words[1];
    const bool save = hasFlag(args, "--save");
    ScriptedMessages messages;  // questions get their default answer
    size_t reported = 0;
    auto report = [&] { printMessages(messages, reported); };

    FarmDb farm;
    // Only a save writes: without it the file is opened for reading only.
    if (!openFarm(farm, path, save ? OpenMode::ReadWrite : OpenMode::ReadOnly, messages)) {
        report();
        return 1;
    }
    int status = 1;
    try {
        RationWindowModel w(farm, messages);
        // What the window does on its first activation, without choosing a group yet.
        SQLite::Database& db = farm.db();
        w.ws.species.load(db);
        load요구항목명(w.ws, db, messages);
        {
            SQLite::Statement q(db, "select 축군명 from 축군명 order by 축군명");
            while (q.executeStep()) w.groups.push_back(q.getColumn(0).getString());
        }
        bool known = false;
        for (const auto& g : w.groups) known = known || g == group;
        if (!known) {
            report();
            std::fprintf(stderr, "축군을 찾을 수 없습니다: %s\n", terminalText(group).c_str());
        } else {
            if (save) {
                w.select축군(group);  // as the group list does: it becomes the recent group
            } else {
                for (size_t i = 0; i < w.groups.size(); ++i)
                    if (w.groups[i] == group) w.listIndex = static_cast<int>(i);
                w.cur축군명 = group;
                w.loadGroup(group);
            }
            if (w.cur축군명 == group && !w.unusable) {
                w.calc배합비();
                const SolveOutcome outcome = w.lastSolve.outcome;
                const bool ran = w.ws.status == CalcStatus::Done || w.ws.status == CalcStatus::Infeasible;
                if (ran && (outcome == SolveOutcome::Solved || outcome == SolveOutcome::Infeasible)) {
                    Printed p;
                    p.json = hasFlag(args, "--json");
                    p.group = group;
                    p.feasible = outcome == SolveOutcome::Solved;
                    // The cost of the ration from the solver's own values (the table shows
                    // amounts rounded): the same problem solved again gives the same point.
                    FormulationWorksheet copy = w.ws;
                    LpProblem problem;
                    buildLp(copy, problem);
                    const SimplexStatus solved = runSimplex(problem, {});
                    for (int k = 0; k < problem.n; ++k)
                        p.objective +=
                            problem.C[static_cast<size_t>(k)] * problem.value[static_cast<size_t>(k)];
                    // The extras read copies: the calculation and its results stay as they are.
                    if (p.feasible && solved == SimplexStatus::Solved)
                        p.extras.ranges = rangeRation(copy, problem);
                    if (!p.feasible) p.extras.repair = planRepair(copy);
                    if (p.json)
                        printJson(p, w.ws);
                    else
                        printText(p, w.ws);
                    status = p.feasible ? 0 : 3;
                    if (save) {
                        w.cmd저장_Click();
                        if (w.ws.unsaved) status = 1;
                    }
                }
            }
        }
        report();
    } catch (const std::exception& e) {
        report();
        std::fprintf(
            stderr, "%s\n",
            terminalText("배합비 계산 오류 (축군 " + group + "):\n" + engineErrorText(e), true).c_str());
        status = 1;
    }
    CloseFarmFile(farm, messages);
    return status;
}

const bool registered =
    addCommand({"solve", kUsage, runSolve,
                "축군을 배합비 계산 창처럼 불러와 계산하고, 원료마다 배합량과 요구항목마다 "
                "공급량을 보여 줍니다. --save: 저장 단추처럼 결과를 저장합니다. --json: JSON으로 "
                "출력합니다."});

}  // namespace
}  // namespace ruvanta::cli
