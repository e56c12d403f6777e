#pragma once
// The two report windows: a toolbar (printer, page range, 인쇄 시작, PDF로 저장, 닫기) over a
// preview of the whole document. The core lays the document out; the window shows it,
// prints a page range on the chosen printer without a dialog, or saves it as a PDF file.
#include <QDialog>
#include <QPrinter>
#include <functional>
#include <memory>
#include <string>

#include "reports/composition_report.h"
#include "reports/report_document.h"
#include "reports/report_window_model.h"
#include "ui/reports/report_painter.h"

class QCheckBox;
class QComboBox;
class QPrintPreviewWidget;
class QPushButton;
class QWidget;

namespace ruvanta {
class FormulationWorksheet;
}

namespace ruvanta::ui {

class frm_Main;

class frm_ReportBase : public QDialog {
public:
    ~frm_ReportBase() override;

    ReportWindowModel model;
    QComboBox* cmb프린터;
    QComboBox* cmb쪽[2];
    QCheckBox* chk사용원료만인쇄 = nullptr;  // the ration report's option only
    QCheckBox* chk그래프인쇄 = nullptr;      // the ration report's charts page
    QPushButton* cmd인쇄;
    QPushButton* cmdPdf저장;
    QPushButton* cmd닫기;
    QPrintPreviewWidget* vPrt;

    const ReportDocument* document() const { return doc_.get(); }
    // Opening on the first activation (called by the first show; tests may call it).
    void activate();
    // Lays the document out anew for the preview's paper and resets the page range.
    void buildReport();
    void cmd인쇄_Click();
    // PDF로 저장: asks for a file (a name proposed from the farm and the report) and writes
    // the document; works without any printer.
    void cmdPdf저장_Click();
    // Writes the document to `path`; false after its message when that fails.
    bool savePdf(const std::string& path);
    // The preview's two zoom settings, switched by a double-click on the preview.
    void toggleZoom();
    bool wholePage() const { return wholePage_; }

protected:
    frm_ReportBase(frm_Main& main, QWidget* parent, const QString& caption, bool withOption);
    // Lays the document out for a paper; the option is the ration report's check box.
    virtual std::unique_ptr<ReportDocument> layout(const PageSetup& paper) = 0;
    virtual PageSetup paperFor(double width, double height) const = 0;
    virtual std::string pdfName() const = 0;
    virtual void opened() {}
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Refused while the pages are being laid out: that runs pending events inside the
    // dialog's show, before its own loop starts, and a close then would leave the loop
    // running for a hidden dialog.
    void done(int result) override;

    frm_Main& main_;
    QtFontMeasure measure_;

private:
    void fillPageLists();
    // PageDown, PageUp, Home and End in the preview: the next, previous, first and last
    // page. False for any other key.
    bool pageKey(int key);
    void applyPrinter();
    std::unique_ptr<ReportDocument> doc_;
    QPrinter printer_;
    bool building_ = false;
    bool activated_ = false;
    bool wholePage_ = true;
    bool filling_ = false;
};

// 배합비 인쇄: the ration report of the group on show in the ration window.
class frm_배합비_인쇄 : public frm_ReportBase {
public:
    frm_배합비_인쇄(frm_Main& main, QWidget* parent, const FormulationWorksheet& worksheet,
                    const std::string& groupName);

protected:
    std::unique_ptr<ReportDocument> layout(const PageSetup& paper) override;
    PageSetup paperFor(double width, double height) const override;
    std::string pdfName() const override;
    void opened() override;
    // Every way of closing ends here (닫기, the close box, Esc): the option is stored.
    void done(int result) override;

private:
    const FormulationWorksheet& ws_;
    std::string group_;
};

// 원료성분표 인쇄: the composition table report.
class frm_원료성분표_인쇄 : public frm_ReportBase {
public:
    frm_원료성분표_인쇄(frm_Main& main, QWidget* parent, CompositionSource source);

protected:
    std::unique_ptr<ReportDocument> layout(const PageSetup& paper) override;
    PageSetup paperFor(double width, double height) const override;
    std::string pdfName() const override;

private:
    CompositionSource source_;
};

}  // namespace ruvanta::ui
