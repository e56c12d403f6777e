// ruvanta-cli report 농장.mdb 축군명 보고서.pdf [--all-ingredients] [--charts]
// Loads a livestock group as the ration window does and writes its ration report (A4
// portrait) as it stands; --all-ingredients also prints the ingredients without a share,
// --charts adds the page of charts (한눈에 보기).
// The farm file is only read: no lock, not even the recent group is written. A ration that
// cannot pass for a valid one (none, not current, or no ration within the limits) is still
// printed, but said on stderr and ends with exit status 3.
#include <cstdio>

#include "cmd_report_gui.h"
#include "command.h"
#include "farm_access.h"
#include "farmfile/composition_export.h"  // todayText
#include "formulation/model_assembly.h"
#include "formulation/ration_window_model.h"
#include "group_access.h"
#include "lp/simplex.h"
#include "reports/ration_report.h"
#include "shell/scripted_messages.h"

namespace ruvanta::cli {
namespace {

bool hasRation(const FormulationWorksheet& ws) {
    for (int i = 0; i < ws.ingredientCount(); ++i)
        if (ws.iGrid.value(ws.ingRow(i), icol::배합비) != 0) return true;
    return false;
}

// Whether the group's limits admit a ration at all: its problem solved on a copy, so the
// worksheet and its saved ration stay as they were loaded.
bool withinLimitsPossible(const FormulationWorksheet& ws) {
    FormulationWorksheet copy = ws;
    LpProblem problem;
    buildLp(copy, problem);
    return runSimplex(problem, {}).status != SimplexStatus::Infeasible;
}

// Why the printed ration cannot pass for a valid one, or "" when it can.
std::string notValidReason(const FormulationWorksheet& ws) {
    if (!hasRation(ws)) return "계산된 배합비가 없습니다.";
    if (ws.status == CalcStatus::NeedsRecalc)
        return "재계산이 필요한 배합비입니다. 배합비를 다시 계산하여 저장한 뒤 인쇄하십시오.";
    if (!withinLimitsPossible(ws))
        return "제한 안에서는 배합비를 구할 수 없습니다(허용범위 초과). 보고서의 배합비는 제한을 지키지 "
               "못합니다.";
    return {};
}

int runReport(const Args& args) {
    const std::string& path = args["농장.mdb"];
    const std::string& group = args["축군명"];
    const std::string& out = args["보고서.pdf"];
    auto app = startReportGui();
    ScriptedMessages messages;
    return runOnFarm(path, OpenMode::ReadOnly, messages, Shown::All, [&](FarmDb& farm) -> int {
        RationWindowModel w(farm, messages);
        if (!findGroup(w, group)) return kExitFailed;
        loadGroupForReading(w);
        if (w.unusable) return kExitFailed;  // the loader said why
        const std::string reason = notValidReason(w.ws);
        ui::QtFontMeasure measure;
        ReportDocument doc(measure, setupPage());
        buildRationReport(doc, {&w.ws, group, fullPath(path), todayText(), !args.has("--all-ingredients"),
                                args.has("--charts")});
        const int written = writeReportPdf(doc, out, messages);
        if (written != kExitDone || reason.empty()) return written;
        messages.show(group + ": " + reason, Icon::Warning);
        return kExitNoRation;
    });
}

const bool registered = addCommand({
    .name = "report",
    .summary = "축군을 배합비 계산 창처럼 불러와 그 배합비 보고서(A4 세로)를 PDF로 저장하고, 파일 이름과 쪽 "
               "수를 보여 줍니다. 농장 자료파일은 읽기만 합니다(잠금을 잡지 않고, 최근 축군도 바꾸지 "
               "않습니다).",
    .positionals = {{"농장.mdb", "농장 자료파일", Completion::FarmFile},
                    {"축군명", "인쇄할 축군명", Completion::Group},
                    {"보고서.pdf", "저장할 PDF 파일", Completion::File}},
    .options =
        {{"--all-ingredients", "배합비가 0인 원료까지 모두 인쇄합니다."},
         {"--charts",
          "마지막 쪽에 한눈에 보기 그래프(요구량 대비 공급량, 배합 구성, 배합비용 구성)를 인쇄합니다."}},
    .run = runReport,
    .notes = "배합비가 없거나, 원료성분표가 바뀌어 재계산이 필요하거나, 제한 안의 배합비가 없는 축군의 "
             "보고서도 저장하지만, 그 까닭을 표준 오류로 알리고 3으로 끝납니다. PDF를 저장하지 못하면 "
             "1입니다.",
});

}  // namespace
}  // namespace ruvanta::cli
