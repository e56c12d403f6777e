/*
 * Puts the Messages interface on Qt widgets: message boxes with Korean button texts and Qt's own
 * file dialog, each run modally against owner(), plus the busy pointer. busyDepth_ counts
 * setBusy(true) calls not yet undone. While it is above zero, every dialog pushes an arrow pointer
 * over the wait pointer and pops it afterwards, so the override-cursor stack stays balanced. Every
 * modal loop and every processEvents call runs inside a NestedEvents scope.
 */
#include "ui/shell/qt_messages.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeView>

#include "ui/shell/nested_events.h"

namespace ruvanta::ui {
namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// Icon::None, and any value the switch does not name, give a box with no icon.
QMessageBox::Icon boxIcon(Icon icon) {
    switch (icon) {
        case Icon::Information:
            return QMessageBox::Information;
        case Icon::Warning:
            return QMessageBox::Warning;
        case Icon::Error:
            return QMessageBox::Critical;
        case Icon::Question:
            return QMessageBox::Question;
        case Icon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

// An open modal dialog comes first, so a message raised from inside it opens above it. parent_ is
// a QPointer, so a parent already destroyed gives null and the box has no owner.
QWidget* QtMessages::owner() const {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return parent_.data();
}

void QtMessages::show(const std::string& text, Icon icon, const std::string& title) {
    QMessageBox box(boxIcon(icon), q(title), q(text), QMessageBox::NoButton, owner());
    // The single button is both the default and the escape button, so Enter, Escape and closing
    // the box all end it the same way.
    QPushButton* ok = box.addButton(QStringLiteral("확인"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    // A busy pointer must not hide the pointer the user needs to answer.
    const bool busy = busyDepth_ > 0;
    if (busy) QApplication::setOverrideCursor(Qt::ArrowCursor);
    {
        NestedEvents nested;
        box.exec();
    }
    if (busy) QApplication::restoreOverrideCursor();
}

// The buttons depend on the set asked for: Ok gives one button, YesNo gives Yes and No, and
// YesNoCancel adds Cancel as the escape button. A default answer whose button was not made is
// ignored.
Answer QtMessages::ask(const std::string& text, Buttons buttons, Answer defaultAnswer, Icon icon,
                       const std::string& title) {
    QMessageBox box(boxIcon(icon), q(title), q(text), QMessageBox::NoButton, owner());
    QPushButton* yes = nullptr;
    QPushButton* no = nullptr;
    QPushButton* cancel = nullptr;
    QPushButton* ok = nullptr;
    if (buttons == Buttons::Ok) {
        ok = box.addButton(QStringLiteral("확인"), QMessageBox::AcceptRole);
        box.setEscapeButton(ok);
    } else {
        yes = box.addButton(QStringLiteral("예"), QMessageBox::YesRole);
        no = box.addButton(QStringLiteral("아니요"), QMessageBox::NoRole);
        if (buttons == Buttons::YesNoCancel) {
            cancel = box.addButton(QStringLiteral("취소"), QMessageBox::RejectRole);
            box.setEscapeButton(cancel);
        }
    }
    switch (defaultAnswer) {
        case Answer::Yes:
            if (yes) box.setDefaultButton(yes);
            break;
        case Answer::No:
            if (no) box.setDefaultButton(no);
            break;
        case Answer::Cancel:
            if (cancel) box.setDefaultButton(cancel);
            break;
        case Answer::Ok:
            if (ok) box.setDefaultButton(ok);
            break;
    }
    const bool busy = busyDepth_ > 0;
    if (busy) QApplication::setOverrideCursor(Qt::ArrowCursor);
    {
        NestedEvents nested;
        box.exec();
    }
    if (busy) QApplication::restoreOverrideCursor();
    // Each test also checks that the button exists, so a null pointer never matches a null
    // clickedButton(). A box closed without a click gives No for YesNo, Cancel for YesNoCancel and
    // Ok for Ok.
    QAbstractButton* clicked = box.clickedButton();
    if (clicked == yes && yes) return Answer::Yes;
    if (clicked == no && no) return Answer::No;
    if (clicked == ok && ok) return Answer::Ok;
    if (buttons == Buttons::YesNo) return Answer::No;  // closed without an answer
    return buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
}

std::optional<std::string> QtMessages::chooseFile(const FileRequest& request, bool save) {
    QFileDialog dialog(owner(), q(request.title));
    // Qt's own dialog rather than the system's, so its child widgets exist and the header can be
    // adjusted below.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setOption(QFileDialog::ReadOnly, false);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (save) {
        dialog.setFileMode(QFileDialog::AnyFile);
        // Overwrite confirmation is on only when the request asks for it.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    } else {
        dialog.setFileMode(request.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    }
    if (!request.filter.empty()) dialog.setNameFilter(q(request.filter));
    if (!request.defaultExt.empty()) dialog.setDefaultSuffix(q(request.defaultExt));

    // The initial name may be a bare name or a full path; a full path also gives the folder.
    const QString initialName = q(request.initialName);
    QString folder = q(request.initialFolder);
    QString name = initialName;
    // Example: initialName "C:/farms/a.dat" with initialFolder "D:/x" opens in C:/farms with a.dat
    // selected, while a bare "a.dat" keeps D:/x.
    if (!initialName.isEmpty() && QFileInfo(initialName).isAbsolute()) {
        folder = QFileInfo(initialName).absolutePath();
        name = QFileInfo(initialName).fileName();
    }
    if (!folder.isEmpty()) dialog.setDirectory(folder);
    dialog.resize(800, 520);
    // The detail columns as wide as their contents (sizes, kinds, dates); the names take the rest.
    if (auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = tree->header();
        header->setStretchLastSection(false);
        for (int c = 1; c < header->count(); ++c)
            header->setSectionResizeMode(c, QHeaderView::ResizeToContents);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
    }
    if (!name.isEmpty()) dialog.selectFile(name);

    const bool busy = busyDepth_ > 0;
    if (busy) QApplication::setOverrideCursor(Qt::ArrowCursor);
    int result = QDialog::Rejected;
    {
        NestedEvents nested;
        result = dialog.exec();
    }
    if (busy) QApplication::restoreOverrideCursor();
    // Cancelling, or accepting with nothing selected, gives nullopt; the chosen path comes back
    // with native separators.
    if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return QDir::toNativeSeparators(dialog.selectedFiles().first()).toStdString();
}

std::optional<std::string> QtMessages::chooseOpenFile(const FileRequest& request) {
    return chooseFile(request, false);
}

std::optional<std::string> QtMessages::chooseSaveFile(const FileRequest& request) {
    return chooseFile(request, true);
}

void QtMessages::beep() { QApplication::beep(); }

// Each call that turns it on pushes one wait pointer. A call that turns it off with nothing pushed
// is ignored, so an unmatched off cannot pop a pointer set elsewhere. Events are processed
// afterwards so the new pointer shows at once.
void QtMessages::setBusy(bool on) {
    if (on) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ++busyDepth_;
    } else if (busyDepth_ > 0) {
        QApplication::restoreOverrideCursor();
        --busyDepth_;
    }
    processEvents();
}

void QtMessages::processEvents() {
    NestedEvents nested;
    QApplication::processEvents();
}

}  // namespace ruvanta::ui
