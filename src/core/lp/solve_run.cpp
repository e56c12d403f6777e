/*
 * Runs one solve end to end and records it in a log. It picks the log folder and file name, opens
 * the log, and lets the build hook fill the problem. It then writes the problem into the log,
 * passes every simplex trace line to the log, and writes the verdict lines that match the solver
 * status. The results hook runs only for a solved or an infeasible status. If the log cannot be
 * opened, the function stops before the build hook runs, so nothing is assembled, solved or
 * written back.
 */
#include "lp/solve_run.h"

#include <ctime>
#include <filesystem>

#include "lp/lp_log.h"
#include "shell/paths.h"

namespace ruvanta {

std::string logDateTime() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's own struct rather than a shared static one.
    localtime_r(&now, &local);
    char buf[32];
    // The formatted text is 19 characters, so the 32-byte buffer holds it and its terminator.
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &local);
    return buf;
}

SolveRunResult runSolve(std::string_view groupName, LpProblem& problem, const SolveRunHooks& hooks,
                        Messages& messages, const SolveRunOptions& options) {
    SolveRunResult result;
    // An empty folder option means the per-user log folder.
    const std::string folder = options.folder.empty() ? logFolder() : options.folder;
    // logFileName reports through the pointer whether the group name had to be changed to form the
    // file name, and that flag is returned to the caller.
    result.logPath = (std::filesystem::path(folder) / logFileName(groupName, &result.nameMapped)).string();

    SolveLog log;
    std::string error;
    // On failure the result keeps its LogFailed default status and an empty solution, and the
    // build hook never runs.
    if (!log.open(result.logPath, error)) {
        messages.show(error, Icon::None);  // a plain box with the system's description
        result.outcome = SolveOutcome::LogFailed;
        return result;
    }

    // An empty clock option falls back to the current local time. The group name and the date are
    // joined with no separator between them.
    log.line(std::string(groupName) + (options.clock ? options.clock() : logDateTime()));
    log.line();

    // The build hook runs before writeProblem, so the log shows the problem as it was assembled.
    if (hooks.build) hooks.build(problem);
    writeProblem(log, problem);

    // Each trace line from the simplex is appended to the log as soon as it is produced.
    result.solution = runSimplex(problem, [&log](std::string_view line) { log.line(line); });
    result.status = result.solution.status;

    switch (result.status) {
        case SimplexStatus::Solved:
            if (hooks.writeResults) hooks.writeResults(problem, result.solution);
            log.line("Calculation Success");
            result.outcome = SolveOutcome::Solved;
            break;
        case SimplexStatus::Infeasible:
            log.line();
            log.line("THE PROBLEM IS INFEASIBLE.");
            log.line();
            log.line("Calculation Fail");
            // For an infeasible problem the final point is still written back. The infeasible list
            // is then logged from that same solution.
            if (hooks.writeResults) hooks.writeResults(problem, result.solution);
            writeInfeasibleList(log, problem, result.solution);
            result.outcome = SolveOutcome::Infeasible;
            break;
        default:
            // The solver gave no answer: say so in the log, and leave the worksheet as it was
            // rather than presenting an arbitrary point as a ration.
            log.line();
            log.line(std::string("THE PROBLEM IS NOT SOLVED: ") + simplexStatusText(result.status));
            log.line();
            log.line("Calculation Fail");
            result.outcome = SolveOutcome::NotSolved;
            break;
    }
    // The log is closed on every path that opened it, whatever the status.
    log.close();
    return result;
}

}  // namespace ruvanta
