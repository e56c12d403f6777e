#include "ui/farmfile/frm_import.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "shell/startup.h"
#include "ui/shell/grid_view.h"
#include "ui/shell/help_window.h"
#include "ui/shell/look.h"

namespace ruvanta::ui {
namespace {

constexpr int kNameExtraTwips = 100;    // room added to the fitted name columns
constexpr int kCellPadding = 8;         // pixels of the cell's own margins
constexpr int kRepaintMs = 100;         // the table repaints at most this often while reading
constexpr int kMaxNameTwips = 6000;     // the widest a name column is fitted
constexpr size_t kMeasuredBytes = 300;  // of a name, enough for kMaxNameTwips

int pixelsToTwips(int pixels, double dpi) { return static_cast<int>(std::lround(pixels * 1440.0 / dpi)); }

// The width of a name, measured on its first characters only: a column never grows past
// kMaxNameTwips, so a name of megabytes costs no more than one of a hundred characters.
int measuredWidth(const QFontMetrics& fm, const std::string& text) {
    size_t end = std::min(text.size(), kMeasuredBytes);
    while (end < text.size() && end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return fm.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(end)));
}

}  // namespace

frm_원료성분표_가져오기::frm_원료성분표_가져오기(FarmDb& farm, Messages& messages, QWidget* parent)
    : QDialog(parent), messages_(messages, [this] { showTable(); }), model(farm, messages_) {
    setObjectName(QStringLiteral("frm_원료성분표_가져오기"));
    setWindowTitle(QStringLiteral("원료 가져오기(엑셀)"));
    setModal(true);
    setFont(screenFont());

    txt자료파일 = new QLineEdit(this);
    txt자료파일->setObjectName(QStringLiteral("txt자료파일"));
    txt자료파일->setPlaceholderText(QStringLiteral("가져올 원료성분표 엑셀 파일(.xls, .xlsx)"));
    cmd찾아보기 = new QPushButton(QStringLiteral("찾아보기..."), this);
    cmd찾아보기->setObjectName(QStringLiteral("cmd찾아보기"));
    cmd가져오기 = new QPushButton(QStringLiteral("가져오기"), this);
    cmd가져오기->setObjectName(QStringLiteral("cmd가져오기"));
    cmd닫기 = new QPushButton(QStringLiteral("닫기"), this);
    cmd닫기->setObjectName(QStringLiteral("cmd닫기"));
    for (QPushButton* b : {cmd찾아보기, cmd가져오기, cmd닫기}) b->setAutoDefault(false);

    iGrid = new GridView(model.iGrid, this);
    iGrid->setObjectName(QStringLiteral("iGrid"));
    // Its columns have set widths (the names fitted below): rows read are appended to the
    // view, never a reset that measures the whole table again.
    iGrid->gridModel()->insertGrownRows = true;
    iGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto* toolbar = new QHBoxLayout;
    toolbar->addWidget(txt자료파일, 1);
    toolbar->addWidget(cmd찾아보기);
    toolbar->addWidget(cmd가져오기);
    toolbar->addWidget(cmd닫기);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(toolbar);
    layout->addWidget(iGrid, 1);
    for (QWidget* w : findChildren<QWidget*>()) w->setFont(screenFont());

    connect(cmd찾아보기, &QPushButton::clicked, this, [this] { cmd찾아보기_Click(); });
    connect(cmd가져오기, &QPushButton::clicked, this, [this] { cmd가져오기_Click(); });
    connect(cmd닫기, &QPushButton::clicked, this, [this] { cmd닫기_Click(); });
    connect(txt자료파일, &QLineEdit::returnPressed, this, [this] { cmd가져오기_Click(); });
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, [] { openHelp(); });

    model.scrollTo = [this](int row) { lastRow_ = row; };
    model.fitNameColumns = [this] {
        fitNameColumns();
        showProgress(false);
    };
    iGrid->refresh();
    resize(1000, 600);
}

void frm_원료성분표_가져오기::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (activated_) return;
    activated_ = true;
    // The composition window saved its pending edits before opening this window.
    model.activate();
    txt자료파일->clear();
    iGrid->refresh();
    txt자료파일->setFocus();
}

void frm_원료성분표_가져오기::enableControls(bool on) {
    for (QWidget* w : std::initializer_list<QWidget*>{txt자료파일, cmd찾아보기, cmd가져오기, cmd닫기})
        w->setEnabled(on);
}

void frm_원료성분표_가져오기::cmd찾아보기_Click() {
    model.txt자료파일 = txt자료파일->text().toStdString();
    model.cmd찾아보기_Click();
    raise();
    activateWindow();
    txt자료파일->setText(QString::fromStdString(model.txt자료파일));
}

void frm_원료성분표_가져오기::cmd가져오기_Click() {
    if (!cmd가져오기->isEnabled()) return;
    model.txt자료파일 = txt자료파일->text().toStdString();
    enableControls(false);
    lastRow_ = 0;
    measuredRows_ = 0;
    nameWidths_[0] = nameWidths_[1] = 0;
    sinceShown_.start();
    const QScopedValueRollback importing(importing_, true);
    model.cmd가져오기_Click();
    showTable();
    enableControls(true);
    cmd가져오기->setFocus();
}

void frm_원료성분표_가져오기::cmd닫기_Click() { accept(); }

void frm_원료성분표_가져오기::done(int result) {
    if (importing_) return;
    QDialog::done(result);
}

void frm_원료성분표_가져오기::showTable() {
    fitNameColumns();
    showProgress(true);
    if (isVisible()) repaint();
}

// Widths of the category and name columns from the texts read so far (only the new rows
// are measured), with 100 twips of room.
void frm_원료성분표_가져오기::fitNameColumns() {
    const Grid& g = model.iGrid;
    if (measuredRows_ > g.rows()) measuredRows_ = 0;
    const QFontMetrics fm(iGrid->font());
    for (int r = std::max(measuredRows_, 1); r < g.rows(); ++r)
        for (int c = 0; c < 2; ++c)
            nameWidths_[c] = std::max(nameWidths_[c], measuredWidth(fm, g.text(r, c)));
    measuredRows_ = g.rows();
    const double dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    for (int c = 0; c < 2; ++c) {
        const int twips = pixelsToTwips(nameWidths_[c] + kCellPadding, dpi) + kNameExtraTwips;
        model.iGrid.column(c).width = std::clamp(twips, 1000, kMaxNameTwips);
    }
}

// Shows the rows read so far: at once when forced, else at most every 100 ms.
void frm_원료성분표_가져오기::showProgress(bool force) {
    if (!force && sinceShown_.isValid() && sinceShown_.elapsed() < kRepaintMs) return;
    sinceShown_.restart();
    iGrid->refresh();
    if (lastRow_ > 0 && lastRow_ < model.iGrid.rows()) {
        model.iGrid.setCursor(lastRow_, 0);
        iGrid->syncCursor();
    }
}

}  // namespace ruvanta::ui
