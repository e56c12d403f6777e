// From worksheet to linear programme: nutrient loading, composition loading with its
// refresh against the farm's composition table, and buildLp.
#include <gtest/gtest.h>

#include "assembly_fixture.h"
#include "formulation/model_assembly.h"

using namespace ruvanta;
using namespace ruvanta::test;

namespace {

// Each test gets a fresh worksheet seeded by setupWorksheet and a fresh in-memory farm; msgs
// collects what the code under test reports.
struct AssemblyTest : ::testing::Test {
    FormulationWorksheet ws;
    MemoryFarm farm;
    ScriptedMessages msgs;
    void SetUp() override { setupWorksheet(ws); }
    // Both helpers take an ingredient index, not a grid row, and map it through ingRow before
    // reading the composition matrix or its change marks.
    double comp(int i, const char* nutrient) { return ws.comp(ws.ingRow(i), ws.find영양소(nutrient)); }
    bool marked(int i, const char* nutrient) {
        return ws.compMarked(ws.ingRow(i), ws.find영양소(nutrient)) != 0;
    }
};

}  // namespace

// Five feeds go in but only four become columns, because the unnamed row is skipped; water, with
// no dry matter, enters only the as-fed row, and the premix has dry matter but no roughage
// coefficient.
TEST_F(AssemblyTest, BuildLpCoefficientsCostsAndBounds) {
    putFeeds(ws,
             {
                 {"조사료",
                  "볏짚",
                  150,
                  0,
                  5,
                  0,
                  {{"건물", 40}, {"TDN", 40}, {"조단백", 5}, {"칼슘", 0.3}, {"인", 0.1}}},
                 {"농후사료",
                  "옥수수",
                  400,
                  1,
                  10,
                  0,
                  {{"건물", 88}, {"TDN", 85}, {"조단백", 9}, {"칼슘", 0.02}, {"인", 0.3}}},
                 {"보충사료", "물", 0, 0, 3, 0, {{"조단백", 50}}},    // no dry matter: only the as-fed row
                 {"농후사료", "", 999, 0, 9, 0, {}},                  // unnamed: no column
                 {"밑사료", "premix", 220, 0, 2, 0, {{"건물", 50}}},  // a base feed never counts as roughage
             });
    putRequirement(ws, "원물섭취량", 10.67, 100, 125);
    putRequirement(ws, "건물섭취량", 8, 100, 110);
    putRequirement(ws, "조사료비율", 25, 100, 180);
    putRequirement(ws, "TDN", 5.72, 100, 120);
    putRequirement(ws, "조단백", 900, 100, 150);
    putRequirement(ws, "칼슘", 40, 100, 150);
    putRequirement(ws, "인", 27, 90, 150);

    LpProblem p;
    buildLp(ws, p);
    // Seven rows: the eight seeded items less 수분함량, which the expected row names leave out.
    ASSERT_EQ(p.m, 7);
    ASSERT_EQ(p.n, 4);
    EXPECT_EQ(p.rowNames, (std::vector<std::string>{"원물섭취량", "건물섭취량", "조사료비율", "TDN", "조단백",
                                                    "칼슘", "인"}));
    EXPECT_EQ(p.columnNames[3].name, "premix");

    // Rows: as fed, DM, roughage DM, TDN kg, CP g, Ca g, P g.
    const double expected[4][7] = {
        {1, 0.4, 0.4, 0.16, 20, 1.2, 0.4},
        {1, 0.88, 0, 0.748, 79.2, 0.176, 2.64},
        {1, 0, 0, 0, 0, 0, 0},
        {1, 0.5, 0, 0, 0, 0, 0},
    };
    // Coefficients are per kg as fed: 볏짚 gives 0.4 kg DM, TDN 0.4 x 40 % = 0.16 kg, CP 0.4 x 5 % x
    // 1000 = 20 g and Ca 0.4 x 0.3 % x 1000 = 1.2 g; only 볏짚, the one 조사료, has a roughage
    // coefficient.
    for (int k = 0; k < 4; ++k)
        for (int row = 0; row < 7; ++row)
            EXPECT_NEAR(p.a(row, k), expected[k][row], 1e-12) << k << "," << row;
    // Row k also has a -1 in column 4 + k, so with B all zero each row reads activity minus its
    // surplus variable equals 0, and the requirement limits become bounds on that variable.
    for (int k = 0; k < 7; ++k)
        for (int j = 0; j < 7; ++j) EXPECT_EQ(p.a(k, 4 + j), k == j ? -1 : 0);
    EXPECT_EQ(p.C, (std::vector<double>{150, 400, 0, 220, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(p.B, std::vector<double>(7, 0.0));

    struct Bound {
        int var;
        double lower, upper;
    };
    // Surplus bounds are the requirement times the lower and upper %: 10.67 x 125 % = 13.3375, 8 x
    // 110 % = 8.8 and 27 x 90 % = 24.3; roughage is a share of the dry-matter requirement, 25 % of
    // 8 kg = 2 kg, so 100 % to 180 % gives 2 to 3.6.
    const Bound bounds[] = {
        {0, 0, 5},           {1, 1, 10},     {2, 0, 3},   {3, 0, 2},
        {4, 10.67, 13.3375}, {5, 8, 8.8},    {6, 2, 3.6},  // roughage 100 % and 180 % of 25 % of 8 kg DM
        {7, 5.72, 6.864},    {8, 900, 1350}, {9, 40, 60}, {10, 24.3, 40.5},
    };
    for (const auto& b : bounds) {
        EXPECT_NEAR(p.LB[static_cast<size_t>(b.var)], b.lower, 1e-9) << b.var;
        EXPECT_NEAR(p.UB[static_cast<size_t>(b.var)], b.upper, 1e-9) << b.var;
    }
}

TEST_F(AssemblyTest, EmptyCellsCountAsZero) {
    putFeeds(ws, {{"농후사료", "옥수수", 0, 0, 0, 0, {{"건물", 88}}}});
    LpProblem p;
    buildLp(ws, p);
    EXPECT_EQ(p.C[0], 0);
    EXPECT_EQ(p.UB[0], 0);  // an empty upper limit holds the ingredient at 0
    // With no requirement rows filled, every surplus upper bound is 0 as well.
    for (int k = 0; k < 7; ++k) EXPECT_EQ(p.UB[static_cast<size_t>(1 + k)], 0);
}

TEST_F(AssemblyTest, NutrientLoading) {
    // The names come from 영양소명 as MemoryFarm creates it, twelve of them from 단가 to 인, with no
    // insert by the test.
    ASSERT_TRUE(loadNutrients(ws, farm.db, msgs));
    ASSERT_EQ(ws.nutrients.size(), 12u);
    EXPECT_EQ(ws.nutrients[0].name, "단가");
    EXPECT_EQ(ws.nutrients[11].name, "인");
    EXPECT_EQ(ws.pos단가, 0);
    EXPECT_TRUE(ws.sGrid.column(1).hidden);
    EXPECT_EQ(ws.sGrid.text(0, 4), "TDN\r(%건물)");
    EXPECT_TRUE(msgs.log.empty());

    // Emptying the table makes the load fail with one message, and it also clears the nutrient
    // list and leaves the sheet with a single column.
    farm.db.exec("delete from 영양소명");
    EXPECT_FALSE(loadNutrients(ws, farm.db, msgs));
    EXPECT_EQ(msgs.texts(), std::vector<std::string>{"영양소명이 등록되지 않았습니다."});
    EXPECT_TRUE(ws.nutrients.empty());
    EXPECT_EQ(ws.sGrid.cols(), 1);
}

// Both ingredients start with no composition, so every value checked comes from the group copy or
// the farm table.
TEST_F(AssemblyTest, CompositionRefreshThresholds) {
    putFeeds(ws, {{"농후사료", "옥수수", 0, 0, 10, 0, {}}, {"조사료", "볏짚", 0, 0, 5, 0, {}}});
    // Stored copy, farm table, and whether the farm's value is taken over.
    struct Case {
        const char* name;
        const char* nutrient;
        double stored;
        double library;
        bool replaced;
    };
    // The threshold lies between 0.0005 and 0.002: a farm value that close to the stored copy is
    // left alone, while one farther away replaces it and is marked.
    const Case cases[] = {
        {"옥수수", "TDN", 85.0005, 85, false},  // 0.0005 apart: stays
        {"옥수수", "조단백", 9, 9.002, true},   // 0.002 apart: replaced
        {"옥수수", "단가", 400, 420, true},    {"옥수수", "칼슘", 0.02, 0.02, false},
        {"볏짚", "건물", 0, 40, true},   // not stored yet: taken over
        {"볏짚", "인", 0.1, -1, false},  // the farm table lacks it: the stored value stays
    };
    for (const auto& c : cases) {
        const char* category = std::string(c.name) == "볏짚" ? "조사료" : "농후사료";
        // A stored value of 0 stands for no stored row and a library value of -1 for no farm row,
        // so those cases insert nothing there.
        if (c.stored != 0) farm.stored("A", category, c.name, c.nutrient, c.stored);
        if (c.library >= 0) farm.library(c.name, c.nutrient, c.library);
    }
    farm.library("보리", "단가", 300);                // not chosen: takes no part
    farm.stored("B", "농후사료", "보리", "단가", 1);  // another group's copy: not read

    ASSERT_TRUE(loadComposition(ws, farm.db, "A", msgs));
    int replaced = 0;
    for (const auto& c : cases) {
        const int i = ws.find원료(c.name);
        EXPECT_EQ(marked(i, c.nutrient), c.replaced) << c.name << " " << c.nutrient;
        EXPECT_DOUBLE_EQ(comp(i, c.nutrient), c.replaced ? c.library : c.stored)
            << c.name << " " << c.nutrient;
        replaced += c.replaced;
    }
    EXPECT_EQ(ws.compChanges, replaced);
    EXPECT_EQ(ws.iGrid.text(ws.ingRow(0), icol::단가), "420");
    EXPECT_EQ(ws.iGrid.text(ws.ingRow(1), icol::단가), "");  // no price: 0 shows empty
    EXPECT_EQ(ws.status, CalcStatus::NeedsRecalc);
    // One message however many values changed.
    EXPECT_EQ(msgs.texts(),
              std::vector<std::string>{"원료성분표가 변경되었습니다.\n다시 배합비계산을 하십시오."});
    EXPECT_EQ(msgs.log[0].icon, Icon::Warning);

    // Loading again after the copy was brought up to date changes nothing.
    for (const auto& c : cases)
        if (c.replaced)
            farm.stored("A", std::string(c.name) == "볏짚" ? "조사료" : "농후사료", c.name, c.nutrient,
                        c.library);
    // status is set to Saved so that the next load can show it stays untouched when nothing
    // changes.
    msgs.clear();
    ws.status = CalcStatus::Saved;
    ASSERT_TRUE(loadComposition(ws, farm.db, "A", msgs));
    EXPECT_EQ(ws.compChanges, 0);
    EXPECT_TRUE(msgs.log.empty());
    EXPECT_EQ(ws.status, CalcStatus::Saved);
}

// Each case reads a fresh MemoryFarm whose farm table would raise 옥수수's price to 420, and the
// price cell is set to 999 first, so a failed load that still refreshed prices would show.
TEST_F(AssemblyTest, CompositionReadErrorsStopTheLoading) {
    struct Case {
        const char* what;
        std::function<void(MemoryFarm&)> prepare;
        const char* message;
    };
    const Case cases[] = {
        {"stored ingredient not chosen",
         [](MemoryFarm& f) { f.stored("A", "농후사료", "보리", "단가", 300); },
         "원료성분표 읽기오류: 원료명을 찾을 수 없습니다.\n보리"},
        {"stored nutrient unknown", [](MemoryFarm& f) { f.stored("A", "농후사료", "옥수수", "비타민A", 3); },
         "원료성분표 읽기오류: 영양소명을 찾을 수 없습니다.\n비타민A"},
        {"library nutrient unknown", [](MemoryFarm& f) { f.library("옥수수", "라이신", 0.3); },
         "원료성분표 읽기오류: 영양소명을 찾을 수 없습니다.\n라이신"},
        // The copy is read by name: 가루 (조사료) comes before 옥수수 (농후사료), which its
        // key puts first.
        {"first unreadable row by name",
         [](MemoryFarm& f) {
             f.stored("A", "농후사료", "옥수수", "비타민A", 3);
             f.stored("A", "조사료", "가루", "단가", 5);
         },
         "원료성분표 읽기오류: 원료명을 찾을 수 없습니다.\n가루"},
    };
    for (const auto& c : cases) {
        MemoryFarm f;
        f.library("옥수수", "단가", 420);
        c.prepare(f);
        putFeeds(ws, {{"농후사료", "옥수수", 0, 0, 10, 0, {}}});
        ws.iGrid.setValue(ws.ingRow(0), icol::단가, 999);
        msgs.clear();
        EXPECT_FALSE(loadComposition(ws, f.db, "A", msgs)) << c.what;
        EXPECT_EQ(msgs.texts(), std::vector<std::string>{c.message}) << c.what;
        EXPECT_EQ(msgs.log[0].icon, Icon::Error);
        EXPECT_EQ(ws.iGrid.text(ws.ingRow(0), icol::단가), "999") << c.what;  // prices not refreshed
    }
}
