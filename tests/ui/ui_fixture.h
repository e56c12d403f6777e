#pragma once
// A hermetic setting for window tests: a temporary user folder (RUVANTA_HOME), temporary
// settings, the standard library in place, and farm files made on demand.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "farmfile/farm_db.h"
#include "farmfile/farm_file.h"
#include "farmfile/standard_library.h"
#include "shell/paths.h"
#include "shell/recent_files.h"
#include "shell/scripted_messages.h"
#include "ui/shell/qt_settings.h"

namespace ruvanta::ui::test {

struct UiFixture : ::testing::Test {
    QTemporaryDir dir;
    FarmDb farm;
    ScriptedMessages messages;
    std::unique_ptr<QtSettingsStore> settings;

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        qputenv("RUVANTA_HOME", dir.filePath(QStringLiteral("home")).toUtf8());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                           dir.filePath(QStringLiteral("config")));
        settings = std::make_unique<QtSettingsStore>();
        std::error_code ec;
        std::filesystem::copy_file(RUVANTA_STD_LIBRARY, standardLibraryPath(),
                                   std::filesystem::copy_options::overwrite_existing, ec);
    }

    void TearDown() override {
        ScriptedMessages quiet;
        farm.changed = nullptr;
        CloseFarmFile(farm, quiet);
        settings.reset();
        qunsetenv("RUVANTA_HOME");
    }

    // A new farm file in the data folder, closed again.
    std::string makeFarm(const std::string& name) {
        const std::string path = dataFolder() + "/" + name + ".mdb";
        FarmDb made;
        ScriptedMessages quiet;
        EXPECT_TRUE(CreateFarmFile(made, path, quiet)) << quiet.lastText();
        CloseFarmFile(made, quiet);
        return path;
    }

    std::vector<std::string> makeFarms(int n) {
        std::vector<std::string> paths;
        for (int i = 0; i < n; ++i) paths.push_back(makeFarm("농장" + std::to_string(i)));
        return paths;
    }

    void storeRecent(const std::vector<std::string>& paths) {
        for (int i = 0; i < kRecentCount; ++i)
            settings->write(kRecentSection, std::to_string(i),
                            i < static_cast<int>(paths.size()) ? paths[static_cast<size_t>(i)] : "");
    }

    std::vector<std::string> storedRecent() const {
        std::vector<std::string> out;
        for (int i = 0; i < kRecentCount; ++i)
            out.push_back(settings->text(kRecentSection, std::to_string(i)));
        return out;
    }

    static std::vector<std::string> padded(std::vector<std::string> v) {
        v.resize(kRecentCount);
        return v;
    }
};

}  // namespace ruvanta::ui::test
