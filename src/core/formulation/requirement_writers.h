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

// Kind code of a kind name through the worksheet's species list; 0 when unknown.
int kindCodeOf(const FormulationWorksheet& ws, const std::string& name);

}  // namespace ruvanta
