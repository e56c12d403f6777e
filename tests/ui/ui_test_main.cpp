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
    QLocale::setDefault(QLocale::c());
    ruvanta::ui::setupApplication(app);  // fonts, title, Qt's Korean texts, folders
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
