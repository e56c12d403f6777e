// The monkey runs on the offscreen platform with test-mode standard paths, like the window
// tests, and in a working folder of its own: a dialog driven at random may save by a
// relative name.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QLocale>
#include <QStandardPaths>
#include <QUrl>
#include <cstdio>

#include "support/temp_home.h"
#include "ui/shell/program.h"

namespace {

// Files the program hands to the desktop (an exported workbook) are not opened in another
// program.
class KeepFilesHere : public QObject {
    Q_OBJECT
public slots:
    void open(const QUrl& url) { std::fprintf(stderr, "(not opened: %s)\n", qPrintable(url.toString())); }
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    ruvanta::ui::setupApplication(app);
    KeepFilesHere keep;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &keep, "open");
    ruvanta::test::TempFolder work("ruvanta-monkey-cwd");
    std::filesystem::current_path(work.dir());
    ::testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    return status;
}

#include "monkey_main.moc"
