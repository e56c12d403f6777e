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

// The look of a 편차 cell outside its limits that the calculation does not hold as the
// table shows it: grey italic instead of blue or red.
inline constexpr Rgb kNotHeldFore{128, 128, 128};
inline constexpr const char* kTipMoistureNotHeld =
    "수분함량은 배합비 계산이 지키는 제한이 아닙니다. 계산은 원물섭취량의 범위로만 수분을 "
    "다루므로, 이 편차는 참고로만 보십시오.";
inline constexpr const char* kTipRoughageNotHeld =
    "배합비 계산은 조사료비율을 건물섭취량 요구량에 대해 지킵니다. 이 편차는 실제로 공급된 "
    "건물에 대한 비율이므로 계산이 지키는 제한과 다릅니다.";

// The tooltip of a requirement row's 편차 cell when the calculation does not hold the
// limit the cell shows as broken (the moisture row always; the roughage share when the
// calculation's own measure, against the required dry matter, keeps it within its limits);
// empty otherwise, the cell then showing a broken limit in blue or red as usual.
std::string deviationNotHeld(const FormulationWorksheet& ws, int row);

}  // namespace ruvanta
