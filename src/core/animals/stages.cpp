/*
 * Loads one kind's stages in 표시순서 order and derives the weight and daily gain a stage implies at a
 * given age, by straight-line interpolation between its start and end points.
 */
#include "animals/stages.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <cmath>

#include "farmfile/prepared.h"
#include "shell/numbers.h"

namespace ruvanta {

void StageList::load(SQLite::Database& db, int code) {
    entries.clear();
    Prepared q(db, "select * from 사양단계 where 축종 = ? order by 표시순서");
    q.bind(1, code);
    while (q.executeStep()) {
        Stage s;
        s.name = q.getColumn("사양단계").getString();
        s.startAge = q.getColumn("개시월령").getDouble();
        s.endAge = q.getColumn("종료월령").getDouble();
        s.startWeight = q.getColumn("개시체중").getDouble();
        s.endWeight = q.getColumn("종료체중").getDouble();
        entries.push_back(std::move(s));
    }
}

// The first exact match in 표시순서 order.
int StageList::seek사양단계(const std::string& name) const {
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].name == name) return static_cast<int>(i);
    return -1;
}

std::vector<std::string> StageList::names() const {
    std::vector<std::string> out;
    for (const auto& s : entries) out.push_back(s.name);
    return out;
}

StageDefaults ageDefault(const Stage& s, int age) {
    StageDefaults d;
    d.age = age;
    double months = s.endAge - s.startAge;
    if (months == 0) {
        // A stage of a single month has no slope: its start weight holds and the gain is
        // unknown.
        d.weight = R(s.startWeight, 0);
        d.gain = 0;
        return d;
    }
    // perMonth is the weight change per month along the stage, and the daily gain divides it by
    // 30.5. For example, with ages 6 to 12 months and weights 150 to 270 kg, perMonth is 20. Age 9
    // then gives 210 kg, and the gain is 20 / 30.5, about 0.656, taken by R to 2 decimals.
    double perMonth = (s.endWeight - s.startWeight) / months;
    d.weight = R(s.startWeight + (age - s.startAge) * perMonth, 0);
    d.gain = R(perMonth / 30.5, 2);
    return d;
}

StageDefaults stageDefault(const Stage& s) {
    // floor(x + 0.5) rounds halves up: ages 6 and 13 give 9.5, which becomes 10.
    int age = static_cast<int>(std::floor((s.startAge + s.endAge) / 2 + 0.5));
    return ageDefault(s, age);
}

}  // namespace ruvanta
