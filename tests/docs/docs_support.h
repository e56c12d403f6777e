#pragma once
// Reading the manual and the sources for the documentation tests: files of the source tree,
// the text a reader sees in an HTML page, the string literals of a C++ file.
#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace ruvanta::docs_test {

inline std::string sourcePath(const std::string& rel) { return std::string(RUVANTA_SOURCE_ROOT) + "/" + rel; }

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The entities the manual uses, undone.
inline std::string unescapeHtml(const std::string& s) {
    static const std::pair<const char*, const char*> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&nbsp;", " "}, {"&amp;", "&"}};
    std::string out;
    for (size_t i = 0; i < s.size();) {
        bool done = false;
        if (s[i] == '&')
            for (const auto& [name, text] : entities)
                if (s.compare(i, std::char_traits<char>::length(name), name) == 0) {
                    out += text;
                    i += std::char_traits<char>::length(name);
                    done = true;
                    break;
                }
        if (!done) out += s[i++];
    }
    return out;
}

// The text of an HTML page as a reader sees it: tags and the style sheet left out, entities
// undone. Each tag becomes one blank so that words of adjacent cells stay apart.
inline std::string visibleText(const std::string& html) {
    std::string out;
    for (size_t i = 0; i < html.size();) {
        if (html.compare(i, 6, "<style") == 0) {
            const size_t end = html.find("</style>", i);
            i = end == std::string::npos ? html.size() : end + 8;
        } else if (html[i] == '<') {
            const size_t end = html.find('>', i);
            i = end == std::string::npos ? html.size() : end + 1;
            out += ' ';
        } else {
            out += html[i++];
        }
    }
    return unescapeHtml(out);
}

// Some text on both sides of position `at` of `text`, for a failure message.
inline std::string around(const std::string& text, size_t at) {
    if (at == std::string::npos) return {};
    size_t from = at > 60 ? at - 60 : 0;
    while (from > 0 && (static_cast<unsigned char>(text[from]) & 0xC0) == 0x80) --from;
    size_t to = std::min(text.size(), at + 80);
    while (to < text.size() && (static_cast<unsigned char>(text[to]) & 0xC0) == 0x80) ++to;
    return text.substr(from, to - from);
}

// The string literals of a C++ source text, in order: adjacent literals (with only blanks
// and comments between them) joined into one, simple escapes undone, raw strings as written.
// Character literals and comments are stepped over.
inline std::vector<std::string> stringLiterals(const std::string& code) {
    std::vector<std::string> out;
    bool joinable = false;  // only blanks and comments since the last literal
    for (size_t i = 0; i < code.size();) {
        const char c = code[i];
        if (code.compare(i, 2, "//") == 0) {
            const size_t end = code.find('\n', i);
            i = end == std::string::npos ? code.size() : end;
        } else if (code.compare(i, 2, "/*") == 0) {
            const size_t end = code.find("*/", i + 2);
            i = end == std::string::npos ? code.size() : end + 2;
        } else if (c == 'R' && code.compare(i, 2, "R\"") == 0 &&
                   (i == 0 ||
                    !(std::isalnum(static_cast<unsigned char>(code[i - 1])) || code[i - 1] == '_'))) {
            const size_t open = code.find('(', i + 2);
            if (open == std::string::npos) break;
            const std::string close = ")" + code.substr(i + 2, open - i - 2) + "\"";
            const size_t end = code.find(close, open + 1);
            if (end == std::string::npos) break;
            std::string s = code.substr(open + 1, end - open - 1);
            if (joinable && !out.empty())
                out.back() += s;
            else
                out.push_back(s);
            joinable = true;
            i = end + close.size();
        } else if (c == '"') {
            std::string s;
            ++i;
            while (i < code.size() && code[i] != '"') {
                if (code[i] == '\\' && i + 1 < code.size()) {
                    const char e = code[i + 1];
                    s += e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e == '0' ? '\0' : e;
                    i += 2;
                } else {
                    s += code[i++];
                }
            }
            ++i;
            if (joinable && !out.empty())
                out.back() += s;
            else
                out.push_back(s);
            joinable = true;
        } else if (c == '\'') {
            ++i;
            while (i < code.size() && code[i] != '\'') i += code[i] == '\\' ? 2 : 1;
            ++i;
            joinable = false;
        } else {
            if (!std::isspace(static_cast<unsigned char>(c))) joinable = false;
            ++i;
        }
    }
    return out;
}

}  // namespace ruvanta::docs_test
