#pragma once
// Writing a solution into the worksheet, and evaluating the ration as it stands in the
// ingredient table: shares, costs, totals, the supply of every requirement, the ration's
// nutrient content and the deviation colours.
#include "formulation/worksheet.h"
#include "lp/lp_problem.h"
#include "lp/simplex.h"
#include "shell/messages.h"

namespace ruvanta {

// Puts the final point of a solve into the worksheet: amounts, the 상태 and 할인가 of every
// ingredient, the 상태 and 잠재가 of every requirement row.
void writeLpResults(FormulationWorksheet& ws, const LpProblem& problem, const LpSolution& solution);

// Evaluates the ration in the ingredient table and sets the unsaved flag. A nutrient the
// list lacks shows "영양소명 읽기오류: ..." and stops after the shares and totals: false.
bool evalRation(FormulationWorksheet& ws, Messages& messages);

}  // namespace ruvanta
