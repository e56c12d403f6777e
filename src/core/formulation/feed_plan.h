#pragma once
// The farm's feed plan (사료 수급 계획): what all groups with a saved ration eat, per
// ingredient and per group, per day and for a number of days, at today's prices. A base
// feed (another group's ration fed as one ingredient) is counted as the feeds it is mixed
// from, since those are what the farm buys. A group whose saved ration no longer matches
// the composition table (prices or contents changed since it was calculated) is marked,
// and still counted as saved.
#include <string>
#include <vector>

namespace SQLite {
class Database;
}

namespace ruvanta {

inline constexpr int kDefaultPlanDays = 30;
inline constexpr int kMostPlanDays = 3660;

struct PlanGroup {
    std::string group;
    int head = 0;               // 급여두수
    double kgHeadDay = 0;       // as fed per head per day
    double costPerHeadDay = 0;  // won, at today's prices
    double costPerDay = 0;      // won, the whole group
    bool stale = false;         // the saved ration is out of date
};

struct PlanIngredient {
    std::string category;
    std::string name;
    double price = 0;                 // won/kg, today's
    double kgDay = 0;                 // as fed, all groups per day
    double kgPeriod = 0;              // for the plan's days
    double costPeriod = 0;            // won, for the plan's days
    std::vector<std::string> groups;  // the groups that eat it, in name order
};

struct FeedPlan {
    int days = kDefaultPlanDays;
    std::vector<PlanGroup> groups;            // in name order
    std::vector<PlanIngredient> ingredients;  // by category display order, category, name
    int head = 0;                             // all groups
    double kgDay = 0, kgPeriod = 0;           // as fed, the farm
    double costDay = 0, costPeriod = 0;       // won, the farm
    int staleGroups() const;
};

// The plan of every group of the file with a saved ration (a positive amount), for `days`
// days (at least 1). Reads only.
FeedPlan makeFeedPlan(SQLite::Database& db, int days = kDefaultPlanDays);

// The groups of the file whose saved ration is out of date: a chosen ingredient's content
// or price in the composition table, or a base feed's computed values, differ from the
// group's copy (as the ration window finds when it loads the group).
std::vector<std::string> staleGroups(SQLite::Database& db);

}  // namespace ruvanta
