#pragma once
// One livestock group's parameter set as stored in its row of table 축군, and the milk
// yield table of nursing cows.
#include <optional>
#include <string>

namespace SQLite {
class Database;
}

namespace ruvanta {

struct GroupParams {
    int kind = 0;                  // 축종 code; 0 = no kind chosen
    std::string stage;             // 사양단계 name; empty when none (stored null reads as empty)
    double age = 0;                // 월령, months
    double weight = 0;             // 체중, kg
    double gain = 0;               // 일당증체, kg/day
    double daysPregnant = 222;     // 임신일수
    double daysAfterCalving = 45;  // 분만후일수
    double milk = 0;               // 산유량, kg/day
    double moistureLow = 25;       // 수분함량하한, % as fed
    double moistureHigh = 40;      // 수분함량상한, % as fed
    double headCount = 1;          // 급여두수
    double mixerCapacity = 1000;   // 배합기용량, kg
};

// The parameters a new group starts with (what its inserted 축군 row holds).
GroupParams newGroupParams();

// Reads the 축군 row of the group; nothing when the group has none.
std::optional<GroupParams> readGroupParams(SQLite::Database& db, const std::string& group);

// Writes the 축군 row of the group, inserting it when missing. Integer columns take the
// values rounded to whole numbers. Throws the database's exception on failure.
void writeGroupParams(SQLite::Database& db, const std::string& group, const GroupParams& p);

// Milk yield of a nursing cow (kind 6), kg/day, by whole days after calving; 0 for any
// other kind and for a negative day count.
double getMilkYield(int kind, int daysAfterCalving);

}  // namespace ruvanta
