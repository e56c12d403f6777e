#include "formulation/solve.h"

#include "formulation/evaluation.h"
#include "formulation/model_assembly.h"

namespace ruvanta {

SolveRunResult solveLp(FormulationWorksheet& ws, const std::string& group, Messages& messages,
                       const SolveRunOptions& options) {
    LpProblem problem;
    return solveLp(ws, group, messages, problem, options);
}

SolveRunResult solveLp(FormulationWorksheet& ws, const std::string& group, Messages& messages,
                       LpProblem& problem, const SolveRunOptions& options) {
    SolveRunHooks hooks;
    hooks.build = [&ws](LpProblem& p) { buildLp(ws, p); };
    hooks.writeResults = [&ws](const LpProblem& p) { writeLpResults(ws, p); };
    SolveRunResult result = runSolve(group, problem, hooks, messages, options);
    if (result.outcome == SolveOutcome::NotSolved)
        messages.show(std::string("배합비 계산을 마치지 못했습니다.\n") + simplexStatusText(result.status),
                      Icon::Error);
    return result;
}

}  // namespace ruvanta
