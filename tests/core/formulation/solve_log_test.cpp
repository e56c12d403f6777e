// The solve log: its number formats, its file name, and two complete logs of small fixed
// problems compared byte for byte with files written by hand.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "lp/lp_log.h"
#include "lp/solve_run.h"
#include "shell/scripted_messages.h"
#include "support/temp_home.h"

namespace fs = std::filesystem;
using namespace ruvanta;

namespace {

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Not taken from __FILE__: a compiler cache may make that path relative to the build folder.
fs::path goldenDir() { return fs::path(RUVANTA_TEST_SOURCE_DIR) / "data"; }

// Two feeds (300 and 100 won/kg; 90 % and 40 % dry matter), as-fed intake 10 to 12 kg,
// dry matter 7 to 8 kg. Traced by hand: 3 iterations of phase 1, 2 of phase 2, ending at
// 4.4 kg and 7.6 kg.
LpProblem twoFeedProblem() {
    LpProblem p;
    p.resize(2, 2);
    p.rowNames = {"원물섭취량", "건물섭취량"};
    p.columnNames = {{"농후사료", "A"}, {"조사료", "B"}};
    p.a(0, 0) = 1;
    p.a(0, 1) = 1;
    p.a(0, 2) = -1;
    p.a(1, 0) = 0.9;
    p.a(1, 1) = 0.4;
    p.a(1, 3) = -1;
    p.C = {300, 100, 0, 0};
    p.LB = {0, 0, 10, 7, 0, 0};
    p.UB = {20, 20, 12, 8, 0, 0};
    return p;
}

// One feed of 20 % protein (200 g per kg) held at most 5 kg against a protein need of
// 1 500 to 2 000 g: phase 1 ends with 1 000 g reached.
LpProblem proteinShortProblem() {
    LpProblem p;
    p.resize(2, 1);
    p.rowNames = {"원물섭취량", "조단백"};
    p.columnNames = {{"농후사료", "A"}};
    p.a(0, 0) = 1;
    p.a(0, 1) = -1;
    p.a(1, 0) = 200;
    p.a(1, 2) = -1;
    p.C = {250, 0, 0};
    p.LB = {0, 0, 1500, 0, 0};
    p.UB = {5, 100, 2000, 0, 0};
    return p;
}

SolveRunResult solveInto(const fs::path& folder, const std::string& group, const LpProblem& source,
                         LpProblem& solved, ScriptedMessages& messages, int* resultsWritten = nullptr) {
    SolveRunHooks hooks;
    hooks.build = [&](LpProblem& p) { p = source; };
    hooks.writeResults = [&](const LpProblem&, const LpSolution&) {
        if (resultsWritten) ++*resultsWritten;
    };
    SolveRunOptions options;
    options.folder = folder.string();
    options.clock = [] { return std::string("2024-05-01 09:30:00"); };
    return runSolve(group, solved, hooks, messages, options);
}

}  // namespace

TEST(SolveLogFormat, NumbersFixedTextAndFields) {
    struct Case {
        double x;
        const char* number;
        const char* fixed;
    };
    const Case cases[] = {
        {3, " 3 ", "3.000"},
        {0, " 0 ", "0.000"},
        {-2.5, "-2.5 ", "-2.500"},
        {1500, " 1500 ", "1500.000"},
        {0.1 + 0.2, " 0.3 ", "0.300"},
        {1234567.5, " 1234567.5 ", "1234567.500"},
        {-0.0004, "-0.0004 ", "0.000"},
        {0.0005, " 0.0005 ", "0.001"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lpNumber(c.x), c.number) << c.x;
        EXPECT_EQ(lpFixed(c.x), c.fixed) << c.x;
    }
    EXPECT_EQ(rightAlign("0.900", 10), "     0.900");
    EXPECT_EQ(rightAlign(lpFixed(1234567.5), 10), "234567.500");  // keeps the last 10 characters
    EXPECT_EQ(rightAlign("조단백", 5), "  조단백");               // counted in characters
    EXPECT_EQ(rightAlign("12", 2), "12");
}

TEST(SolveLogFileName, GroupNamesStayInsideTheLogFolder) {
    struct Case {
        const char* group;
        const char* file;
        bool mapped;
    };
    const Case cases[] = {
        {"거세우 비육 전기", "거세우 비육 전기.log", false},
        {"  비육우  ", "비육우.log", false},  // trimmed only
        {"../../etc/passwd", ".._.._etc_passwd.log", true},
        {"a/b\\c", "a_b_c.log", true},
        {"..", "__.log", true},
        {".", "_.log", true},
        {"   ", "_.log", true},
        {"", "_.log", true},
        {"탭\t줄\n", "탭_줄.log", true},  // the trailing line end is trimmed, the tab mapped
        {"a:b*c?d\"e<f>g|h", "a_b_c_d_e_f_g_h.log", true},
        {"x\x7fy", "x_y.log", true},
        {"bad\xff"
         "byte",
         "bad_byte.log", true},
    };
    for (const auto& c : cases) {
        bool mapped = !c.mapped;
        const std::string file = logFileName(c.group, &mapped);
        EXPECT_EQ(mapped, c.mapped) << c.group;
        // A changed name keeps its readable text and gains "~" and eight hexadecimal digits.
        const std::string readable = std::string(c.file).substr(0, std::strlen(c.file) - 4);
        if (c.mapped) {
            EXPECT_EQ(file.rfind(readable + "~", 0), 0u) << file;
            ASSERT_EQ(file.size(), readable.size() + 13) << file;
            EXPECT_EQ(file.find_first_not_of("0123456789abcdef", readable.size() + 1), file.size() - 4)
                << file;
            EXPECT_EQ(file.substr(file.size() - 4), ".log");
        } else {
            EXPECT_EQ(file, c.file);
        }
    }
    // An overlong name is cut on a character boundary and still opens.
    std::string longName;
    for (int i = 0; i < 150; ++i) longName += "가";
    const std::string file = logFileName(longName);
    EXPECT_LE(file.size(), 255u);
    EXPECT_EQ(file.substr(file.size() - 4), ".log");
    EXPECT_EQ((file.size() - 13) % 3, 0u);
}

TEST(SolveLogFileName, NamesThatReadTheSameKeepLogsOfTheirOwn) {
    const std::vector<std::string> names = {"a\tb", "a\nb", "a/b", "a:b", "a?b", "a_b", "..", "__"};
    std::set<std::string> files;
    for (const auto& n : names) files.insert(logFileName(n));
    EXPECT_EQ(files.size(), names.size());
    EXPECT_EQ(logFileName("a\tb"), logFileName("a\tb"));  // the same group, the same log every time
    EXPECT_EQ(logFileName(" a:b "), logFileName("a:b"));  // surrounding blanks are not part of the name
}

// Farms re-solved at the same time keep their logs in folders of their own: named after the
// farm file, safe as a log name, and apart for farms of the same name in other folders.
TEST(SolveLogFileName, AFarmOfSeveralHasAFolderOfItsOwn) {
    const std::string a = farmLogFolderName("/고객/김씨/농장 A.mdb");
    EXPECT_EQ(a.substr(0, a.size() - 9), "농장 A");
    EXPECT_EQ(a[a.size() - 9], '-');
    EXPECT_EQ(a.find_first_not_of("0123456789abcdef", a.size() - 8), std::string::npos);
    EXPECT_EQ(a, farmLogFolderName("/고객/김씨/농장 A.mdb"));
    EXPECT_NE(a, farmLogFolderName("/고객/박씨/농장 A.mdb"));
    for (const char* path : {"/x/..mdb", "/x/a\\b.mdb", "/x/.mdb", "농장:1.mdb"}) {
        const std::string name = farmLogFolderName(path);
        EXPECT_EQ(name.find_first_of("/\\:"), std::string::npos) << path;
        EXPECT_NE(name.substr(0, 2), "..") << path;
    }
}

TEST(SolveLogFile, UnsafeGroupNameWritesInsideTheFolder) {
    test::TempFolder dir("ruvanta-log");
    const fs::path folder = dir.dir() / "logs";
    fs::create_directories(folder);
    ScriptedMessages messages;
    LpProblem solved;
    auto run = solveInto(folder, "../escape", twoFeedProblem(), solved, messages);
    EXPECT_EQ(run.outcome, SolveOutcome::Solved);
    EXPECT_TRUE(run.nameMapped);
    EXPECT_EQ(fs::path(run.logPath).parent_path(), folder);
    EXPECT_EQ(fs::path(run.logPath).filename().string().rfind(".._escape~", 0), 0u) << run.logPath;
    EXPECT_TRUE(fs::exists(run.logPath));
    EXPECT_FALSE(fs::exists(dir.dir() / "escape.log"));
    EXPECT_TRUE(messages.log.empty());
}

TEST(SolveLogFile, SolvedRunMatchesTheHandWrittenLog) {
    test::TempFolder dir("ruvanta-log");
    ScriptedMessages messages;
    LpProblem solved;
    int written = 0;
    // Trailing blanks of the group name do not reach the file name.
    auto run = solveInto(dir.dir(), "시험축군", twoFeedProblem(), solved, messages, &written);
    ASSERT_EQ(run.outcome, SolveOutcome::Solved);
    EXPECT_TRUE(run.success());
    EXPECT_EQ(written, 1);
    EXPECT_EQ(readFile(run.logPath), readFile(goldenDir() / "solve_log_feasible.log"));
    EXPECT_NEAR(run.solution.value[0], 4.4, 1e-9);
    EXPECT_NEAR(run.solution.value[1], 7.6, 1e-9);

    auto again = solveInto(dir.dir(), "시험축군  ", twoFeedProblem(), solved, messages);
    EXPECT_EQ(again.logPath, run.logPath);
}

TEST(SolveLogFile, InfeasibleRunEndsWithTheInfeasibleList) {
    test::TempFolder dir("ruvanta-log");
    ScriptedMessages messages;
    LpProblem solved;
    int written = 0;
    auto run = solveInto(dir.dir(), "단백부족", proteinShortProblem(), solved, messages, &written);
    ASSERT_EQ(run.outcome, SolveOutcome::Infeasible);
    EXPECT_FALSE(run.success());
    EXPECT_EQ(written, 1);  // the final phase-1 point is still written back
    EXPECT_EQ(readFile(run.logPath), readFile(goldenDir() / "solve_log_infeasible.log"));

    const auto list = infeasibleList(solved, run.solution);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].name, "조단백");
    EXPECT_DOUBLE_EQ(list[0].reached, 1000);
}

TEST(SolveLogFile, AsFedRowIsListedAsMoistureInPercent) {
    // Only the as-fed row is short: 1 feed of at most 5 kg against 10 to 12 kg.
    LpProblem p;
    p.resize(1, 1);
    p.rowNames = {"원물섭취량"};
    p.columnNames = {{"조사료", "볏짚"}};
    p.a(0, 0) = 1;
    p.a(0, 1) = -1;
    p.C = {100, 0};
    p.LB = {0, 10, 0};
    p.UB = {5, 12, 0};
    test::TempFolder dir("ruvanta-log");
    ScriptedMessages messages;
    LpProblem solved;
    auto run = solveInto(dir.dir(), "원물부족", p, solved, messages);
    ASSERT_EQ(run.outcome, SolveOutcome::Infeasible);
    const std::string log = readFile(run.logPath);
    EXPECT_NE(log.find("Infeasible list\r\ninf 0 수분 1  1000  500  1200 \r\ninf 1  0  0  0  0 \r\n"),
              std::string::npos)
        << log;
}

TEST(SolveLogFile, UnopenableLogShowsTheErrorAndSolvesNothing) {
    test::TempFolder dir("ruvanta-log");
    ScriptedMessages messages;
    LpProblem solved;
    int written = 0;
    bool built = false;
    SolveRunHooks hooks;
    hooks.build = [&](LpProblem& p) {
        built = true;
        p = twoFeedProblem();
    };
    hooks.writeResults = [&](const LpProblem&, const LpSolution&) { ++written; };
    SolveRunOptions options;
    options.folder = (dir.dir() / "missing" / "folder").string();
    auto run = runSolve("축군", solved, hooks, messages, options);
    EXPECT_EQ(run.outcome, SolveOutcome::LogFailed);
    EXPECT_FALSE(built);
    EXPECT_EQ(written, 0);
    ASSERT_EQ(messages.log.size(), 1u);
    // What failed and where, in Korean, then the system's description.
    EXPECT_EQ(messages.log[0].text,
              "계산 기록 파일(" + run.logPath +
                  ")을 만들 수 없습니다.\n기록 폴더가 있는지, 쓸 수 있는지 확인하십시오.\n"
                  "(No such file or directory)");
    EXPECT_EQ(messages.log[0].icon, Icon::None);
    EXPECT_EQ(messages.log[0].buttons, Buttons::Ok);
}
