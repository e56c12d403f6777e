/*
 * Builds the feeding stage window: a toolbar with the kind selector and the save, add, delete and
 * close buttons, above a GridView bound to the model's eGrid table. Edits, keys and button clicks
 * are passed on to StageWindowModel. The model's changed event refreshes the grid, refits its
 * columns and sets the save button's state. The first show opens the model and fills the selector.
 * suppress_ keeps selector changes made by the program from reaching the model's kind selection.
 */
#include "ui/animals/stage_window.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/shell/frm_main.h"
#include "ui/shell/grid_view.h"
#include "ui/shell/look.h"
#include "ui/shell/toolbar_icons.h"

namespace ruvanta::ui {

frm_사양단계_등록::frm_사양단계_등록(frm_Main& main, QWidget* parent)
    : QWidget(parent), model(main.farm(), main.messages()), main_(main) {
    setObjectName(QStringLiteral("frm_사양단계_등록"));
    setWindowTitle(QString::fromUtf8(kStageCaption));
    setFont(screenFont());

    pic툴바 = new QWidget(this);
    auto* bar = new QHBoxLayout(pic툴바);
    bar->setContentsMargins(6, 4, 6, 4);
    bar->setSpacing(4);
    lbl축종 = new QLabel(QStringLiteral("축종:"), pic툴바);
    cmb축종 = new QComboBox(pic툴바);
    cmb축종->setObjectName(QStringLiteral("cmb축종"));
    cmb축종->setMinimumWidth(200);
    cmd저장 = new QToolButton(pic툴바);
    cmd저장->setObjectName(QStringLiteral("cmd저장"));
    cmd저장->setIcon(saveToolIcon());
    cmd저장->setIconSize(QSize(24, 24));
    cmd저장->setAutoRaise(true);
    cmd저장->setToolTip(QStringLiteral("변경된 자료를 저장합니다."));
    cmd추가 = new QPushButton(QStringLiteral("추가(Ins)"), pic툴바);
    cmd추가->setObjectName(QStringLiteral("cmd추가"));
    cmd삭제 = new QPushButton(QStringLiteral("삭제"), pic툴바);
    cmd삭제->setObjectName(QStringLiteral("cmd삭제"));
    cmd닫기 = new QPushButton(QStringLiteral("닫기"), pic툴바);
    cmd닫기->setObjectName(QStringLiteral("cmd닫기"));
    for (QPushButton* b : {cmd추가, cmd삭제, cmd닫기}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::TabFocus);
    }
    bar->addWidget(lbl축종);
    bar->addWidget(cmb축종);
    bar->addSpacing(10);
    bar->addWidget(cmd저장);
    bar->addWidget(cmd추가);
    bar->addWidget(cmd삭제);
    bar->addStretch(1);
    bar->addWidget(cmd닫기);

    eGrid = new GridView(model.eGrid, this);
    eGrid->setObjectName(QStringLiteral("eGrid"));
    eGrid->registry = &model.registry;
    eGrid->messages = &main_.messages();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pic툴바);
    layout->addWidget(eGrid, 1);
    // Sets the screen font on every child widget explicitly, not only through inheritance from
    // this window.
    for (QWidget* w : findChildren<QWidget*>()) w->setFont(screenFont());

    GridEditHooks& edit = eGrid->editHooks();
    edit.startEdit = [this](int row, int col) { return model.editor().startEdit(row, col); };
    edit.validateEdit = [this](int row, int col, std::string& text) {
        const bool ok = model.editor().edit(row, col, text);
        // As the edit left it; events run during an edit's checks may have removed the row.
        if (ok && row < model.eGrid.rows()) text = model.eGrid.text(row, col);
        // After each edit, the save button follows whether the model now has something to save.
        cmd저장->setEnabled(model.saveEnabled());
        return ok;
    };
    eGrid->keyHooks.keyDown = [this](int key, Qt::KeyboardModifiers, bool editing) {
        if (key == Qt::Key_Insert) {
            if (editing)
                main_.messages().beep();
            else
                cmd추가_Click();
            return true;
        }
        // Any other key goes to the model's editor. When the editor does not pass the key on, the
        // hook returns true, as it does for Insert after handling it.
        return !model.editor().key(tableKeyOf(key), editing, {}).pass;
    };
    eGrid->keyHooks.keyPress = [](int, int, const QString&) { return true; };

    QObject::connect(cmb축종, &QComboBox::currentIndexChanged, this,
                     [this](int index) { kindChosen(index); });
    QObject::connect(cmd저장, &QToolButton::clicked, this, [this] { cmd저장_Click(); });
    QObject::connect(cmd추가, &QPushButton::clicked, this, [this] { cmd추가_Click(); });
    QObject::connect(cmd삭제, &QPushButton::clicked, this, [this] { cmd삭제_Click(); });
    QObject::connect(cmd닫기, &QPushButton::clicked, this, [this] { cmd닫기_Click(); });
    cmd저장->setEnabled(false);
    // The table is shown again whenever a command of the model has ended.
    model.changed.listen([this] { refreshView(); });
}

// Drops the listener, so the model's changed event can no longer call refreshView on this window
// while it is being destroyed.
frm_사양단계_등록::~frm_사양단계_등록() { model.changed.listen(nullptr); }

void frm_사양단계_등록::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Once the model has been activated, later shows of the window skip this setup.
    if (model.activated) return;
    // clear, addItem and setCurrentIndex each emit currentIndexChanged. With suppress_ set,
    // kindChosen ignores them, so filling the list does not select a kind in the model.
    suppress_ = true;
    model.open();
    cmb축종->clear();
    for (const std::string& name : model.kindNames()) cmb축종->addItem(QString::fromStdString(name));
    cmb축종->setCurrentIndex(model.kindIndex);
    suppress_ = false;
    eGrid->setFocus();
}

void frm_사양단계_등록::refreshView() {
    eGrid->refresh();
    eGrid->fitColumns();
    cmd저장->setEnabled(model.saveEnabled());
}

void frm_사양단계_등록::kindChosen(int index) {
    // An index of -1 arrives when the selector is emptied.
    if (suppress_ || index < 0) return;
    // When the model refuses the new kind, the selector is set back to the previous kind's name.
    // suppress_ keeps that change from calling selectKind again.
    if (!model.selectKind(index)) {
        suppress_ = true;
        cmb축종->setCurrentText(QString::fromStdString(model.prevKindName));
        suppress_ = false;
    }
}

void frm_사양단계_등록::cmd저장_Click() {
    model.cmd저장_Click();
    eGrid->setFocus();
}

void frm_사양단계_등록::cmd추가_Click() {
    model.cmd추가_Click();
    eGrid->setFocus();
}

void frm_사양단계_등록::cmd삭제_Click() {
    eGrid->setFocus();
    model.cmd삭제_Click();
    eGrid->setFocus();
}

void frm_사양단계_등록::cmd닫기_Click() {
    // Inside an MDI area the window's parent is a QMdiSubWindow, and closing it removes the frame
    // as well. Otherwise the widget closes itself.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

bool frm_사양단계_등록::queryClose(CloseReason reason) { return model.queryClose(reason); }

}  // namespace ruvanta::ui
