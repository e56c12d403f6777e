#pragma once
// A hermetic setting for window tests: a temporary user folder (RUVANTA_HOME) with the
// standard library in place, settings kept in that folder, and farm files made on demand
// (tests/support/test_farm.h).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSettings>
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
#include "support/temp_home.h"
#include "support/test_farm.h"
#include "ui/shell/qt_settings.h"

namespace ruvanta::ui::test {

struct UiFixture : ::testing::Test {
    ruvanta::test::TempHome temp{"ruvanta-ui"};
    FarmDb farm;
    ScriptedMessages messages;
    std::unique_ptr<QtSettingsStore> settings;

    void SetUp() override {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                           QString::fromStdString(temp.path("config")));
        settings = std::make_unique<QtSettingsStore>();
        temp.installLibrary();
    }

    void TearDown() override {
        ScriptedMessages quiet;
        farm.changed = nullptr;
        CloseFarmFile(farm, quiet);
        settings.reset();
    }

    // A new farm file in the data folder with the given groups, closed again.
    std::string makeFarm(const std::string& name, const std::vector<ruvanta::test::TestGroup>& groups = {}) {
        return ruvanta::test::makeTestFarm(dataFolder() + "/" + name + ".mdb", groups);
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
