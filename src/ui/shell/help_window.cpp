/*
 * Tracks one manual window at a time in a QPointer, which reads null once that window, deleting
 * itself on close, is gone. openHelp reuses the window unless a modal dialog is active and the
 * window has another parent; then it closes it and builds a new one owned by that dialog and modal
 * to it, centred on the dialog or the active window and kept on its screen. Each call goes back to
 * the manual's first page and brings the window forward.
 */
#include "ui/shell/help_window.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/shell/look.h"

// Q_INIT_RESOURCE cannot be used inside a namespace, so it is wrapped here at global scope and
// called from openHelp.
static void initManualResource() { Q_INIT_RESOURCE(manual); }

namespace ruvanta::ui {
namespace {

class HelpWindow : public QWidget {
public:
    explicit HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
        setObjectName(QStringLiteral("helpWindow"));
        setAttribute(Qt::WA_DeleteOnClose);
        setWindowTitle(QStringLiteral("Ruvanta 사용설명서"));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        browser_ = new QTextBrowser(this);
        browser_->setObjectName(QStringLiteral("helpBrowser"));
        browser_->setOpenExternalLinks(false);
        browser_->setFont(screenFont());
        layout->addWidget(browser_);
        resize(760, 640);
    }
    void home() { browser_->setSource(QUrl(QString::fromUtf8(kManualUrl))); }

private:
    QTextBrowser* browser_;
};

QPointer<HelpWindow>& current() {
    static QPointer<HelpWindow> window;
    return window;
}

}  // namespace

QWidget* openHelp() {
    initManualResource();
    // Over a modal dialog the manual must be usable: it becomes the dialog's own window.
    QWidget* modal = QApplication::activeModalWidget();
    HelpWindow* window = current();
    // A window owned by another dialog, or by none, would be blocked by the modal dialog, so it is
    // replaced; with no modal dialog up, an existing window is reused whatever its parent.
    if (window && modal && window->parentWidget() != modal) {
        window->close();
        window = nullptr;
    }
    if (!window) {
        window = new HelpWindow(modal);
        if (modal) window->setWindowModality(Qt::WindowModal);
        current() = window;
        // Over the window the user is working in, not in a corner of the screen.
        if (QWidget* anchor = modal ? modal : QApplication::activeWindow()) {
            // Example: a 760-wide frame centred at x 1800 on an area 0..1919 starts at 1420 and is
            // clamped to 1919 − 760 = 1159; std::max keeps the upper bound at least the lower one,
            // as std::clamp requires, when the frame is wider than the area.
            QRect frame(QPoint(), window->size());
            frame.moveCenter(anchor->frameGeometry().center());
            if (QScreen* screen = anchor->screen()) {
                const QRect area = screen->availableGeometry();
                frame.moveLeft(std::clamp(frame.left(), area.left(),
                                          std::max(area.left(), area.right() - frame.width())));
                frame.moveTop(std::clamp(frame.top(), area.top(),
                                         std::max(area.top(), area.bottom() - frame.height())));
            }
            window->move(frame.topLeft());
        }
    }
    // Reset even on a reused window, so help always opens at the first page.
    window->home();
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

void closeHelp() {
    if (HelpWindow* window = current()) window->close();
}

}  // namespace ruvanta::ui
