/*
 * A modal dialog over a SelectionWindowModel: one grid per source list, two to a row, with the
 * chosen-ingredient list beside them. Each double-click or Space goes to the model, which toggles
 * a source row or drops a chosen one. refresh() then redraws every grid and enables the save
 * button from model.saveEnabled. The lists load on the first show for the group given. The search
 * button opens frm_원료_검색 on the same model. Every close passes through closeEvent, which can
 * refuse, saves the placement and ends with Accepted only when the model has saved.
 */
#include "ui/ingredients/selection_window.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

#include "shell/startup.h"
#include "ui/ingredients/search_dialog.h"
#include "ui/shell/frm_main.h"
#include "ui/shell/grid_view.h"
#include "ui/shell/help_window.h"
#include "ui/shell/look.h"
#include "ui/shell/toolbar_icons.h"
#include "ui/shell/window_placement.h"

namespace ruvanta::ui {
namespace {

// The settings key for this window's placement: it is restored at the end of the constructor and
// saved when a close is accepted.
constexpr const char* kPlacementName = "frm_원료_선택";

// A list that only shows: no editor opens, the window answers double-clicks and Space.
void makeReadOnly(GridView* view) {
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Every edit start is refused. With standardKeys off, keys go to the keyDown hooks that the
    // caller sets on each list.
    view->editHooks().startEdit = [](int, int) { return false; };
    view->standardKeys = false;
    QPalette pal = view->palette();
    pal.setColor(QPalette::Base, toQColor(clrListEmptyArea));
    view->setPalette(pal);
}

}  // namespace

frm_원료_선택::frm_원료_선택(frm_Main& main, const std::string& group, QWidget* parent)
    : QDialog(parent), model(main.farm(), main.messages()), main_(main), group_(group) {
    setObjectName(QStringLiteral("frm_원료_선택"));
    setWindowTitle(QStringLiteral("원료 선택"));
    setModal(true);
    setFont(screenFont());
    resize(1100, 760);

    auto* bar = new QHBoxLayout;
    cmd저장 = new QToolButton(this);
    cmd저장->setObjectName(QStringLiteral("cmd저장"));
    cmd저장->setIcon(saveToolIcon());
    cmd저장->setIconSize(QSize(22, 22));
    cmd저장->setAutoRaise(true);
    cmd저장->setToolTip(QStringLiteral("고른 원료를 저장하고 창을 닫습니다."));
    auto* label = new QLabel(QStringLiteral("원료명 검색:"), this);
    txt검색 = new QLineEdit(this);
    txt검색->setObjectName(QStringLiteral("txt검색"));
    txt검색->setMaxLength(30);
    txt검색->setMinimumWidth(200);
    label->setBuddy(txt검색);
    cmd검색 = new QPushButton(QStringLiteral("검색"), this);
    cmd검색->setObjectName(QStringLiteral("cmd검색"));
    cmd닫기 = new QPushButton(QStringLiteral("닫기"), this);
    cmd닫기->setObjectName(QStringLiteral("cmd닫기"));
    // With autoDefault off, Enter in the search box presses no button and runs the search through
    // returnPressed only.
    for (QPushButton* b : {cmd검색, cmd닫기}) b->setAutoDefault(false);
    bar->addWidget(cmd저장);
    bar->addSpacing(12);
    bar->addWidget(label);
    bar->addWidget(txt검색);
    bar->addWidget(cmd검색);
    bar->addStretch(1);
    bar->addWidget(cmd닫기);

    auto* grid = new QGridLayout;
    grid->setSpacing(4);
    for (int k = 0; k < kSourceLists; ++k) {
        GridView* v = new GridView(model.lists[static_cast<size_t>(k)], this);
        v->setObjectName(QStringLiteral("list%1").arg(k + 1));
        makeReadOnly(v);
        // k is captured by value, so each grid toggles rows in its own model list.
        v->keyHooks.doubleClicked = [this, k](int row, int) {
            model.toggle선택원료(k, row);
            refresh();
        };
        // Only Space is handled, on the view's current row; other keys return false and reach the
        // grid.
        v->keyHooks.keyDown = [this, k, v](int key, Qt::KeyboardModifiers, bool) {
            if (key != Qt::Key_Space) return false;
            model.toggle선택원료(k, v->grid().row());
            refresh();
            return true;
        };
        lists[static_cast<size_t>(k)] = v;
        // List k goes to row k / 2 and column k % 2: k = 3 lands in row 1, column 1.
        grid->addWidget(v, k / 2, k % 2);
    }
    selectedList = new GridView(model.selected, this);
    selectedList->setObjectName(QStringLiteral("selectedList"));
    makeReadOnly(selectedList);
    selectedList->keyHooks.doubleClicked = [this](int row, int) {
        model.deselect(row);
        refresh();
    };
    selectedList->keyHooks.keyDown = [this](int key, Qt::KeyboardModifiers, bool) {
        if (key != Qt::Key_Space) return false;
        model.deselect(model.selected.row());
        refresh();
        return true;
    };
    grid->addWidget(selectedList, 2, 1);
    // The three rows and two columns share the space equally, so every list gets the same size.
    for (int r = 0; r < 3; ++r) grid->setRowStretch(r, 1);
    for (int c = 0; c < 2; ++c) grid->setColumnStretch(c, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(bar);
    layout->addLayout(grid, 1);
    for (QWidget* w : findChildren<QWidget*>()) w->setFont(screenFont());

    QObject::connect(cmd저장, &QToolButton::clicked, this, [this] { cmd저장_Click(); });
    QObject::connect(cmd검색, &QPushButton::clicked, this, [this] { cmd검색_Click(); });
    QObject::connect(txt검색, &QLineEdit::returnPressed, this, [this] { cmd검색_Click(); });
    // 닫기 goes through close(), so the same checks in closeEvent apply as for the close box.
    QObject::connect(cmd닫기, &QPushButton::clicked, this, [this] { close(); });
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    QObject::connect(help, &QShortcut::activated, this, [] { openHelp(); });

    // This is done after resize, so a stored placement replaces the 1100 by 760 default.
    RestoreWindowPlacement(*this, main_.settings(), kPlacementName);
}

frm_원료_선택::~frm_원료_선택() = default;

void frm_원료_선택::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Loading happens only on the first show.
    if (activated_) return;
    activated_ = true;
    // Loading lets pending events run inside the dialog's show, before its own loop starts:
    // a close then would leave that loop running for a hidden dialog, so it waits.
    opening_ = true;
    // The destructor clears opening_ when the scope ends, even if loading throws, so closes are
    // accepted again afterwards.
    struct Opened {
        bool& flag;
        ~Opened() { flag = false; }
    } opened{opening_};
    model.load선택원료(group_);
    // Each list fits its own columns first, because fitNameColumns measures the name columns those
    // widths give.
    for (GridView* v : lists) v->fitColumns();
    fitNameColumns();
    refresh();
    lists[0]->setFocus();
}

// Takes the widest pixel width among the first kSelectionCategoryLists lists and converts it to
// twips at 1440 per inch. For example, 180 px at 96 dpi gives 180 * 1440 / 96 = 2700. The result
// is written into the model columns of every source list, so the views use it on the next refresh.
// Integer division truncates any remainder.
void frm_원료_선택::fitNameColumns() {
    // Every list's name column gets the width of the widest category list's name column.
    int widest = 0;
    for (int k = 0; k < kSelectionCategoryLists; ++k)
        widest = std::max(widest, lists[static_cast<size_t>(k)]->columnPixelWidth(lcol::원료명));
    // A non-positive logical DPI falls back to 96, which keeps the division valid.
    const int dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    const int twips = widest * 1440 / dpi;
    for (int k = 0; k < kSourceLists; ++k)
        model.lists[static_cast<size_t>(k)].column(lcol::원료명).width = twips;
}

void frm_원료_선택::refresh() {
    for (GridView* v : lists) v->refresh();
    selectedList->refresh();
    selectedList->fitColumns();
    cmd저장->setEnabled(model.saveEnabled);
    selectedList->setToolTip(
        model.selected.rows() > model.selected.fixedRows() ? QString::fromUtf8(kTipDeselect) : QString());
}

void frm_원료_선택::cmd저장_Click() {
    // Nothing happens when the model's save fails. closing_ lets closeEvent skip queryClose,
    // because the save already settled it.
    if (!model.cmd저장_Click()) return;
    closing_ = true;
    close();
}

void frm_원료_선택::cmd검색_Click() {
    const std::string text = txt검색->text().toStdString();
    // No search window opens when the model rejects the text.
    if (!model.checkSearchText(text)) return;
    // The search dialog works on this window's model, and its callback redraws this window after
    // each toggle; the refresh after exec covers the state at closing.
    frm_원료_검색 search(
        *this, model, [this] { refresh(); }, text);
    search.exec();
    refresh();
}

void frm_원료_선택::closeEvent(QCloseEvent* event) {
    // A close that arrives while the lists are loading is ignored. The dialog's own event loop
    // therefore never runs for a hidden dialog.
    if (opening_) {
        event->ignore();
        return;
    }
    // The model may refuse a user close after asking. The window is then redrawn from whatever
    // state the model holds, and it stays open.
    if (!closing_ && !model.queryClose(CloseReason::User)) {
        refresh();
        event->ignore();
        return;
    }
    SaveWindowPlacement(*this, main_.settings(), kPlacementName);
    event->accept();
    // The result is Accepted only when the model reports a save, so the caller can tell whether
    // the chosen set changed.
    done(model.saved ? Accepted : Rejected);
}

// Esc goes through close(), so it gets the same loading guard, the same question and the same
// placement saving.
void frm_원료_선택::reject() { close(); }

}  // namespace ruvanta::ui
