// ruvanta-cli composition-report FARM.mdb OUT.pdf
// Writes the farm's composition table as the printed composition report (A4 landscape).
// Exit status: 0 written, 1 an error (or nothing to print), 2 usage.
#include <cstdio>
#include <exception>

#include "cmd_report_gui.h"
#include "command.h"
#include "farmfile/composition_export.h"  // todayText
#include "farmfile/farm_db.h"
#include "farmfile/farm_file.h"
#include "ingredients/composition_window_model.h"
#include "reports/composition_report.h"
#include "shell/scripted_messages.h"
#include "ui/reports/report_painter.h"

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
    auto report = [&] {
        for (const auto& m : messages.log) std::fprintf(stderr, "%s\n", m.text.c_str());
        messages.clear();
    };
    FarmDb farm;
    if (!CheckFarmFile(farm, words[0], messages) || !OpenFarmFile(farm, words[0], messages)) {
        report();
        return 1;
    }
    int status = 1;
    try {
        ui::QtFontMeasure measure;
        // The table as the composition window loads and shows it.
        CompositionWindowModel window(farm, messages);
        if (window.load원료성분표()) {
            const CompositionSource source = compositionSourceFromGrid(window.grid, measure);
            ReportDocument doc(measure, compositionPageSetup());
            buildCompositionReport(doc, {&source, fullPath(words[0]), todayText()});
            QString error;
            if (doc.pageCount() == 0) {
                messages.show(kMsgNothingToPrint, Icon::Information);
            } else if (!ui::writePdf(doc, QString::fromStdString(words[1]), &error)) {
                messages.show("PDF 파일을 저장할 수 없습니다.\n" + words[1] + "\n" + error.toStdString(),
                              Icon::Error);
            } else {
                std::printf("%s\t%d쪽\n", words[1].c_str(), doc.pageCount());
                status = 0;
            }
        }
    } catch (const std::exception& e) {
        messages.show(std::string("원료성분표 인쇄:") + e.what(), Icon::Error);
    }
    report();
    CloseFarmFile(farm, messages);
    report();
    return status;
}

const bool registered = addCommand({"composition-report", kUsage, runCompositionReport});

}  // namespace
}  // namespace ruvanta::cli
