/*
 * Both dialogs are thin views over entry models: the constructor loads the model, each show copies
 * its text (and, for ingredients, its categories) into the controls, and OK copies the controls
 * back and lets the model's confirm decide whether to accept or which control takes the focus.
 * Every cancel passes through reject, so the model is cancelled first. finishDialog gives both the
 * same buttons, fonts, margins and F1 help.
 */
#include "ui/shell/name_dialogs.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

#include "farmfile/name_lookup.h"
#include "ui/shell/help_window.h"
#include "ui/shell/look.h"

namespace ruvanta::ui {
namespace {

// CustomizeWindowHint with only WindowTitleHint leaves a title bar without close, minimise or
// maximise buttons.
constexpr Qt::WindowFlags kNoControlBox = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

QString q(const std::string& s) { return QString::fromStdString(s); }

// Both dialogs: every control in the screen font, F1 for the manual, OK and Cancel.
void finishDialog(QDialog& dialog, QGridLayout* grid, QPushButton*& ok, QPushButton*& cancel) {
    // Must run after the dialog's own controls exist: the buttons go in the row after the last
    // used one, and fonts are set only on children present at that moment.
    ok = new QPushButton(QStringLiteral("확인"), &dialog);
    ok->setObjectName(QStringLiteral("cmdOk"));
    // OK is the default button, so Enter in a field presses it; Cancel never becomes the default
    // when focused.
    ok->setDefault(true);
    ok->setAutoDefault(true);
    cancel = new QPushButton(QStringLiteral("취소"), &dialog);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    cancel->setAutoDefault(false);
    for (QPushButton* b : {ok, cancel}) b->setMinimumWidth(84);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, grid->rowCount(), 0, 1, 2);
    grid->setContentsMargins(18, 16, 18, 14);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(12);
    dialog.setFont(screenFont());
    for (QWidget* w : dialog.findChildren<QWidget*>()) w->setFont(screenFont());
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), &dialog);
    QObject::connect(help, &QShortcut::activated, &dialog, [] { openHelp(); });
}

}  // namespace

frm_축군_입력::frm_축군_입력(FarmDb& farm, Messages& messages, QWidget* parent)
    : QDialog(parent, kNoControlBox), farm_(farm), messages_(messages) {
    setObjectName(QStringLiteral("frm_축군_입력"));
    setModal(true);
    auto* grid = new QGridLayout(this);
    lbl축군명 = new QLabel(QStringLiteral("축군명:"), this);
    txt축군명 = new QLineEdit(this);
    txt축군명->setObjectName(QStringLiteral("txt축군명"));
    txt축군명->setMaxLength(kNameBoxChars);
    txt축군명->setMinimumWidth(260);
    lbl축군명->setBuddy(txt축군명);
    grid->addWidget(lbl축군명, 0, 0);
    grid->addWidget(txt축군명, 0, 1);
    finishDialog(*this, grid, cmdOk, cmdCancel);
    QObject::connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    QObject::connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    model.load();
    // Fixed to the size hint once the layout is complete, so the dialog cannot be resized.
    setFixedSize(sizeHint());
}

void frm_축군_입력::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Activated on every show, so a dialog shown again starts from the model's current text,
    // selected so typing replaces it.
    model.activate();
    txt축군명->setText(q(model.text));
    txt축군명->setFocus();
    txt축군명->selectAll();
}

void frm_축군_입력::cmdOk_Click() {
    model.text = txt축군명->text().toStdString();
    // On any result but Accepted the dialog stays open and the focus returns to the name box.
    if (model.confirm(messages_, groupNameTaken(farm_)) == NameEntryResult::Accepted) {
        QDialog::accept();
        return;
    }
    txt축군명->setFocus();
}

void frm_축군_입력::cmdCancel_Click() { reject(); }

// QDialog routes Escape and the Cancel button here, so the model is cancelled on every way out
// except OK.
void frm_축군_입력::reject() {
    model.cancel();
    QDialog::reject();
}

frm_원료_입력::frm_원료_입력(FarmDb& farm, Messages& messages, QWidget* parent)
    : QDialog(parent, kNoControlBox | Qt::MSWindowsFixedSizeDialogHint), farm_(farm), messages_(messages) {
    setObjectName(QStringLiteral("frm_원료_입력"));
    setWindowTitle(QStringLiteral("원료명 입력"));
    setModal(true);
    auto* grid = new QGridLayout(this);
    lbl원료구분 = new QLabel(QStringLiteral("원료구분:"), this);
    cmb원료구분 = new QComboBox(this);
    cmb원료구분->setObjectName(QStringLiteral("cmb원료구분"));
    cmb원료구분->setEditable(false);
    lbl원료명 = new QLabel(QStringLiteral("원 료  명:"), this);
    txt원료명 = new QLineEdit(this);
    txt원료명->setObjectName(QStringLiteral("txt원료명"));
    txt원료명->setMaxLength(kNameBoxChars);
    txt원료명->setMinimumWidth(260);
    lbl원료구분->setBuddy(cmb원료구분);
    lbl원료명->setBuddy(txt원료명);
    grid->addWidget(lbl원료구분, 0, 0);
    grid->addWidget(cmb원료구분, 0, 1);
    grid->addWidget(lbl원료명, 1, 0);
    grid->addWidget(txt원료명, 1, 1);
    finishDialog(*this, grid, cmdOk, cmdCancel);
    QObject::connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    QObject::connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    model.load();
    setFixedSize(sizeHint());
}

void frm_원료_입력::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The categories are fetched on every show; activate's result decides whether the name box
    // takes the focus.
    const bool focusName = model.activate(ingredientCategories(farm_, messages_));
    txt원료명->setText(q(model.text));
    // Cleared first because the list is refilled on every show.
    cmb원료구분->clear();
    for (const auto& c : model.categories) cmb원료구분->addItem(q(c));
    cmb원료구분->setCurrentIndex(model.selected);
    if (focusName) {
        txt원료명->setFocus();
        txt원료명->selectAll();
    }
}

void frm_원료_입력::cmdOk_Click() {
    model.selected = cmb원료구분->currentIndex();
    model.text = txt원료명->text().toStdString();
    // Only Accepted closes the dialog; the other results put the focus on the control the model
    // names.
    switch (model.confirm(messages_, ingredientNameTaken(farm_))) {
        case NameEntryResult::Accepted:
            QDialog::accept();
            return;
        case NameEntryResult::FocusCategory:
            cmb원료구분->setFocus();
            return;
        case NameEntryResult::FocusName:
            txt원료명->setFocus();
            return;
    }
}

void frm_원료_입력::cmdCancel_Click() { reject(); }

void frm_원료_입력::reject() {
    model.cancel();
    QDialog::reject();
}

}  // namespace ruvanta::ui
