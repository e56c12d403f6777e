/*
 * Builds inputs for the formulation tests: a worksheet seeded with eight requirement items and
 * twelve nutrients, helpers that write ingredient rows, composition values and requirement rows
 * into it, and an in-memory SQLite farm holding the tables that composition loading and base feeds
 * read. setupWorksheet comes first, since putFeeds and putRequirement look columns and rows up by
 * the names it seeds. MemoryFarm's inserts go only to its own database, which disappears with the
 * object.
 */
#pragma once
// A worksheet set up as the ration window sets it up (seed requirement items and nutrients),
// with helpers to put ingredient rows, composition values and requirement rows into it, and
// an in-memory farm database with the tables the formulation reads.
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <string>
#include <vector>

#include "farmfile/schema.h"
#include "formulation/worksheet.h"
#include "shell/numbers.h"
#include "shell/scripted_messages.h"

namespace ruvanta::test {

inline std::vector<RequirementItem> seedItems() {
    return {{"수분함량", "%"},
            {"원물섭취량", "kg"},
            {"건물섭취량", "kg 건물"},
            {"조사료비율", "% 건물"},
            {"TDN", "kg"},
            {"조단백", "g"},
            {"칼슘", "g"},
            {"인", "g"}};
}

inline std::vector<NutrientEntry> seedNutrients() {
    const char* names[] = {"단가",   "건물",   "수분", "TDN", "조단백", "조지방",
                           "조회분", "조섬유", "NDF",  "ADF", "칼슘",   "인"};
    std::vector<NutrientEntry> list;
    for (int j = 0; j < 12; ++j)
        list.push_back({names[j], j == 0 ? "원/kg" : j < 3 ? "%원물" : "%건물", j + 1});
    return list;
}

// One ingredient row: its cells and its composition by nutrient name.
struct Feed {
    std::string category;
    std::string name;
    // The tests brace-initialise these in this order: price, lower, upper, then amount; {"조사료",
    // "볏짚", 150, 0, 5, 0, ...} is 150 won with limits 0 to 5 and no amount.
    double price = 0;
    double lower = 0;
    double upper = 0;
    double amount = 0;
    std::vector<std::pair<std::string, double>> comp;
};

inline void setupWorksheet(FormulationWorksheet& ws) {
    ScriptedMessages quiet;
    ws.setRequirementItems(seedItems(), quiet);
    ws.setupTables();
    ws.setNutrients(seedNutrients());
}

inline void putFeeds(FormulationWorksheet& ws, const std::vector<Feed>& feeds) {
    // Sizes the rows to the feed count first; ws.ingredients[i] and ingRow(i) below need rows 0 to
    // size-1 to exist.
    ws.resetIngredientRows(static_cast<int>(feeds.size()));
    for (size_t i = 0; i < feeds.size(); ++i) {
        const Feed& f = feeds[i];
        ws.ingredients[i] = {f.category, f.name};
        const int r = ws.ingRow(static_cast<int>(i));
        ws.iGrid.setText(r, icol::원료구분, f.category);
        ws.iGrid.setText(r, icol::원료명, f.name);
        ws.iGrid.setNonZero(r, icol::단가, f.price);
        ws.iGrid.setNonZero(r, icol::배합량, f.amount);
        ws.iGrid.setNonZero(r, icol::하한, f.lower);
        ws.iGrid.setNonZero(r, icol::상한, f.upper);
        // Composition is indexed by the ingredient's grid row, not by i, and by the column find영양소
        // returns for the name.
        for (const auto& [nutrient, v] : f.comp) ws.comp(r, ws.find영양소(nutrient)) = v;
        // Runs after the composition loop, so the price cell wins over any 단가 entry in comp;
        // skipped when pos단가 is negative.
        if (ws.pos단가 >= 0) ws.comp(r, ws.pos단가) = f.price;
    }
}

// Requirement, lower % and upper % of one item.
inline void putRequirement(FormulationWorksheet& ws, const std::string& item, double value, double lower,
                           double upper) {
    // value is the requirement, and lower and upper are percentages of it; putRequirement(ws,
    // "건물섭취량", 8, 100, 110) gives buildLp bounds of 8 to 8.8 kg.
    const int r = ws.reqRow(ws.find요구항목(item));
    ws.rGrid.setValue(r, rcol::요구량, value);
    ws.rGrid.setValue(r, rcol::하한, lower);
    ws.rGrid.setValue(r, rcol::상한, upper);
}

// An in-memory database holding the tables that loading and base feeds read.
struct MemoryFarm {
    // Each MemoryFarm opens its own ":memory:" database, so farms never share rows.
    SQLite::Database db{":memory:", SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE};
    MemoryFarm() {
        ScriptedMessages quiet;
        create_원료구분(db, quiet);
        create_원료명(db, quiet);
        create_영양소명(db, quiet);
        create_원료성분표(db, quiet);
        create_원료선택(db, quiet);
        create_축군원료성분표(db, quiet);
    }
    // With "insert or replace", a later call that hits the same key overwrites the earlier value.
    void library(const std::string& name, const std::string& nutrient, double v) {
        SQLite::Statement q(db, "insert or replace into 원료성분표(원료명, 영양소명, 함량) values (?, ?, ?)");
        q.bind(1, name);
        q.bind(2, nutrient);
        q.bind(3, v);
        q.exec();
    }
    void stored(const std::string& group, const std::string& category, const std::string& name,
                const std::string& nutrient, double v) {
        SQLite::Statement q(db,
                            "insert or replace into 축군원료성분표(축군명, 원료구분, 원료명, 영양소명, 함량) "
                            "values (?, ?, ?, ?, ?)");
        q.bind(1, group);
        q.bind(2, category);
        q.bind(3, name);
        q.bind(4, nutrient);
        q.bind(5, v);
        q.exec();
    }
    // Records a group's chosen ingredient with its as-fed amount and its share in percent, e.g. 6
    // kg and 60.
    void chosen(const std::string& group, const std::string& category, const std::string& name, double amount,
                double share) {
        SQLite::Statement q(
            db,
            "insert or replace into 원료선택(축군명, 원료구분, 원료명, 원물배합량, 원물배합비) "
            "values (?, ?, ?, ?, ?)");
        q.bind(1, group);
        q.bind(2, category);
        q.bind(3, name);
        q.bind(4, amount);
        q.bind(5, share);
        q.exec();
    }
};

}  // namespace ruvanta::test
