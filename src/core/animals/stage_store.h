#pragma once
// The rows of table 사양단계 as the stage window edits them: one kind's stages with their
// record numbers, and the insert, change and delete of one record. Each change is one
// all-or-nothing step inside whatever transaction the caller holds.
#include <cstdint>
#include <vector>

#include "shell/grid.h"

namespace SQLite {
class Database;
}

namespace ruvanta {

// The 사양단계 columns the window shows, in its order after the kind.
namespace stage_field {
inline constexpr int 사양단계 = 0;
inline constexpr int 개시월령 = 1;
inline constexpr int 종료월령 = 2;
inline constexpr int 개시체중 = 3;
inline constexpr int 종료체중 = 4;
inline constexpr int 표시순서 = 5;
inline constexpr int count = 6;
}  // namespace stage_field

struct StageRecord {
    std::int64_t rowid = 0;
    std::vector<CellValue> values;  // stage_field::count values; nothing for NULL
};

// The stages of kind `kind` ordered by 표시순서.
std::vector<StageRecord> readStageRecords(SQLite::Database& db, int kind);
// A new stage of kind `kind` with an empty name, zero ages and weights, at `position`:
// its record number.
std::int64_t insertStageRecord(SQLite::Database& db, int kind, int position);
// Writes one field of a record: a number, or a text for the name.
void updateStageField(SQLite::Database& db, std::int64_t rowid, int field, const CellValue& value);
void deleteStageRecord(SQLite::Database& db, std::int64_t rowid);

}  // namespace ruvanta
