/*
 * Loads the kinds of table 축종 into entries, and answers every lookup by a linear scan of that
 * list, so load must run before any lookup can find anything.
 */
#include "animals/species.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

namespace ruvanta {

void SpeciesList::load(SQLite::Database& db) {
    entries.clear();
    SQLite::Statement q(db, "select * from 축종 order by 축종");
    while (q.executeStep()) {
        Species s;
        s.code = q.getColumn("축종").getInt();
        s.name = q.getColumn("축종명").getString();
        s.minWeight = q.getColumn("최저체중").getDouble();
        s.maxWeight = q.getColumn("최고체중").getDouble();
        s.minGain = q.getColumn("최저증체").getDouble();
        s.maxGain = q.getColumn("최고증체").getDouble();
        entries.push_back(std::move(s));
    }
}

// The first match wins when names repeat, and 0 doubles as the not-found code.
int SpeciesList::get축종코드(const std::string& name) const {
    for (const auto& s : entries)
        if (s.name == name) return s.code;
    return 0;
}

// Same scan by code; a missing code gives the text "Error" rather than an empty name.
std::string SpeciesList::get축종명(int code) const {
    for (const auto& s : entries)
        if (s.code == code) return s.name;
    return "Error";
}

std::vector<std::string> SpeciesList::names() const {
    std::vector<std::string> out;
    for (const auto& s : entries) out.push_back(s.name);
    return out;
}

}  // namespace ruvanta
