#pragma once
// An example farm for a new user: typical Hanwoo groups set up as a nutritionist would
// (the feeds a Hanwoo farm buys, rice straw as the roughage, minerals at realistic
// inclusions, requirement limits in the ranges Korean practice feeds, and the extra limits
// that keep calcium, phosphorus and their ratio where a nutritionist wants them), each
// calculated and saved, so the ration window shows a working ration at once. The ranges are
// those of data/hanwoo_reference.md.
#include <string>
#include <vector>

#include "farmfile/farm_db.h"
#include "lp/solve_run.h"
#include "shell/messages.h"

namespace ruvanta {

// One candidate feed of an example group: its name in the composition table and the least
// and most kg (as fed) per head and day the group may get of it.
struct DemoFeed {
    std::string name;
    double lower = 0;
    double upper = 0;
};

// The limits of one requirement item, in % of the requirement (the 하한/상한 columns of the
// requirement table).
struct DemoLimit {
    std::string item;  // 요구항목
    double lower = 0;
    double upper = 0;
};

// An extra limit of an example group: its name and its short form ("ratio:칼슘/인>=1.5").
struct DemoExtraLimit {
    std::string name;
    std::string rule;
};

// One example group: its name, kind, stage (empty for kinds without stages), the parameters
// typed over the stage's defaults (column of the parameter table, text), its feeds, the
// dry-matter intake typed over the model's (kg per head and day; 0 keeps the model's), the
// requirement limits typed over the defaults, and its extra limits.
struct DemoGroup {
    std::string name;
    std::string kind;   // 축종명
    std::string stage;  // 사양단계, or empty
    std::vector<std::pair<int, std::string>> params;
    std::vector<DemoFeed> feeds;
    double intake = 0;
    std::vector<DemoLimit> limits;
    std::vector<DemoExtraLimit> extraLimits;
};

// The example groups: 거세우 비육 전기/중기/후기, 암소 육성, 임신우 and 포유모우.
const std::vector<DemoGroup>& demoGroups();

// Adds the example groups to the open farm file, chooses their feeds, calculates and saves
// each as the ration window would. Feeds the composition table lacks are left out. Returns
// false (after the messages of the failing step) when a group could not be made, calculated
// to a feasible ration, or saved.
bool addDemoGroups(FarmDb& farm, Messages& messages, const SolveRunOptions& options = {});

// Creates the farm file at `path` as a new farm (the standard library's ingredients; an
// existing file is replaced only when `messages` answers yes), adds the example groups and
// closes the file. Returns true when the farm and all its groups were written.
bool createDemoFarm(const std::string& path, Messages& messages);

}  // namespace ruvanta
