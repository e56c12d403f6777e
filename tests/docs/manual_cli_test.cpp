// The command-line examples of the manual are run, and what they print is what the manual
// shows. An example is a <pre data-cli> block: its first line is the command as typed
// ("$ ruvanta-cli ..."), the other lines are lines of its output (stdout and stderr), in
// order; a line "…" stands for lines left out, and "…" inside a line for any text. The
// attribute's value, when given, is the exit status (0 otherwise). The examples run one
// after another in one folder, so the first one makes the farm the others use.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "docs_support.h"
#include "support/temp_home.h"

using namespace ruvanta::docs_test;

namespace {

struct Example {
    std::vector<std::string> args;
    std::vector<std::string> lines;
    int status = 0;
};

// The words of a command line: blanks separate, double quotes group.
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::string w;
    bool quoted = false, any = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if (c == ' ' && !quoted) {
            if (any) out.push_back(w);
            w.clear();
            any = false;
        } else {
            w += c;
            any = true;
        }
    }
    if (any) out.push_back(w);
    return out;
}

std::vector<Example> examples(const std::string& html) {
    std::vector<Example> out;
    static const std::regex pre(R"re(<pre[^>]*data-cli(="(\d+)")?[^>]*>([^<]*)</pre>)re");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), pre); it != std::sregex_iterator(); ++it) {
        Example e;
        e.status = (*it)[2].matched ? std::stoi((*it)[2]) : 0;
        std::istringstream in(unescapeHtml((*it)[3]));
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() && e.args.empty()) continue;
            if (e.args.empty()) {
                EXPECT_EQ(line.rfind("$ ruvanta-cli ", 0), 0u) << line;
                e.args = words(line.substr(14));
            } else {
                e.lines.push_back(line);
            }
        }
        out.push_back(e);
    }
    return out;
}

std::string quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Runs the command line tool in `folder`; its stdout and stderr together, and its status.
std::pair<std::string, int> run(const std::string& folder, const std::vector<std::string>& args) {
    std::string cmd = "cd " + quoted(folder) + " && " + quoted(RUVANTA_CLI);
    for (const auto& a : args) cmd += " " + quoted(a);
    cmd += " 2>&1";
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return {"", -1};
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    const int status = pclose(p);
    return {out, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

// A line with every run of blanks and tabs as one blank, none at the ends: the manual lines
// its columns up with blanks where the tool puts tabs.
std::string squeezed(const std::string& line) {
    std::string out;
    for (char c : line) {
        if (c == ' ' || c == '\t' || c == '\r') {
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += c;
        }
    }
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// A line of the manual as a pattern: "…" matches any text, the rest literally; blanks and
// tabs count as in squeezed().
bool lineMatches(const std::string& manualLine, const std::string& outputLine) {
    const std::string pattern = squeezed(manualLine);
    const std::string line = squeezed(outputLine);
    std::string re;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern.compare(i, 3, "…") == 0) {
            re += ".*";
            i += 2;
        } else if (std::string("\\^$.|?*+()[]{}").find(pattern[i]) != std::string::npos) {
            re += std::string("\\") + pattern[i];
        } else {
            re += pattern[i];
        }
    }
    return std::regex_match(line, std::regex(re));
}

// Whether the manual's lines appear in the output in their order; a line "…" of the manual
// allows output lines between its neighbours, otherwise the lines follow one another.
bool shows(const std::vector<std::string>& manual, const std::vector<std::string>& output,
           std::string& missing) {
    size_t at = 0;
    bool gap = true;  // the first line may come after others
    for (const std::string& m : manual) {
        if (m == "…") {
            gap = true;
            continue;
        }
        bool found = false;
        for (size_t i = at; i < output.size(); ++i) {
            if (lineMatches(m, output[i])) {
                found = true;
                at = i + 1;
                break;
            }
            if (!gap) break;
        }
        if (!found) {
            missing = m;
            return false;
        }
        gap = false;
    }
    return true;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string l;
    while (std::getline(in, l)) out.push_back(l);
    return out;
}

}  // namespace

TEST(ManualCommandLine, EveryExampleRunsAsShown) {
    ruvanta::test::TempHome home("ruvanta-docs-cli");
    home.installLibrary();
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const auto all = examples(readFile(sourcePath("docs/manual/index.html")));
    ASSERT_GE(all.size(), 9u) << "every command has an example";
    const std::string folder = home.dir().string();
    for (const Example& e : all) {
        // The report commands draw with Qt: a build without the windows has none.
        if (!RUVANTA_CLI_HAS_REPORTS && !e.args.empty() && e.args[0].find("report") != std::string::npos)
            continue;
        std::string line;
        for (const auto& a : e.args) line += " " + a;
        const auto [out, status] = run(folder, e.args);
        EXPECT_EQ(status, e.status) << "ruvanta-cli" << line << "\n" << out;
        std::string missing;
        EXPECT_TRUE(shows(e.lines, lines(out), missing))
            << "ruvanta-cli" << line << " does not print the manual's line\n  " << missing << "\nbut:\n"
            << out;
    }
}

TEST(ManualCommandLine, ExamplesAreReadAsWritten) {
    const auto e = examples(
        "<pre class=\"cli\" data-cli=\"3\">$ ruvanta-cli solve 농장.mdb \"거세우 비육 후기\"\n"
        "결과\t허용범위 초과\n…\n배합비용 &lt;…&gt;\n</pre>");
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].status, 3);
    EXPECT_EQ(e[0].args, (std::vector<std::string>{"solve", "농장.mdb", "거세우 비육 후기"}));
    ASSERT_EQ(e[0].lines.size(), 3u);
    std::string missing;
    EXPECT_TRUE(shows(e[0].lines, {"축군\tX", "결과\t허용범위 초과", "a", "b", "배합비용 <12>"}, missing));
    EXPECT_FALSE(shows(e[0].lines, {"결과\t계산 완료", "배합비용 <12>"}, missing));
    EXPECT_EQ(missing, "결과\t허용범위 초과");
    // Without "…" the lines follow one another.
    EXPECT_FALSE(shows({"a", "b"}, {"a", "x", "b"}, missing));
    EXPECT_TRUE(lineMatches("파일 …를 만들었습니다.", "파일 /tmp/x.mdb를 만들었습니다."));
}
