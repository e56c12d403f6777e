#pragma once
// Pictures for a person to look at (and for the manual), taken by the ui_screenshots tool,
// which ctest does not run. RUVANTA_SCREENSHOT_DIR names the folder the pictures are saved
// in as NAME.png.
#include <QApplication>
#include <QDir>
#include <QTest>
#include <QWidget>

#include "ui_fixture.h"

namespace ruvanta::ui::test {

struct ScreenshotFixture : UiFixture {
    QString folder;
    void SetUp() override {
        folder = qEnvironmentVariable("RUVANTA_SCREENSHOT_DIR");
        if (folder.isEmpty()) GTEST_FAIL() << "RUVANTA_SCREENSHOT_DIR is not set";
        QDir().mkpath(folder);
        UiFixture::SetUp();
    }
    // Lets pending layouts and paints settle, then saves the window as NAME.png.
    void save(QWidget* w, const char* name) {
        for (int i = 0; i < 5; ++i) {
            QApplication::processEvents();
            QTest::qWait(50);
        }
        EXPECT_TRUE(w->grab().save(folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png")));
    }
};

}  // namespace ruvanta::ui::test
