#pragma once
// The feeding stages of one kind of animal (table 사양단계), and the age, weight and
// gain a stage implies.
#include <string>
#include <vector>

namespace SQLite {
class Database;
}

namespace ruvanta {

struct Stage {
    std::string name;        // 사양단계
    double startAge = 0;     // 개시월령, months
    double endAge = 0;       // 종료월령, months
    double startWeight = 0;  // 개시체중, kg
    double endWeight = 0;    // 종료체중, kg
};

// Age, weight and gain written into the parameter table for a stage.
struct StageDefaults {
    int age = 0;        // whole months
    double weight = 0;  // kg, whole
    double gain = 0;    // kg/day, 2 decimals
};

class StageList {
public:
    std::vector<Stage> entries;

    // The stages of kind `code` ordered by 표시순서; a kind without stages gives none.
    void load(SQLite::Database& db, int code);
    // Index of the stage named name (exact), or -1.
    int seek사양단계(const std::string& name) const;
    std::vector<std::string> names() const;
    bool empty() const { return entries.empty(); }
    int size() const { return static_cast<int>(entries.size()); }
};

// The stage's middle age (halves up) and the weight and gain it implies.
StageDefaults stageDefault(const Stage& s);
// The weight and gain the stage implies at the given whole age.
StageDefaults ageDefault(const Stage& s, int age);

}  // namespace ruvanta
