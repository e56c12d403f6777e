#pragma once
// A real farm file per test: a temporary per-user folder (RUVANTA_HOME) holding the built
// standard library, a new farm file created in it, and a ration window model on it.
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "farmfile/farm_db.h"
#include "farmfile/farm_file.h"
#include "formulation/ration_window_model.h"
#include "shell/scripted_messages.h"

namespace ruvanta::test {

class FarmFixture : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/ruvanta-form1-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        std::filesystem::create_directories(dir / "home" / "Data");
        setenv("RUVANTA_HOME", (dir / "home").c_str(), 1);
        std::filesystem::copy_file(RUVANTA_STD_LIBRARY, dir / "home" / "Data" / "원료성분표.std",
                                   std::filesystem::copy_options::overwrite_existing);
        farmPath = (dir / "farm.mdb").string();
        ASSERT_TRUE(CreateFarmFile(farm, farmPath, msgs)) << (msgs.log.empty() ? "" : msgs.lastText());
        msgs.clear();
    }
    void TearDown() override {
        model.reset();
        farm.connection.reset();
        farm.path.clear();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        unsetenv("RUVANTA_HOME");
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
    void addGroupRow(const std::string& name, bool recent = false) {
        SQLite::Statement n(db(), "insert into 축군명(축군명, 최근축군) values (?, ?)");
        n.bind(1, name);
        n.bind(2, recent ? 1 : 0);
        n.exec();
        SQLite::Statement p(
            db(),
            "insert into 축군(축군명, 월령, 임신일수, 분만후일수, 산유량) values (?, 10, 222, 45, 4.34)");
        p.bind(1, name);
        p.exec();
    }
    // An ingredient chosen for a group (as the selection window stores it).
    void chooseIngredient(const std::string& group, const std::string& category, const std::string& name,
                          double upper = 999, double lower = 0) {
        SQLite::Statement q(
            db(),
            "insert into 원료선택(축군명, 원료명, 원료구분, 배합량하한, 배합량상한) values (?, ?, ?, ?, ?)");
        q.bind(1, group);
        q.bind(2, name);
        q.bind(3, category);
        q.bind(4, lower);
        q.bind(5, upper);
        q.exec();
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

    std::filesystem::path dir;
    std::string farmPath;
    FarmDb farm;
    ScriptedMessages msgs;
    std::unique_ptr<RationWindowModel> model;
};

}  // namespace ruvanta::test
