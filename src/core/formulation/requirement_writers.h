#pragma once
// Writing the requirement model's figures into the requirement table of the worksheet, and
// the deviation of a requirement row from its supply.
#include "animals/requirements.h"
#include "formulation/worksheet.h"

namespace ruvanta {

// Computes the requirements of the group in the parameter table (kind K; when K is 0 the
// kind named in the kind cell) into `result`, writes 건물섭취량, then the moisture and
// as-fed rows, then 조사료비율, TDN, 조단백, 칼슘 and 인 with their default limits, fits the
// requirement, lower and upper columns (at most 2 decimals), marks the ration as needing
// recalculation and sets the unsaved flag. `result` keeps its previous figures where a
// computation stops early (the ration window keeps them for as long as it is open).
void put표준요구량(FormulationWorksheet& ws, int kind, RequirementResult& result);

// Writes the rows 수분함량 and 원물섭취량 from the moisture range of the parameter table
// and the current 건물섭취량 requirement.
void put수분요구량(FormulationWorksheet& ws);

// Recomputes the deviation text and colour of one requirement table row.
void set편차(FormulationWorksheet& ws, int row);

// The deviation text of a supply against a requirement: "+1,234.50 ", "-0.25 " or "".
std::string deviationText(double supply, double requirement);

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

// Kind code of a kind name through the worksheet's species list; 0 when unknown.
int kindCodeOf(const FormulationWorksheet& ws, const std::string& name);

}  // namespace ruvanta
