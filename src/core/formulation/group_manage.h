#pragma once
// Adding, renaming, deleting and copying livestock groups. The database operations each
// run in one transaction; the window commands wrap them with the name dialog, the save
// question and the refill of the group list.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "formulation/ration_window_model.h"

namespace SQLite { class Database; }

namespace ruvanta {

// The group name dialog: shown with a caption and a starting name; gives the accepted
// name, or nothing when cancelled. The dialog itself refuses empty, too long and taken names.
using GroupNameDialog =
    std::function<std::optional<std::string>(const std::string& caption, const std::string& name)>;

// The tables of the file that have a column 축군명, in name order.
std::vector<std::string> tablesWithGroupColumn(SQLite::Database& db);

// Each runs in one transaction and throws the database's exception after rolling back.
void addGroup(SQLite::Database& db, const std::string& name);
void renameGroup(SQLite::Database& db, const std::string& from, const std::string& to);
void deleteGroup(SQLite::Database& db, const std::string& name);
void copyGroup(SQLite::Database& db, const std::string& from, const std::string& to);

// The commands of the group menu.
void cmd축군_추가_Click(RationWindowModel& w, const GroupNameDialog& dialog);
void cmd축군명_수정_Click(RationWindowModel& w, const GroupNameDialog& dialog);
void cmd축군_삭제_Click(RationWindowModel& w);
void cmd축군_다른_이름으로_저장_Click(RationWindowModel& w, const GroupNameDialog& dialog);

}  // namespace ruvanta
