/*
 * Builds the two feeding-day dialogs and the report window they share. frm_배합_지시서 wraps a
 * MixingSheetEditor: its spin boxes and move buttons forward edits to the editor, every change
 * redraws through showSheet, and a moved row is saved for the group at once. frm_사료_수급_계획 reads
 * its FeedPlan from the farm database again whenever the day count changes and fills two tables
 * from it. Both hand a copy of their data to openFeedingReport, whose frm_급여_인쇄 lays each document
 * out through the callback it was given.
 */
#include "ui/formulation/feeding_windows.h"

#include <QAbstractItemView>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <exception>

#include "farmfile/composition_export.h"  // todayText
#include "formulation/loading_order.h"
#include "reports/feeding_reports.h"
#include "reports/ration_report.h"
#include "reports/report_window_model.h"
#include "ui/document_windows.h"
#include "ui/reports/frm_report.h"
#include "ui/shell/frm_main.h"
#include "ui/shell/look.h"

namespace ruvanta::ui {
namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// A report window for a document of the feeding day.
class frm_급여_인쇄 : public frm_ReportBase {
public:
    // The callback draws the document each time the base asks for one; the subject goes into the
    // proposed PDF name.
    frm_급여_인쇄(frm_Main& main, QWidget* parent, const QString& caption,
                  std::function<void(ReportDocument&)> layout, std::string subject)
        : frm_ReportBase(main, parent, caption, false),
          layout_(std::move(layout)),
          subject_(std::move(subject)) {}

protected:
    // A fresh document is made on every call, so the callback draws everything from scratch, not
    // onto an earlier layout.
    std::unique_ptr<ReportDocument> layout(const PageSetup& paper) override {
        auto doc = std::make_unique<ReportDocument>(measure_, paper);
        layout_(*doc);
        return doc;
    }
    PageSetup paperFor(double width, double height) const override { return setupPage(width, height); }
    // The PDF name is proposed from the farm file's path and the subject given at construction.
    std::string pdfName() const override { return proposedPdfName(main_.farm().path, subject_); }

private:
    std::function<void(ReportDocument&)> layout_;
    std::string subject_;
};

// Read-only tables with whole-row, single selection; row headers are hidden and the last column
// takes the spare width.
QTableWidget* newTable(QWidget* parent) {
    auto* t = new QTableWidget(parent);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->verticalHeader()->setVisible(false);
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

// Shows `table`; the last row (the totals) in bold.
void fill(QTableWidget* view, const ShownTable& table) {
    // clear drops the headers and items; the counts are then set from the table, so a shorter
    // table also shrinks the view.
    view->clear();
    view->setColumnCount(static_cast<int>(table.headers.size()));
    view->setRowCount(static_cast<int>(table.rows.size()));
    QStringList headers;
    for (const std::string& h : table.headers) headers << q(h);
    view->setHorizontalHeaderLabels(headers);
    for (size_t r = 0; r < table.rows.size(); ++r)
        for (size_t c = 0; c < table.rows[r].size(); ++c) {
            auto* item = new QTableWidgetItem(q(table.rows[r][c]));
            // Columns past the end of rightAligned are left-aligned.
            const bool right = c < table.rightAligned.size() && table.rightAligned[c];
            item->setTextAlignment(Qt::AlignVCenter | (right ? Qt::AlignRight : Qt::AlignLeft));
            // Only the last row is bold, so a one-row table is shown all bold and an empty one has
            // nothing to bold.
            if (r + 1 == table.rows.size()) {
                QFont f = item->font();
                f.setBold(true);
                item->setFont(f);
            }
            view->setItem(static_cast<int>(r), static_cast<int>(c), item);
        }
    // Widths follow the new texts on every fill.
    view->resizeColumnsToContents();
}

}  // namespace

void openFeedingReport(frm_Main& main, QWidget* parent, const QString& caption,
                       std::function<void(ReportDocument&)> layout, const std::string& pdfSubject) {
    // Without a parent the dialog is parented to the main window; exec blocks until it closes.
    frm_급여_인쇄 window(main, parent ? parent : &main, caption, std::move(layout), pdfSubject);
    window.exec();
}

// ---- 배합 지시서 -----------------------------------------------------------------------

frm_배합_지시서::frm_배합_지시서(frm_Main& main, QWidget* parent, MixingSheetEditor e)
    : QDialog(parent), editor(std::move(e)), main_(main) {
    setObjectName(QStringLiteral("frm_배합_지시서"));
    setWindowTitle(QStringLiteral("배합 지시서 - ") + q(editor.sheet().group));
    setFont(screenFont());
    setModal(true);
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("급여두수:"), this));
    txt급여두수 = new QSpinBox(this);
    txt급여두수->setObjectName(QStringLiteral("txt급여두수"));
    // Head count from 1 to 100000; the value is set before its signal is connected, so the first
    // value does not call setHead.
    txt급여두수->setRange(1, 100000);
    txt급여두수->setSuffix(QStringLiteral(" 두"));
    txt급여두수->setValue(editor.sheet().head);
    txt급여두수->setToolTip(
        QStringLiteral("바꾼 두수는 이 축군의 급여두수가 됩니다. 축군을 저장하면 함께 저장됩니다."));
    top->addWidget(txt급여두수);
    top->addSpacing(12);
    top->addWidget(new QLabel(QStringLiteral("배치 수:"), this));
    // No range here: showSheet sets it from the sheet's fewest batches before the window is first
    // shown.
    txt배합횟수 = new QSpinBox(this);
    txt배합횟수->setObjectName(QStringLiteral("txt배합횟수"));
    txt배합횟수->setSuffix(QStringLiteral(" 배치/일"));
    txt배합횟수->setToolTip(QStringLiteral("배합기용량 안에서 가장 적은 횟수보다 줄일 수 없습니다."));
    top->addWidget(txt배합횟수);
    top->addStretch(1);
    outer->addLayout(top);
    lbl요약 = new QLabel(this);
    lbl요약->setObjectName(QStringLiteral("lbl요약"));
    lbl요약->setWordWrap(true);
    outer->addWidget(lbl요약);
    tbl원료 = newTable(this);
    tbl원료->setObjectName(QStringLiteral("tbl원료"));
    outer->addWidget(tbl원료, 1);
    auto* buttons = new QHBoxLayout;
    cmd위로 = new QPushButton(QStringLiteral("▲ 위로"), this);
    cmd아래로 = new QPushButton(QStringLiteral("▼ 아래로"), this);
    cmd위로->setToolTip(
        QStringLiteral("고른 원료를 먼저 넣습니다. 넣는 순서는 축군마다 저장됩니다. (Alt+Up)"));
    cmd아래로->setToolTip(QStringLiteral("고른 원료를 나중에 넣습니다. (Alt+Down)"));
    cmd위로->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Up));
    cmd아래로->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Down));
    cmd미리보기 = new QPushButton(QStringLiteral("미리보기·인쇄"), this);
    cmd닫기 = new QPushButton(QStringLiteral("닫기"), this);
    // No button becomes the dialog's default, so Enter in a spin box presses none of them.
    for (QPushButton* b : {cmd위로, cmd아래로, cmd미리보기, cmd닫기}) b->setAutoDefault(false);
    buttons->addWidget(cmd위로);
    buttons->addWidget(cmd아래로);
    buttons->addStretch(1);
    buttons->addWidget(cmd미리보기);
    buttons->addWidget(cmd닫기);
    outer->addLayout(buttons);

    // Every head change goes to the editor and redraws; the batch range shown then follows the new
    // sheet.
    QObject::connect(txt급여두수, &QSpinBox::valueChanged, this, [this](int head) {
        editor.setHead(head);
        showSheet();
    });
    QObject::connect(txt배합횟수, &QSpinBox::valueChanged, this, [this](int batches) {
        // Only a value different from the sheet's is forwarded, so a value the sheet already holds
        // causes no second edit and redraw.
        if (batches != editor.sheet().batches) {
            editor.setBatches(batches);
            showSheet();
        }
    });
    QObject::connect(cmd위로, &QPushButton::clicked, this, [this] { move(true); });
    QObject::connect(cmd아래로, &QPushButton::clicked, this, [this] { move(false); });
    QObject::connect(cmd미리보기, &QPushButton::clicked, this, [this] { cmd미리보기_Click(); });
    // Closing accepts; the caller reads the edited editor once exec returns.
    QObject::connect(cmd닫기, &QPushButton::clicked, this, [this] { accept(); });
    // Fills the batch range, summary and table once before the window is shown.
    showSheet();
    resize(900, 520);
}

void frm_배합_지시서::showSheet() {
    const MixingSheet& s = editor.sheet();
    {
        const QSignalBlocker block(txt배합횟수);
        // The range starts at the sheet's fewest batches and ends at 1000, or at the fewest if
        // that is larger, so it is never empty: fewest 3 gives 3 to 1000, fewest 1200 gives 1200
        // to 1200. The blocker keeps the clamping by setRange and setValue from calling back into
        // setBatches.
        txt배합횟수->setRange(s.fewestBatches, std::max(s.fewestBatches, 1000));
        txt배합횟수->setValue(s.batches);
    }
    // All figures and units come from the sheet; the window only joins them into one line.
    lbl요약->setText(q("하루 배합량 " + kgText(s.dayKg) + " kg · 배치당 배합량 " + kgText(s.batchKg) +
                       " kg (배합기용량 " + std::to_string(s.capacity) + " kg) · 건물 함량 " +
                       kgText(s.dmPercent) + " % · 배합비용 " + wonText(s.costPerHeadDay) + " 원/두/일, " +
                       wonText(s.costPerGroupDay) + " 원/일, " + wonText(s.costPerPeriod) + " 원/" +
                       std::to_string(kMixCostDays) + "일"));
    // fill clears the view, so the current row is selected again afterwards by its number, not by
    // its content.
    const int current = tbl원료->currentRow();
    fill(tbl원료, mixingSheetRows(s));
    if (current >= 0) tbl원료->selectRow(current);
}

void frm_배합_지시서::move(bool up) {
    const int row = tbl원료->currentRow();
    // Only rows within the sheet's lines can move; any table row past them, such as a totals row,
    // is ignored.
    if (row < 0 || row >= static_cast<int>(editor.sheet().lines.size())) return;
    // When the editor refuses the move, nothing is stored or redrawn.
    if (!(up ? editor.moveUp(row) : editor.moveDown(row))) return;
    // The order is saved to the database on every move, not when the window closes.
    storeOrder();
    showSheet();
    // showSheet reselected the old row number; the selection then follows the moved line to its
    // new place.
    tbl원료->selectRow(up ? row - 1 : row + 1);
}

void frm_배합_지시서::storeOrder() {
    try {
        // markOrderSaved runs only after the save has succeeded; on failure the error is shown and
        // the editor's order is not marked as saved.
        saveLoadingOrder(main_.farm().db(), editor.sheet().group, editor.orderNames());
        editor.markOrderSaved();
    } catch (const std::exception& e) {
        main_.messages().show(std::string("배합 순서 저장:") + e.what(), Icon::Error, kMixingSheetTitle);
    }
}

void frm_배합_지시서::cmd미리보기_Click() {
    // The sheet, path and date are copied into the callback, so every relayout of the report shows
    // the sheet as it was when preview was pressed, even after later edits.
    const MixingSheet sheet = editor.sheet();
    const std::string farmPath = main_.farm().path;
    const std::string date = todayText();
    openFeedingReport(
        main_, this, QStringLiteral("배합 지시서 인쇄"),
        [sheet, farmPath, date](ReportDocument& doc) {
            buildMixingSheetReport(doc, {&sheet, farmPath, date});
        },
        sheet.group + " 배합 지시서");
}

// ---- 사료 수급 계획 ---------------------------------------------------------------------

frm_사료_수급_계획::frm_사료_수급_계획(frm_Main& main, QWidget* parent) : QDialog(parent), main_(main) {
    setObjectName(QStringLiteral("frm_사료_수급_계획"));
    setWindowTitle(QStringLiteral("사료 수급 계획"));
    setFont(screenFont());
    setModal(true);
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("계획 일수:"), this));
    txt일수 = new QSpinBox(this);
    txt일수->setObjectName(QStringLiteral("txt일수"));
    // Days from 1 to kMostPlanDays; the default is set before the signal is connected, so the plan
    // is read once, at the end of the constructor.
    txt일수->setRange(1, kMostPlanDays);
    txt일수->setSuffix(QStringLiteral(" 일"));
    txt일수->setValue(kDefaultPlanDays);
    top->addWidget(txt일수);
    top->addSpacing(12);
    lbl요약 = new QLabel(this);
    lbl요약->setObjectName(QStringLiteral("lbl요약"));
    top->addWidget(lbl요약, 1);
    outer->addLayout(top);
    outer->addWidget(
        new QLabel(QStringLiteral("원료별 필요량 (저장된 배합비, 원료성분표의 오늘 단가)"), this));
    tbl원료 = newTable(this);
    tbl원료->setObjectName(QStringLiteral("tbl원료"));
    outer->addWidget(tbl원료, 3);
    outer->addWidget(new QLabel(QStringLiteral("축군별 배합비용"), this));
    tbl축군 = newTable(this);
    tbl축군->setObjectName(QStringLiteral("tbl축군"));
    outer->addWidget(tbl축군, 2);
    auto* buttons = new QHBoxLayout;
    cmd미리보기 = new QPushButton(QStringLiteral("미리보기·인쇄"), this);
    cmd엑셀저장 = new QPushButton(QStringLiteral("엑셀 저장"), this);
    cmd닫기 = new QPushButton(QStringLiteral("닫기"), this);
    for (QPushButton* b : {cmd미리보기, cmd엑셀저장, cmd닫기}) b->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(cmd미리보기);
    buttons->addWidget(cmd엑셀저장);
    buttons->addWidget(cmd닫기);
    outer->addLayout(buttons);
    // Each change of days reads the plan anew from the database and redraws both tables.
    QObject::connect(txt일수, &QSpinBox::valueChanged, this, [this](int) { reload(); });
    QObject::connect(cmd미리보기, &QPushButton::clicked, this, [this] { cmd미리보기_Click(); });
    QObject::connect(cmd엑셀저장, &QPushButton::clicked, this, [this] { cmd엑셀저장_Click(); });
    QObject::connect(cmd닫기, &QPushButton::clicked, this, [this] { accept(); });
    reload();
    resize(1000, 640);
}

void frm_사료_수급_계획::reload() {
    try {
        plan = makeFeedPlan(main_.farm().db(), txt일수->value());
    } catch (const std::exception& e) {
        main_.messages().show(std::string("사료 수급 계획을 만들 수 없습니다:\n") + e.what(), Icon::Error);
        // On failure the plan is emptied, so the summary and tables show no figures rather than
        // those of the earlier day count.
        plan = FeedPlan{};
    }
    lbl요약->setText(q(feedPlanSummary(plan)));
    fill(tbl원료, feedPlanIngredientRows(plan));
    fill(tbl축군, feedPlanGroupRows(plan));
}

void frm_사료_수급_계획::cmd미리보기_Click() {
    // A copy, so the report keeps the plan of the moment even if the days change while the preview
    // is open.
    const FeedPlan copy = plan;
    const std::string farmPath = main_.farm().path;
    const std::string date = todayText();
    openFeedingReport(
        main_, this, QStringLiteral("사료 수급 계획 인쇄"),
        [copy, farmPath, date](ReportDocument& doc) {
            buildFeedPlanReport(doc, {&copy, farmPath, date});
        },
        "사료 수급 계획");
}

void frm_사료_수급_계획::cmd엑셀저장_Click() {
    // Exports the plan as it was last read; the written file is opened with the desktop's default
    // application.
    exportFeedPlan({&plan, main_.farm().path, todayText()}, main_.messages(),
                   [](const std::string& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(q(path))); });
}

void openFeedPlan(frm_Main& main) {
    // Without an open farm nothing opens.
    if (!main.farm().isOpen()) return;
    frm_사료_수급_계획 window(main, &main);
    window.exec();
}

}  // namespace ruvanta::ui
