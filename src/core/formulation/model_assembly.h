#pragma once
// Turning the worksheet into the linear programme: loading the nutrient list and the
// composition of the chosen ingredients (kept in step with the farm's composition table
// and the base feeds), and filling LpProblem from the worksheet as it stands.
#include <SQLiteCpp/Database.h>

#include <string>

#include "formulation/worksheet.h"
#include "lp/lp_problem.h"
#include "shell/messages.h"

namespace ruvanta {

struct StoredComposition;

// Reads 영양소명 into the nutrient list (display order, then name) and gives the nutrient
// table its columns. With no nutrients: "영양소명이 등록되지 않았습니다." and false.
bool loadNutrients(FormulationWorksheet& ws, SQLite::Database& db, Messages& messages);

// Fills comp for the ingredient list of `ws`: the group's stored copy (축군원료성분표; rows
// of a category that no longer exists are left out, as their ingredient rows are),
// refreshed from the farm's composition table and from the base feeds' saved rations; every
// value taken over is marked (compMarked, compChanges). Then copies the prices into the
// 단가 column. When anything was taken over: status "재계산 필요" and the message
// "원료성분표가 변경되었습니다." / "다시 배합비계산을 하십시오.". An ingredient or nutrient
// name that the lists lack shows its read error and stops the loading: false.
bool loadComposition(FormulationWorksheet& ws, SQLite::Database& db, const std::string& group,
                     Messages& messages);
// The same from the group's composition as read already (readStoredComposition, or the
// load's check) for every name of the ingredient list.
bool loadComposition(FormulationWorksheet& ws, SQLite::Database& db, Messages& messages,
                     const StoredComposition& read);

// Fills `problem` from the worksheet: one row per requirement item except 수분함량, one
// column per named ingredient entry; coefficients from comp, costs from the 단가 column,
// bounds from the amount limits and the requirement table. Empty cells count as 0.
void buildLp(const FormulationWorksheet& ws, LpProblem& problem);

}  // namespace ruvanta
