/*
 * Finds a group by name in a farm's group list and loads it into the ration window model;
 * findGroup must run first, since loadGroupForReading loads whichever group it chose.
 */
#include "group_access.h"

#include "formulation/group_manage.h"
#include "formulation/group_store.h"

namespace ruvanta::cli {

bool findGroup(RationWindowModel& w, const std::string& group) {
    SQLite::Database& db = w.farm().db();
    w.ws.species.load(db);
    load요구항목명(w.ws, db, w.messages());
    w.groups = readGroupNames(db).names;
    // Reset first so that a name not in the list leaves -1; with duplicate names the last match
    // wins.
    w.listIndex = -1;
    for (size_t i = 0; i < w.groups.size(); ++i)
        if (w.groups[i] == group) w.listIndex = static_cast<int>(i);
    if (w.listIndex < 0) w.messages().show("축군을 찾을 수 없습니다: " + group, Icon::Warning);
    return w.listIndex >= 0;
}

void loadGroupForReading(RationWindowModel& w) {
    const std::string name = w.chosenGroup();
    w.cur축군명 = name;
    w.loadGroup(name);
}

}  // namespace ruvanta::cli
