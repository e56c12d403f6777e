/*
 * A modal, fixed-size dialog that lists the ingredients matching a name through an
 * IngredientSearchModel built on the owner's SelectionWindowModel. On the first show the model
 * opens with the text typed in the owner. The search button or Enter runs a new search and redraws
 * only when the model accepts it. A double-click or Space on a row toggles that row in the shared
 * model, redraws this grid and then calls chosenChanged so the owner's lists follow.
 */
#include "ui/ingredients/search_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <utility>

#include "ui/shell/grid_view.h"
#include "ui/shell/help_window.h"
#include "ui/shell/look.h"

namespace ruvanta::ui {

frm_원료_검색::frm_원료_검색(QWidget& owner, SelectionWindowModel& selection,
                             std::function<void()> chosenChanged, const std::string& text)
    : QDialog(&owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      model(selection),
      chosenChanged_(std::move(chosenChanged)),
      text_(text) {
    setObjectName(QStringLiteral("frm_원료_검색"));
    setWindowTitle(QStringLiteral("원료 검색"));
    setModal(true);
    setFont(screenFont());

    auto* bar = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("원료명:"), this);
    txt검색 = new QLineEdit(QString::fromStdString(text), this);
    txt검색->setObjectName(QStringLiteral("txt검색"));
    txt검색->setMaxLength(30);
    label->setBuddy(txt검색);
    cmd검색 = new QPushButton(QStringLiteral("검색"), this);
    cmd검색->setObjectName(QStringLiteral("cmd검색"));
    cmd닫기 = new QPushButton(QStringLiteral("닫기"), this);
    cmd닫기->setObjectName(QStringLiteral("cmd닫기"));
    // With autoDefault off, Enter in the text box presses no button; the search runs through
    // returnPressed alone.
    for (QPushButton* b : {cmd검색, cmd닫기}) b->setAutoDefault(false);
    bar->addWidget(label);
    bar->addWidget(txt검색, 1);
    bar->addWidget(cmd검색);
    bar->addWidget(cmd닫기);

    fGrid = new GridView(model.fGrid, this);
    fGrid->setObjectName(QStringLiteral("fGrid"));
    fGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The hook refuses every edit, and with standardKeys off the grid leaves keys to the keyDown
    // hook below.
    fGrid->editHooks().startEdit = [](int, int) { return false; };
    fGrid->standardKeys = false;
    QPalette pal = fGrid->palette();
    pal.setColor(QPalette::Base, toQColor(clrListEmptyArea));
    fGrid->setPalette(pal);
    fGrid->keyHooks.doubleClicked = [this](int row, int) { toggle(row); };
    // Only Space is taken, and it toggles the grid's current row; any other key returns false and
    // goes on to the grid.
    fGrid->keyHooks.keyDown = [this](int key, Qt::KeyboardModifiers, bool) {
        if (key != Qt::Key_Space) return false;
        toggle(model.fGrid.row());
        return true;
    };

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addLayout(bar);
    layout->addWidget(fGrid, 1);
    for (QWidget* w : findChildren<QWidget*>()) w->setFont(screenFont());

    QObject::connect(cmd검색, &QPushButton::clicked, this, [this] { cmd검색_Click(); });
    QObject::connect(txt검색, &QLineEdit::returnPressed, this, [this] { cmd검색_Click(); });
    QObject::connect(cmd닫기, &QPushButton::clicked, this, [this] { accept(); });
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    QObject::connect(help, &QShortcut::activated, this, [] { openHelp(); });

    // A fixed-size box centred on the selection window.
    setFixedSize(880, 420);
    // The box is centred on the owner: for a centre at (700, 500) the top-left corner goes to (700
    // - 440, 500 - 210) = (260, 290).
    move(owner.frameGeometry().center() - QPoint(width() / 2, height() / 2));
}

frm_원료_검색::~frm_원료_검색() = default;

void frm_원료_검색::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // showEvent runs on every show, but the model opens with the owner's text only once.
    if (activated_) return;
    activated_ = true;
    model.open(text_);
    refresh();
    fGrid->setFocus();
}

void frm_원료_검색::cmd검색_Click() {
    // The grid is redrawn only when the model reports that the search ran; otherwise it keeps its
    // rows.
    if (model.search(txt검색->text().toStdString())) refresh();
}

void frm_원료_검색::toggle(int row) {
    model.toggle(row);
    refresh();
    // This runs after this grid is redrawn, so the owner shows the same chosen set; an empty
    // function is skipped.
    if (chosenChanged_) chosenChanged_();
}

void frm_원료_검색::refresh() {
    fGrid->refresh();
    fGrid->fitColumns();
    // The hint shows only when there are rows past the fixed header rows, that is, at least one
    // found ingredient.
    fGrid->setToolTip(model.fGrid.rows() > model.fGrid.fixedRows() ? QString::fromUtf8(kTipToggleFound)
                                                                   : QString());
}

}  // namespace ruvanta::ui
