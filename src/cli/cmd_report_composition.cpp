// ruvanta-cli composition-report 농장.mdb 보고서.pdf
// Writes the farm's composition table as the printed composition report (A4 landscape).
// The farm file is only read.
#include <cstdio>

#include "cmd_report_gui.h"
#include "command.h"
#include "farm_access.h"
#include "farmfile/composition_export.h"  // todayText
#include "ingredients/composition_window_model.h"
#include "reports/composition_report.h"
#include "shell/scripted_messages.h"

namespace ruvanta::cli {
namespace {

int runCompositionReport(const Args& args) {
    const std::string& path = args["농장.mdb"];
    auto app = startReportGui();
    ScriptedMessages messages;
    return runOnFarm(path, OpenMode::ReadOnly, messages, Shown::All, [&](FarmDb& farm) -> int {
        ui::QtFontMeasure measure;
        // The table as the composition window loads and shows it.
        CompositionWindowModel window(farm, messages);
        if (!window.load원료성분표()) return kExitFailed;
        const CompositionSource source = compositionSourceFromGrid(window.grid, measure);
        ReportDocument doc(measure, compositionPageSetup());
        buildCompositionReport(doc, {&source, fullPath(path), todayText()});
        if (doc.pageCount() == 0) {
            messages.show(kMsgNothingToPrint, Icon::Information);
            return kExitFailed;
        }
        return writeReportPdf(doc, args["보고서.pdf"], messages);
    });
}

const bool registered = addCommand({
    .name = "composition-report",
    .summary = "농장의 원료성분표를 인쇄용 원료성분표 보고서(A4 가로)로 PDF에 저장하고, 파일 이름과 쪽 수를 "
               "보여 줍니다. 농장 자료파일은 읽기만 합니다.",
    .positionals = {{"농장.mdb", "농장 자료파일", Completion::FarmFile},
                    {"보고서.pdf", "저장할 PDF 파일", Completion::File}},
    .options = {},
    .run = runCompositionReport,
    .notes = "인쇄할 원료가 없거나 PDF를 저장하지 못하면 1로 끝납니다.",
});

}  // namespace
}  // namespace ruvanta::cli
