#pragma once
// One complete solve with its log: open the log, have the problem assembled, run the
// simplex, have the final point written back, and record everything in the log.
// The assembly and the result writer belong to the ration formulation; they are passed in.
#include <functional>
#include <string>
#include <string_view>

#include "lp/lp_problem.h"
#include "lp/simplex.h"
#include "shell/messages.h"

namespace ruvanta {

enum class SolveOutcome {
    Solved,      // a feasible ration was found; the results are written
    Infeasible,  // phase 1 left requirements unsatisfied; the final point is written
    NotSolved,   // the solver stopped without an answer (iteration limit, problem too large)
    LogFailed,   // the log file could not be opened; nothing was solved or written
};

struct SolveRunHooks {
    std::function<void(LpProblem&)> build;                                  // fills the problem
    std::function<void(const LpProblem&, const LpSolution&)> writeResults;  // writes the final point back
};

struct SolveRunOptions {
    std::string folder;                  // where the log goes; empty = the per-user log folder
    std::function<std::string()> clock;  // date and time of the heading; empty = now
};

struct SolveRunResult {
    SolveOutcome outcome = SolveOutcome::LogFailed;
    SimplexStatus status = SimplexStatus::Malformed;
    std::string logPath;      // the log file written (or that failed to open)
    bool nameMapped = false;  // the group name had to be changed to make the file name
    LpSolution solution;      // the solver's result, with its final basis when solved
    // The success flag the ration window reads.
    bool success() const { return outcome == SolveOutcome::Solved; }
};

// The current local date and time as the log heading shows it: "2024-05-01 15:04:05".
std::string logDateTime();

// Runs one solve for the group. The log goes to `folder`/logFileName(groupName).
SolveRunResult runSolve(std::string_view groupName, LpProblem& problem, const SolveRunHooks& hooks,
                        Messages& messages, const SolveRunOptions& options = {});

}  // namespace ruvanta
