#pragma once
// The livestock group's parameters in the parameter table of the worksheet: showing a
// stored parameter set, reading it back, stage defaults and every validation rule.
#include <string>

#include "animals/group_params.h"
#include "formulation/worksheet.h"

namespace SQLite {
class Database;
}

namespace ruvanta {

class Messages;

// Message texts of the parameter checks.
inline constexpr const char* kMsgChooseKind = "축종을 선택하십시오.";
inline constexpr const char* kMsgGain = "일당증체는 0.5~1.5 kg/일 범위이어야 합니다.";
inline constexpr const char* kMsgPregnant = "임신일수는 0~285일 사이로 설정하세요.";
inline constexpr const char* kMsgAfterCalving = "분만후일수는 0~180일 사이로 설정하세요.";
inline constexpr const char* kMsgMilk = "산유량은 0~5kg/일 사이로 설정하세요.";
inline constexpr const char* kMsgMoistLowRange = "수분함량 하한은 10~70% 사이로 설정하세요.";
inline constexpr const char* kMsgMoistLowOrder = "수분함량 하한은 상한보다 작거나 같아야 합니다.";
inline constexpr const char* kMsgMoistHighRange = "수분함량 상한은 10~70% 사이로 설정하세요.";
inline constexpr const char* kMsgMoistHighOrder = "수분함량 상한은 하한보다 크거나 같아야 합니다.";
inline constexpr const char* kMsgHeadCount = "급여두수는 1이상의 정수로 하십시오.";
inline constexpr const char* kMsgMixer = "배합기 용량은 10~10000kg 범위의 정수로 하십시오.";

// Numeric value of a parameter cell (empty = 0).
double paramValue(const FormulationWorksheet& ws, int col);
// Kind code of the kind cell (0 when empty or unknown).
int paramKind(const FormulationWorksheet& ws);
// Index in the stage list of the stage named in the stage cell, or -1.
int paramStage(const FormulationWorksheet& ws);

// Shows a parameter set in the data row: the kind's name (empty below 1, "Error" when
// unknown), the stage name, every number in its shortest text or empty when 0; then shows
// the kind's columns.
void showParams(FormulationWorksheet& ws, const GroupParams& p);
// The parameter set the data row holds (the kind through its name, empty cells as 0).
GroupParams paramsOf(const FormulationWorksheet& ws);

// Fills the parameter table from the group's 축군 row; leaves it unchanged when the group
// has none. Returns whether a row was found.
bool loadParams(FormulationWorksheet& ws, SQLite::Database& db, const std::string& group);
// Writes the parameter table into the group's 축군 row (inserted when missing), in one
// transaction; throws the database's exception after rolling back.
void saveParams(const FormulationWorksheet& ws, SQLite::Database& db, const std::string& group);

// Reloads the stage list for a kind and offers its names in the stage cell's list.
void load사양단계(FormulationWorksheet& ws, SQLite::Database& db, int kind);

// Writes the age, weight and gain of stage s (an index of the stage list) into the data
// row; nothing for an index outside the list.
void setStageDefault(FormulationWorksheet& ws, int s);
// Writes the weight and gain of stage s at the given whole age, and the age itself.
void setAgeDefault(FormulationWorksheet& ws, int s, int age);

// Checks one parameter value; a hidden column is always valid. On failure shows the
// column's message(s) (warning), puts the cursor on the failing column and returns false.
// For the kind column the kind cell's text is checked and `value` is ignored.
bool checkParam(FormulationWorksheet& ws, int col, double value, Messages& messages);
// Checks every column from 축종 to 배합기용량 with the cells' values; stops at the first failure.
bool checkAllParams(FormulationWorksheet& ws, Messages& messages);

}  // namespace ruvanta
