#pragma once
// The extra limits of the groups in the farm file: the table 추가제한, one row per limit,
// which this program creates when it first writes a limit. A farm without the table has no
// extra limits; a program that does not know the table leaves it alone. The group name
// column makes renaming and deleting a group reach the table with the other group tables.
#include <string>
#include <vector>

#include "formulation/extra_limit.h"
#include "formulation/extra_limits.h"

namespace SQLite {
class Database;
}

namespace ruvanta {

inline constexpr const char* kExtraLimitTable = "추가제한";

// Whether the file has the table.
bool hasExtraLimitTable(SQLite::Database& db);

// The group's extra limits in their order; none when the file has no table. A row whose
// kind the program does not know is left out.
std::vector<ExtraLimit> readExtraLimits(SQLite::Database& db, const std::string& group);

// Replaces the group's extra limits with `limits`, in one transaction (creating the table
// only when there is a limit to keep; rows of a kind this program does not know stay);
// throws the database's exception after rolling back.
void writeExtraLimits(SQLite::Database& db, const std::string& group, const std::vector<ExtraLimit>& limits);

// Copies the extra limits of `from` to `to` (inside the caller's transaction); nothing when
// the file has no table.
void copyExtraLimits(SQLite::Database& db, const std::string& from, const std::string& to);

// The names a limit of this farm may refer to: the nutrients (with their units), the
// categories and the ingredients of the composition table.
ExtraNames extraNamesOf(SQLite::Database& db);

}  // namespace ruvanta
