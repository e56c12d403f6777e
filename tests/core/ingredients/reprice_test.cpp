// Changing many prices at once and re-solving every group: the price book and the percentage
// as the farm takes them, every group's new ration against a fresh calculation, the change
// kept or discarded as a whole, and the groups whose prices moved after their calculation.
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <variant>

#include "farmfile/farm_db.h"
#include "farmfile/farm_file.h"
#include "formulation/demo_farm.h"
#include "formulation/group_manage.h"
#include "formulation/group_store.h"
#include "formulation/ration_lines.h"
#include "formulation/ration_window_model.h"
#include "ingredients/price_change.h"
#include "ingredients/resolve_all.h"
#include "shell/numbers.h"
#include "shell/scripted_messages.h"
#include "support/temp_home.h"
#include "workbooks/workbook.h"

namespace ruvanta {
namespace {

using test::TempHome;

// A price book: sheets of rows from row 1, each cell a number, a text or empty.
using Value = std::variant<std::monostate, double, std::string>;
struct BookSheet {
    std::string name;
    bool hidden = false;
    std::vector<std::vector<Value>> rows;
};

bool writeBook(const std::string& path, const std::vector<BookSheet>& sheets) {
    lxw_workbook* wb = workbook_new(path.c_str());
    if (!wb) return false;
    for (const BookSheet& s : sheets) {
        lxw_worksheet* ws = workbook_add_worksheet(wb, s.name.c_str());
        for (size_t r = 0; r < s.rows.size(); ++r)
            for (size_t c = 0; c < s.rows[r].size(); ++c) {
                const auto row = static_cast<lxw_row_t>(r);
                const auto col = static_cast<lxw_col_t>(c);
                if (const auto* d = std::get_if<double>(&s.rows[r][c]))
                    worksheet_write_number(ws, row, col, *d, nullptr);
                else if (const auto* t = std::get_if<std::string>(&s.rows[r][c]))
                    worksheet_write_string(ws, row, col, t->c_str(), nullptr);
            }
        if (s.hidden) worksheet_hide(ws);
    }
    return workbook_close(wb) == LXW_NO_ERROR;
}

std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The ration of a group as the window shows it: amounts by name and cost per head and day.
struct Shown {
    std::map<std::string, double> amounts;
    double cost = 0;
};
Shown shownRation(const FormulationWorksheet& ws) {
    Shown s;
    for (const IngredientLine& l : ingredientLines(ws)) {
        s.amounts[l.name] = orZero(l.amount);
        s.cost += orZero(l.amount) * orZero(l.price);
    }
    return s;
}

class RepriceTest : public ::testing::Test {
protected:
    void SetUp() override {
        home.installLibrary();
        path = home.path("farm.mdb");
        ASSERT_TRUE(createDemoFarm(path, msgs)) << ::testing::PrintToString(msgs.texts());
        ASSERT_TRUE(OpenFarmFile(farm, path, msgs));
        msgs.clear();
    }
    void TearDown() override { CloseFarmFile(farm, msgs); }

    // Loads a group as the group list does and, when asked, calculates it as F5 does.
    Shown group(const std::string& name, bool calculate, CalcStatus* status = nullptr) {
        ScriptedMessages quiet;
        RationWindowModel w(farm, quiet);
        w.open();
        EXPECT_TRUE(w.select축군(name));
        if (status) *status = w.ws.status;
        if (calculate) {
            w.calc배합비();
            EXPECT_EQ(w.ws.status, CalcStatus::Done) << name;
        }
        return shownRation(w.ws);
    }
    double price(const std::string& ingredient) {
        SQLite::Statement q(farm.db(), "select 함량 from 원료성분표 where 원료명 = ? and 영양소명 = '단가'");
        q.bind(1, ingredient);
        return q.executeStep() ? q.getColumn(0).getDouble() : 0;
    }

    TempHome home;
    std::string path;
    FarmDb farm;
    ScriptedMessages msgs;
};

TEST_F(RepriceTest, EveryGroupAfterTheChangeIsTheRationAFreshCalculationGives) {
    const double corn = price("옥수수");
    const PriceChange change = percentChange(farmPrices(farm.db()), 15, {}, {"옥수수"});
    ASSERT_EQ(change.lines.size(), 1u);
    EXPECT_EQ(change.lines[0].to, typedPrice(corn * 1.15));

    ResolveRun run(farm);
    ASSERT_TRUE(run.start(change, msgs)) << ::testing::PrintToString(msgs.texts());
    const std::vector<std::string> names = readGroupNames(farm.db()).names;
    ASSERT_EQ(run.groups().size(), names.size());  // every example group has a saved ration
    std::map<std::string, GroupResolve> result;
    for (const GroupResolve& g : run.groups()) result[g.group] = g;
    run.keep();

    EXPECT_EQ(price("옥수수"), typedPrice(corn * 1.15));
    bool anyMoved = false;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const GroupResolve& g = result[name];
        ASSERT_TRUE(g.costAfter);
        EXPECT_FALSE(g.neededRecalc);
        EXPECT_TRUE(g.saved);
        CalcStatus opened{};
        const Shown saved = group(name, false, &opened);
        const Shown fresh = group(name, true);
        // The saved ration is the one a fresh calculation on the re-priced farm gives.
        EXPECT_EQ(opened, CalcStatus::Saved);
        EXPECT_EQ(saved.amounts, fresh.amounts);
        EXPECT_DOUBLE_EQ(*g.costAfter, fresh.cost);
        EXPECT_NEAR(g.per30Days(), (fresh.cost - g.costBefore) * g.heads * 30, 1e-6);
        anyMoved = anyMoved || g.difference() > 0;
    }
    EXPECT_TRUE(anyMoved);  // dearer corn costs some group more
    EXPECT_TRUE(groupsNeedingRecalc(farm).empty());
}

TEST_F(RepriceTest, DiscardingLeavesTheFileByteIdentical) {
    const std::string before = bytesOf(path);
    {
        ResolveRun run(farm);
        ASSERT_TRUE(run.start(percentChange(farmPrices(farm.db()), 40, {"농후사료"}, {}), msgs));
        EXPECT_FALSE(run.groups().empty());
        run.discard();
    }
    EXPECT_EQ(bytesOf(path), before);
    {
        ResolveRun dropped(farm);  // neither kept nor discarded: the destructor discards
        ASSERT_TRUE(dropped.start(percentChange(farmPrices(farm.db()), -30, {"조사료"}, {}), msgs));
    }
    EXPECT_EQ(bytesOf(path), before);
}

TEST_F(RepriceTest, SolveAllWithoutAChangeFindsEveryGroupUnchanged) {
    ResolveRun run(farm);
    ASSERT_TRUE(run.start({}, msgs));
    for (const GroupResolve& g : run.groups()) {
        EXPECT_EQ(g.status, ResolveStatus::Unchanged)
            << g.group << " " << g.costBefore << " " << *g.costAfter;
        EXPECT_TRUE(g.changedIngredients.empty()) << g.group;
    }
}

TEST_F(RepriceTest, AGroupWhosePricesMovedAfterItsCalculationNeedsRecalculation) {
    const std::vector<std::string> names = readGroupNames(farm.db()).names;
    ASSERT_GE(names.size(), 2u);
    // The first group's corn is typed dearer and saved without calculating: the price goes
    // into every group's copy (the other groups' rations were calculated at the old price).
    {
        ScriptedMessages quiet;
        RationWindowModel w(farm, quiet);
        w.open();
        ASSERT_TRUE(w.select축군(names[0]));
        const int row = w.ws.ingRow(w.ws.find원료("옥수수"));
        ASSERT_TRUE(w.ingredientTable.edit(row, icol::단가, numberText(price("옥수수") + 50)));
        ASSERT_TRUE(w.cmd저장_Click());
    }
    const std::set<std::string> stale = groupsNeedingRecalc(farm);
    for (const std::string& name : names) EXPECT_EQ(stale.count(name), 1u) << name;  // all use corn

    CalcStatus opened{};
    group(names[1], false, &opened);
    EXPECT_EQ(opened, CalcStatus::NeedsRecalc);

    ResolveRun run(farm);
    ASSERT_TRUE(run.start({}, msgs));
    for (const GroupResolve& g : run.groups()) EXPECT_TRUE(g.neededRecalc) << g.group;
    run.keep();
    EXPECT_TRUE(groupsNeedingRecalc(farm).empty());
}

TEST_F(RepriceTest, AnInfeasibleGroupNamesTheRepairAndKeepsItsRation) {
    const std::string name = readGroupNames(farm.db()).names.front();
    SQLite::Statement tighten(
        farm.db(),
        "update 요구항목 set 요구량하한_P = 400, 요구량상한_P = 500 where 축군명 = ? and "
        "요구항목 = '조단백'");
    tighten.bind(1, name);
    tighten.exec();
    const Shown before = group(name, false);
    ResolveRun run(farm);
    ASSERT_TRUE(run.start(percentChange(farmPrices(farm.db()), 10, {"농후사료"}, {}), msgs));
    const GroupResolve& g = run.groups().front();
    ASSERT_EQ(g.group, name);
    EXPECT_EQ(g.status, ResolveStatus::Infeasible);
    EXPECT_FALSE(g.costAfter);
    EXPECT_FALSE(g.saved);
    EXPECT_NE(g.repair.find("조단백"), std::string::npos) << g.repair;
    run.keep();
    CalcStatus opened{};
    EXPECT_EQ(group(name, false, &opened).amounts, before.amounts);
    EXPECT_EQ(opened, CalcStatus::NeedsRecalc);  // its prices moved, its ration did not
}

// Every table of the file: its rows, each as the texts of its values with their types,
// sorted (the order of the rows on disk and their rowids are no part of the contents).
std::map<std::string, std::vector<std::string>> contentsOf(SQLite::Database& db) {
    std::vector<std::string> tables;
    {
        SQLite::Statement q(
            db, "select name from sqlite_master where type = 'table' and name not like 'sqlite%'");
        while (q.executeStep()) tables.push_back(q.getColumn(0).getString());
    }
    std::map<std::string, std::vector<std::string>> out;
    for (const std::string& t : tables) {
        std::vector<std::string>& rows = out[t];
        SQLite::Statement q(db, "select * from \"" + t + "\"");
        while (q.executeStep()) {
            std::string row;
            for (int c = 0; c < q.getColumnCount(); ++c) {
                const SQLite::Column v = q.getColumn(c);
                char number[64];
                std::snprintf(number, sizeof number, "%a", v.getDouble());
                row += std::to_string(v.getType()) + ":" + (v.isFloat() ? number : v.getString()) + "|";
            }
            rows.push_back(row);
        }
        std::sort(rows.begin(), rows.end());
    }
    return out;
}

// Re-solving every group in one run holds the prices each save copies into the other groups'
// copies and brings the copies up to date before they are read and at the end. The farm it
// leaves must be the farm that saving the groups one after another leaves, in the same order,
// with the prices copied at each save: here with a group that takes another's ration as a
// base feed, an infeasible group that is not saved, a group without a ration whose copy only
// takes prices (with zero contents stored before), and a price that the first group saved
// has not got, so that its save empties that price in every copy before the next group is
// read.
TEST_F(RepriceTest, HoldingThePriceCopiesLeavesTheFarmThatSavingEachGroupLeaves) {
    SQLite::Database& db = farm.db();
    const std::vector<std::string> names = readGroupNames(db).names;
    ASSERT_GE(names.size(), 4u);
    auto exec = [&](const std::string& sql, const std::vector<std::string>& values) {
        SQLite::Statement q(db, sql);
        for (size_t i = 0; i < values.size(); ++i) q.bind(static_cast<int>(i) + 1, values[i]);
        return q.exec();
    };
    // A feed of the first group that the second uses too, without a price in the composition
    // table and in the first group's copy (the other copies keep theirs).
    std::string shared;
    {
        SQLite::Statement q(
            db,
            "select 원료명 from 원료선택 where 축군명 = ? and 원료구분 <> '밑사료' and 원료명 in "
            "(select 원료명 from 원료선택 where 축군명 = ?) order by 원료명 limit 1");
        q.bind(1, names[0]);
        q.bind(2, names[1]);
        ASSERT_TRUE(q.executeStep());
        shared = q.getColumn(0).getString();
    }
    exec("delete from 원료성분표 where 원료명 = ? and 영양소명 = '단가'", {shared});
    ASSERT_EQ(exec("delete from 축군원료성분표 where 축군명 = ? and 원료명 = ? and 영양소명 = '단가'",
                   {names[0], shared}),
              1);
    // The last group takes the first one's ration as a base feed.
    exec(
        "insert into 원료선택(축군명, 원료명, 원료구분, 배합량하한, 배합량상한) values (?, ?, '밑사료', 0, "
        "1)",
        {names.back(), names[0]});
    // The third finds no ration within its limits.
    exec(
        "update 요구항목 set 요구량하한_P = 400, 요구량상한_P = 500 where 축군명 = ? and 요구항목 = '조단백'",
        {names[2]});
    // A group without a ration: its copy holds the corn price, a zero price of the shared
    // feed and a zero content.
    addGroup(db, "빈 축군");
    exec("insert into 원료선택(축군명, 원료명, 원료구분) values ('빈 축군', '옥수수', '농후사료')", {});
    exec(
        "insert into 원료선택(축군명, 원료명, 원료구분) "
        "select '빈 축군', 원료명, 원료구분 from 원료선택 where 축군명 = ? and 원료명 = ?",
        {names[1], shared});
    exec(
        "insert into 축군원료성분표(축군명, 원료구분, 원료명, 영양소명, 함량) values "
        "('빈 축군', '농후사료', '옥수수', '단가', 100), ('빈 축군', '농후사료', '옥수수', '조지방', 0)",
        {});
    exec(
        "insert into 축군원료성분표(축군명, 원료구분, 원료명, 영양소명, 함량) "
        "select '빈 축군', 원료구분, 원료명, '단가', 0 from 원료선택 where 축군명 = ? and 원료명 = ?",
        {names[1], shared});
    CloseFarmFile(farm, msgs);
    const std::string copyPath = home.path("copy.mdb");
    std::filesystem::copy_file(path, copyPath);
    ASSERT_TRUE(OpenFarmFile(farm, path, msgs));
    const PriceChange change = percentChange(farmPrices(farm.db()), 15, {"농후사료"}, {});
    ASSERT_FALSE(change.empty());

    // The run.
    ResolveRun run(farm);
    ASSERT_TRUE(run.start(change, msgs)) << ::testing::PrintToString(msgs.texts());
    std::map<std::string, ResolveStatus> status;
    for (const GroupResolve& g : run.groups()) status[g.group] = g.status;
    EXPECT_EQ(status[names[2]], ResolveStatus::Infeasible);
    EXPECT_EQ(status.count("빈 축군"), 0u);
    run.keep();
    const auto held = contentsOf(farm.db());

    // The same groups in the same order, each loaded, calculated and saved as the ration
    // window does, every save copying its prices.
    FarmDb other;
    ASSERT_TRUE(OpenFarmFile(other, copyPath, msgs));
    SQLite::Database& odb = other.db();
    applyPriceChange(odb, change);
    ScriptedMessages quiet;
    RationWindowModel w(other, quiet);
    w.ws.species.load(odb);
    ASSERT_TRUE(load요구항목명(w.ws, odb, quiet));
    const std::vector<std::string> all = readGroupNames(odb).names;
    w.groups = all;
    std::vector<std::string> solved;
    for (const GroupResolve& g : run.groups()) solved.push_back(g.group);
    int saved = 0;
    for (const std::string& name : resolveOrder(odb, solved)) {
        w.listIndex = static_cast<int>(std::find(all.begin(), all.end(), name) - all.begin());
        w.cur축군명 = name;
        w.loadGroup(name);
        ASSERT_FALSE(w.unusable) << name;
        w.calc배합비();
        if (w.lastSolve.outcome != SolveOutcome::Solved) continue;
        ASSERT_TRUE(w.cmd저장_Click()) << name;
        ++saved;
    }
    EXPECT_EQ(saved, static_cast<int>(solved.size()) - 1);
    const auto each = contentsOf(odb);
    CloseFarmFile(other, msgs);

    ASSERT_EQ(held.size(), each.size());
    for (const auto& [table, rows] : each) EXPECT_EQ(held.at(table), rows) << table;
    // The first save emptied the shared feed's price in every copy, the empty group's
    // included, and deleted that group's zero content; its corn got the new price.
    SQLite::Statement q(
        farm.db(),
        "select 원료명, 영양소명, 함량 from 축군원료성분표 where 축군명 = '빈 축군' order by 1, 2");
    std::vector<std::string> left;
    while (q.executeStep())
        left.push_back(q.getColumn(0).getString() + "/" + q.getColumn(1).getString() + "=" +
                       numberText(q.getColumn(2).getDouble()));
    EXPECT_EQ(left, std::vector<std::string>{"옥수수/단가=" + numberText(price("옥수수"))});
}

// ---- The price book and the percentage ------------------------------------------------

const std::vector<FarmPrice> kFarm = {{"농후사료", "옥수수", 300},
                                      {"농후사료", "Corn Gluten", 100},
                                      {"조사료", "볏짚", 0.3},
                                      {"조사료", "짚", 0}};

TEST(PercentChange, NewPricesAreRoundedAsATypedPrice) {
    struct Case {
        double percent;
        std::vector<std::string> categories, names;
        std::vector<std::pair<std::string, double>> expected;
        std::vector<std::string> unknown;
    };
    const std::vector<Case> cases = {
        {15, {}, {"옥수수"}, {{"옥수수", 345}}, {}},                   // 300 × 1.15 is 344.99999…
        {12.345, {}, {"corn gluten"}, {{"Corn Gluten", 112.34}}, {}},  // 112.345: half to even
        {-50, {"조사료"}, {}, {{"볏짚", 0.15}}, {}},                   // no price stays none
        {1, {"조사 료"}, {"보리"}, {}, {"조사 료", "보리"}},
    };
    for (const Case& c : cases) {
        const PriceChange ch = percentChange(kFarm, c.percent, c.categories, c.names);
        std::vector<std::pair<std::string, double>> got;
        for (const PriceLine& l : ch.lines) got.emplace_back(l.name, l.to);
        EXPECT_EQ(got, c.expected) << c.percent;
        EXPECT_EQ(ch.unknown, c.unknown) << c.percent;
    }
}

class PriceBookTest : public ::testing::Test {
protected:
    bool read(const std::vector<BookSheet>& sheets) {
        const std::string book = folder.path("prices.xlsx");
        EXPECT_TRUE(writeBook(book, sheets));
        return readPriceBook(book, kFarm, change, msgs);
    }
    test::TempFolder folder;
    ScriptedMessages msgs;
    PriceChange change;
};

TEST_F(PriceBookTest, ReadsTheVisibleSheetsSkipsUnknownNamesAndEmptyPrices) {
    ASSERT_TRUE(read({
        {"메모", false, {{std::string("이 표는 1월 단가입니다")}}},  // no headers: not a price book sheet
        {"1월",
         false,
         {{std::string("단가표")},
          {std::string("원료구분"), std::string("원료명"), std::string("비고"), std::string(" 단가 ")},
          {std::string("농후사료"), std::string(" 옥수수 "), std::string("x"), 310.456},
          {Value{}, std::string("CORN GLUTEN"), Value{}, std::string("120")},
          {Value{}, std::string("볏짚")},  // empty price: unchanged
          {Value{}, std::string("귀리"), Value{}, 500.0}}},
        {"옛 단가", true, {{std::string("원료명"), std::string("단가")}, {std::string("옥수수"), 1.0}}},
    })) << ::testing::PrintToString(msgs.texts());
    ASSERT_EQ(change.lines.size(), 2u);
    EXPECT_EQ(change.lines[0].name, "옥수수");
    EXPECT_EQ(change.lines[0].from, 300);
    EXPECT_EQ(change.lines[0].to, 310.46);
    EXPECT_EQ(change.lines[1].name, "Corn Gluten");
    EXPECT_EQ(change.lines[1].to, 120);
    EXPECT_EQ(change.unknown, std::vector<std::string>{"귀리"});
}

TEST_F(PriceBookTest, RefusesWhatCannotBeAPrice) {
    struct Case {
        const char* what;
        std::vector<std::vector<Value>> rows;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"repeated name",
         {{std::string("원료명"), std::string("단가")},
          {std::string("옥수수"), 1.0},
          {std::string("옥수수 "), 2.0}},
         "두 번"},
        {"repeated name, other case",
         {{std::string("원료명"), std::string("단가")},
          {std::string("corn gluten"), 1.0},
          {std::string("Corn Gluten"), 1.0}},
         "두 번"},
        {"negative",
         {{std::string("원료명"), std::string("단가")}, {std::string("옥수수"), -1.0}},
         "0보다 작거나"},
        {"beyond the largest",
         {{std::string("원료명"), std::string("단가")}, {std::string("옥수수"), 2e9}},
         "0보다 작거나"},
        {"not a number",
         {{std::string("원료명"), std::string("단가")}, {std::string("옥수수"), std::string("비쌈")}},
         "숫자가 아닙니다"},
        {"no headers",
         {{std::string("이름"), std::string("가격")}, {std::string("옥수수"), 1.0}},
         "제목을 찾을 수"},
    };
    for (const Case& c : cases) {
        msgs.clear();
        EXPECT_FALSE(read({{"Sheet1", false, c.rows}})) << c.what;
        ASSERT_FALSE(msgs.log.empty()) << c.what;
        EXPECT_NE(msgs.lastText().find(c.message), std::string::npos) << c.what << ": " << msgs.lastText();
    }
}

}  // namespace
}  // namespace ruvanta
