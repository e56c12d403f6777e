/*
 * Gives each composition test its own farm file in a temporary home. SetUp creates the file,
 * empties 원료성분표 and 원료명 and seeds five ingredients, leaving 영양소명 as created. Helpers read and
 * write the database directly through farm.db(). open() builds a CompositionWindowModel on the
 * same FarmDb and ScriptedMessages, answers its name dialog from the names queue, and loads the
 * table. rowOf, colOf, cell and type work on the model's grid, so they need open() first. TearDown
 * and reopenFile release the model before the connection, so the model gives up its transaction
 * while the database is still open.
 */
#pragma once
// A real farm file per test with a small known composition table, and the composition
// window model on it.
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "farmfile/farm_db.h"
#include "farmfile/farm_file.h"
#include "ingredients/composition_window_model.h"
#include "shell/scripted_messages.h"
#include "support/temp_home.h"

namespace ruvanta::test {

class CompositionFixture : public ::testing::Test {
protected:
    void SetUp() override {
        home.installLibrary();
        farmPath = home.path("farm.mdb");
        ASSERT_TRUE(CreateFarmFile(farm, farmPath, msgs));
        // Whatever CreateFarmFile stored in these two tables is removed, so the five ingredients
        // below are the only ones.
        exec("delete from 원료성분표");
        exec("delete from 원료명");
        // Rows in name order within each category: 농후사료 (대두박, 옥수수), 농산부산물
        // (밀기울), 조사료 (볏짚), 보충사료 (석회석).
        ingredient("옥수수", "농후사료",
                   {{"단가", 300}, {"건물", 88}, {"수분", 12}, {"TDN", 85.5}, {"조단백", 9.25}});
        ingredient("대두박", "농후사료", {{"단가", 650}, {"건물", 89}, {"수분", 11}, {"조단백", 49.5}});
        ingredient("볏짚", "조사료", {{"단가", 150}, {"건물", 90}, {"수분", 10}});
        ingredient("밀기울", "농산부산물", {{"단가", 280}, {"건물", 87}, {"수분", 13}});
        // 석회석 gets only 칼슘, so its 단가 cell loads empty.
        ingredient("석회석", "보충사료", {{"칼슘", 38}});
        // Drops anything reported while the file was created, so each test starts with an empty
        // log.
        msgs.clear();
    }
    void TearDown() override {
        model.reset();
        farm.connection.reset();
        farm.path.clear();
    }

    SQLite::Database& db() { return farm.db(); }
    void exec(const std::string& sql) { db().exec(sql); }
    // Adds the name with 사용여부 1 and one 원료성분표 row per pair; an empty list adds the name alone.
    void ingredient(const std::string& name, const std::string& category,
                    const std::vector<std::pair<std::string, double>>& values) {
        SQLite::Statement n(db(), "insert into 원료명(원료명, 원료구분, 사용여부) values (?, ?, 1)");
        n.bind(1, name);
        n.bind(2, category);
        n.exec();
        for (const auto& [nutrient, v] : values) {
            SQLite::Statement c(db(), "insert into 원료성분표(원료명, 영양소명, 함량) values (?, ?, ?)");
            c.bind(1, name);
            c.bind(2, nutrient);
            c.bind(3, v);
            c.exec();
        }
    }
    // The stored value, or nothing when there is no row.
    std::optional<double> stored(const std::string& name, const std::string& nutrient) {
        SQLite::Statement q(db(), "select 함량 from 원료성분표 where 원료명 = ? and 영양소명 = ?");
        q.bind(1, name);
        q.bind(2, nutrient);
        if (!q.executeStep()) return std::nullopt;
        return q.getColumn(0).getDouble();
    }
    // Reads the first column of the first row as an integer, for count(*) queries.
    long long count(const std::string& sql) {
        SQLite::Statement q(db(), sql);
        q.executeStep();
        return q.getColumn(0).getInt64();
    }
    // Collects the first column of every row, in the order the query returns them.
    std::vector<std::string> strings(const std::string& sql) {
        std::vector<std::string> out;
        SQLite::Statement q(db(), sql);
        while (q.executeStep()) out.push_back(q.getColumn(0).getString());
        return out;
    }
    // A group that has chosen `name` (원료선택 and its composition copy).
    void useInGroup(const std::string& group, const std::string& name, const std::string& category) {
        // insert or ignore lets one group take several ingredients; the composition copy holds a
        // single 단가 row of 1.
        SQLite::Statement n(db(), "insert or ignore into 축군명(축군명) values (?)");
        n.bind(1, group);
        n.exec();
        SQLite::Statement s(db(), "insert into 원료선택(축군명, 원료명, 원료구분) values (?, ?, ?)");
        s.bind(1, group);
        s.bind(2, name);
        s.bind(3, category);
        s.exec();
        SQLite::Statement c(db(),
                            "insert into 축군원료성분표(축군명, 원료구분, 원료명, 영양소명, 함량) values (?, "
                            "?, ?, '단가', 1)");
        c.bind(1, group);
        c.bind(2, category);
        c.bind(3, name);
        c.exec();
    }

    // Replaces any earlier model. askName records every question and answers with the front of
    // names, or nullopt once the queue is empty. The result of load원료성분표 is not checked, so tests
    // read load problems from msgs.
    CompositionWindowModel& open() {
        model = std::make_unique<CompositionWindowModel>(farm, msgs);
        model->askName = [this](const NameQuestion& q) -> std::optional<NameAnswer> {
            questions.push_back(q);
            if (names.empty()) return std::nullopt;
            NameAnswer a = names.front();
            names.erase(names.begin());
            return a;
        };
        model->load원료성분표();
        return *model;
    }
    // Row of an ingredient in the table, -1 when absent.
    int rowOf(const std::string& name) const {
        // Scans the name column from kCompFirstRow; -1 means the name was never loaded.
        for (int r = kCompFirstRow; r < model->grid.rows(); ++r)
            if (model->grid.text(r, kCompNameCol) == name) return r;
        return -1;
    }
    int colOf(const std::string& nutrient) const {
        // Nutrient columns follow in seek영양소명 order, starting at kCompFirstNutrientCol.
        return kCompFirstNutrientCol + model->seek영양소명(nutrient);
    }
    std::string cell(const std::string& name, const std::string& nutrient) const {
        return model->grid.text(rowOf(name), colOf(nutrient));
    }
    // Types `text` into a cell as the table does: start, then end the edit.
    bool type(const std::string& name, const std::string& nutrient, const std::string& text) {
        const int r = rowOf(name), c = colOf(nutrient);
        // False here means the model refused to start editing that cell.
        if (!model->startEdit(r, c)) return false;
        std::string t = text;
        // editValue may rewrite t, e.g. trimming " 300 " or rounding 12.346 to 12.35, and the cell
        // then shows the rewritten text.
        if (!model->editValue(r, c, t)) return false;
        if (model->grid.text(r, c) != t) model->grid.setText(r, c, t);  // as the table view does
        return true;
    }
    void reopenFile() {
        // Same release order as TearDown; opening again shows only what was committed.
        model.reset();
        farm.connection.reset();
        farm.path.clear();
        ASSERT_TRUE(OpenFarmFile(farm, farmPath, msgs));
    }

    // Declared first so it is destroyed last, after the farm file that lives in it; model,
    // declared last of the three owners, goes before farm and msgs, which it refers to.
    TempHome home{"ruvanta-comp"};
    std::string farmPath;
    FarmDb farm;
    ScriptedMessages msgs;
    std::unique_ptr<CompositionWindowModel> model;
    // Every name question the model asked, in order.
    std::vector<NameQuestion> questions;
    std::vector<NameAnswer> names;  // answers of the name dialog, in order
};

}  // namespace ruvanta::test
