/*
 * Formats numbers and text for the solve log, builds log file and folder names from free-text
 * group names and farm paths, and writes the problem matrices and the infeasible list through
 * SolveLog. SolveLog owns one FILE handle: write and line do nothing until open succeeds, and
 * close or the destructor releases it. writeProblem and writeInfeasibleList only read the problem
 * and the solution and append lines.
 */
#include "lp/lp_log.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "shell/numbers.h"
#include "shell/text.h"

namespace ruvanta {
namespace {

// UTF-8 continuation bytes have the bit pattern 10xxxxxx, so counting every other byte counts code
// points.
bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Most bytes of a log name before ".log"; file systems allow 255.
constexpr size_t kMaxNameBytes = 200;

// A short, stable mark of a group name (FNV-1a, 32 bits, as 8 hexadecimal digits): two names
// that map to the same readable text still get logs of their own.
std::string nameMark(std::string_view name) {
    uint32_t h = 2166136261u;
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08x", h);
    return buf;
}

}  // namespace

std::string lpNumber(double x) {
    // Zero and non-finite values both print as zero. A negative number puts its sign where the
    // leading blank would be, so items stay the same width whatever their sign.
    if (x == 0 || !std::isfinite(x)) return " 0 ";
    if (x < 0) return "-" + numberText(-x) + " ";
    return " " + numberText(x) + " ";
}

std::string lpFixed(double x) {
    // Most coefficients of a ration's matrix are zeros: the log spends its time on them.
    if (x == 0 && !std::signbit(x)) return "0.000";
    // Negative zero skips the shortcut above and goes through formatNumber.
    return formatNumber(x, "#####0.000");
}

std::string rightAlign(std::string_view s, int w) {
    // A width of zero or less gives an empty string, not the whole text.
    if (w <= 0) return {};
    size_t count = 0;  // code points
    for (const char c : s)
        if (!isContinuation(static_cast<unsigned char>(c))) ++count;
    const size_t width = static_cast<size_t>(w);
    if (count < width) {
        std::string out(width - count, ' ');
        out += s;
        return out;
    }
    // The last `width` code points.
    size_t skip = count - width, i = 0;
    // Walks to the code point that starts the kept tail. For "abcde" and w 3, skip starts at 2,
    // counts down at 'a' and 'b', and the loop breaks at 'c', giving "cde". Continuation bytes
    // never count down skip, so a multi-byte character is never split.
    for (; i < s.size(); ++i)
        if (!isContinuation(static_cast<unsigned char>(s[i])) && skip-- == 0) break;
    return std::string(s.substr(i));
}

std::string logFileName(std::string_view groupName, bool* mapped) {
    // Trimming alone does not count as a change, so a name that only had surrounding blanks gets
    // no mark.
    std::string name = trim(groupName);
    std::string out;
    bool changed = false;
    for (size_t i = 0; i < name.size();) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        size_t len = utf8SequenceLength(c);
        bool bad = false;
        size_t step = len;
        if (len == 1) {
            // A single byte is replaced if it is a control character, DEL, any lone byte of 0x80
            // or above, or a separator or reserved character: "a/b" becomes "a_b".
            bad = c < 0x20 || c == 0x7F || c >= 0x80 || std::strchr("/\\:*?\"<>|", c) != nullptr;
        } else {
            bool complete = i + len <= name.size();
            for (size_t k = 1; complete && k < len; ++k)
                if (!isContinuation(static_cast<unsigned char>(name[i + k]))) complete = false;
            if (!complete) {
                bad = true;  // a broken sequence: replace its first byte, look at the rest anew
                step = 1;
            } else if (c == 0xC2 && static_cast<unsigned char>(name[i + 1]) < 0xA0) {
                bad = true;  // C1 control characters U+0080..U+009F
            }
        }
        size_t add = bad ? 1 : len;
        // The limit is checked before appending, so a character that would not fit is dropped
        // whole rather than cut. The cut counts as a change, so the mark is added. The mark and
        // ".log" come on top of the 200 bytes.
        if (out.size() + add > kMaxNameBytes) {
            changed = true;
            break;
        }
        if (bad) {
            out.push_back('_');
            changed = true;
        } else {
            out.append(name, i, len);
        }
        i += step;
    }
    // Each dot of a name made only of dots becomes '_', so "." gives "_" and ".." gives "__"; an
    // empty name gives "_".
    if (out.empty() || out.find_first_not_of('.') == std::string::npos) {
        // "", "." and ".." would name no file of their own, or a folder.
        std::string safe(out.size(), '_');
        if (safe.empty()) safe = "_";
        out = safe;
        changed = true;
    }
    if (mapped) *mapped = changed;
    // The mark is taken from the trimmed name, so names that differ only in surrounding blanks map
    // to one log.
    if (changed) out += "~" + nameMark(name);
    return out + ".log";
}

std::string farmLogFolderName(std::string_view farmPath) {
    std::string stem = std::filesystem::path(std::string(farmPath)).stem().string();
    std::string name = logFileName(stem);
    // logFileName always ends in ".log", so dropping four bytes leaves the cleaned stem.
    name.resize(name.size() - 4);  // without ".log"
    // The mark covers the whole path, so farms with the same stem in different folders get
    // different folders.
    return name + "-" + nameMark(farmPath);
}

SolveLog::~SolveLog() { close(); }

bool SolveLog::open(const std::string& path, std::string& error) {
    // Closing first means a second open does not leave the previous handle open.
    close();
    // Binary mode writes the CR LF from line byte for byte, with no newline translation.
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        error = "계산 기록 파일(" + path +
                ")을 만들 수 없습니다.\n기록 폴더가 있는지, 쓸 수 있는지 확인하십시오.\n(" +
                std::strerror(errno) + ")";
        return false;
    }
    return true;
}

void SolveLog::write(std::string_view text) {
    // Writes made before a successful open, or after close, are dropped without notice.
    if (file_ && !text.empty()) std::fwrite(text.data(), 1, text.size(), file_);
}

void SolveLog::line(std::string_view text) {
    write(text);
    write("\r\n");
}

void SolveLog::close() {
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
}

namespace {

std::string numberLine(int count, int width, const std::string& lead = {}) {
    std::string out = lead;
    // Column numbers count from 1, each right-aligned to the same width as the values below it.
    for (int j = 1; j <= count; ++j) out += rightAlign(std::to_string(j), width);
    return out;
}

std::string valueLine(const std::vector<double>& values, int count, int width) {
    std::string out;
    for (int j = 0; j < count; ++j)
        out += rightAlign(lpFixed(j < static_cast<int>(values.size()) ? values[static_cast<size_t>(j)] : 0),
                          width);
    return out;
}

}  // namespace

void writeProblem(SolveLog& log, const LpProblem& p) {
    // N leaves out the m artificial columns, which have no entries in A.
    const int N = p.n + p.m;
    log.line("A Matrix:");
    log.line();
    log.line(numberLine(N, 10, "  "));
    for (int k = 0; k < p.m; ++k) {
        std::string row = rightAlign(std::to_string(k + 1), 2);
        for (int j = 0; j < N; ++j) row += rightAlign(lpFixed(p.a(k, j)), 10);
        log.line(row);
    }
    log.line();
    log.line("B Matrix:");
    log.line();
    log.line(numberLine(p.m, 9));
    log.line();
    log.line(valueLine(p.B, p.m, 9));
    log.line();
    log.line("C Matrix:");
    log.line(numberLine(N, 9));
    log.line();
    log.line(valueLine(p.C, N, 9));
    log.line();
    log.line("LB Matrix:");
    log.line(numberLine(N, 9));
    log.line();
    log.line(valueLine(p.LB, N, 9));
    log.line();
    log.line("UB Matrix:");
    // Unlike C and LB, UB gets no column-number line of its own.
    log.line(valueLine(p.UB, N, 9));
    log.line();
}

std::vector<InfeasibleEntry> infeasibleList(const LpProblem& p, const LpSolution& s) {
    // The list always has n + m entries, whether or not they are filled. This holds even when the
    // size check below returns early.
    std::vector<InfeasibleEntry> list(static_cast<size_t>(p.n + p.m));
    size_t count = 0;
    const size_t vars = static_cast<size_t>(p.variableCount());
    if (s.position.size() < vars || s.value.size() < vars || p.LB.size() < vars || p.UB.size() < vars)
        return list;
    // The artificial of row k can only ever be basic in basis row k (it starts there and,
    // once it has left, never enters again), so row order is basis order.
    for (int k = 0; k < p.m; ++k) {
        const size_t art = static_cast<size_t>(p.n + p.m + k);
        const double v = s.value[art];
        // Position 0 marks a basic variable. An artificial that is basic at exactly 0 is not
        // reported.
        if (s.position[art] != 0 || v == 0) continue;
        const size_t rowVar = static_cast<size_t>(p.n + k);
        InfeasibleEntry& e = list[count++];
        e.index = p.n + k;
        e.lower = p.LB[rowVar];
        e.upper = p.UB[rowVar];
        // A positive artificial means the row fell short of its lower limit by v: a lower limit of
        // 10 and v of 3 give reached 7. A negative artificial means the row ran over its upper
        // limit by -v.
        e.reached = v > 0 ? e.lower - v : e.upper - v;
        // Row 0 is the as-fed moisture row. It is reported under its own name and in percent.
        if (k == 0) {
            e.name = "수분";
            e.lower *= 100;
            e.reached *= 100;
            e.upper *= 100;
        } else {
            e.name =
                k < static_cast<int>(p.rowNames.size()) ? p.rowNames[static_cast<size_t>(k)] : std::string();
        }
    }
    return list;
}

void writeInfeasibleList(SolveLog& log, const LpProblem& p, const LpSolution& s) {
    log.line("Infeasible list");
    const auto list = infeasibleList(p, s);
    for (size_t j = 0; j < list.size(); ++j) {
        const InfeasibleEntry& e = list[j];
        // Every entry is written, so unfilled entries appear as zero lines with empty names. The
        // entry number goes through lpNumber as a double.
        log.line("inf" + lpNumber(static_cast<double>(j)) + e.name + lpNumber(e.index) + lpNumber(e.lower) +
                 lpNumber(e.reached) + lpNumber(e.upper));
    }
}

}  // namespace ruvanta
