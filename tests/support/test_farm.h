#pragma once
// A farm with these groups and feeds: a real farm file created as 새 농장 등록 creates it (its
// tables, seed rows and the standard library's ingredients), plus the group rows written the
// way group management and the selection window write them.
//
//   TempHome home;                // tests/support/temp_home.h
//   home.installLibrary();
//   FarmDb farm;
//   createTestFarm(farm, home.path("농장.mdb"),
//                  {{.name = "A", .feeds = {{"농후사료", "옥수수"}, {"조사료", "볏짚", 0}}, .recent = true},
//                   {.name = "B"}});
//
// Failures are reported to GoogleTest; the farm is then left as far as it got.
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "farmfile/farm_db.h"
#include "farmfile/farm_file.h"
#include "shell/scripted_messages.h"

namespace ruvanta::test {

// An ingredient chosen for a group: its category, name and limits in kg (원료선택).
struct TestFeed {
    std::string category;
    std::string name;
    double upper = 999;
    double lower = 0;
};

// A group: its name, its chosen ingredients, and whether it is the one shown last (최근축군).
struct TestGroup {
    std::string name;
    std::vector<TestFeed> feeds = {};
    bool recent = false;
};

// A group row in 축군명 and 축군 as the add command makes it (age 10, 222 days pregnant,
// 45 days after calving, 4.34 kg milk).
inline void addGroupRow(SQLite::Database& db, const std::string& name, bool recent = false) {
    SQLite::Statement n(db, "insert into 축군명(축군명, 최근축군) values (?, ?)");
    n.bind(1, name);
    n.bind(2, recent ? 1 : 0);
    n.exec();
    SQLite::Statement p(
        db, "insert into 축군(축군명, 월령, 임신일수, 분만후일수, 산유량) values (?, 10, 222, 45, 4.34)");
    p.bind(1, name);
    p.exec();
}

// An ingredient chosen for a group, as the selection window stores it.
inline void chooseIngredient(SQLite::Database& db, const std::string& group, const std::string& category,
                             const std::string& name, double upper = 999, double lower = 0) {
    SQLite::Statement q(
        db, "insert into 원료선택(축군명, 원료명, 원료구분, 배합량하한, 배합량상한) values (?, ?, ?, ?, ?)");
    q.bind(1, group);
    q.bind(2, name);
    q.bind(3, category);
    q.bind(4, lower);
    q.bind(5, upper);
    q.exec();
}

inline void addGroups(SQLite::Database& db, const std::vector<TestGroup>& groups) {
    for (const TestGroup& g : groups) {
        addGroupRow(db, g.name, g.recent);
        for (const TestFeed& f : g.feeds) chooseIngredient(db, g.name, f.category, f.name, f.upper, f.lower);
    }
}

// Creates the farm file at `path` with the groups and leaves it open in `farm`. The standard
// library must lie in the user's Data folder (TempHome::installLibrary).
inline void createTestFarm(FarmDb& farm, const std::string& path, const std::vector<TestGroup>& groups = {}) {
    ScriptedMessages quiet;
    ASSERT_TRUE(CreateFarmFile(farm, path, quiet)) << (quiet.log.empty() ? "" : quiet.lastText());
    addGroups(farm.db(), groups);
}

// The same, closed again; returns the path.
inline std::string makeTestFarm(const std::string& path, const std::vector<TestGroup>& groups = {}) {
    FarmDb made;
    createTestFarm(made, path, groups);
    ScriptedMessages quiet;
    EXPECT_TRUE(CloseFarmFile(made, quiet)) << (quiet.log.empty() ? "" : quiet.lastText());
    return path;
}

}  // namespace ruvanta::test
