#include "ingredients/resolve_all.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "farmfile/engine_errors.h"
#include "farmfile/pending_changes.h"
#include "farmfile/prepared.h"
#include "formulation/group_manage.h"
#include "formulation/group_store.h"
#include "formulation/ration_lines.h"
#include "formulation/ration_repair.h"
#include "formulation/ration_window_model.h"
#include "shell/numbers.h"
#include "shell/scripted_messages.h"

namespace ruvanta {

namespace {

// What a group's ration is: its amounts by ingredient (as the table holds them) and its
// cost per head and day at the worksheet's prices.
struct Ration {
    std::map<std::string, double> amounts;
    double cost = 0;
    bool any = false;  // some amount above 0
};

Ration rationOf(const FormulationWorksheet& ws) {
    Ration r;
    for (const IngredientLine& line : ingredientLines(ws)) {
        if (line.name.empty()) continue;
        const double a = orZero(line.amount);
        r.amounts[line.name] += a;
        r.cost += a * orZero(line.price);
        if (a > 0) r.any = true;
    }
    return r;
}

// The names whose amount differs at the table's precision (kg to three decimals).
std::vector<std::string> changedNames(const Ration& before, const Ration& after) {
    std::set<std::string> names;
    for (const auto& [n, a] : before.amounts) names.insert(n);
    for (const auto& [n, a] : after.amounts) names.insert(n);
    std::vector<std::string> out;
    auto amount = [](const Ration& r, const std::string& n) {
        const auto it = r.amounts.find(n);
        return it == r.amounts.end() ? 0.0 : R(it->second, 3);
    };
    for (const std::string& n : names)
        if (amount(before, n) != amount(after, n)) out.push_back(n);
    return out;
}

std::string firstChangeText(const RepairPlan& plan) {
    if (!plan.found) return "조정안 없음";
    if (!plan.changes.empty()) {
        const RequirementChange& c = plan.changes.front();
        return c.name + " " + (c.upper ? "상한" : "하한") + " " + numberText(R(c.fromPct, 2)) + "% → " +
               numberText(R(c.toPct, 2)) + "%";
    }
    if (!plan.ingredientChanges.empty()) {
        const IngredientChange& c = plan.ingredientChanges.front();
        return c.name + " " + (c.upper ? "상한" : "하한") + " " + numberText(R(c.from, 3)) + " → " +
               numberText(R(c.to, 3)) + " kg";
    }
    return "조정안 없음";
}

std::string lastProblem(const ScriptedMessages& messages, size_t from) {
    for (size_t i = messages.log.size(); i > from; --i)
        if (messages.log[i - 1].icon == Icon::Error || messages.log[i - 1].icon == Icon::Warning)
            return messages.log[i - 1].text;
    return "배합비 계산을 하지 못했습니다.";
}

// Loads a group into the model as the group list does, without marking it the recent one.
void load(RationWindowModel& w, const std::vector<std::string>& names, const std::string& name) {
    w.listIndex = static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin());
    w.cur축군명 = name;
    w.loadGroup(name);
}

}  // namespace

const char* resolveStatusText(ResolveStatus status) {
    switch (status) {
        case ResolveStatus::Feasible:
            return "계산 완료";
        case ResolveStatus::Unchanged:
            return "변화 없음";
        case ResolveStatus::Infeasible:
            return "허용범위 초과";
        case ResolveStatus::Failed:
            break;
    }
    return "계산 못 함";
}

const char* resolveStatusKey(ResolveStatus status) {
    switch (status) {
        case ResolveStatus::Feasible:
            return "feasible";
        case ResolveStatus::Unchanged:
            return "unchanged";
        case ResolveStatus::Infeasible:
            return "infeasible";
        case ResolveStatus::Failed:
            break;
    }
    return "error";
}

std::vector<std::string> resolveOrder(SQLite::Database& db, const std::vector<std::string>& names) {
    std::map<std::string, std::set<std::string>> needs;  // group -> groups it takes as base feeds
    const std::set<std::string> known(names.begin(), names.end());
    Prepared q(db, "select 축군명, 원료명 from 원료선택 where 원료구분 = '밑사료'");
    while (q.executeStep()) {
        const std::string g = q.getColumn(0).getString(), base = q.getColumn(1).getString();
        if (known.count(g) && known.count(base) && g != base) needs[g].insert(base);
    }
    std::vector<std::string> order;
    std::set<std::string> placed;
    while (order.size() < names.size()) {
        const std::string* next = nullptr;
        for (const std::string& n : names) {
            if (placed.count(n)) continue;
            const auto& deps = needs[n];
            if (std::all_of(deps.begin(), deps.end(),
                            [&](const std::string& d) { return placed.count(d) > 0; })) {
                next = &n;
                break;
            }
        }
        if (!next)  // a cycle of base feeds: the rest by name
            for (const std::string& n : names)
                if (!placed.count(n)) {
                    next = &n;
                    break;
                }
        order.push_back(*next);
        placed.insert(*next);
    }
    return order;
}

std::set<std::string> groupsNeedingRecalc(FarmDb& farm) {
    std::set<std::string> out;
    ScriptedMessages quiet;
    SQLite::Database& db = farm.db();
    KeptStatements kept(db);
    RationWindowModel w(farm, quiet);
    w.ws.species.load(db);
    if (!load요구항목명(w.ws, db, quiet)) return out;
    const std::vector<std::string> names = readGroupNames(db).names;
    w.groups = names;
    for (const std::string& name : names) {
        load(w, names, name);
        if (!w.unusable && w.ws.status == CalcStatus::NeedsRecalc) out.insert(name);
    }
    return out;
}

ResolveRun::ResolveRun(FarmDb& farm, SolveRunOptions options) : farm_(farm), options_(std::move(options)) {}

ResolveRun::~ResolveRun() { discard(); }

bool ResolveRun::start(const PriceChange& change, Messages& messages) {
    discard();
    groups_.clear();
    ScriptedMessages quiet;  // what each group's load and calculation say
    try {
        SQLite::Database& db = farm_.db();
        // Every group reads every composition copy when it is saved (the price propagation):
        // with the engine's small default page cache that is read from the disk again for
        // each group. A cache that holds the file for the run, the setting restored after.
        struct CacheForTheRun {
            SQLite::Database& db;
            int before;
            explicit CacheForTheRun(SQLite::Database& d)
                : db(d), before(d.execAndGet("PRAGMA cache_size").getInt()) {
                db.exec("PRAGMA cache_size = -262144");  // KiB: up to 256 MiB, as the file needs
            }
            ~CacheForTheRun() {
                try {
                    db.exec("PRAGMA cache_size = " + std::to_string(before));
                } catch (...) {
                }
            }
        } cache(db);
        KeptStatements kept(db);  // each group's loads and saves run the same statements
        tx_ = std::make_unique<NestedChange>(db);
        // Each save copies its prices into the other groups' copies; copying them at every
        // save would read and write every copy once per group. They are held back instead,
        // and each copy is brought up to date before it is read (the group's own, and those
        // of the groups it takes as base feeds) and all of them at the end. The loads read
        // each copy and each ingredient's farm rows once through it.
        HeldPriceCopies held;
        RationWindowModel w(farm_, quiet, options_);
        w.holdPriceCopies(&held);
        w.ws.species.load(db);
        if (!load요구항목명(w.ws, db, quiet)) {
            messages.show(quiet.lastText(), Icon::Error);
            discard();
            return false;
        }
        const std::vector<std::string> names = readGroupNames(db).names;
        w.groups = names;

        // The rations as they stand, at the prices before.
        std::map<std::string, Ration> before;
        for (const std::string& name : names) {
            load(w, names, name);
            if (w.unusable || !w.commands.calculate) continue;
            Ration r = rationOf(w.ws);
            if (!r.any) continue;  // no saved ration
            GroupResolve g;
            g.group = name;
            g.neededRecalc = w.ws.status == CalcStatus::NeedsRecalc;
            g.costBefore = r.cost;
            g.heads = w.ws.pGrid.value(kParamRow, pcol::급여두수);
            groups_.push_back(g);
            before.emplace(name, std::move(r));
        }

        applyPriceChange(db, change);
        // The prices read before the change (it writes only the 단가 rows of its ingredients).
        for (const PriceLine& line : change.lines) held.reads().forgetFarm(line.name);
        groupsTx_ = std::make_unique<NestedChange>(db);
        Prepared bases(db, "select 원료명 from 원료선택 where 축군명 = ? and 원료구분 = '밑사료'");

        std::vector<std::string> chosen;
        for (const GroupResolve& g : groups_) chosen.push_back(g.group);
        std::map<std::string, size_t> at;
        for (size_t i = 0; i < groups_.size(); ++i) at[groups_[i].group] = i;
        for (const std::string& name : resolveOrder(db, chosen)) {
            GroupResolve& g = groups_[at[name]];
            held.update(db, name);
            bases.reset();
            bases.bind(1, name);
            std::vector<std::string> baseGroups;
            while (bases.executeStep()) baseGroups.push_back(bases.getColumn(0).getString());
            for (const std::string& base : baseGroups) held.update(db, base);
            const size_t mark = quiet.log.size();
            load(w, names, name);
            if (w.unusable) {
                g.error = lastProblem(quiet, mark);
                continue;
            }
            const size_t calcMark = quiet.log.size();
            w.calc배합비();
            const SolveOutcome outcome = w.lastSolve.outcome;
            const bool ran = w.ws.status == CalcStatus::Done || w.ws.status == CalcStatus::Infeasible;
            if (!ran || (outcome != SolveOutcome::Solved && outcome != SolveOutcome::Infeasible)) {
                g.error = lastProblem(quiet, calcMark);
                continue;
            }
            if (outcome == SolveOutcome::Infeasible) {
                g.status = ResolveStatus::Infeasible;
                g.repair = firstChangeText(planRepair(w.ws));
                continue;
            }
            const Ration after = rationOf(w.ws);
            g.costAfter = after.cost;
            g.changedIngredients = changedNames(before[name], after);
            g.status = g.changedIngredients.empty() && std::fabs(after.cost - g.costBefore) < 0.005
                           ? ResolveStatus::Unchanged
                           : ResolveStatus::Feasible;
            const size_t saveMark = quiet.log.size();
            if (!w.cmd저장_Click()) {
                messages.show("축군 " + name + "을(를) 저장하지 못했습니다.\n" + lastProblem(quiet, saveMark),
                              Icon::Error);
                discard();
                return false;
            }
            g.saved = true;
        }
        held.updateAll(db);
        return true;
    } catch (const std::exception& e) {
        messages.show(std::string("단가 변경 오류:\n") + engineErrorText(e), Icon::Error);
        discard();
        return false;
    }
}

void ResolveRun::keep() {
    if (!tx_) return;
    std::unique_ptr<NestedChange> groups = std::move(groupsTx_);
    std::unique_ptr<NestedChange> tx = std::move(tx_);
    if (groups) groups->commit();  // on a throw the destructors undo both
    tx->commit();
}

void ResolveRun::keepPrices() {
    if (!tx_) return;
    std::unique_ptr<NestedChange> groups = std::move(groupsTx_);
    std::unique_ptr<NestedChange> tx = std::move(tx_);
    if (groups) groups->rollBack();
    tx->commit();
}

void ResolveRun::discard() {
    if (!tx_) return;
    groupsTx_.reset();  // undoes the groups (its destructor never throws)
    std::unique_ptr<NestedChange> tx = std::move(tx_);
    try {
        tx->rollBack();
    } catch (...) {
        // The destructor tries again; a connection that refuses even that has lost the change.
    }
}

double ResolveRun::totalPer30Days() const {
    double sum = 0;
    for (const GroupResolve& g : groups_) sum += g.per30Days();
    return sum;
}

}  // namespace ruvanta
