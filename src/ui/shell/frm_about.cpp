/*
 * Builds the program information dialog: a fixed-size white window filled by a 480 by 270 picture,
 * with the version text in a label drawn over its lower right corner. A mouse press on the picture
 * or the label, or a release on the dialog itself, closes it with accept. F1 opens the help.
 */
#include "ui/shell/frm_about.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QShortcut>

#include "ruvanta_version.h"
#include "shell/messages.h"
#include "ui/shell/help_window.h"
#include "ui/shell/look.h"
#include "ui/shell/picture_art.h"

namespace ruvanta::ui {

QString versionText() { return QStringLiteral("Ver. ") + QString::fromLatin1(RUVANTA_VERSION); }

frm_About::frm_About(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frm_About"));
    setWindowTitle(QString::fromUtf8(kAppTitle) + QStringLiteral(" 정보"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    const QSize pictureSize(480, 270);
    pic_About = new QLabel(this);
    pic_About->setObjectName(QStringLiteral("pic_About"));
    // The picture is drawn for the screen's device pixel ratio.
    pic_About->setPixmap(aboutPicture(pictureSize, devicePixelRatioF()));
    pic_About->setGeometry(0, 0, pictureSize.width(), pictureSize.height());

    // The label is a child of the picture, so its geometry below is relative to the picture.
    lblVer = new QLabel(versionText(), pic_About);
    lblVer->setObjectName(QStringLiteral("lblVer"));
    QFont f(QString::fromUtf8(kFontFace));
    f.setPointSizeF(14.25);
    lblVer->setFont(f);
    lblVer->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255); background: transparent;"));
    lblVer->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // For example, x = 480 - 260 = 220 and y = 270 - 52 = 218, so the label spans 220 to 460
    // across and 218 to 254 down: 20 px from the right edge, 16 px from the bottom.
    lblVer->setGeometry(pictureSize.width() - 260, pictureSize.height() - 52, 240, 36);

    // The filter turns a press on either label into a close, before the label handles it.
    pic_About->installEventFilter(this);
    lblVer->installEventFilter(this);
    setFixedSize(pictureSize);

    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    QObject::connect(help, &QShortcut::activated, this, [] { openHelp(); });

    // Centred on the screen.
    if (QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        // The parent's screen is used, else the primary one; with no screen the dialog keeps its
        // position.
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
}

bool frm_About::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == pic_About || watched == lblVer) && event->type() == QEvent::MouseButtonPress) {
        accept();
        // Returning true consumes the press.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frm_About::mouseReleaseEvent(QMouseEvent* event) {
    QDialog::mouseReleaseEvent(event);
    accept();
}

}  // namespace ruvanta::ui
