// The solve of the worksheet: results written back, and a problem the solver refuses.
#include "formulation/solve.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "assembly_fixture.h"
#include "support/temp_home.h"

using namespace ruvanta;
using namespace ruvanta::test;
namespace fs = std::filesystem;

namespace {

struct SolveTest : ::testing::Test {
    FormulationWorksheet ws;
    ScriptedMessages msgs;
    TempFolder temp{"ruvanta-solve"};
    const fs::path& dir = temp.dir();
    SolveRunOptions options;
    void SetUp() override {
        setupWorksheet(ws);
        options.folder = dir.string();
        options.clock = [] { return std::string("2024-05-01 09:30:00"); };
    }
    std::string log(const SolveRunResult& r) {
        std::ifstream in(r.logPath, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

}  // namespace

TEST_F(SolveTest, SolvedRationIsWrittenIntoTheTables) {
    // Straw and corn for 8 kg of dry matter with at least 25 % roughage: straw is cheap,
    // so the dry matter lower limit binds and straw goes to its upper limit.
    putFeeds(ws, {{"조사료", "볏짚", 100, 0, 10, 0, {{"건물", 90}}},
                  {"농후사료", "옥수수", 300, 0, 20, 0, {{"건물", 90}}}});
    putRequirement(ws, "원물섭취량", 8, 0, 200);
    putRequirement(ws, "건물섭취량", 7.2, 100, 110);
    putRequirement(ws, "조사료비율", 25, 0, 500);
    auto run = solveLp(ws, "시험", msgs, options);
    ASSERT_EQ(run.outcome, SolveOutcome::Solved) << log(run);
    EXPECT_EQ(ws.iGrid.text(ws.ingRow(0), icol::배합량), "8");
    EXPECT_EQ(ws.iGrid.text(ws.ingRow(1), icol::배합량), "");
    EXPECT_EQ(ws.rGrid.text(ws.reqRow(ws.pos건물섭취량), rcol::상태), "하한");
    EXPECT_EQ(fs::path(run.logPath).filename(), "시험.log");
    EXPECT_TRUE(msgs.log.empty());
}

TEST_F(SolveTest, ProblemTooLargeIsReportedAndLeavesTheTables) {
    // 32 754 ingredients and 7 rows give n + 2m = 32 768: the solver refuses it.
    const int n = 32754;
    std::vector<Feed> feeds;
    feeds.reserve(n);
    for (int i = 0; i < n; ++i)
        feeds.push_back({"농후사료", "f" + std::to_string(i), 100, 0, 1, 0, {{"건물", 90}}});
    putFeeds(ws, feeds);
    ws.iGrid.setValue(ws.ingRow(0), icol::배합량, 1.5);
    auto run = solveLp(ws, "대형", msgs, options);
    EXPECT_EQ(run.outcome, SolveOutcome::NotSolved);
    EXPECT_FALSE(run.success());
    EXPECT_EQ(msgs.texts(),
              std::vector<std::string>{"배합비 계산을 마치지 못했습니다.\n원료와 요구항목이 너무 많습니다."});
    EXPECT_EQ(ws.iGrid.text(ws.ingRow(0), icol::배합량), "1.5");  // nothing written back
    const std::string text = log(run);
    EXPECT_NE(text.find("\r\nTHE PROBLEM IS NOT SOLVED: "), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 18), "Calculation Fail\r\n");
}
