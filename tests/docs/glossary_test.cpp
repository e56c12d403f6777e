// One name for each thing: docs/glossary.md lists, for each term, the words not to use in its
// place. The user manual and the program's own strings (the string literals under src/) must
// not contain them, apart from the fixed wordings listed below.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "docs_support.h"

namespace fs = std::filesystem;
using namespace ruvanta::docs_test;

namespace {

// A word not to use, with the term to use instead.
struct Variant {
    std::string word;
    std::string term;
};

// The words of both tables of the glossary: in each table row the backticked words of the
// column "쓰지 않는 말", with the row's first column as the term.
std::vector<Variant> glossaryVariants() {
    std::vector<Variant> out;
    std::istringstream in(readFile(sourcePath("docs/glossary.md")));
    std::string line;
    int wordColumn = -1;
    while (std::getline(in, line)) {
        if (line.rfind("|", 0) != 0) {
            wordColumn = -1;
            continue;
        }
        std::vector<std::string> cells;
        size_t at = 1;
        while (at < line.size()) {
            const size_t bar = line.find('|', at);
            if (bar == std::string::npos) break;
            cells.push_back(line.substr(at, bar - at));
            at = bar + 1;
        }
        if (wordColumn < 0) {  // the header row names the column
            for (size_t c = 0; c < cells.size(); ++c)
                if (cells[c].find("쓰지 않는 말") != std::string::npos) wordColumn = static_cast<int>(c);
            continue;
        }
        if (static_cast<size_t>(wordColumn) >= cells.size()) continue;
        const std::string& words = cells[static_cast<size_t>(wordColumn)];
        const std::string term = wordColumn == 0 ? cells.back() : cells[0];
        for (size_t open = words.find('`'); open != std::string::npos; open = words.find('`', open)) {
            const size_t close = words.find('`', open + 1);
            if (close == std::string::npos) break;
            out.push_back({words.substr(open + 1, close - open - 1), term});
            open = close + 1;
        }
    }
    return out;
}

// Words that merely contain a listed word: "제한도" is 제한 with the particle 도, not 한도.
const std::vector<std::string> kCompounds = {"제한도"};

// Where `word` occurs in `text` as itself, not as a part of one of kCompounds; npos if nowhere.
size_t findWord(const std::string& text, const std::string& word) {
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        bool inCompound = false;
        for (const std::string& c : kCompounds)
            for (size_t in = c.find(word); in != std::string::npos && !inCompound; in = c.find(word, in + 1))
                inCompound = at >= in && text.compare(at - in, c.size(), c) == 0;
        if (!inCompound) return at;
    }
    return std::string::npos;
}

// Texts that keep a listed word on purpose: the fixed wordings of windows and messages, which
// are kept exactly as they stand (and one token that is no text for the user). Each entry: a word, and a text
// in which it is allowed.
const std::vector<std::pair<std::string, std::string>> kFixedWordings = {
    // The export's questions and refusal about the workbook it writes.
    {"엑셀파일", "저장하려는 엑셀파일과 같은 이름의 파일이 열려있습니다."},
    {"엑셀파일", "작성한 엑셀파일을 열까요?"},
    // The export's file dialog filter.
    {"엑셀 자료파일", "엑셀 자료파일 (*.xlsx)"},
    // The status line of the selection window and of the search dialog.
    {"더블클릭", "원료선택을 취소하려면 원료명을 더블클릭 하십시오"},
    {"더블클릭", "원료를 선택 또는 선택을 취소하려면 원료명을 더블클릭 하십시오"},
    // The title of the group copy's name dialog and of its messages.
    {"다른이름으로", "축군 다른이름으로 저장"},
    // Not a text for the user: the token the XML reader looks for.
    {"CDATA", "<![CDATA["},
};

// Program strings that still use a listed word, to be changed (the changes are written up
// for the maintainers). Each entry: file under src/, word, a part of the literal. Remove an
// entry when its string has changed; an entry that no longer matches fails the test.
const std::vector<std::tuple<std::string, std::string, std::string>> kKnownOffenders = {};

// Files whose strings never reach the user: the XML parser's own diagnostics, kept for the
// tests and the fuzzing (the reading messages give the sheet and the place instead).
const std::vector<std::string> kNotShownToUser = {"src/core/workbooks/xml_pull.cpp"};

// A literal that names an object (a control, a window) rather than saying something.
bool isObjectName(const std::string& s) {
    static const std::regex name(R"(^(cmd|cmb|txt|lbl|chk|pic|mnu|frm|mdl|fra)\S*$)");
    return std::regex_match(s, name);
}

// The program's strings: every string literal of the C++ files under src/, adjacent literals
// joined, with the file each comes from.
std::vector<std::pair<std::string, std::string>> programStrings() {
    std::vector<std::pair<std::string, std::string>> out;
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(sourcePath("src"))) {
        const auto ext = e.path().extension();
        if (e.is_regular_file() && (ext == ".cpp" || ext == ".h")) files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) {
        const std::string rel = fs::relative(f, sourcePath("")).generic_string();
        if (std::find(kNotShownToUser.begin(), kNotShownToUser.end(), rel) != kNotShownToUser.end()) continue;
        for (const std::string& s : stringLiterals(readFile(f.string())))
            if (!isObjectName(s)) out.emplace_back(rel, s);
    }
    return out;
}

}  // namespace

TEST(Glossary, ListsItsWords) {
    const auto variants = glossaryVariants();
    std::set<std::string> words;
    for (const auto& v : variants) words.insert(v.word);
    for (const char* w : {"급여량", "한도", "가격 범위", "더블클릭", "조단백질", "일당증체량", "FreeXL"})
        EXPECT_TRUE(words.count(w)) << w;
}

TEST(Glossary, ManualUsesTheTerms) {
    const std::string text = visibleText(readFile(sourcePath("docs/manual/index.html")));
    for (const Variant& v : glossaryVariants()) {
        const size_t at = findWord(text, v.word);
        EXPECT_EQ(at, std::string::npos) << "the manual uses \"" << v.word << "\" (write \"" << v.term
                                         << "\"): …" << around(text, at) << "…";
    }
}

TEST(Glossary, ProgramStringsUseTheTerms) {
    const auto variants = glossaryVariants();
    const auto strings = programStrings();
    std::vector<bool> offenderSeen(kKnownOffenders.size(), false);
    for (const auto& [file, s] : strings)
        for (const Variant& v : variants) {
            if (findWord(s, v.word) == std::string::npos) continue;
            bool allowed = false;
            for (const auto& [word, text] : kFixedWordings)
                allowed = allowed || (word == v.word && s.find(text) != std::string::npos);
            for (size_t i = 0; i < kKnownOffenders.size() && !allowed; ++i) {
                const auto& [f, word, part] = kKnownOffenders[i];
                if (f == file && word == v.word && s.find(part) != std::string::npos) {
                    allowed = true;
                    offenderSeen[i] = true;
                }
            }
            EXPECT_TRUE(allowed) << file << ": \"" << s << "\" uses \"" << v.word << "\" (write \"" << v.term
                                 << "\")";
        }
    for (size_t i = 0; i < kKnownOffenders.size(); ++i)
        EXPECT_TRUE(offenderSeen[i]) << "no string of " << std::get<0>(kKnownOffenders[i]) << " holds \""
                                     << std::get<2>(kKnownOffenders[i])
                                     << "\" any more: remove the entry from kKnownOffenders";
}

TEST(Glossary, LiteralReaderJoinsAndUnescapes) {
    // The reader the test above relies on: adjacent literals joined, escapes undone,
    // comments, character literals and raw strings handled.
    const std::string code = R"src(
        // "in a comment"
        /* "in a block" */
        const char* a = "one " "two\n" /* between */ "three";
        char q = '"';
        auto r = R"x(raw "text")x";
        f("a\"b", 'x', "c");
    )src";
    const std::vector<std::string> expected = {"one two\nthree", "raw \"text\"", "a\"b", "c"};
    EXPECT_EQ(stringLiterals(code), expected);
    EXPECT_EQ(findWord("원료의 제한도 바꿉니다", "한도"), std::string::npos);
    EXPECT_EQ(findWord("제한도 한도", "한도"), 10u);
}
