#pragma once
// 단가 변경 인쇄: the printed summary of a price change, in the report frame of the other
// reports (printer, page range, PDF).
#include "ingredients/reprice_summary.h"
#include "ui/reports/frm_report.h"

namespace ruvanta::ui {

class frm_단가변경_인쇄 : public frm_ReportBase {
public:
    frm_단가변경_인쇄(frm_Main& main, QWidget* parent, std::string source, SummaryTable prices,
                      SummaryTable groups);

protected:
    std::unique_ptr<ReportDocument> layout(const PageSetup& paper) override;
    PageSetup paperFor(double width, double height) const override;
    std::string pdfName() const override;

private:
    std::string source_;
    SummaryTable prices_, groups_;
};

}  // namespace ruvanta::ui
