#pragma once
// The kinds of animal of the farm file (table 축종), in code order.
#include <string>
#include <vector>

namespace SQLite {
class Database;
}

namespace ruvanta {

struct Species {
    int code = 0;          // 축종
    std::string name;      // 축종명
    double minWeight = 0;  // 최저체중, kg
    double maxWeight = 0;  // 최고체중, kg
    double minGain = 0;    // 최저증체, kg/day
    double maxGain = 0;    // 최고증체, kg/day
};

class SpeciesList {
public:
    std::vector<Species> entries;

    // Reads every row of 축종 in code order; replaces the list.
    void load(SQLite::Database& db);

    // Code of the first kind whose name equals name exactly; 0 when none does.
    int get축종코드(const std::string& name) const;
    // Name of the first kind with that code; "Error" when none has it.
    std::string get축종명(int code) const;
    // True when name is the name of a kind of the list.
    bool contains(const std::string& name) const { return get축종코드(name) != 0; }
    // The names in list order (the kind cell's drop-down).
    std::vector<std::string> names() const;
    bool empty() const { return entries.empty(); }
};

}  // namespace ruvanta
