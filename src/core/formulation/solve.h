#pragma once
// One solve of the group on display: the problem is assembled from the worksheet, solved,
// the final point written back into the worksheet, and the run recorded in the group's log.
#include <string>

#include "formulation/worksheet.h"
#include "lp/solve_run.h"
#include "shell/messages.h"

namespace ruvanta {

// Runs one complete solve for `group` (its name, trimmed, names the log file). Solved and
// infeasible runs both leave their final point in the worksheet; success() is the flag the
// ration window reads. When the solver stops without an answer the worksheet is left as it
// was and "배합비 계산을 마치지 못했습니다." is shown with the reason.
SolveRunResult solveLp(FormulationWorksheet& ws, const std::string& group, Messages& messages,
                       const SolveRunOptions& options = {});

// The same, also handing back the problem as solved (for callers that report it; its
// solution is in the result).
SolveRunResult solveLp(FormulationWorksheet& ws, const std::string& group, Messages& messages,
                       LpProblem& problem, const SolveRunOptions& options = {});

}  // namespace ruvanta
