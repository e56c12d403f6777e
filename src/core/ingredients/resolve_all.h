#pragma once
// Re-solving every group of a farm: each group with a saved ration is loaded, calculated and
// evaluated exactly as the ration window's 배합비 계산(F5) does, without a window, and then
// compared with the ration it had. Usually after a change of prices (price_change.h), which
// is written first; the whole run (the prices, and every group whose calculation found a
// ration, saved as the save button saves it) is one change on the farm file that the caller
// keeps or discards as a whole.
//
//     ResolveRun run(farm);
//     if (run.start(change, messages)) {      // prices written, groups re-solved and saved
//         ... show run.groups() ...
//         run.keep();  or  run.discard();    // all of it, or nothing of it
//     }
//
// Groups are re-solved in the order of their base feeds (a group after the groups whose
// rations it takes as base feeds, which are saved first), otherwise by name. A group whose
// calculation finds no ration within its limits keeps its saved ration: its result names the
// first change of the repair plan, and it opens as "재계산 필요" afterwards.
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "farmfile/farm_db.h"
#include "ingredients/price_change.h"
#include "lp/solve_run.h"
#include "shell/messages.h"

namespace ruvanta {

class NestedChange;

enum class ResolveStatus {
    Feasible,    // a ration within the limits, other than the saved one
    Unchanged,   // the same ration at the same cost
    Infeasible,  // no ration within the limits
    Failed,      // the group could not be calculated (its message is in `error`)
};
// The words of the table ("계산 완료", "변화 없음", "허용범위 초과", "계산 못 함") and of the
// JSON ("feasible", "unchanged", "infeasible", "error").
const char* resolveStatusText(ResolveStatus status);
const char* resolveStatusKey(ResolveStatus status);

struct GroupResolve {
    std::string group;
    bool neededRecalc = false;        // opened as "재계산 필요" before the run
    double costBefore = 0;            // saved ration at the prices before, won per head and day
    std::optional<double> costAfter;  // re-solved ration at the new prices; none without one
    double heads = 0;                 // 급여두수
    ResolveStatus status = ResolveStatus::Failed;
    std::string repair;                           // Infeasible: the first change of the repair plan, in words
    std::vector<std::string> changedIngredients;  // whose amount changed (entered, left or moved)
    std::string error;                            // Failed: what the calculation said
    bool saved = false;                           // the new ration is part of the change
    // After − before; 0 without an after.
    double difference() const { return costAfter ? *costAfter - costBefore : 0; }
    // The difference for the whole group over 30 days (× 급여두수).
    double per30Days() const { return difference() * heads * 30; }
};

class ResolveRun {
public:
    explicit ResolveRun(FarmDb& farm, SolveRunOptions options = {});
    ~ResolveRun();  // discards what was neither kept nor discarded
    ResolveRun(const ResolveRun&) = delete;
    ResolveRun& operator=(const ResolveRun&) = delete;

    // Writes `change` (may be empty) and re-solves every group with a saved ration. False,
    // after a message, when the farm could not be read or written; nothing is left changed
    // then. Inside a running transaction the run is a savepoint of it.
    bool start(const PriceChange& change, Messages& messages);
    const std::vector<GroupResolve>& groups() const { return groups_; }
    // Whether the run holds a change to keep or discard.
    bool active() const { return tx_ != nullptr; }
    // Keeps the change (commits it, or releases the savepoint into the running transaction).
    // Throws the database's exception; the change is then discarded.
    void keep();
    void discard();
    // Keeps the prices and discards the groups: the re-solve is cancelled, the price change
    // stays (as a typed edit of the composition window stays until that window saves or
    // discards its changes).
    void keepPrices();

    // Totals of the table: per head and day summed over the groups, and per 30 days.
    double totalPer30Days() const;

private:
    FarmDb& farm_;
    SolveRunOptions options_;
    std::vector<GroupResolve> groups_;
    std::unique_ptr<NestedChange> tx_;        // the whole run
    std::unique_ptr<NestedChange> groupsTx_;  // the groups saved, inside it
};

// The groups that open as "재계산 필요" in the ration window (their composition or their
// prices changed after their last calculation). Reads only.
std::set<std::string> groupsNeedingRecalc(FarmDb& farm);

// The groups of the farm in the order they are re-solved (base feeds first, else by name).
std::vector<std::string> resolveOrder(SQLite::Database& db, const std::vector<std::string>& names);

}  // namespace ruvanta
