#pragma once
// 원료성분표 엑셀저장: the farm's composition table, as the composition window shows it
// (pending edits included, read through the same connection), written to a workbook the
// user names, which may then be opened with the desktop's program for it.
#include <functional>
#include <string>
#include <vector>

#include "farmfile/farm_db.h"
#include "shell/messages.h"
#include "workbooks/composition_writer.h"

namespace ruvanta {

inline constexpr const char* kExportTitle = "원료성분표 내보내기";
inline constexpr const char* kExportFilter = "엑셀 자료파일 (*.xlsx)";

// Today as yyyy-mm-dd (local time).
std::string todayText();

// The proposed workbook name: the farm file's name up to its last ".", then
// "_원료성분표_", the date, ".xlsx" ("/f/우리농장.mdb" -> "우리농장_원료성분표_2012-05-01.xlsx").
std::string proposedExportName(const std::string& farmPath, const std::string& date);

// The composition table of the farm: every nutrient of 영양소명 by 표시순서, every listed
// ingredient by its category's 표시순서, category and name, with its 함량 values.
workbooks::CompositionTable compositionTableOf(SQLite::Database& db);

// Puts the rows in the order of `names` (the order a window shows them in); rows not
// named keep their order after them.
void orderRowsAs(workbooks::CompositionTable& table, const std::vector<std::string>& names);

// The whole command: save dialog, workbook, the question whether to open it (Yes calls
// `openWorkbook` with the path). `date` stands for today in the proposed name; `order`,
// when given, is the order of the ingredients on show. True when a workbook was written.
bool export원료성분표(FarmDb& farm, Messages& messages,
                      const std::function<void(const std::string&)>& openWorkbook,
                      const std::string& date = todayText(), const std::vector<std::string>& order = {});

}  // namespace ruvanta
