// A ration made on a real farm file from start to end, as the user makes it: a new group, a
// kind, feeds, the calculation, the save, and the same worksheet after reopening; and a
// group whose limits no mix of its feeds can meet.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "formulation/group_commands.h"
#include "formulation/group_manage.h"
#include "formulation/model_assembly.h"
#include "group_store_support.h"
#include "lp/lp_log.h"
#include "lp/lp_problem.h"
#include "lp/simplex.h"

using namespace ruvanta;
using namespace ruvanta::test;

namespace {

class EndToEndTest : public FarmFixture {
protected:
    // Chooses library feeds for a group with their upper limits, as the selection window stores them.
    void choose(const std::string& group, const std::vector<std::pair<std::string, double>>& feeds) {
        for (const auto& [name, upper] : feeds) {
            SQLite::Statement c(db(), "select 원료구분 from 원료명 where 원료명 = ?");
            c.bind(1, name);
            ASSERT_TRUE(c.executeStep()) << name;
            chooseIngredient(group, c.getColumn(0).getString(), name, upper);
        }
    }
    RationWindowModel& addGroup(const std::string& name) {
        RationWindowModel& w = *model;
        cmd축군_추가_Click(
            w, [&](const std::string&, const std::string&) { return std::optional<std::string>(name); });
        return w;
    }
    // Every cell text of the four tables.
    static std::vector<std::string> snapshot(const FormulationWorksheet& ws) {
        std::vector<std::string> out;
        for (const Grid* g : {&ws.pGrid, &ws.rGrid, &ws.sGrid, &ws.iGrid})
            for (int r = 0; r < g->rows(); ++r)
                for (int c = 0; c < g->cols(); ++c)
                    out.push_back(std::to_string(r) + "," + std::to_string(c) + ":" + g->displayText(r, c));
        return out;
    }
    static std::string readFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

const std::vector<std::pair<std::string, double>> kFeeds = {
    {"옥수수", 12},  {"대두박", 2},           {"소맥피", 3},
    {"미강", 1.5},   {"티모시", 5},           {"이탈리안라이그라스 건초", 5},
    {"석회석", 0.2}, {"인산칼슘(DCP)", 0.15}, {"물", 8}};

}  // namespace

TEST_F(EndToEndTest, CreateChooseSolveSaveReopen) {
    RationWindowModel& w = openWindow();
    EXPECT_EQ(msgs.texts(), std::vector<std::string>{kMsgNoGroups});
    msgs.clear();

    addGroup("거세우 비육");
    ASSERT_EQ(w.cur축군명, "거세우 비육");
    EXPECT_EQ(msgs.texts(), std::vector<std::string>{"축종을 선택하십시오."});  // no requirement rows yet
    for (int c = 1; c < pcol::count; ++c) EXPECT_TRUE(w.ws.pGrid.column(c).hidden) << c;

    // Choosing the kind fills the stage defaults and the requirements.
    w.paramTable.chooseKind("거세우 육성 및 비육");
    w.paramTable.chooseStage("비육 전기");
    const FormulationWorksheet& ws = w.ws;
    for (int p = 0; p < static_cast<int>(ws.items.size()); ++p)
        EXPECT_GT(ws.rGrid.value(ws.reqRow(p), rcol::요구량), 0) << ws.items[static_cast<size_t>(p)].name;
    EXPECT_EQ(ws.status, CalcStatus::NeedsRecalc);

    // The feeds, chosen in the selection window, come back through flush원료.
    choose(w.cur축군명, kFeeds);
    w.flush원료();
    ASSERT_EQ(ws.ingredientCount(), static_cast<int>(kFeeds.size()));
    msgs.clear();

    w.calc배합비();
    ASSERT_EQ(w.lastSolve.outcome, SolveOutcome::Solved) << ::testing::PrintToString(msgs.texts());
    EXPECT_EQ(statusText(ws.status), "계산 완료");

    // Every requirement is met within its limits (supplies are shown to 2 decimals).
    for (int p = 0; p < static_cast<int>(ws.items.size()); ++p) {
        const int r = ws.reqRow(p);
        const double need = ws.rGrid.value(r, rcol::요구량);
        const double supply = ws.rGrid.value(r, rcol::공급량);
        const double lo = need * ws.rGrid.value(r, rcol::하한) / 100,
                     hi = need * ws.rGrid.value(r, rcol::상한) / 100;
        const double slack = ws.items[static_cast<size_t>(p)].name == "수분함량" ? 0.1 : 0.01;
        EXPECT_GE(supply, lo - slack) << ws.items[static_cast<size_t>(p)].name;
        EXPECT_LE(supply, hi + slack) << ws.items[static_cast<size_t>(p)].name;
    }
    // The ration's cost is the sum of price x amount, as the solver found it.
    FormulationWorksheet copy = ws;
    LpProblem p;
    buildLp(copy, p);
    const LpSolution x = runSimplex(p, {});
    ASSERT_EQ(x.status, SimplexStatus::Solved);
    double objective = 0, shown = 0;
    for (int k = 0; k < p.n; ++k) objective += p.C[static_cast<size_t>(k)] * x.value[static_cast<size_t>(k)];
    for (int i = 0; i < ws.ingredientCount(); ++i)
        shown += ws.iGrid.value(ws.ingRow(i), icol::단가) * ws.iGrid.value(ws.ingRow(i), icol::배합량);
    EXPECT_NEAR(shown, objective, 0.5);  // amounts are shown to 3 decimals
    const double total = ws.iGrid.value(kTotalsRow, icol::배합량);
    EXPECT_NEAR(ws.iGrid.value(kTotalsRow, icol::금액) * total, objective, 1.5);
    EXPECT_EQ(ws.iGrid.text(kTotalsRow, icol::배합비), "100");

    // Saved, closed, reopened: the same worksheet.
    w.cmd저장_Click();
    EXPECT_FALSE(ws.unsaved);
    const auto before = snapshot(ws);
    msgs.clear();
    RationWindowModel& again = openWindow();
    EXPECT_EQ(again.cur축군명, "거세우 비육");
    EXPECT_TRUE(msgs.log.empty()) << ::testing::PrintToString(msgs.texts());
    EXPECT_EQ(again.ws.status, CalcStatus::Saved);
    EXPECT_EQ(snapshot(again.ws), before);
}

TEST_F(EndToEndTest, InfeasibleGroupKeepsTheFinalPhaseOnePoint) {
    RationWindowModel& w = openWindow();
    addGroup("단백부족");
    w.paramTable.chooseKind("거세우 육성 및 비육");
    w.paramTable.chooseStage("비육 전기");
    // Corn and water only: far too little protein.
    choose(w.cur축군명, {{"옥수수", 12}, {"물", 8}});
    w.flush원료();
    msgs.clear();
    w.calc배합비();
    ASSERT_EQ(w.lastSolve.outcome, SolveOutcome::Infeasible);
    EXPECT_EQ(statusText(w.ws.status), "허용범위 초과");
    EXPECT_TRUE(msgs.log.empty()) << ::testing::PrintToString(msgs.texts());

    const std::string log = readFile(w.lastSolve.logPath);
    EXPECT_NE(log.find("\r\nTHE PROBLEM IS INFEASIBLE.\r\n\r\nCalculation Fail\r\nInfeasible list\r\n"),
              std::string::npos);
    // The first entry names a requirement, and the amounts the solver reached are in the table.
    const auto at = log.find("Infeasible list\r\ninf 0 ");
    ASSERT_NE(at, std::string::npos);
    const std::string entry = log.substr(at + 17, log.find("\r\n", at + 17) - at - 17);
    EXPECT_EQ(entry.rfind("inf 0 ", 0), 0u) << entry;
    EXPECT_NE(entry.find_first_not_of("inf0 "), std::string::npos) << entry;

    const FormulationWorksheet& ws = w.ws;
    FormulationWorksheet copy = ws;
    LpProblem p;
    buildLp(copy, p);
    const LpSolution x = runSimplex(p, {});
    ASSERT_EQ(x.status, SimplexStatus::Infeasible);
    for (int k = 0; k < p.n; ++k) {
        const int r = ws.ingRow(ws.find원료(p.columnNames[static_cast<size_t>(k)].name));
        EXPECT_NEAR(ws.iGrid.value(r, icol::배합량), x.value[static_cast<size_t>(k)], 0.0005);
    }
    const auto list = infeasibleList(p, x);
    ASSERT_FALSE(list.empty());
    const int row = ws.reqRow(ws.find요구항목(list[0].name == "수분" ? "원물섭취량" : list[0].name));
    const double reached = list[0].name == "수분" ? list[0].reached / 100 : list[0].reached;
    EXPECT_NEAR(ws.rGrid.value(row, rcol::공급량), reached, 0.05);  // the activity the solver reached
    EXPECT_EQ(ws.rGrid.cell(ws.reqRow(ws.pos조단백), rcol::편차).fore, (Rgb{0, 0, 255}));  // protein short
}

TEST_F(EndToEndTest, PriceSavesReachOtherGroupsAndZeroContentsAreDeleted) {
    RationWindowModel& w = openWindow();
    for (const char* g : {"가", "나"}) {
        addGroup(g);
        w.paramTable.chooseKind("거세우 육성 및 비육");
        choose(g, {{"옥수수", 12}, {"대두박", 2}});
        w.flush원료();
        w.cmd저장_Click();
    }
    ASSERT_EQ(w.cur축군명, "나");
    const int corn = w.ws.ingRow(w.ws.find원료("옥수수"));
    const int soy = w.ws.ingRow(w.ws.find원료("대두박"));
    w.ingredientTable.edit(corn, icol::단가, "250");
    w.ingredientTable.deleteKey(soy, icol::단가);  // an empty price is a zero content
    w.cmd저장_Click();

    struct Case {
        const char* sql;
        double expected;
    };
    const Case cases[] = {
        {"select 함량 from 원료성분표 where 원료명 = '옥수수' and 영양소명 = '단가'", 250},
        {"select 함량 from 축군원료성분표 where 축군명 = '가' and 원료명 = '옥수수' and 영양소명 = '단가'",
         250},
        {"select count(*) from 원료성분표 where 원료명 = '대두박' and 영양소명 = '단가'", 0},
        {"select count(*) from 축군원료성분표 where 축군명 = '가' and 원료명 = '대두박' and 영양소명 = "
         "'단가'",
         0},
        {"select count(*) from 원료성분표 where 함량 = 0", 0},
        {"select count(*) from 축군원료성분표 where 함량 = 0", 0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(scalar(c.sql), c.expected) << c.sql;
}
