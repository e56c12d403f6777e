// ruvanta-cli mix 농장.mdb 축군명 [--head N] [--batches B] [--json | --pdf 지시서.pdf]
// The mixing sheet of a group's saved ration: the day's mix, the batches, and per
// ingredient in loading order the amounts per head, per batch and per day with the scale
// reading after each. The group is loaded as the ration window loads it; a ration that is
// not current or not within its limits gives no sheet (exit 3). The farm file is only read.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>

#include "command.h"
#include "farm_access.h"
#include "farmfile/composition_export.h"  // todayText
#include "farmfile/engine_errors.h"
#include "feeding_output.h"
#include "formulation/group_params.h"
#include "formulation/loading_order.h"
#include "formulation/mixing_sheet.h"
#include "formulation/ration_window_model.h"
#include "group_access.h"
#include "reports/feeding_reports.h"
#include "shell/numbers.h"

namespace ruvanta::cli {
namespace {

// Weights pass through R with 3 before JSON formatting, and money (won, below) with 2. This keeps
// per-batch kilograms and prices at a fixed precision in the output.
std::string kg(double v) { return jsonNumber(R(v, 3)); }
std::string won(double v) { return jsonNumber(R(v, 2)); }

// The sheet totals come first, then one object per mix line in the sheet's loading order. Field
// names match the schema in the registration below.
void printJson(const MixingSheet& s) {
    // head, batches, fewestBatches and capacity are written with to_string, so they appear as JSON
    // integers. cost_days is the compile-time kMixCostDays that cost_period is reckoned over.
    std::string out = "{\"group\":" + jsonString(s.group) + ",\"head\":" + std::to_string(s.head) +
                      ",\"batches\":" + std::to_string(s.batches) +
                      ",\"fewest_batches\":" + std::to_string(s.fewestBatches) +
                      ",\"capacity_kg\":" + std::to_string(s.capacity) +
                      ",\"kg_head_day\":" + kg(s.kgHeadDay) + ",\"dm_kg_head_day\":" + kg(s.dmKgHeadDay) +
                      ",\"day_kg\":" + kg(s.dayKg) + ",\"batch_kg\":" + kg(s.batchKg) +
                      ",\"dm_kg_batch\":" + kg(s.dmKgBatch) +
                      ",\"dm_percent\":" + jsonNumber(R(s.dmPercent, 2)) +
                      ",\"cost_per_head_day\":" + won(s.costPerHeadDay) +
                      ",\"cost_per_group_day\":" + won(s.costPerGroupDay) +
                      ",\"cost_days\":" + std::to_string(kMixCostDays) +
                      ",\"cost_period\":" + won(s.costPerPeriod) + ",\"ingredients\":[";
    // The first flag puts a comma before every ingredient object except the first.
    bool first = true;
    for (const MixLine& l : s.lines) {
        if (!first) out += ",";
        first = false;
        out += "{\"name\":" + jsonString(l.name) + ",\"category\":" + jsonString(l.category) +
               ",\"kg_head_day\":" + kg(l.kgHeadDay) + ",\"dm_kg_head_day\":" + kg(l.dmKgHeadDay) +
               ",\"kg_batch\":" + kg(l.kgBatch) + ",\"scale_after\":" + kg(l.scaleAfter) +
               ",\"kg_day\":" + kg(l.kgDay) + ",\"price\":" + won(l.price) +
               ",\"weigh_apart\":" + (l.weighApart ? "true" : "false") + "}";
    }
    out += "]}";
    std::printf("%s\n", out.c_str());
}

// The text output has three parts: a block of group totals, a tab-separated table with one
// numbered row per ingredient in loading order, and a totals row followed by dry-matter percent
// and costs. A footnote follows only when some line must be weighed apart.
void printText(const MixingSheet& s) {
    std::printf(
        "축군\t%s\n급여두수\t%d\n배합기용량(kg)\t%d\n하루 배합량(kg)\t%s\n배치 수\t%d\n배치당 "
        "배합량(kg)\t%s\n\n",
        terminalText(s.group).c_str(), s.head, s.capacity, kgText(s.dayKg).c_str(), s.batches,
        kgText(s.batchKg).c_str());
    std::printf(
        "순서\t원료구분\t원료명\t원물(kg/두/일)\t건물(kg/두/일)\t배치당 배합량(kg)\t저울 눈금(kg)\t하루 "
        "양(kg)\n");
    // Rows are numbered from 1 in the sheet's order, which is the order of loading into the mixer.
    int n = 0;
    for (const MixLine& l : s.lines)
        std::printf("%d\t%s\t%s\t%s\t%s\t%s%s\t%s\t%s\n", ++n, terminalText(l.category).c_str(),
                    terminalText(l.name).c_str(), kgHeadText(l.kgHeadDay).c_str(),
                    kgHeadText(l.dmKgHeadDay).c_str(),
                    (l.weighApart ? kgHeadText(l.kgBatch) : kgText(l.kgBatch)).c_str(),
                    l.weighApart ? " ※" : "", kgText(l.scaleAfter).c_str(), kgText(l.kgDay).c_str());
    // batchKg fills both the batch column and the scale column, because after the last ingredient
    // the scale shows the whole batch. The schema says the same for batch_kg.
    std::printf("합계\t\t\t%s\t%s\t%s\t%s\t%s\n\n", kgHeadText(s.kgHeadDay).c_str(),
                kgHeadText(s.dmKgHeadDay).c_str(), kgText(s.batchKg).c_str(), kgText(s.batchKg).c_str(),
                kgText(s.dayKg).c_str());
    // %% prints a literal percent sign. kMixCostDays fills both the label's day count and the
    // period, so the label always matches the figure.
    std::printf("건물 함량(%%)\t%s\n배합비용(원/두/일)\t%s\n배합비용(원/일)\t%s\n배합비용(원/%d일)\t%s\n",
                formatNumber(s.dmPercent, "#,##0.0").c_str(), wonText(s.costPerHeadDay).c_str(),
                wonText(s.costPerGroupDay).c_str(), kMixCostDays, wonText(s.costPerPeriod).c_str());
    // The footnote appears only when at least one line has weighApart set.
    if (std::any_of(s.lines.begin(), s.lines.end(), [](const MixLine& l) { return l.weighApart; }))
        std::printf("※ 배치당 0.1 kg 미만: 따로 달아 넣으십시오.\n");
}

// The ration is loaded as the ration window loads it, and no sheet is made unless it is
// acceptable. The sheet editor is built, any --batches is applied, and the sheet is then written
// once as PDF, JSON or text.
int runMix(const Args& args) {
    // checkOneOutput returns its own exit code when more than one of --json and --pdf is given.
    // The farm is never opened in that case.
    if (const int refused = checkOneOutput(args, {"--json", "--pdf"}); refused != kExitDone) return refused;
    const std::string& path = args["농장.mdb"];
    const std::string& group = args["축군명"];
    ScriptedMessages messages;
    return runOnFarm(path, OpenMode::ReadOnly, messages, Shown::All, [&](FarmDb& farm) -> int {
        try {
            RationWindowModel w(farm, messages);
            // A group that cannot be found ends with exit 1 before anything is loaded.
            if (!findGroup(w, group)) return kExitFailed;
            loadGroupForReading(w);
            // The loader may leave the model unusable, or holding a group other than the one asked
            // for. Either case ends here with exit 1, and no message is added because the loader
            // has already shown one.
            if (w.unusable || w.cur축군명 != group) return kExitFailed;  // the loader said why
            // A non-empty refusal reason (no ration, not current, or outside its limits) is shown
            // as a warning. The command then ends with exit 3, and no sheet is printed.
            if (const std::string reason = mixingSheetRefusal(w.ws); !reason.empty()) {
                messages.show(group + ": " + reason, Icon::Warning);
                return kExitNoRation;
            }
            const GroupParams p = paramsOf(w.ws);
            // --head falls back to the group's own head count. The option's range of 1 to 100000
            // keeps the cast to int within bounds.
            const int head = static_cast<int>(args.number("--head", p.headCount));
            // The editor combines the ration's feeds, the loading order stored for the group and
            // the mixer capacity, truncated to whole kilograms. Without --batches its sheet keeps
            // the count the editor chose itself.
            MixingSheetEditor editor(group, rationFeedsOf(w.ws), readLoadingOrder(farm.db(), group), head,
                                     static_cast<int>(p.mixerCapacity));
            if (args.has("--batches")) {
                const int asked = static_cast<int>(args.number("--batches"));
                // setBatches returns the count it actually set. Any other value means the asked
                // count is too few for the mixer, for example 2 when fewestBatches is 3, and that
                // ends with exit 1.
                if (editor.setBatches(asked) != asked) {
                    messages.show(group + ": 배합기용량(" + std::to_string(editor.sheet().capacity) +
                                      " kg)에 맞추려면 하루 " + std::to_string(editor.sheet().fewestBatches) +
                                      "배치 이상 배합해야 합니다.",
                                  Icon::Warning);
                    return kExitFailed;
                }
            }
            // s refers into the editor, so it stays valid only while the editor lives. It is used
            // only within this scope.
            const MixingSheet& s = editor.sheet();
            if (const std::string* pdf = args.text("--pdf")) {
                // The report input holds a pointer to s, together with the farm's full path and
                // today's date for the page.
                const MixingSheetReportInput in{&s, fullPathOf(path), todayText()};
                return writeFeedingPdf([&](ReportDocument& doc) { buildMixingSheetReport(doc, in); }, *pdf,
                                       messages);
            }
            // Text is the default when neither --json nor --pdf is given.
            if (args.has("--json"))
                printJson(s);
            else
                printText(s);
            return kExitDone;
        } catch (const std::exception& e) {
            messages.show("배합 지시서 오류 (축군 " + group + "):\n" + engineErrorText(e), Icon::Error);
            return kExitFailed;
        }
    });
}

// Registered like the other commands. --head and --batches carry integer ranges, so their values
// are checked before runMix sees them.
const bool registered = addCommand({
    .name = "mix",
    .summary =
        "축군의 저장된 배합비로 배합 지시서를 만듭니다: 하루 배합량, 배치 수(배합기용량 안에서 가장 "
        "적은 횟수), 넣는 순서대로 원료마다 두당 원물·건물량, 배치당 배합량, 넣은 뒤의 저울 눈금, 하루 "
        "양, 그리고 배합비용입니다. 넣는 순서는 배합비 계산 창의 배합 지시서에서 정한 순서이며, 정하지 "
        "않았으면 조사료, 농후사료·부산물, 광물질·프리믹스, 물·액상 원료 순서입니다. 농장 자료파일은 "
        "읽기만 합니다.",
    .positionals = {{"농장.mdb", "농장 자료파일", Completion::FarmFile},
                    {"축군명", "배합할 축군명", Completion::Group}},
    .options = {{"--head", "급여두수입니다. 주지 않으면 축군의 급여두수입니다.", "N", ValueKind::Integer, 1,
                 100000},
                {"--batches", "하루 배치 수입니다. 주지 않으면 배합기용량 안에서 가장 적은 횟수입니다.", "B",
                 ValueKind::Integer, 1, 1000},
                {"--json", "JSON으로 출력합니다."},
                {"--pdf",
                 "배합 지시서(A4 세로)를 PDF로 저장합니다.",
                 "지시서.pdf",
                 ValueKind::Text,
                 {},
                 {},
                 false,
                 Completion::File}},
    .run = runMix,
    .json =
        {
            {"group", "string", "축군명입니다."},
            {"head", "number", "급여두수입니다."},
            {"batches", "number", "하루 배치 수입니다."},
            {"fewest_batches", "number", "배합기용량 안에서 가장 적은 배치 수입니다."},
            {"capacity_kg", "number", "배합기용량(kg)입니다."},
            {"kg_head_day", "number", "두당 하루 원물량(kg)입니다."},
            {"dm_kg_head_day", "number", "두당 하루 건물량(kg)입니다."},
            {"day_kg", "number", "축군의 하루 배합량(kg, 원물)입니다."},
            {"batch_kg", "number", "배치당 배합량(kg, 원물)이며 마지막 저울 눈금과 같습니다."},
            {"dm_kg_batch", "number", "배치당 건물량(kg)입니다."},
            {"dm_percent", "number", "배합사료의 건물 함량(원물의 %)입니다."},
            {"cost_per_head_day", "number", "배합비용(원/두/일)입니다."},
            {"cost_per_group_day", "number", "축군의 하루 배합비용(원/일)입니다."},
            {"cost_days", "number", "cost_period의 일수(30)입니다."},
            {"cost_period", "number", "축군의 cost_days일 배합비용(원)입니다."},
            {"ingredients", "array", "원료마다 하나, 넣는 순서입니다. 배합량이 0인 원료는 없습니다."},
            {"ingredients[]", "object", "원료 하나입니다."},
            {"ingredients[].name", "string", "원료명입니다."},
            {"ingredients[].category", "string", "원료구분입니다(밑사료 포함)."},
            {"ingredients[].kg_head_day", "number", "두당 하루 원물량(kg)입니다."},
            {"ingredients[].dm_kg_head_day", "number", "두당 하루 건물량(kg)입니다."},
            {"ingredients[].kg_batch", "number", "한 배치에 넣는 양(kg, 원물)입니다."},
            {"ingredients[].scale_after", "number",
             "이 원료를 넣은 뒤의 저울 눈금(kg, 빈 배합기에서 잰 누계)입니다."},
            {"ingredients[].kg_day", "number", "축군의 하루 양(kg, 원물)입니다."},
            {"ingredients[].price", "number", "단가(원/kg)입니다."},
            {"ingredients[].weigh_apart", "boolean",
             "배치당 0.1 kg 미만이라 배합기 저울로 달 수 없으면 true입니다(따로 달아 넣습니다)."},
        },
    .notes =
        "배합비가 없거나, 원료성분표가 바뀌어 재계산이 필요하거나, 제한 안의 배합비가 아니면 지시서를 만들지 "
        "않고 그 까닭을 표준 오류로 알리며 3으로 끝납니다. 축군이 없거나, --batches가 배합기용량에 "
        "모자라거나, "
        "PDF를 저장하지 못하면 1입니다. --json과 --pdf는 함께 줄 수 없습니다(2).",
});

}  // namespace
}  // namespace ruvanta::cli
