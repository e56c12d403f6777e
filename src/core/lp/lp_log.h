#pragma once
// The solve log: one plain-text file per solve, named after the group, with the problem
// as assembled, one line per simplex iteration and the outcome. Lines end with CR LF.
// The formatting helpers are pure functions so the log can be checked line by line.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "lp/lp_problem.h"
#include "lp/simplex.h"

namespace ruvanta {

// A number "printed as a number": its shortest decimal text preceded by one blank (or by
// "-" when negative) and followed by one blank: 3 -> " 3 ", -2.5 -> "-2.5 ".
std::string lpNumber(double x);

// x with "#####0.000": at least one integer digit, exactly three decimals, no grouping.
std::string lpFixed(double x);

// s right-aligned in a field of w characters; a longer text keeps its last w characters.
// Characters are counted as UTF-8 code points.
std::string rightAlign(std::string_view s, int w);

// The file name of a group's solve log: the group name without surrounding blanks,
// followed by ".log". A group name is free text, so every character a file name cannot
// hold safely becomes "_": "/" and "\" (folder separators), control characters, and
// : * ? " < > | (not allowed in file names on every system). A name that would be empty,
// "." or ".." becomes "_", "_." or "_.." so the file stays inside the log folder; an
// overlong name is cut at a character boundary. A name that had to be changed beyond the
// trimming ends in "~" and eight hexadecimal digits computed from the trimmed group name,
// so that different names never share one log; `mapped` (optional) tells whether it had.
std::string logFileName(std::string_view groupName, bool* mapped = nullptr);

// The folder, inside the log folder, for the logs of one farm re-solved among several at
// once: the farm file's name without its extension, made safe as a log name is, then "-" and
// eight hexadecimal digits computed from the whole path ("농장 A-1a2b3c4d"), so that farms
// run at the same time, even farms of the same name in other folders, write no log of
// another's.
std::string farmLogFolderName(std::string_view farmPath);

// An open log file. Lines end with CR LF; write errors are not reported.
class SolveLog {
public:
    SolveLog() = default;
    ~SolveLog();
    SolveLog(const SolveLog&) = delete;
    SolveLog& operator=(const SolveLog&) = delete;

    // Creates or overwrites the file; false with a Korean message naming the file, and the
    // system's description after it, in `error`.
    bool open(const std::string& path, std::string& error);
    bool isOpen() const { return file_ != nullptr; }
    // Items of one line, written without separators.
    void write(std::string_view text);
    // Ends the current line (after `text`).
    void line(std::string_view text = {});
    void close();

private:
    std::FILE* file_ = nullptr;
};

// The filled problem, as the log shows it before the iterations: the matrices A, B, C, LB
// and UB with rows and columns counted from 1 (the artificial variables are not written).
void writeProblem(SolveLog& log, const LpProblem& problem);

// One entry of the infeasible list: a requirement row whose artificial variable is still
// basic with a value other than 0 at the end of phase 1.
struct InfeasibleEntry {
    std::string name;    // requirement item; "수분" for the as-fed row (row 0)
    int index = 0;       // number of the row's variable, n + k
    double lower = 0;    // the row variable's lower bound
    double reached = 0;  // the row's activity when its variable sits at the limit it misses
    double upper = 0;    // the row variable's upper bound
};

// The infeasible list of the final point: n + m entries, the filled ones first in row order,
// the rest 0 with empty names. The as-fed row's three numbers are multiplied by 100.
std::vector<InfeasibleEntry> infeasibleList(const LpProblem& problem, const LpSolution& solution);

// Writes "Infeasible list" and one "inf" line per entry.
void writeInfeasibleList(SolveLog& log, const LpProblem& problem, const LpSolution& solution);

}  // namespace ruvanta
