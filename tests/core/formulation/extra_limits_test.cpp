// The extra limits of a group as rows of the problem: small problems whose optimum is worked
// out by hand, their 상태 and 잠재가, the repair plan relaxing one, the short form of the
// command line, and the infeasible list naming them.
#include "formulation/extra_limits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "assembly_fixture.h"
#include "formulation/evaluation.h"
#include "formulation/model_assembly.h"
#include "formulation/ration_repair.h"
#include "lp/lp_log.h"
#include "lp/simplex.h"

using namespace ruvanta;
using namespace ruvanta::test;

namespace {

// A worksheet whose only binding requirement is the as-fed intake of 10 kg: every other row
// runs from 0 to far above what the feeds can give.
FormulationWorksheet tenKilograms(const std::vector<Feed>& feeds, std::vector<ExtraLimit> limits) {
    FormulationWorksheet ws;
    setupWorksheet(ws);
    putFeeds(ws, feeds);
    putRequirement(ws, "원물섭취량", 10, 100, 100);
    putRequirement(ws, "건물섭취량", 10, 0, 1e7);
    for (const char* item : {"TDN", "조단백", "칼슘", "인"}) putRequirement(ws, item, 1, 0, 1e7);
    putRequirement(ws, "조사료비율", 1, 0, 1e7);
    ws.extraLimits = std::move(limits);
    return ws;
}

ExtraLimit limit(ExtraKind kind, std::string first, std::string second, std::optional<double> lower,
                 std::optional<double> upper, bool asFed = false) {
    ExtraLimit l;
    l.kind = kind;
    l.first = std::move(first);
    l.second = std::move(second);
    l.lower = lower;
    l.upper = upper;
    l.asFed = asFed;
    l.name = l.second.empty() ? l.first : l.first + ":" + l.second;
    return l;
}

double cost(const LpProblem& p, const LpSolution& x) {
    double c = 0;
    for (int j = 0; j < p.n; ++j) c += p.C[static_cast<size_t>(j)] * x.value[static_cast<size_t>(j)];
    return c;
}

// Feeds of whole dry matter unless said otherwise.
Feed feed(std::string category, std::string name, double price,
          std::vector<std::pair<std::string, double>> comp, double upper = 10) {
    comp.insert(comp.begin(), {"건물", 100});
    return {std::move(category), std::move(name), price, 0, upper, 0, std::move(comp)};
}

}  // namespace

TEST(ExtraLimits, RowsGiveTheOptimaWorkedOutByHand) {
    // a: Ca 1 %, P 1 %, 100 won; b: Ca 3 %, P 0.5 %, 200 won; 10 kg in all.
    const std::vector<Feed> minerals = {feed("농후사료", "a", 100, {{"칼슘", 1}, {"인", 1}}),
                                        feed("농후사료", "b", 200, {{"칼슘", 3}, {"인", 0.5}})};
    // Straw of half dry matter (NDF 70 % of it) and corn (NDF 10 %).
    std::vector<Feed> fibre = {feed("조사료", "볏짚", 150, {{"NDF", 70}}),
                               feed("농후사료", "옥수수", 400, {{"NDF", 10}})};
    fibre[0].comp[0].second = 50;
    const std::vector<Feed> roughage = {feed("조사료", "볏짚", 300, {}), feed("농후사료", "옥수수", 100, {})};
    std::vector<Feed> water = {feed("보충사료", "물", 0, {}), feed("농후사료", "옥수수", 100, {})};
    water[0].comp[0].second = 0;

    struct Case {
        const char* what;
        std::vector<Feed> feeds;
        ExtraLimit limit;
        double cost;         // least cost, won per head and day
        std::string status;  // the limit's 상태
        double shadow;       // its 잠재가 (0: none)
        double supply;       // its measure of the ration
    };
    const std::vector<Case> cases = {
        // Ca:P ≥ 1.5 ⇔ 22.5 b ≥ 5 a: b = 20/11 kg, cost 13000/11. The cost as a function of the
        // ratio r is 1000 + 1000(10r − 10)/(20 + 5r), whose slope at 1.5 is 250000/27.5².
        {"Ca:P lower", minerals, limit(ExtraKind::Ratio, "칼슘", "인", 1.5, {}), 13000.0 / 11, "하한",
         250000 / (27.5 * 27.5), 1.5},
        // Ca:P ≤ 1.2 with b the cheaper: 10a + 30b ≤ 1.2(10a + 5b) ⇔ 24b ≤ 2a: b = 10/13.
        {"Ca:P upper",
         {minerals[0], feed("농후사료", "b", 50, {{"칼슘", 3}, {"인", 0.5}})},
         limit(ExtraKind::Ratio, "칼슘", "인", {}, 1.2),
         100 * 120.0 / 13 + 50 * 10.0 / 13,
         "상한",
         0,
         1.2},
        // NDF ≤ 35 % of the dry matter: 35s + 10c ≤ 35(0.5s + c) ⇔ 17.5s ≤ 25c: s = 250/42.5.
        {"NDF of dry matter", fibre, limit(ExtraKind::Nutrient, "NDF", "", {}, 35),
         150 * 250 / 42.5 + 400 * (10 - 250 / 42.5), "상한", 0, 35},
        // Roughage at least 40 % of the dry matter: 4 kg straw.
        {"category share", roughage, limit(ExtraKind::Share, "조사료", "", 40, {}), 1800, "하한", 0, 40},
        // Roughage : concentrate at least 0.25 on dry matter: s = 0.25 c, s = 2 kg.
        {"category ratio", roughage, limit(ExtraKind::CategoryRatio, "조사료", "농후사료", 0.25, {}), 1400,
         "하한", 0, 0.25},
        // Water at most 20 % of the ration as fed (on dry matter it would be 0 %).
        {"ingredient as fed", water, limit(ExtraKind::Ingredient, "물", "", {}, 20, true), 800, "상한", 0,
         20},
        // Straw between 20 and 30 % of the dry matter with straw the cheaper: the upper bound.
        {"ingredient, both bounds",
         {feed("조사료", "볏짚", 50, {}), feed("농후사료", "옥수수", 100, {})},
         limit(ExtraKind::Ingredient, "볏짚", "", 20, 30),
         150 + 700,
         "상한",
         0,
         30},
        // A limit that does not bind changes nothing.
        {"slack", minerals, limit(ExtraKind::Ratio, "칼슘", "인", {}, 2.5), 1000, "", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FormulationWorksheet ws = tenKilograms(c.feeds, {c.limit});
        LpProblem p;
        buildLp(ws, p);
        const int bounds = (c.limit.lower ? 1 : 0) + (c.limit.upper ? 1 : 0);
        ASSERT_EQ(p.m, 7 + bounds);
        EXPECT_EQ(p.rowNames[7], bounds == 2 ? c.limit.name + "(하한)" : c.limit.name);
        const LpSolution x = runSimplex(p, {});
        ASSERT_EQ(x.status, SimplexStatus::Solved);
        EXPECT_NEAR(cost(p, x), c.cost, 1e-6 * c.cost);
        writeLpResults(ws, p, x);
        ScriptedMessages quiet;
        evalRation(ws, quiet);
        const ExtraLimit& out = ws.extraLimits[0];
        EXPECT_EQ(out.status, c.status);
        if (c.shadow != 0) {
            ASSERT_TRUE(out.shadowPrice);
            EXPECT_NEAR(*out.shadowPrice, c.shadow, 0.01);
        }
        if (c.status.empty()) {
            EXPECT_FALSE(out.shadowPrice);
        }
        ASSERT_TRUE(out.supply);
        // The supply is measured on the amounts as the table shows them (3 decimals).
        EXPECT_NEAR(*out.supply, c.supply, 0.02);
        EXPECT_EQ(extraDeviation(out), 0.0);
    }
}

TEST(ExtraLimits, WithoutExtraLimitsTheProblemIsTheRequirementRowsAlone) {
    const std::vector<Feed> feeds = {feed("농후사료", "a", 100, {{"칼슘", 1}}), feed("조사료", "b", 50, {})};
    FormulationWorksheet plain = tenKilograms(feeds, {});
    FormulationWorksheet limited = tenKilograms(feeds, {limit(ExtraKind::Share, "조사료", "", {}, 30)});
    LpProblem p, q;
    buildLp(plain, p);
    buildLp(limited, q);
    ASSERT_EQ(p.m, 7);
    ASSERT_EQ(q.m, 8);
    // The requirement rows and bounds are the same, the extra row only follows them.
    for (int k = 0; k < p.m; ++k) {
        EXPECT_EQ(p.rowNames[static_cast<size_t>(k)], q.rowNames[static_cast<size_t>(k)]);
        for (int j = 0; j < p.n; ++j) EXPECT_EQ(p.a(k, j), q.a(k, j));
        EXPECT_EQ(p.LB[static_cast<size_t>(p.n + k)], q.LB[static_cast<size_t>(q.n + k)]);
        EXPECT_EQ(p.UB[static_cast<size_t>(p.n + k)], q.UB[static_cast<size_t>(q.n + k)]);
    }
}

// A limit no ration can meet: the infeasible list names it, the repair plan moves it to what
// the feeds can give at least cost of relaxation, and with the plan applied the group solves.
TEST(ExtraLimits, AnUnreachableLimitIsNamedAndTheRepairPlanRelaxesIt) {
    std::vector<Feed> fibre = {feed("조사료", "볏짚", 150, {{"NDF", 70}}),
                               feed("농후사료", "옥수수", 400, {{"NDF", 10}})};
    FormulationWorksheet ws = tenKilograms(fibre, {limit(ExtraKind::Nutrient, "NDF", "", 80, {})});
    ws.extraLimits[0].name = "NDF 최소";
    LpProblem p;
    buildLp(ws, p);
    ASSERT_EQ(p.rowNames.back(), "NDF 최소");  // as the log shows the rows
    ASSERT_EQ(runSimplex(p, {}).status, SimplexStatus::Infeasible);

    const RepairPlan plan = planRepair(ws);
    ASSERT_TRUE(plan.found);
    EXPECT_EQ(plan.tier, 1);
    EXPECT_TRUE(plan.changes.empty());
    ASSERT_EQ(plan.extraChanges.size(), 1u);
    EXPECT_EQ(plan.extraChanges[0].name, "NDF 최소");
    EXPECT_FALSE(plan.extraChanges[0].upper);
    EXPECT_EQ(plan.extraChanges[0].from, 80);
    EXPECT_EQ(plan.extraChanges[0].to, 70);  // all straw
    EXPECT_TRUE(plan.feasible);
    EXPECT_NEAR(plan.cost, 1500, 1e-6);

    applyRepair(ws, plan);
    EXPECT_EQ(ws.extraLimits[0].lower, 70.0);
    EXPECT_EQ(ws.status, CalcStatus::NeedsRecalc);
    LpProblem q;
    buildLp(ws, q);
    EXPECT_EQ(runSimplex(q, {}).status, SimplexStatus::Solved);
}

// Two requirement limits and an extra limit out of reach together: the plan weighs one point
// of a share like 1 % of a requirement, and relaxes whichever is cheaper to move.
TEST(ExtraLimits, TheRepairPlanWeighsExtraLimitsWithTheRequirementLimits) {
    const std::vector<Feed> feeds = {feed("조사료", "볏짚", 100, {{"조단백", 4}}),
                                     feed("농후사료", "대두박", 500, {{"조단백", 45}})};
    FormulationWorksheet ws = tenKilograms(feeds, {limit(ExtraKind::Share, "조사료", "", 90, {})});
    // Crude protein at least 20 % of the dry matter (2000 g of 10 kg) is far out of reach
    // with 90 % straw; the share moves rather than the protein, or the other way round,
    // whichever needs fewer points.
    putRequirement(ws, "조단백", 1000, 200, 1e5);
    const RepairPlan plan = planRepair(ws);
    ASSERT_TRUE(plan.found);
    EXPECT_TRUE(plan.feasible);
    // Shifting a kilogram from straw to soybean meal costs 10 points of the share and gains
    // 41 % of the protein: the share is what moves (to 61 %), the protein at most by the
    // rounding of its proposal.
    ASSERT_EQ(plan.extraChanges.size(), 1u);
    EXPECT_EQ(plan.extraChanges[0].name, "조사료");
    EXPECT_NEAR(plan.extraChanges[0].to, 61, 0.1);
    for (const RequirementChange& c : plan.changes) EXPECT_NEAR(c.toPct, c.fromPct, 0.011) << c.name;
}

TEST(ExtraLimits, TheShortFormIsReadAndWrittenBack) {
    ExtraNames names;
    names.nutrients = {
        {"단가", "원/kg"}, {"건물", "%원물"}, {"NDF", "%건물"}, {"칼슘", "%건물"}, {"인", "%건물"}};
    names.categories = {"조사료", "농후사료"};
    names.ingredients = {"볏짚", "물"};
    struct Case {
        const char* rule;
        const char* name;  // given name, or ""
        ExtraKind kind;
        std::string limitName, first, second;
        bool asFed;
        std::optional<double> lower, upper;
        const char* written;
    };
    const std::vector<Case> good = {
        {"ratio:칼슘/인>=1.5",
         "",
         ExtraKind::Ratio,
         "칼슘:인",
         "칼슘",
         "인",
         false,
         1.5,
         {},
         "ratio:칼슘/인>=1.5"},
        {" ratio: 칼슘 / 인 >= 1.5 , <= 2.5", "Ca:P", ExtraKind::Ratio, "Ca:P", "칼슘", "인", false, 1.5, 2.5,
         "ratio:칼슘/인>=1.5,<=2.5"},
        {"ratio:조사료/농후사료>=0.25",
         "",
         ExtraKind::CategoryRatio,
         "조사료:농후사료",
         "조사료",
         "농후사료",
         false,
         0.25,
         {},
         "ratio:조사료/농후사료>=0.25"},
        {"share:조사료>=20%DM",
         "",
         ExtraKind::Share,
         "조사료",
         "조사료",
         "",
         false,
         20,
         {},
         "share:조사료>=20%DM"},
        {"nutrient:NDF<=35%DM",
         "",
         ExtraKind::Nutrient,
         "NDF",
         "NDF",
         "",
         false,
         {},
         35,
         "nutrient:NDF<=35%DM"},
        {"nutrient:NDF<=35", "", ExtraKind::Nutrient, "NDF", "NDF", "", false, {}, 35, "nutrient:NDF<=35%DM"},
        {"ingredient:볏짚<=30%DM",
         "",
         ExtraKind::Ingredient,
         "볏짚",
         "볏짚",
         "",
         false,
         {},
         30,
         "ingredient:볏짚<=30%DM"},
        {"ingredient:물<=20%AF",
         "",
         ExtraKind::Ingredient,
         "물",
         "물",
         "",
         true,
         {},
         20,
         "ingredient:물<=20%AF"},
    };
    for (const Case& c : good) {
        SCOPED_TRACE(c.rule);
        std::string error;
        const auto l = parseExtraLimit(c.rule, names, c.name, error);
        ASSERT_TRUE(l) << error;
        EXPECT_EQ(l->kind, c.kind);
        EXPECT_EQ(l->name, c.limitName);
        EXPECT_EQ(l->first, c.first);
        EXPECT_EQ(l->second, c.second);
        EXPECT_EQ(l->asFed, c.asFed);
        EXPECT_EQ(l->lower, c.lower);
        EXPECT_EQ(l->upper, c.upper);
        EXPECT_EQ(extraLimitText(*l), c.written);
    }
    const std::vector<std::pair<const char*, const char*>> bad = {
        {"칼슘/인>=1.5", "종류:대상>=값"},
        {"mix:칼슘>=1", "nutrient, ratio, share, ingredient"},
        {"ratio:칼슘>=1.5", "분자/분모"},
        {"ratio:칼슘/황>=1.5", "영양소명에 없는 영양소입니다: 황"},
        {"nutrient:건물>=50", "건물 중 함량이 아닌 영양소입니다: 건물"},
        {"nutrient:NDF=35", ">= 또는 <= 가 없습니다"},
        {"nutrient:NDF<=abc", "숫자가 아닙니다"},
        {"nutrient:NDF<=-3", "숫자가 아닙니다"},
        {"nutrient:NDF<=20%AF", "원물 기준(%AF)은"},
        {"share:곡류>=20%DM", "원료구분에 없는 구분입니다: 곡류"},
        {"ingredient:보리<=30%DM", "원료명에 없는 원료입니다: 보리"},
        {"ingredient:볏짚>=40%DM,<=30%DM", "하한이 상한보다 큽니다."},
        {"ingredient:볏짚<=130%DM", "100 %를 넘을 수 없습니다."},
        {"ingredient:볏짚>=10%DM,<=30%AF", "같은 기준"},
    };
    for (const auto& [rule, message] : bad) {
        SCOPED_TRACE(rule);
        std::string error;
        EXPECT_FALSE(parseExtraLimit(rule, names, "", error));
        EXPECT_NE(error.find(message), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(
        parseExtraLimit("ratio:칼슘/인>=1.5", names, "이름이 너무 길어서 서른 바이트를 넘는 제한", error));
    EXPECT_NE(error.find("30자"), std::string::npos);
}
