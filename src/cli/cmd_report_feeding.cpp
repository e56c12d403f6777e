// The PDF writer of mix and plan, in the part of the tool that draws with Qt.
#include "cmd_report_gui.h"
#include "feeding_output.h"
#include "reports/ration_report.h"

namespace ruvanta::cli {
namespace {

int writeWithQt(const std::function<void(ReportDocument&)>& layout, const std::string& out,
                Messages& messages) {
    auto app = startReportGui();
    ui::QtFontMeasure measure;
    ReportDocument doc(measure, setupPage());
    layout(doc);
    return writeReportPdf(doc, out, messages);
}

const bool installed = (feedingPdfWriter = &writeWithQt, true);

}  // namespace
}  // namespace ruvanta::cli
