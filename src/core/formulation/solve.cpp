/*
 * Runs one ration calculation through runSolve. Two hooks tie the solve to the worksheet: build
 * assembles the problem from it, and writeResults writes the solution back. Only a NotSolved
 * outcome is reported here, and the reason shown is chosen from the solver's status.
 */
#include "formulation/solve.h"

#include "formulation/evaluation.h"
#include "formulation/model_assembly.h"

namespace ruvanta {

namespace {

// Why the solver stopped without an answer, in the user's words.
std::string notSolvedReason(SimplexStatus status) {
    // Every status other than the two named ones gets the general text.
    switch (status) {
        case SimplexStatus::IterationLimit:
            return "계산 반복 횟수가 32767회를 넘어 계산을 멈추었습니다.";
        case SimplexStatus::TooLarge:
            return "원료와 요구항목이 너무 많습니다.";
        default:
            return "계산할 문제가 올바르게 만들어지지 않았습니다.";
    }
}

}  // namespace

SolveRunResult solveLp(FormulationWorksheet& ws, const std::string& group, Messages& messages,
                       const SolveRunOptions& options) {
    LpProblem problem;
    // This form solves into a local problem, which is dropped on return.
    return solveLp(ws, group, messages, problem, options);
}

SolveRunResult solveLp(FormulationWorksheet& ws, const std::string& group, Messages& messages,
                       LpProblem& problem, const SolveRunOptions& options) {
    SolveRunHooks hooks;
    // The hooks capture ws by reference. That holds because runSolve uses them before this
    // function returns.
    hooks.build = [&ws](LpProblem& p) { buildLp(ws, p); };
    hooks.writeResults = [&ws](const LpProblem& p, const LpSolution& s) { writeLpResults(ws, p, s); };
    SolveRunResult result = runSolve(group, problem, hooks, messages, options);
    // Other outcomes are not reported here; the caller reads them from the result.
    if (result.outcome == SolveOutcome::NotSolved)
        messages.show("배합비 계산을 마치지 못했습니다.\n" + notSolvedReason(result.status), Icon::Error);
    return result;
}

}  // namespace ruvanta
