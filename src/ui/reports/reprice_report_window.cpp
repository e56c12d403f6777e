/*
 * Prints the summary of a price change through the shared report frame. The constructor keeps the
 * source text and the two summary tables. Each time the frame asks for a layout for a paper,
 * layout builds a new document from them, the farm's path and today's date.
 */
#include "ui/reports/reprice_report_window.h"

#include "farmfile/composition_export.h"  // todayText
#include "reports/reprice_report.h"
#include "ui/shell/frm_main.h"

namespace ruvanta::ui {

frm_단가변경_인쇄::frm_단가변경_인쇄(frm_Main& main, QWidget* parent, std::string source, SummaryTable prices,
                                     SummaryTable groups)
    : frm_ReportBase(main, parent, QStringLiteral("단가 변경 인쇄"), false),
      source_(std::move(source)),
      prices_(std::move(prices)),
      groups_(std::move(groups)) {}

PageSetup frm_단가변경_인쇄::paperFor(double width, double height) const {
    // Width and height are passed in swapped order, which makes the page landscape.
    return repricePageSetup(height, width);  // landscape
}

std::unique_ptr<ReportDocument> frm_단가변경_인쇄::layout(const PageSetup& paper) {
    auto doc = std::make_unique<ReportDocument>(measure_, paper);
    buildRepriceReport(*doc, {main_.farm().path, todayText(), source_, &prices_, &groups_});
    return doc;
}

std::string frm_단가변경_인쇄::pdfName() const { return proposedPdfName(main_.farm().path, "단가 변경"); }

}  // namespace ruvanta::ui
