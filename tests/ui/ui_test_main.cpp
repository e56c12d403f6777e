// Window tests run on the offscreen platform with test-mode standard paths.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>
#include <QStandardPaths>

#include "ui/shell/program.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    ruvanta::ui::setupApplication(app);  // fonts, title, Qt's Korean texts, folders
    QLocale::setDefault(QLocale::c());   // pinned after the program's own choice
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
