/*
 * Builds the farm's feed plan and finds the groups whose saved ration is out of date, reading both
 * straight from the database. makeFeedPlan loads every saved ration row with a positive amount,
 * keyed by group, then walks the groups in name order. Each row goes through expand, which
 * replaces a base feed (밑사료) with the feeds of the base group's ration, scaled to its share. The
 * resulting per-head amounts add up per (category, name) across groups and into each group's cost;
 * period totals and the ingredient order are set at the end. staleGroups compares the composition
 * table, and base feed values recomputed with baseFeedValues, against each group's copy, and
 * makeFeedPlan calls it to mark groups.
 */
#include "formulation/feed_plan.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <unordered_map>

#include "farmfile/name_lookup.h"
#include "formulation/base_feed.h"
#include "formulation/worksheet.h"

namespace ruvanta {

namespace {

// A base feed inside a base feed inside ...: deeper than this (or a cycle) counts as
// nothing, as no ration could be made of it.
constexpr int kDeepestBaseFeed = 8;
// The composition load takes over a value that differs by more than this.
constexpr double kTakenOver = 0.001;

// One row of 원료선택: the ingredient, its category (empty when the column is null) and its saved
// as-fed amount per head per day.
struct SavedRow {
    std::string name;
    std::string category;
    double amount = 0;
};

using SavedRations = std::unordered_map<std::string, std::vector<SavedRow>>;

// Adds `kg` of `row` to `out`, a base feed as the feeds it is made of.
void expand(const SavedRations& rations, const SavedRow& row, double kg, int depth,
            std::map<std::pair<std::string, std::string>, double>& out) {
    // Anything but a base feed is a leaf, so the same feed reached directly and through a base
    // feed adds into one (category, name) entry.
    if (row.category != k밑사료) {
        out[{row.category, row.name}] += kg;
        return;
    }
    // The depth limit also ends a cycle of base feeds that name each other; the row then adds
    // nothing.
    if (depth >= kDeepestBaseFeed) return;
    auto it = rations.find(row.name);
    // A base group with no positive saved amounts is not in `rations`, so its base feed adds
    // nothing.
    if (it == rations.end()) return;
    double total = 0;
    for (const SavedRow& r : it->second) total += r.amount;
    // The negated test also stops on NaN. Each part gets kg × its share of the base ration: a 10
    // kg base feed whose group eats 6 kg A and 4 kg B adds 6 kg A and 4 kg B.
    if (!(total > 0)) return;
    for (const SavedRow& r : it->second)
        if (r.amount > 0) expand(rations, r, kg * r.amount / total, depth + 1, out);
}

}  // namespace

// The number of groups flagged stale by makeFeedPlan.
int FeedPlan::staleGroups() const {
    return static_cast<int>(
        std::count_if(groups.begin(), groups.end(), [](const PlanGroup& g) { return g.stale; }));
}

std::vector<std::string> staleGroups(SQLite::Database& db) {
    std::set<std::string> stale;
    // Ordinary ingredients: a content or price of the composition table that the group's
    // copy does not hold (rows of categories that no longer exist take no part).
    {
        // Only nonzero contents of the composition table are checked; the left join makes a
        // nutrient the group's copy lacks count as 0, so a table value of 12 with no copy row
        // differs by 12 and marks the group.
        SQLite::Statement q(db,
                            "select distinct s.축군명 from 원료선택 s "
                            "join 원료구분 k on k.원료구분 = s.원료구분 "
                            "join 원료성분표 l on l.원료명 = s.원료명 and l.함량 <> 0 "
                            "left join 축군원료성분표 c on c.축군명 = s.축군명 and c.원료구분 = s.원료구분 "
                            "and c.원료명 = s.원료명 and c.영양소명 = l.영양소명 "
                            "where s.원료구분 <> '밑사료' and abs(l.함량 - coalesce(c.함량, 0)) > ?");
        // The tolerance absorbs small rounding differences between the table and the copy.
        q.bind(1, kTakenOver);
        while (q.executeStep()) stale.insert(q.getColumn(0).getString());
    }
    // Base feeds: the values computed from the base group's saved ration.
    std::vector<std::pair<std::string, std::string>> uses;  // group, base group
    {
        // Every (group, base group) pair; a group with several base feeds appears once per base
        // feed.
        SQLite::Statement q(db, "select 축군명, 원료명 from 원료선택 where 원료구분 = '밑사료'");
        while (q.executeStep()) uses.emplace_back(q.getColumn(0).getString(), q.getColumn(1).getString());
    }
    if (!uses.empty()) {
        // The worksheet carries the file's nutrient list, which baseFeedValues and find영양소 are
        // given.
        FormulationWorksheet ws;
        std::vector<NutrientEntry> list;
        for (const NutrientName& n : nutrientNames(db)) list.push_back({n.name, n.unit, n.order});
        ws.setNutrients(std::move(list));
        // Caches the values per base group, so a base group fed to many groups is computed once.
        std::map<std::string, BaseFeedValues> computed;
        SQLite::Statement copy(
            db,
            "select 영양소명, 함량 from 축군원료성분표 where 축군명 = ? and 원료구분 = '밑사료' "
            "and 원료명 = ?");
        for (const auto& [group, base] : uses) {
            // A group already stale from its ordinary ingredients needs no base feed check.
            if (stale.count(group)) continue;
            auto it = computed.find(base);
            if (it == computed.end()) it = computed.emplace(base, baseFeedValues(ws, db, base)).first;
            const BaseFeedValues& v = it->second;
            std::map<std::string, double> held;
            // The statement is prepared once and reset and rebound for each pair.
            copy.reset();
            copy.bind(1, group);
            copy.bind(2, base);
            while (copy.executeStep()) held[copy.getColumn(0).getString()] = copy.getColumn(1).getDouble();
            // A value missing from the copy counts as 0, so a computed 단가 of 250 with no copy row
            // marks the group.
            const std::pair<const char*, double> values[] = {
                {"단가", v.price},    {"건물", v.건물},     {"수분", v.수분},     {"TDN", v.tdn},
                {"조단백", v.조단백}, {"조지방", v.조지방}, {"조회분", v.조회분}, {"조섬유", v.조섬유},
                {"ADF", v.adf},       {"NDF", v.ndf},       {"칼슘", v.칼슘},     {"인", v.인}};
            for (const auto& [nutrient, value] : values) {
                // Nutrients the file does not list are skipped.
                if (ws.find영양소(nutrient) < 0) continue;
                auto h = held.find(nutrient);
                if (std::fabs((h == held.end() ? 0.0 : h->second) - value) > kTakenOver) {
                    stale.insert(group);
                    break;
                }
            }
        }
    }
    // The set gives the groups in name order, each once.
    return {stale.begin(), stale.end()};
}

FeedPlan makeFeedPlan(SQLite::Database& db, int days) {
    FeedPlan plan;
    // 0 or a negative count becomes 1; 5000 becomes kMostPlanDays (3660).
    plan.days = std::clamp(days, 1, kMostPlanDays);

    SavedRations rations;
    {
        // Only positive amounts: a group without any has no entry and is left out of the plan.
        SQLite::Statement q(db,
                            "select 축군명, 원료명, 원료구분, 원물배합량 from 원료선택 where 원물배합량 > 0");
        while (q.executeStep()) {
            SavedRow r;
            r.name = q.getColumn(1).getString();
            // A null category becomes empty, which is not 밑사료, so such a row counts as an ordinary
            // feed.
            r.category = q.getColumn(2).isNull() ? std::string() : q.getColumn(2).getString();
            r.amount = q.getColumn(3).getDouble();
            rations[q.getColumn(0).getString()].push_back(std::move(r));
        }
    }
    // Today's prices: the composition table's; a feed it no longer lists keeps the price
    // its group's copy holds.
    std::unordered_map<std::string, double> prices;
    {
        // Keyed by ingredient name alone, whatever its category.
        SQLite::Statement q(db, "select 원료명, 함량 from 원료성분표 where 영양소명 = '단가'");
        while (q.executeStep()) prices[q.getColumn(0).getString()] = q.getColumn(1).getDouble();
    }
    std::map<std::pair<std::string, std::string>, double> copyPrices;  // group, ingredient
    {
        // The fallback price per (group, ingredient) for feeds the composition table no longer
        // prices.
        SQLite::Statement q(
            db,
            "select 축군명, 원료명, 함량 from 축군원료성분표 where 영양소명 = '단가' and 원료구분 <> "
            "'밑사료'");
        while (q.executeStep())
            copyPrices[{q.getColumn(0).getString(), q.getColumn(1).getString()}] = q.getColumn(2).getDouble();
    }
    // Display order of each category, for sorting the ingredient list.
    std::unordered_map<std::string, int> categoryOrder;
    {
        SQLite::Statement q(db, "select 원료구분, 표시순서 from 원료구분");
        while (q.executeStep()) categoryOrder[q.getColumn(0).getString()] = q.getColumn(1).getInt();
    }
    const std::vector<std::string> staleList = staleGroups(db);
    const std::set<std::string> stale(staleList.begin(), staleList.end());

    std::map<std::pair<std::string, std::string>, PlanIngredient> byFeed;
    // Prepared once, reset and rebound for each group.
    SQLite::Statement heads(db, "select 급여두수 from 축군 where 축군명 = ?");
    // Groups come in name order; those without a saved ration are skipped below.
    SQLite::Statement names(db, "select 축군명 from 축군명 order by 축군명");
    while (names.executeStep()) {
        const std::string group = names.getColumn(0).getString();
        auto saved = rations.find(group);
        if (saved == rations.end()) continue;
        PlanGroup g;
        g.group = group;
        heads.reset();
        heads.bind(1, group);
        // A missing or null head count leaves 0 and a negative one becomes 0; such a group still
        // shows its per-head figures but adds no kg to the ingredients.
        if (heads.executeStep() && !heads.getColumn(0).isNull())
            g.head = std::max(0, heads.getColumn(0).getInt());
        g.stale = stale.count(group) > 0;
        std::map<std::pair<std::string, std::string>, double> feeds;
        for (const SavedRow& r : saved->second) {
            // The as-fed total per head counts each saved row at its own weight, a base feed as
            // one row, before expansion.
            g.kgHeadDay += r.amount;
            expand(rations, r, r.amount, 0, feeds);
        }
        for (const auto& [key, kgHead] : feeds) {
            PlanIngredient& p = byFeed[key];
            // The first group (in name order) to reach a feed sets its price, so a fallback copy
            // price comes from that group's copy.
            if (p.name.empty()) {
                p.category = key.first;
                p.name = key.second;
                auto price = prices.find(key.second);
                if (price != prices.end()) {
                    p.price = price->second;
                } else {
                    auto held = copyPrices.find({group, key.second});
                    p.price = held != copyPrices.end() ? held->second : 0.0;
                }
            }
            // Per-head kg times the group's head, e.g. 12.5 kg × 16 head = 200 kg a day.
            p.kgDay += kgHead * g.head;
            // Groups arrive in name order and each feed once per group, so comparing with the last
            // entry keeps the list free of repeats.
            if (p.groups.empty() || p.groups.back() != group) p.groups.push_back(group);
            // Cost uses the feed's shared price, so every group pays the same price for a feed.
            g.costPerHeadDay += kgHead * p.price;
        }
        g.costPerDay = g.costPerHeadDay * g.head;
        plan.head += g.head;
        plan.costDay += g.costPerDay;
        plan.groups.push_back(std::move(g));
    }
    for (auto& [key, p] : byFeed) {
        // 200 kg a day for 30 days gives 6,000 kg, costed at the feed's price.
        p.kgPeriod = p.kgDay * plan.days;
        p.costPeriod = p.kgPeriod * p.price;
        plan.kgDay += p.kgDay;
        plan.costPeriod += p.costPeriod;
        plan.ingredients.push_back(std::move(p));
    }
    plan.kgPeriod = plan.kgDay * plan.days;
    auto orderOf = [&](const std::string& category) {
        auto it = categoryOrder.find(category);
        // Categories missing from 원료구분 sort after every listed one.
        return it == categoryOrder.end() ? 1 << 20 : it->second;
    };
    // Ties in display order fall back to category name, then ingredient name.
    std::stable_sort(plan.ingredients.begin(), plan.ingredients.end(),
                     [&](const PlanIngredient& a, const PlanIngredient& b) {
                         const int oa = orderOf(a.category), ob = orderOf(b.category);
                         if (oa != ob) return oa < ob;
                         if (a.category != b.category) return a.category < b.category;
                         return a.name < b.name;
                     });
    return plan;
}

}  // namespace ruvanta
