// ruvanta-cli solve 농장.mdb 축군명 [--save] [--json]
// Loads a livestock group as the ration window does, runs its calculation and prints every
// ingredient and every requirement with the result; --save then saves the group as the save
// button does. Without --save the farm file is only read (the group is not even marked as
// the recent one).
#include <SQLiteCpp/Statement.h>

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "command.h"
#include "farm_access.h"
#include "farmfile/engine_errors.h"
#include "formulation/extra_limits.h"
#include "formulation/model_assembly.h"
#include "formulation/ration_lines.h"
#include "formulation/ration_window_model.h"
#include "group_access.h"
#include "lp/simplex.h"
#include "shell/numbers.h"
#include "shell/scripted_messages.h"
#include "solve_extras.h"

namespace ruvanta::cli {
namespace {

// A figure as a JSON number, null when its cell is empty.
std::string jsonFigure(const Figure& f) { return f ? jsonNumber(*f) : std::string("null"); }

// A cell as shown in the text output.
std::string shownCell(const Grid& g, int r, int c) { return terminalText(trim(g.text(r, c))); }

// Printed holds what the printers need besides the worksheet: the group name, whether the solver
// found a ration within the limits, the recomputed cost, and the extras. It is filled in runSolve
// only after a run that ended Solved or Infeasible.
struct Printed {
    // Set from --json. runSolve uses it to choose printJson or printText; neither printer reads
    // it.
    bool json = false;
    std::string group;
    bool feasible = false;
    // The cost is the sum of C[k]·value[k] over the re-solved LP. It starts at 0 so runSolve can
    // add to it term by term.
    double objective = 0;
    // ranges is filled only for a feasible ration whose re-solve also ended Solved, and repair
    // only for an infeasible one. Otherwise both stay empty.
    SolveExtras extras;
};

// printJson builds the whole result in one string and prints it as a single line. It has the
// group, feasibility and cost, then three arrays in the order of ingredientLines, requirementLines
// and ws.extraLimits, then a repair key when the ration is infeasible.
void printJson(const Printed& p, const FormulationWorksheet& ws) {
    std::string out = "{\"group\":" + jsonString(p.group) +
                      ",\"feasible\":" + (p.feasible ? "true" : "false") +
                      ",\"objective\":" + jsonNumber(p.objective) + ",\"ingredients\":[";
    // The first flag puts a comma before every element except the first. It is reset before each
    // of the three arrays.
    bool first = true;
    for (const IngredientLine& l : ingredientLines(ws)) {
        if (!first) out += ",";
        first = false;
        out += "{\"category\":" + jsonString(l.category) + ",\"name\":" + jsonString(l.name) +
               ",\"price\":" + jsonFigure(l.price) + ",\"amount\":" + jsonFigure(l.amount) +
               ",\"lower\":" + jsonFigure(l.lower) + ",\"upper\":" + jsonFigure(l.upper) +
               ",\"share\":" + jsonFigure(l.share) + ",\"cost\":" + jsonFigure(l.cost) +
               ",\"status\":" + jsonString(l.status) + ",\"reduced_cost\":" + jsonFigure(l.reducedCost);
        // The range table is indexed by the worksheet's ingredient entry, found by name. A name
        // find원료 doesn't know (-1), or a run without ranges, leaves the price_range key out
        // entirely rather than writing null.
        const int entry = ws.find원료(l.name);
        if (p.extras.ranges && entry >= 0)
            out += ",\"price_range\":" + jsonPriceRange(p.extras.ranges->price[static_cast<size_t>(entry)]);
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
        // Requirements get their limit_range the same way: find요구항목 maps the item text to its
        // index in ranges->limit, and a miss or a run without ranges drops the key.
        const int item = ws.find요구항목(l.item);
        if (p.extras.ranges && item >= 0)
            out += ",\"limit_range\":" + jsonRange(p.extras.ranges->limit[static_cast<size_t>(item)]);
        out += "}";
    }
    out += "],\"extra_limits\":[";
    first = true;
    // Extra limits come straight from the worksheet. Their deviation is computed by
    // extraDeviation, not read from a stored field.
    for (const ExtraLimit& l : ws.extraLimits) {
        if (!first) out += ",";
        first = false;
        out += "{\"name\":" + jsonString(l.name) + ",\"kind\":" + jsonString(extraKindCode(l.kind)) +
               ",\"measure\":" + jsonString(extraMeasureText(l)) +
               ",\"unit\":" + jsonString(extraUnit(ws, l)) + ",\"lower\":" + jsonFigure(l.lower) +
               ",\"upper\":" + jsonFigure(l.upper) + ",\"supply\":" + jsonFigure(l.supply) +
               ",\"deviation\":" + jsonFigure(extraDeviation(l)) + ",\"status\":" + jsonString(l.status) +
               ",\"shadow_price\":" + jsonFigure(l.shadowPrice) + "}";
    }
    out += "]";
    // A feasible result has no repair key at all. An infeasible one always has it, and jsonRepair
    // decides how it is written, including the null case.
    if (!p.feasible) out += ",\"repair\":" + jsonRepair(p.extras.repair);
    out += "}";
    std::printf("%s\n", out.c_str());
}

// printText prints tab-separated tables read from the worksheet grids, so each figure appears as
// the ration window formats it. Only the final cost line uses Printed's own number, p.objective.
void printText(const Printed& p, const FormulationWorksheet& ws) {
    const Grid& ig = ws.iGrid;
    const Grid& rg = ws.rGrid;
    std::printf("축군\t%s\n", terminalText(p.group).c_str());
    std::printf("결과\t%s\n\n", statusText(ws.status).c_str());
    std::printf(
        "원료구분\t원료명\t단가(원/kg)\t배합량(kg/두/일)\t하한\t상한\t배합비(%%)\t금액(원/"
        "kg)\t상태\t할인가(원/kg)\n");
    // There is one output line per ingredient. ingRow maps the ingredient index to its grid row,
    // so rows that aren't ingredients are skipped.
    for (int i = 0; i < ws.ingredientCount(); ++i) {
        const int r = ws.ingRow(i);
        std::string line;
        // Cells from 원료구분 up to icol::count are joined by tabs, with no tab before column 0.
        for (int c = icol::원료구분; c < icol::count; ++c) line += (c ? "\t" : "") + shownCell(ig, r, c);
        std::printf("%s\n", line.c_str());
    }
    // The totals row fills only the amount, share and cost cells. With "합계" and six empty fields
    // it spans the header's ten columns: amount lands under 배합량 (4th), share under 배합비 (7th) and
    // cost under 금액 (8th).
    std::printf("합계\t\t\t%s\t\t\t%s\t%s\t\t\n\n", shownCell(ig, kTotalsRow, icol::배합량).c_str(),
                shownCell(ig, kTotalsRow, icol::배합비).c_str(),
                shownCell(ig, kTotalsRow, icol::금액).c_str());
    // This header has nine columns: the item cell, then one for each rcol from 요구량 to count.
    std::printf("요구항목\t요구량\t하한(%%)\t상한(%%)\t공급량\t편차\t함량\t상태\t잠재가(원/단위)\n");
    // The loop variable is p2 because p already names the Printed argument.
    for (int p2 = 0; p2 < static_cast<int>(ws.items.size()); ++p2) {
        const int r = ws.reqRow(p2);
        // The item cell goes through terminalText untrimmed. Only the cells after it pass through
        // shownCell's trim.
        std::string line = terminalText(rg.text(r, rcol::항목));
        for (int c = rcol::요구량; c < rcol::count; ++c) line += "\t" + shownCell(rg, r, c);
        std::printf("%s\n", line.c_str());
    }
    // This table is printed only when the group has extra limits. An empty optional prints as an
    // empty field, so the ten columns stay aligned.
    if (!ws.extraLimits.empty()) {
        std::printf("\n추가 제한\t종류\t대상\t하한\t상한\t단위\t공급량\t편차\t상태\t잠재가(원/단위)\n");
        auto figure = [](const std::optional<double>& v) { return v ? numberText(*v) : std::string(); };
        for (const ExtraLimit& l : ws.extraLimits)
            std::printf("%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n", terminalText(l.name).c_str(),
                        extraKindName(l.kind), terminalText(extraMeasureText(l)).c_str(),
                        figure(l.lower).c_str(), figure(l.upper).c_str(), extraUnit(ws, l).c_str(),
                        figure(l.supply).c_str(), figure(extraDeviation(l)).c_str(), l.status.c_str(),
                        figure(l.shadowPrice).c_str());
    }
    // The "#,##0.00" pattern asks for thousands grouping and two decimals for the cost per head
    // per day.
    std::printf("\n배합비용(원/두/일)\t%s\n", formatNumber(p.objective, "#,##0.00").c_str());
    // Price and limit ranges, or the repair plan, follow the tables, whichever the extras hold.
    printExtrasText(p.extras, ws);
}

// runSolve opens the farm, loads the named group as the ration window does, and runs its
// calculation. When the solver ran, it prints the result with its extras and optionally saves it.
// Any path that doesn't reach the printing ends with kExitFailed.
int runSolve(const Args& args) {
    const std::string& path = args["농장.mdb"];
    const std::string& group = args["축군명"];
    const bool save = args.has("--save");
    ScriptedMessages messages;  // questions get their default answer
    // reported counts the messages already printed, so each report() call prints only those added
    // since the last one.
    size_t reported = 0;
    auto report = [&] { printMessages(messages, reported); };

    // The farm is closed at the end only if openFarm succeeded. A failed open returns straight
    // away after reporting why.
    FarmDb farm;
    // Only a save writes: without it the file is opened for reading only.
    if (!openFarm(farm, path, save ? OpenMode::ReadWrite : OpenMode::ReadOnly, messages)) {
        report();
        return kExitFailed;
    }
    // The status stays kExitFailed unless a result is printed. A missing group, unusable group
    // data, or a calculation that never reached the solver all exit with 1.
    int status = kExitFailed;
    try {
        RationWindowModel w(farm, messages);
        if (findGroup(w, group)) {
            if (save)
                w.select축군(group);  // as the group list does: it becomes the recent group
            else
                loadGroupForReading(w);
            // Loading can leave a different group selected or mark the data unusable. Either case
            // skips the calculation, and the messages explain why.
            if (w.cur축군명 == group && !w.unusable) {
                w.calc배합비();
                const SolveOutcome outcome = w.lastSolve.outcome;
                // Both the worksheet status and the solve outcome must show that the solver really
                // ran. For example, status Done with any outcome other than Solved or Infeasible
                // prints nothing and exits 1.
                const bool ran = w.ws.status == CalcStatus::Done || w.ws.status == CalcStatus::Infeasible;
                if (ran && (outcome == SolveOutcome::Solved || outcome == SolveOutcome::Infeasible)) {
                    Printed p;
                    p.json = args.has("--json");
                    p.group = group;
                    // An Infeasible outcome still prints its tables, with the repair plan added,
                    // and exits with kExitNoRation instead of kExitDone.
                    p.feasible = outcome == SolveOutcome::Solved;
                    // The cost of the ration from the solver's own values (the table shows
                    // amounts rounded): the same problem solved again gives the same point.
                    FormulationWorksheet copy = w.ws;
                    // The worksheet is built into an LP again and solved without options. The cost
                    // is then Σ C[k]·value[k]: for example, C = {300, 500} with values {2, 1}
                    // gives 1100.
                    LpProblem problem;
                    buildLp(copy, problem);
                    const LpSolution solved = runSimplex(problem, {});
                    for (int k = 0; k < problem.n; ++k)
                        p.objective +=
                            problem.C[static_cast<size_t>(k)] * solved.value[static_cast<size_t>(k)];
                    // The extras read copies: the calculation and its results stay as they are.
                    if (p.feasible && solved.status == SimplexStatus::Solved)
                        p.extras.ranges = rangeRation(copy, problem, solved);
                    if (!p.feasible) p.extras.repair = planRepair(copy);
                    if (p.json)
                        printJson(p, w.ws);
                    else
                        printText(p, w.ws);
                    // The status is fixed here before any save, so a save that fails afterwards
                    // can only turn it into kExitFailed.
                    status = p.feasible ? kExitDone : kExitNoRation;
                    // Saving runs after printing and for infeasible results too. If the worksheet
                    // is still unsaved after cmd저장_Click, the save failed and the exit status
                    // becomes 1 even though the result was printed.
                    if (save) {
                        w.cmd저장_Click();
                        if (w.ws.unsaved) status = kExitFailed;
                    }
                }
            }
        }
        // Messages from loading, calculating and saving are reported whether or not anything was
        // printed.
        report();
    } catch (const std::exception& e) {
        report();
        std::fprintf(
            stderr, "%s\n",
            terminalText("배합비 계산 오류 (축군 " + group + "):\n" + engineErrorText(e), true).c_str());
        status = kExitFailed;
    }
    // Closing runs on every path after a successful open, including after an exception.
    CloseFarmFile(farm, messages);
    return status;
}

// The json field list documents the keys printJson writes. price_range, limit_range and repair
// carry the extra flag, and printJson can leave those three keys out.
const bool registered = addCommand({
    .name = "solve",
    .summary = "축군을 배합비 계산 창처럼 불러와 계산하고, 원료마다 배합량과 요구항목마다 공급량을 "
               "보여 줍니다. 배합비를 구하면 단가 범위와 제한 범위를, 제한 안의 배합비가 없으면 조정안을 "
               "덧붙입니다. --save 없이는 자료파일을 읽기만 합니다(최근 축군도 바꾸지 않습니다).",
    .positionals = {{"농장.mdb", "농장 자료파일", Completion::FarmFile},
                    {"축군명", "계산할 축군명", Completion::Group}},
    .options = {{"--save",
                 "저장 단추처럼 계산 결과를 저장합니다. 농장의 잠금을 잡고 쓰며, 저장하지 못하면 1로 "
                 "끝납니다."},
                {"--json", "JSON으로 출력합니다."}},
    .run = runSolve,
    .json =
        {
            {"group", "string", "축군명입니다."},
            {"feasible", "boolean",
             "제한 안의 배합비를 구했으면 true입니다(종료 상태 0). false이면 3입니다."},
            {"objective", "number|null", "배합비용(원/두/일)입니다."},
            {"ingredients", "array", "원료마다 하나, 배합비 계산 창의 원료 표 순서입니다."},
            {"ingredients[]", "object", "원료 하나입니다."},
            {"ingredients[].category", "string", "원료구분입니다."},
            {"ingredients[].name", "string", "원료명입니다."},
            {"ingredients[].price", "number|null", "단가(원/kg)입니다."},
            {"ingredients[].amount", "number|null", "배합량(kg/두/일)입니다."},
            {"ingredients[].lower", "number|null", "배합량 하한(kg)입니다. 없으면 null입니다."},
            {"ingredients[].upper", "number|null", "배합량 상한(kg)입니다. 없으면 null입니다."},
            {"ingredients[].share", "number|null", "배합비(원물 배합의 %)입니다."},
            {"ingredients[].cost", "number|null", "금액(배합사료 1 kg당 원)입니다."},
            {"ingredients[].status", "string",
             "배합량이 걸린 제한: \"하한\", \"상한\" 또는 빈 문자열입니다."},
            {"ingredients[].reduced_cost", "number|null",
             "할인가(원/kg): 쓰이지 않은 원료가 이만큼 싸져야 배합에 들어옵니다."},
            {"ingredients[].price_range", "array|null",
             "단가 범위 [아래 끝, 위 끝](원/kg): 이 안에서 단가가 바뀌면 배합비가 그대로 최적입니다. 끝이 "
             "없는 "
             "쪽은 null이며, 0 이하의 아래 끝은 없는 것으로 봅니다(창의 \"아래 끝 없음\"). feasible일 때만 "
             "있습니다.",
             true},
            {"ingredients[].price_range[]", "number|null", "범위의 한쪽 끝입니다."},
            {"requirements", "array", "요구항목마다 하나, 요구량 표 순서입니다."},
            {"requirements[]", "object", "요구항목 하나입니다."},
            {"requirements[].item", "string", "요구항목입니다."},
            {"requirements[].unit", "string", "단위입니다."},
            {"requirements[].requirement", "number|null", "요구량입니다."},
            {"requirements[].lower_pct", "number|null", "하한(요구량의 %)입니다."},
            {"requirements[].upper_pct", "number|null", "상한(요구량의 %)입니다."},
            {"requirements[].supply", "number|null", "공급량입니다."},
            {"requirements[].deviation", "number|null", "편차입니다."},
            {"requirements[].content", "string|null", "함량(표에 보이는 글자)입니다. 없으면 null입니다."},
            {"requirements[].status", "string",
             "공급량이 걸린 제한: \"하한\", \"상한\" 또는 빈 문자열입니다."},
            {"requirements[].shadow_price", "number|null", "잠재가(원/단위)입니다."},
            {"requirements[].limit_range", "array|null",
             "걸린 제한의 범위 [하한, 상한](요구량의 %): 이 안에서 잠재가가 그대로입니다. 끝이 없는 쪽은 "
             "null입니다. feasible일 때 걸린 제한에만 값이 있습니다.",
             true},
            {"requirements[].limit_range[]", "number|null", "범위의 한쪽 끝입니다."},
            {"extra_limits", "array",
             "추가 제한마다 하나, 추가 제한 표 순서입니다. 추가 제한이 없으면 빈 배열입니다."},
            {"extra_limits[]", "object", "추가 제한 하나입니다."},
            {"extra_limits[].name", "string", "제한명입니다."},
            {"extra_limits[].kind", "string",
             "종류: \"nutrient\", \"ratio\", \"category_ratio\", \"share\", \"ingredient\"입니다."},
            {"extra_limits[].measure", "string", "대상입니다(칼슘/인, NDF, 조사료, 볏짚)."},
            {"extra_limits[].unit", "string", "하한, 상한, 공급량의 단위(%건물, %원물, 비)입니다."},
            {"extra_limits[].lower", "number|null", "하한입니다. 없으면 null입니다."},
            {"extra_limits[].upper", "number|null", "상한입니다. 없으면 null입니다."},
            {"extra_limits[].supply", "number|null", "배합비의 값(비율, 함량 또는 비중)입니다."},
            {"extra_limits[].deviation", "number|null",
             "하한보다 낮으면 공급량 − 하한, 상한보다 높으면 공급량 − 상한, 그 사이면 0입니다."},
            {"extra_limits[].status", "string", "걸린 제한: \"하한\", \"상한\" 또는 빈 문자열입니다."},
            {"extra_limits[].shadow_price", "number|null",
             "잠재가: 걸린 제한을 단위 하나만큼 올리면 바뀌는 배합비용(원/두/일)입니다."},
            {"repair", "object|null",
             "조정안입니다. feasible이 false일 때만 있으며, 제한을 바꾸어도 풀 수 없으면 null입니다.", true},
            {"repair.objective", "number",
             "제한을 늦춘 정도의 합(요구량의 %)입니다. 가장 작은 것을 고릅니다."},
            {"repair.tier", "number", "1: 요구량 제한만 바꿉니다. 2: 원료 배합량 제한도 바꿉니다."},
            {"repair.changes", "array", "바꿀 요구량 제한입니다."},
            {"repair.changes[]", "object", "제한 하나입니다."},
            {"repair.changes[].item", "string", "요구항목입니다."},
            {"repair.changes[].side", "string", "\"하한\" 또는 \"상한\"입니다."},
            {"repair.changes[].from_pct", "number|null", "지금의 제한(요구량의 %)입니다."},
            {"repair.changes[].to_pct", "number|null", "조정한 제한(요구량의 %)입니다."},
            {"repair.changes[].from", "number|null", "지금의 제한(요구항목의 단위)입니다."},
            {"repair.changes[].to", "number|null", "조정한 제한(요구항목의 단위)입니다."},
            {"repair.ingredient_changes", "array", "바꿀 원료 배합량 제한입니다(tier 2)."},
            {"repair.ingredient_changes[]", "object", "제한 하나입니다."},
            {"repair.ingredient_changes[].name", "string", "원료명입니다."},
            {"repair.ingredient_changes[].side", "string", "\"하한\" 또는 \"상한\"입니다."},
            {"repair.ingredient_changes[].from", "number|null", "지금의 제한(kg)입니다."},
            {"repair.ingredient_changes[].to", "number|null", "조정한 제한(kg)입니다."},
            {"repair.extra_changes", "array", "바꿀 추가 제한입니다."},
            {"repair.extra_changes[]", "object", "제한 하나입니다."},
            {"repair.extra_changes[].name", "string", "제한명입니다."},
            {"repair.extra_changes[].side", "string", "\"하한\" 또는 \"상한\"입니다."},
            {"repair.extra_changes[].from", "number|null", "지금의 제한(제한의 단위)입니다."},
            {"repair.extra_changes[].to", "number|null", "조정한 제한(제한의 단위)입니다."},
            {"repair.feasible", "boolean", "조정한 제한으로 배합비를 구했으면 true입니다."},
            {"repair.cost", "number|null", "조정 후 배합비용(원/두/일)입니다. 구하지 못했으면 null입니다."},
        },
    .notes =
        "제한 안의 배합비를 구하면 0, 구할 수 없으면 결과와 조정안을 보여 주고 3, 축군이 없거나 그 자료를 "
        "쓸 수 없거나 저장하지 못하면 1로 끝납니다.",
});

}  // namespace
}  // namespace ruvanta::cli
