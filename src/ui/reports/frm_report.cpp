/*
 * A modal report window: a toolbar over a QPrintPreviewWidget that draws through the member
 * printer_. On the first show, activate fills the printer list through ReportWindowModel, applies
 * the chosen printer, calls the opened hook and builds the report. buildReport asks the subclass's
 * paperFor and layout for a ReportDocument, sets the page layout and page-range lists, and
 * repaints the preview, which paints every page. Printing sends the model's first-to-last range to
 * a fresh QPrinter with no dialog; PDF saving writes the whole document. The ration subclass
 * rebuilds when a check box is clicked and stores both options on done; the composition subclass
 * lays pages out in landscape.
 */
#include "ui/reports/frm_report.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QShortcut>
#include <QVBoxLayout>

#include "farmfile/composition_export.h"  // todayText
#include "formulation/worksheet.h"
#include "reports/ration_chart_page.h"
#include "reports/ration_report.h"
#include "ui/shell/frm_main.h"
#include "ui/shell/look.h"

namespace ruvanta::ui {
namespace {

// The size of a report window that is not maximised.
constexpr int kNormalWidth = 960;
constexpr int kNormalHeight = 720;

}  // namespace

frm_ReportBase::frm_ReportBase(frm_Main& main, QWidget* parent, const QString& caption, bool withOption)
    : QDialog(parent), model(main.messages()), main_(main) {
    setWindowTitle(caption);
    setModal(true);
    setFont(screenFont());
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* pic툴바 = new QWidget(this);
    auto* bar = new QHBoxLayout(pic툴바);
    bar->setContentsMargins(8, 4, 8, 4);
    bar->addWidget(new QLabel(QStringLiteral("프린터:"), pic툴바));
    cmb프린터 = new QComboBox(pic툴바);
    cmb프린터->setMinimumWidth(220);
    bar->addWidget(cmb프린터);
    bar->addSpacing(12);
    bar->addWidget(new QLabel(QStringLiteral("인쇄범위:"), pic툴바));
    // The first combo box is the first page of the print range and the second the last, with "~"
    // between them.
    for (int i = 0; i < 2; ++i) {
        cmb쪽[i] = new QComboBox(pic툴바);
        cmb쪽[i]->setMinimumWidth(60);
        bar->addWidget(cmb쪽[i]);
        if (i == 0) bar->addWidget(new QLabel(QStringLiteral("~"), pic툴바));
    }
    // The check boxes exist only with withOption; otherwise they stay null, as initialised in the
    // header.
    if (withOption) {
        bar->addSpacing(12);
        chk사용원료만인쇄 = new QCheckBox(QStringLiteral("사용된 원료만 인쇄"), pic툴바);
        chk사용원료만인쇄->setChecked(true);
        bar->addWidget(chk사용원료만인쇄);
        chk그래프인쇄 = new QCheckBox(QStringLiteral("그래프 인쇄"), pic툴바);
        chk그래프인쇄->setToolTip(QStringLiteral("마지막 쪽에 한눈에 보기 그래프를 인쇄합니다."));
        bar->addWidget(chk그래프인쇄);
    }
    bar->addSpacing(12);
    cmd인쇄 = new QPushButton(QStringLiteral("인쇄 시작"), pic툴바);
    cmdPdf저장 = new QPushButton(QStringLiteral("PDF로 저장"), pic툴바);
    cmdPdf저장->setToolTip(QStringLiteral("보이는 문서를 PDF 파일로 저장합니다. 프린터가 없어도 됩니다."));
    cmd닫기 = new QPushButton(QStringLiteral("닫기"), pic툴바);
    for (auto* b : {cmd인쇄, cmdPdf저장, cmd닫기}) {
        b->setAutoDefault(false);
        bar->addWidget(b);
    }
    bar->addStretch(1);
    outer->addWidget(pic툴바);

    // In full-page mode the painter's origin is the corner of the paper, not of the printable
    // area.
    printer_.setFullPage(true);
    vPrt = new QPrintPreviewWidget(&printer_, this);
    outer->addWidget(vPrt, 1);
    // The preview always paints the whole document; before the first layout, or with no pages, it
    // draws nothing.
    QObject::connect(vPrt, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* printer) {
        if (!doc_ || doc_->pageCount() == 0) return;
        QPainter painter(printer);
        paintPages(painter, *printer, *doc_, 1, doc_->pageCount());
    });
    // The filter goes on each internal graphics view for page keys and on its viewport for
    // double-clicks, both handled in eventFilter.
    for (auto* view : vPrt->findChildren<QGraphicsView*>()) {
        view->viewport()->installEventFilter(this);
        view->installEventFilter(this);  // the page keys
        vPrt->setFocusProxy(view);       // the keys reach the preview without a click
    }

    QObject::connect(cmb프린터, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        // Printers removed while the window was open count as none installed.
        if (QPrinterInfo::availablePrinterNames().isEmpty()) model.printers.clear();
        if (model.choosePrinter(index)) applyPrinter();
    });
    QObject::connect(cmb쪽[0], qOverload<int>(&QComboBox::activated), this, [this](int index) {
        // Combo indexes count from 0 and pages from 1: index 0 means page 1. Both lists are then
        // set again from the model's first and last.
        model.chooseFirst(index + 1);
        fillPageLists();
    });
    QObject::connect(cmb쪽[1], qOverload<int>(&QComboBox::activated), this, [this](int index) {
        model.chooseLast(index + 1);
        fillPageLists();
    });
    QObject::connect(cmd인쇄, &QPushButton::clicked, this, [this] { cmd인쇄_Click(); });
    QObject::connect(cmdPdf저장, &QPushButton::clicked, this, [this] { cmdPdf저장_Click(); });
    QObject::connect(cmd닫기, &QPushButton::clicked, this, [this] { close(); });
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    // With WindowShortcut context, F1 works whichever child of this window has focus.
    help->setContext(Qt::WindowShortcut);
    QObject::connect(help, &QShortcut::activated, this, [this] { main_.mnuHELP_Click(); });
    // The size it returns to when the user restores it from maximised.
    resize(kNormalWidth, kNormalHeight);
    // The window opens maximised; the resize above only sets the size it restores to.
    setWindowState(windowState() | Qt::WindowMaximized);
}

frm_ReportBase::~frm_ReportBase() = default;

void frm_ReportBase::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    activate();
}

void frm_ReportBase::activate() {
    // The printer list, the opened hook and the first layout run once, however often the window is
    // shown.
    if (activated_) return;
    activated_ = true;
    // The printer list; the current printer is the one of 프린터 설정, else the system's default.
    std::vector<std::string> names;
    for (const QString& n : QPrinterInfo::availablePrinterNames()) names.push_back(n.toStdString());
    QString current = main_.printer().printerName();
    // With no printer chosen in the settings, the system default printer is proposed.
    if (current.isEmpty()) current = QPrinterInfo::defaultPrinterName();
    model.setPrinters(names, current.toStdString());
    cmb프린터->clear();
    for (const auto& n : model.printers) cmb프린터->addItem(QString::fromStdString(n));
    cmb프린터->setCurrentIndex(model.printerIndex);
    applyPrinter();
    // opened runs before buildReport, so the ration report's check boxes hold their stored values
    // when layout reads them.
    opened();
    buildReport();
}

void frm_ReportBase::applyPrinter() {
    const std::string name = model.chosenPrinter();
    // With no printer name, the preview printer switches to PDF output, so the preview works with
    // no printer installed.
    if (name.empty()) {
        printer_.setOutputFormat(QPrinter::PdfFormat);
    } else {
        printer_.setOutputFormat(QPrinter::NativeFormat);
        printer_.setPrinterName(QString::fromStdString(name));
    }
    printer_.setFullPage(true);
}

void frm_ReportBase::done(int result) {
    // While building_ is set, every close request is dropped, including Esc, 닫기 and the close box.
    if (building_) return;
    QDialog::done(result);
}

void frm_ReportBase::buildReport() {
    // The rollback puts building_ back when the function leaves by any path.
    const QScopedValueRollback building(building_, true);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The paper of the preview's printer (A4 when none is installed).
    QSizeF paper(210, 297);
    // A4 is kept unless the chosen printer reports a default page larger than 50 mm on both sides.
    if (!model.chosenPrinter().empty()) {
        const QSizeF s = QPrinterInfo::printerInfo(QString::fromStdString(model.chosenPrinter()))
                             .defaultPageSize()
                             .size(QPageSize::Millimeter);
        if (s.width() > 50 && s.height() > 50) paper = s;
    }
    // paperFor always gets the short side and then the long side: a reported 297 by 210 mm page
    // becomes (210, 297).
    doc_ = layout(paperFor(std::min(paper.width(), paper.height()), std::max(paper.width(), paper.height())));
    printer_.setPageLayout(pageLayoutOf(doc_->setup()));
    model.setPageCount(doc_->pageCount());
    fillPageLists();
    wholePage_ = true;
    vPrt->setZoomMode(QPrintPreviewWidget::FitInView);
    vPrt->updatePreview();
    QApplication::restoreOverrideCursor();
    // Pending events run while building_ is still true, so a close asked for here is refused by
    // done.
    main_.messages().processEvents();
    vPrt->setFocus();
}

void frm_ReportBase::fillPageLists() {
    filling_ = true;
    const auto texts = pageListTexts(model.pageCount);
    for (auto* cmb : cmb쪽) {
        // Entries are rebuilt only when the count differs: for 3 pages each list gets its 3 texts
        // once. Afterwards only the selection changes, from model.first - 1 and model.last - 1.
        if (cmb->count() != static_cast<int>(texts.size())) {
            cmb->clear();
            for (const auto& t : texts) cmb->addItem(QString::fromStdString(t));
        }
    }
    cmb쪽[0]->setCurrentIndex(model.first - 1);
    cmb쪽[1]->setCurrentIndex(model.last - 1);
    filling_ = false;
}

void frm_ReportBase::cmd인쇄_Click() {
    // Nothing is printed without a document or when the model's canPrint refuses.
    if (!doc_ || !model.canPrint()) return;
    // Printing uses its own high-resolution QPrinter for the chosen printer, with the document's
    // page layout, and shows no print dialog.
    QPrinter printer(QPrinterInfo::printerInfo(QString::fromStdString(model.chosenPrinter())),
                     QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setPageLayout(pageLayoutOf(doc_->setup()));
    printer.setDocName(windowTitle());
    QPainter painter;
    // If the printer cannot start, an error naming the printer is shown and nothing is painted.
    if (!painter.begin(&printer)) {
        main_.messages().show("인쇄를 시작할 수 없습니다.\n" + model.chosenPrinter(), Icon::Error);
        return;
    }
    paintPages(painter, printer, *doc_, model.first, model.last);
    painter.end();
}

void frm_ReportBase::cmdPdf저장_Click() {
    if (!doc_ || doc_->pageCount() == 0) {
        main_.messages().show(kMsgNoPages, Icon::Information);
        return;
    }
    FileRequest req;
    req.title = "PDF로 저장";
    const std::string farmPath = main_.farm().path;
    // The save dialog starts in the folder of the farm file.
    req.initialFolder = QFileInfo(QString::fromStdString(farmPath)).absolutePath().toStdString();
    req.initialName = pdfName();
    req.filter = "PDF 파일(*.pdf)";
    req.defaultExt = "pdf";
    req.confirmOverwrite = true;
    const auto path = main_.messages().chooseSaveFile(req);
    // An empty result means the user cancelled, and nothing is written.
    if (!path) return;
    if (savePdf(*path)) main_.messages().show("PDF 파일로 저장하였습니다.\n" + *path, Icon::Information);
}

bool frm_ReportBase::savePdf(const std::string& path) {
    QString error;
    // A missing document is reported as a failure too, with an empty error text.
    if (!doc_ || !writePdf(*doc_, QString::fromStdString(path), &error)) {
        main_.messages().show("PDF 파일을 저장할 수 없습니다.\n" + path + "\n" + error.toStdString(),
                              Icon::Error);
        return false;
    }
    return true;
}

void frm_ReportBase::toggleZoom() {
    wholePage_ = !wholePage_;
    // Double-clicking switches between the whole page (FitInView) and the page width (FitToWidth).
    vPrt->setZoomMode(wholePage_ ? QPrintPreviewWidget::FitInView : QPrintPreviewWidget::FitToWidth);
}

bool frm_ReportBase::pageKey(int key) {
    const int pages = vPrt->pageCount();
    // With no pages, every key returns false and goes on to the view.
    if (pages <= 0) return false;
    const int current = vPrt->currentPage();
    int to = current;
    switch (key) {
        case Qt::Key_PageDown:
            // Moves are clamped: PageDown on page 5 of 5 stays on page 5, and PageUp on page 1
            // stays on page 1.
            to = std::min(pages, current + 1);
            break;
        case Qt::Key_PageUp:
            to = std::max(1, current - 1);
            break;
        case Qt::Key_Home:
            to = 1;
            break;
        case Qt::Key_End:
            to = pages;
            break;
        default:
            return false;
    }
    vPrt->setCurrentPage(to);
    return true;
}

bool frm_ReportBase::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && qobject_cast<QGraphicsView*>(watched)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only unmodified page keys are consumed; Ctrl+Home, for example, goes on to the default
        // handling.
        if (key->modifiers() == Qt::NoModifier && pageKey(key->key())) return true;
        return QDialog::eventFilter(watched, event);
    }
    // Double-clicks on any watched object, which means the views' viewports, switch the zoom and
    // are consumed.
    if (event->type() == QEvent::MouseButtonDblClick) {
        toggleZoom();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// ---- 배합비 인쇄 ---------------------------------------------------------------------

frm_배합비_인쇄::frm_배합비_인쇄(frm_Main& main, QWidget* parent, const FormulationWorksheet& worksheet,
                                 const std::string& groupName)
    : frm_ReportBase(main, parent, QStringLiteral("배합비 인쇄"), true), ws_(worksheet), group_(groupName) {
    // Either check box lays the report out again at once, so the preview always matches the
    // options.
    QObject::connect(chk사용원료만인쇄, &QCheckBox::clicked, this, [this] { buildReport(); });
    QObject::connect(chk그래프인쇄, &QCheckBox::clicked, this, [this] { buildReport(); });
}

void frm_배합비_인쇄::opened() {
    // The stored options are set before the first layout, and building reads them from the check
    // boxes.
    chk사용원료만인쇄->setChecked(readUsedOnlyOption(main_.settings()));
    chk그래프인쇄->setChecked(readChartsOption(main_.settings()));
}

PageSetup frm_배합비_인쇄::paperFor(double width, double height) const { return setupPage(width, height); }

std::unique_ptr<ReportDocument> frm_배합비_인쇄::layout(const PageSetup& paper) {
    auto doc = std::make_unique<ReportDocument>(measure_, paper);
    // The current states of both check boxes go into the ration report: used ingredients only, and
    // the charts page.
    buildRationReport(*doc, {&ws_, group_, main_.farm().path, todayText(), chk사용원료만인쇄->isChecked(),
                             chk그래프인쇄->isChecked()});
    return doc;
}

std::string frm_배합비_인쇄::pdfName() const {
    return proposedPdfName(main_.farm().path, group_ + " 배합비");
}

// The options are written before the base class's done, so they are stored even when that call is
// refused during layout.
void frm_배합비_인쇄::done(int result) {
    writeUsedOnlyOption(main_.settings(), chk사용원료만인쇄->isChecked());
    writeChartsOption(main_.settings(), chk그래프인쇄->isChecked());
    frm_ReportBase::done(result);
}

// ---- 원료성분표 인쇄 -----------------------------------------------------------------

frm_원료성분표_인쇄::frm_원료성분표_인쇄(frm_Main& main, QWidget* parent, CompositionSource source)
    : frm_ReportBase(main, parent, QStringLiteral("원료성분표 인쇄"), false), source_(std::move(source)) {}

PageSetup frm_원료성분표_인쇄::paperFor(double width, double height) const {
    // Width and height are passed swapped to lay the page out in landscape: A4 (210, 297) becomes
    // compositionPageSetup(297, 210).
    return compositionPageSetup(height, width);  // landscape
}

std::unique_ptr<ReportDocument> frm_원료성분표_인쇄::layout(const PageSetup& paper) {
    auto doc = std::make_unique<ReportDocument>(measure_, paper);
    Messages& messages = main_.messages();
    buildCompositionReport(*doc, {&source_, main_.farm().path, todayText()},
                           [&messages] { messages.processEvents(); });
    return doc;
}

// The proposed PDF name is built from the farm file's path and the report's name.
std::string frm_원료성분표_인쇄::pdfName() const { return proposedPdfName(main_.farm().path, "원료성분표"); }

}  // namespace ruvanta::ui
