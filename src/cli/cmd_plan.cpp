// ruvanta-cli plan 농장.mdb [--days D] [--json | --pdf 계획.pdf | --xlsx 계획.xlsx]
// The farm's feed plan: what all groups with a saved ration eat per ingredient and per
// group, per day and for D days (30 unless given), at the composition table's prices.
// Groups whose saved ration is out of date are marked. The farm file is only read.
#include <cstdio>
#include <exception>
#include <string>

#include "command.h"
#include "farm_access.h"
#include "farmfile/composition_export.h"  // todayText
#include "farmfile/engine_errors.h"
#include "feeding_output.h"
#include "formulation/feed_plan.h"
#include "reports/feeding_reports.h"
#include "shell/numbers.h"

namespace ruvanta::cli {
namespace {

// Weights pass through R with 3 and money (below) with 2 before becoming JSON numbers, the same as
// in the mix command.
std::string kg(double v) { return jsonNumber(R(v, 3)); }
std::string won(double v) { return jsonNumber(R(v, 2)); }

// The farm totals come first, then one object per group and one per ingredient. Each ingredient
// lists the names of the groups that eat it.
void printJson(const FeedPlan& plan) {
    std::string out = "{\"days\":" + std::to_string(plan.days) + ",\"head\":" + std::to_string(plan.head) +
                      ",\"kg_day\":" + kg(plan.kgDay) + ",\"kg_period\":" + kg(plan.kgPeriod) +
                      ",\"cost_day\":" + won(plan.costDay) + ",\"cost_period\":" + won(plan.costPeriod) +
                      ",\"groups\":[";
    bool first = true;
    for (const PlanGroup& g : plan.groups) {
        if (!first) out += ",";
        first = false;
        out += "{\"group\":" + jsonString(g.group) + ",\"head\":" + std::to_string(g.head) +
               ",\"kg_head_day\":" + kg(g.kgHeadDay) + ",\"cost_per_head_day\":" + won(g.costPerHeadDay) +
               ",\"cost_per_day\":" + won(g.costPerDay) + ",\"stale\":" + (g.stale ? "true" : "false") + "}";
    }
    out += "],\"ingredients\":[";
    first = true;
    for (const PlanIngredient& p : plan.ingredients) {
        if (!first) out += ",";
        first = false;
        out += "{\"name\":" + jsonString(p.name) + ",\"category\":" + jsonString(p.category) +
               ",\"price\":" + won(p.price) + ",\"kg_day\":" + kg(p.kgDay) +
               ",\"kg_period\":" + kg(p.kgPeriod) + ",\"cost_period\":" + won(p.costPeriod) + ",\"groups\":[";
        // The group names are joined with commas and no trailing comma, so an ingredient eaten by
        // no group gives [].
        for (size_t i = 0; i < p.groups.size(); ++i) out += (i ? "," : "") + jsonString(p.groups[i]);
        out += "]}";
    }
    out += "]}";
    std::printf("%s\n", out.c_str());
}

// The text output has two tables, each ending with a totals row: ingredients with their day and
// period amounts and costs, then groups with their head count and costs.
void printText(const FeedPlan& plan) {
    // days is passed twice, once for each header cell that names the period length.
    std::printf("원료구분\t원료명\t하루(kg)\t%d일(kg)\t단가(원/kg)\t%d일 금액(원)\t먹는 축군\n", plan.days,
                plan.days);
    for (const PlanIngredient& p : plan.ingredients) {
        std::string groups;
        // Group names are joined with ", ", and each is passed through terminalText first.
        for (const std::string& g : p.groups) groups += (groups.empty() ? "" : ", ") + terminalText(g);
        std::printf("%s\t%s\t%s\t%s\t%s\t%s\t%s\n", terminalText(p.category).c_str(),
                    terminalText(p.name).c_str(), kgText(p.kgDay).c_str(),
                    formatNumber(p.kgPeriod, "#,##0").c_str(), formatNumber(p.price, "#,##0.0").c_str(),
                    wonText(p.costPeriod).c_str(), groups.c_str());
    }
    // The empty cells line the totals up under the day, period and cost columns. Price and the
    // group list have no total.
    std::printf("합계\t\t%s\t%s\t\t%s\t\n\n", kgText(plan.kgDay).c_str(),
                formatNumber(plan.kgPeriod, "#,##0").c_str(), wonText(plan.costPeriod).c_str());
    std::printf(
        "축군명\t급여두수\t원물(kg/두/일)\t배합비용(원/두/일)\t배합비용(원/일)\t%d일 배합비용(원)\t배합비\n",
        plan.days);
    // A group's period cost is computed here as costPerDay × days. With 30 days and 4,000 원 a day,
    // the row shows 120,000.
    for (const PlanGroup& g : plan.groups)
        std::printf("%s\t%d\t%s\t%s\t%s\t%s\t%s\n", terminalText(g.group).c_str(), g.head,
                    kgHeadText(g.kgHeadDay).c_str(), wonText(g.costPerHeadDay).c_str(),
                    wonText(g.costPerDay).c_str(), wonText(g.costPerDay * plan.days).c_str(),
                    g.stale ? "재계산 필요" : "");
    // plan.head is the sum of all groups' head counts, and the two costs are the farm's day and
    // period totals.
    std::printf("합계\t%d\t\t\t%s\t%s\t\n", plan.head, wonText(plan.costDay).c_str(),
                wonText(plan.costPeriod).c_str());
}

// Only makeFeedPlan is guarded. After it, notices go to the messages, and the plan is written as
// PDF, workbook, JSON or text, in that order of preference.
int runPlan(const Args& args) {
    // More than one of the three output options gives checkOneOutput's exit code without opening
    // the farm.
    if (const int refused = checkOneOutput(args, {"--json", "--pdf", "--xlsx"}); refused != kExitDone)
        return refused;
    const std::string& path = args["농장.mdb"];
    // Without --days the plan uses kDefaultPlanDays. The option's range of 1 to kMostPlanDays
    // keeps the cast to int safe.
    const int days = static_cast<int>(args.number("--days", kDefaultPlanDays));
    ScriptedMessages messages;
    return runOnFarm(path, OpenMode::ReadOnly, messages, Shown::All, [&](FarmDb& farm) -> int {
        // plan is declared outside the try so it can be used after it. An exception while building
        // it ends with exit 1.
        FeedPlan plan;
        try {
            plan = makeFeedPlan(farm.db(), days);
        } catch (const std::exception& e) {
            messages.show("사료 수급 계획을 만들 수 없습니다:\n" + engineErrorText(e), Icon::Error);
            return kExitFailed;
        }
        // A farm with no saved rations is not an error. The notice is shown, and empty tables are
        // still printed with exit 0.
        if (plan.groups.empty()) messages.show("저장된 배합비가 있는 축군이 없습니다.", Icon::Information);
        // Stale groups remain in the plan, marked in their rows. The warning gives their count,
        // but the exit code stays 0.
        if (plan.staleGroups() > 0)
            messages.show("저장된 배합비가 원료성분표와 달라 재계산이 필요한 축군이 " +
                              std::to_string(plan.staleGroups()) + "개 있습니다.",
                          Icon::Warning);
        // The same input, holding a pointer to plan, feeds both the PDF and the workbook. plan
        // outlives both uses because it is local to this lambda.
        const FeedPlanReportInput in{&plan, fullPathOf(path), todayText()};
        if (const std::string* pdf = args.text("--pdf"))
            return writeFeedingPdf([&](ReportDocument& doc) { buildFeedPlanReport(doc, in); }, *pdf,
                                   messages);
        // A workbook that cannot be written shows the writer's own error text and ends with exit
        // 1.
        if (const std::string* xlsx = args.text("--xlsx")) {
            std::string error;
            if (!writeFeedPlanWorkbook(in, *xlsx, error)) {
                messages.show(error, Icon::Error);
                return kExitFailed;
            }
            // Only a successful workbook save prints this confirmation on stdout.
            std::printf("사료 수급 계획을 %s에 저장하였습니다.\n", terminalText(*xlsx).c_str());
            return kExitDone;
        }
        // Text is the default when no output option is given.
        if (args.has("--json"))
            printJson(plan);
        else
            printText(plan);
        return kExitDone;
    });
}

// --days is limited to 1 to kMostPlanDays at parse time. The three output options are the ones
// checkOneOutput treats as mutually exclusive.
const bool registered = addCommand({
    .name = "plan",
    .summary =
        "농장의 사료 수급 계획을 보여 줍니다: 저장된 배합비가 있는 모든 축군이 먹는 양을 원료마다 하루와 "
        "D일(주지 않으면 30일)로 더하고 원료성분표의 단가로 값을 매기며, 축군마다 급여두수와 배합비용를 "
        "보여 줍니다. 밑사료는 그 배합비의 원료로 나누어 셉니다. 원료성분표가 바뀌어 재계산이 필요한 "
        "축군은 표시합니다. 농장 자료파일은 읽기만 합니다.",
    .positionals = {{"농장.mdb", "농장 자료파일", Completion::FarmFile}},
    .options = {{"--days", "계획 일수입니다. 주지 않으면 30일입니다.", "D", ValueKind::Integer, 1,
                 kMostPlanDays},
                {"--json", "JSON으로 출력합니다."},
                {"--pdf",
                 "사료 수급 계획(A4 세로)을 PDF로 저장합니다.",
                 "계획.pdf",
                 ValueKind::Text,
                 {},
                 {},
                 false,
                 Completion::File},
                {"--xlsx",
                 "사료 수급 계획을 엑셀 파일(.xlsx)로 저장합니다(원료별, 축군별 두 시트).",
                 "계획.xlsx",
                 ValueKind::Text,
                 {},
                 {},
                 false,
                 Completion::File}},
    .run = runPlan,
    .json =
        {
            {"days", "number", "계획 일수입니다."},
            {"head", "number", "모든 축군의 급여두수 합계입니다."},
            {"kg_day", "number", "농장의 하루 원물량(kg)입니다."},
            {"kg_period", "number", "농장의 days일 원물량(kg)입니다."},
            {"cost_day", "number", "농장의 하루 배합비용(원)입니다."},
            {"cost_period", "number", "농장의 days일 배합비용(원)이며 ingredients[].cost_period의 합입니다."},
            {"groups", "array", "저장된 배합비가 있는 축군마다 하나, 축군명 순서입니다."},
            {"groups[]", "object", "축군 하나입니다."},
            {"groups[].group", "string", "축군명입니다."},
            {"groups[].head", "number", "급여두수입니다."},
            {"groups[].kg_head_day", "number", "두당 하루 원물량(kg)입니다."},
            {"groups[].cost_per_head_day", "number", "오늘 단가로 매긴 배합비용(원/두/일)입니다."},
            {"groups[].cost_per_day", "number", "축군의 하루 배합비용(원)입니다."},
            {"groups[].stale", "boolean",
             "저장된 배합비를 계산한 뒤 원료성분표(단가나 성분)가 바뀌어 재계산이 필요하면 true입니다."},
            {"ingredients", "array", "원료마다 하나, 원료구분의 표시순서와 원료명 순서입니다."},
            {"ingredients[]", "object", "원료 하나입니다."},
            {"ingredients[].name", "string", "원료명입니다."},
            {"ingredients[].category", "string", "원료구분입니다."},
            {"ingredients[].price", "number", "원료성분표의 단가(원/kg)입니다."},
            {"ingredients[].kg_day", "number",
             "모든 축군의 하루 양(kg, 원물)이며 축군마다 급여두수 × 두당 양의 합입니다."},
            {"ingredients[].kg_period", "number", "days일 양(kg, 원물)입니다."},
            {"ingredients[].cost_period", "number", "days일 값(원)입니다."},
            {"ingredients[].groups", "array", "이 원료를 먹는 축군명입니다(밑사료로 먹는 축군 포함)."},
            {"ingredients[].groups[]", "string", "축군명 하나입니다."},
        },
    .notes =
        "계획을 보여 주거나 저장하면 0(재계산이 필요한 축군이 있어도 표준 오류로 알리고 0), 파일을 열거나 "
        "쓰지 못하면 1입니다. --json, --pdf, --xlsx는 하나만 줄 수 있습니다(2).",
});

}  // namespace
}  // namespace ruvanta::cli
