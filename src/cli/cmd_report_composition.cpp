// ruvanta-cli composition-report FARM.mdb OUT.pdf
// Writes the farm's composition table as the printed composition report (A4 landscape).
// Exit status: 0 written, 1 an error (or nothing to print), 2 usage.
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

constexpr const char* kUsage = "composition-report FARM.mdb OUT.pdf";

int runCompositionReport(const std::vector<std::string>& args) {
    const auto words = positional(args);
    if (words.size() != 2) {
        std::fprintf(stderr, "사용법: ruvanta-cli %s\n", kUsage);
        return 2;
    }
    auto app = startReportGui();
    ScriptedMessages messages;
    return runOnFarm(words[0], OpenMode::ReadWrite, messages, Shown::All, [&](FarmDb& farm) {
        ui::QtFontMeasure measure;
        // The table as the composition window loads and shows it.
        CompositionWindowModel window(farm, messages);
        if (!window.load원료성분표()) return 1;
        const CompositionSource source = compositionSourceFromGrid(window.grid, measure);
        ReportDocument doc(measure, compositionPageSetup());
        buildCompositionReport(doc, {&source, fullPath(words[0]), todayText()});
        if (doc.pageCount() == 0) {
            messages.show(kMsgNothingToPrint, Icon::Information);
            return 1;
        }
        return writeReportPdf(doc, words[1], messages);
    });
}

const bool registered = addCommand({"composition-report", kUsage, runCompositionReport});

}  // namespace
}  // namespace ruvanta::cli
