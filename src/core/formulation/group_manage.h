#pragma once
// Adding, renaming, deleting and copying livestock groups in the farm file, each in one
// transaction, and reading the group list. The ration window's commands around them are in
// formulation/group_commands.h.
#include <string>
#include <vector>

namespace SQLite {
class Database;
}

namespace ruvanta {

// One line of the group list as the command-line tool shows it.
struct GroupSummary {
    std::string name;      // 축군명
    bool recent = false;   // 최근축군
    int kind = 0;          // 축종 code, 0 = none
    std::string kindName;  // 축종명, empty when none or unknown
    std::string stage;     // 사양단계
    double weight = 0;     // 체중, kg
    int ingredients = 0;   // chosen ingredients and base feeds (원료선택 rows)
    double amount = 0;     // Σ 원물배합량: kg as fed per head per day of the saved ration
    double costPerKg = 0;  // Σ 금액: won per kg of the saved ration
};

// The group list of the ration window: every group name in name order, and the entry
// marked as the recent group (-1 when none is).
struct GroupNames {
    std::vector<std::string> names;
    int recent = -1;
};
GroupNames readGroupNames(SQLite::Database& db);

// Makes `name` the one recent group (최근축군), in one transaction; throws the database's
// exception after rolling back.
void setRecentGroup(SQLite::Database& db, const std::string& name);

// Every group of the file in name order, with its saved ration's totals.
std::vector<GroupSummary> listGroups(SQLite::Database& db);

// Each runs in one transaction and throws the database's exception after rolling back.
void addGroup(SQLite::Database& db, const std::string& name);
void renameGroup(SQLite::Database& db, const std::string& from, const std::string& to);
void deleteGroup(SQLite::Database& db, const std::string& name);
void copyGroup(SQLite::Database& db, const std::string& from, const std::string& to);

}  // namespace ruvanta
