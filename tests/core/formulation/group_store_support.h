#pragma once
// A real farm file per test: a temporary per-user folder (RUVANTA_HOME) holding the built
// standard library, a new farm file created in it, and a ration window model on it.
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "farmfile/farm_db.h"
#include "farmfile/farm_file.h"
#include "formulation/ration_window_model.h"
#include "shell/scripted_messages.h"
#include "support/temp_home.h"
#include "support/test_farm.h"

namespace ruvanta::test {

class FarmFixture : public ::testing::Test {
protected:
    void SetUp() override {
        temp.installLibrary();
        farmPath = temp.path("farm.mdb");
        createTestFarm(farm, farmPath);
    }
    void TearDown() override {
        model.reset();
        farm.connection.reset();
        farm.path.clear();
    }

    SQLite::Database& db() { return farm.db(); }
    void exec(const std::string& sql) { db().exec(sql); }
    double scalar(const std::string& sql) {
        SQLite::Statement q(db(), sql);
        if (!q.executeStep() || q.getColumn(0).isNull()) return -1;
        return q.getColumn(0).getDouble();
    }
    long long count(const std::string& sql) { return static_cast<long long>(scalar(sql)); }
    std::vector<std::string> strings(const std::string& sql) {
        std::vector<std::string> out;
        SQLite::Statement q(db(), sql);
        while (q.executeStep())
            out.push_back(q.getColumn(0).isNull() ? "<null>" : q.getColumn(0).getString());
        return out;
    }

    // A group row in 축군명 and 축군 as the add command makes it.
    void addGroupRow(const std::string& name, bool recent = false) { test::addGroupRow(db(), name, recent); }
    // An ingredient chosen for a group (as the selection window stores it).
    void chooseIngredient(const std::string& group, const std::string& category, const std::string& name,
                          double upper = 999, double lower = 0) {
        test::chooseIngredient(db(), group, category, name, upper, lower);
    }
    // A fresh window model on the farm file, opened as the window opens.
    RationWindowModel& openWindow() {
        SolveRunOptions options;
        options.folder = (dir / "logs").string();
        std::filesystem::create_directories(options.folder);
        options.clock = [] { return std::string("2024-01-01 00:00:00"); };
        model = std::make_unique<RationWindowModel>(farm, msgs, options);
        model->open();
        return *model;
    }

    TempHome temp{"ruvanta-form1"};
    const std::filesystem::path& dir = temp.dir();
    std::string farmPath;
    FarmDb farm;
    ScriptedMessages msgs;
    std::unique_ptr<RationWindowModel> model;
};

}  // namespace ruvanta::test
