// The feeding day: the mixing sheet of one group (batches, scale readings, costs, the
// loading order kept per group) and the farm's feed plan over all groups.
#include <gtest/gtest.h>

#include <cmath>

#include "farmfile/farm_file.h"
#include "farmfile/farm_integrity.h"
#include "formulation/demo_farm.h"
#include "formulation/feed_plan.h"
#include "formulation/feeding_commands.h"
#include "formulation/group_manage.h"
#include "formulation/group_params.h"
#include "formulation/loading_order.h"
#include "formulation/mixing_sheet.h"
#include "group_store_support.h"

using namespace ruvanta;
using namespace ruvanta::test;

namespace {

RationFeed feed(const char* category, const char* name, double kg, double dm, double price) {
    return {category, name, kg, dm, price};
}

}  // namespace

TEST(MixingSheet, BatchesReadingsAndCostsForEachCase) {
    const std::vector<RationFeed> tmr = {
        feed("조사료", "볏짚", 2, 90, 300), feed("농후사료", "옥수수", 6, 87, 500),
        feed("보충사료", "소금", 0.02, 99, 200), feed("조사료", "물", 1.98, 0, 0)};
    struct Case {
        const char* what;
        std::vector<RationFeed> feeds;
        int head, capacity, asked;
        int fewest, batches;
        double batchKg;
        int weighedApart;  // lines below the scale's step
    } cases[] = {
        {"one head", tmr, 1, 1000, 0, 1, 1, 10, 1},
        {"five hundred head, exactly five full batches", tmr, 500, 1000, 0, 5, 5, 1000, 0},
        {"exactly one full batch", tmr, 100, 1000, 0, 1, 1, 1000, 0},
        {"one head more needs one batch more", tmr, 101, 1000, 0, 2, 2, 505, 0},
        {"a 10 kg mixer", tmr, 3, 10, 0, 3, 3, 10, 1},
        {"raised by the user", tmr, 100, 1000, 4, 1, 4, 250, 0},
        {"asked below the fewest gives the fewest", tmr, 101, 1000, 1, 2, 2, 505, 0},
        // 0.1 + 0.2 + 0.7 is a hair above 1 in binary: still one batch.
        {"a sum that rounds above the capacity",
         {feed("조사료", "볏짚", 0.1, 90, 0), feed("농후사료", "옥수수", 0.2, 87, 0),
          feed("농후사료", "보리", 0.7, 87, 0)},
         1000,
         1000,
         0,
         1,
         1,
         1000,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const MixingSheet s = makeMixingSheet("G", c.feeds, c.head, c.capacity, c.asked);
        EXPECT_EQ(s.fewestBatches, c.fewest);
        EXPECT_EQ(s.batches, c.batches);
        EXPECT_NEAR(s.batchKg, c.batchKg, 1e-9);
        EXPECT_LE(s.batchKg, c.capacity * (1 + 1e-9));
        EXPECT_NEAR(s.batchKg * s.batches, s.dayKg, 1e-9);
        ASSERT_EQ(s.lines.size(), c.feeds.size());
        // The readings climb by each amount and end at the batch.
        double previous = 0, costHead = 0, dmHead = 0;
        int apart = 0;
        for (const MixLine& l : s.lines) {
            EXPECT_NEAR(l.scaleAfter - previous, l.kgBatch, 1e-9);
            EXPECT_NEAR(l.kgDay, l.kgHeadDay * c.head, 1e-9);
            previous = l.scaleAfter;
            costHead += l.kgHeadDay * l.price;
            dmHead += l.dmKgHeadDay;
            apart += l.weighApart;
        }
        EXPECT_EQ(s.lines.back().scaleAfter, s.batchKg);
        EXPECT_EQ(apart, c.weighedApart);
        EXPECT_NEAR(s.costPerHeadDay, costHead, 1e-9);
        EXPECT_NEAR(s.costPerGroupDay, costHead * c.head, 1e-6);
        EXPECT_NEAR(s.costPerPeriod, costHead * c.head * 30, 1e-6);
        EXPECT_NEAR(s.dmKgHeadDay, dmHead, 1e-12);
    }
    // The one-head sheet in figures: water adds weight and no dry matter.
    const MixingSheet one = makeMixingSheet("G", tmr, 1, 1000);
    EXPECT_NEAR(one.dmKgHeadDay, 2 * 0.9 + 6 * 0.87 + 0.02 * 0.99, 1e-12);
    EXPECT_NEAR(one.dmPercent, one.dmKgHeadDay / 10 * 100, 1e-12);
    EXPECT_EQ(one.lines[3].dmKgHeadDay, 0);
    EXPECT_NEAR(one.costPerHeadDay, 600 + 3000 + 4, 1e-9);
    EXPECT_TRUE(one.lines[2].weighApart);  // 20 g of salt: weighed apart
}

TEST(MixingSheet, FeedsWithoutAnAmountAreLeftOut) {
    const MixingSheet s = makeMixingSheet(
        "G", {feed("조사료", "볏짚", 3, 90, 300), feed("농후사료", "보리", 0, 87, 400)}, 2, 1000);
    ASSERT_EQ(s.lines.size(), 1u);
    EXPECT_EQ(s.lines[0].name, "볏짚");
    EXPECT_EQ(makeMixingSheet("G", {}, 5, 1000).batches, 1);
}

TEST(LoadingOrder, RoughageFirstThenConcentratesMineralsAndLiquidsLast) {
    const std::vector<LoadingItem> items = {
        {"보충사료", "소금", 99},          {"농후사료", "옥수수", 87},   {"조사료", "물", 0},
        {"농산부산물", "당밀", 75},        {"조사료", "볏짚", 90},       {"밑사료", "육성우 TMR", 60},
        {"조사료", "옥수수 사일리지", 30}, {"농산부산물", "소맥피", 88},
    };
    auto names = [&](const std::vector<int>& order) {
        std::vector<std::string> out;
        for (int i : order) out.push_back(items[static_cast<size_t>(i)].name);
        return out;
    };
    EXPECT_EQ(names(defaultLoadingOrder(items)),
              (std::vector<std::string>{"볏짚", "옥수수 사일리지", "옥수수", "육성우 TMR", "소맥피", "소금",
                                        "물", "당밀"}));
    // A stored order is kept; a feed it does not name goes in after the stored feeds of its
    // stage (or of an earlier one).
    EXPECT_EQ(names(loadingOrder(items, {"옥수수", "볏짚", "소금", "물", "당밀"})),
              (std::vector<std::string>{"옥수수", "볏짚", "옥수수 사일리지", "육성우 TMR", "소맥피", "소금",
                                        "물", "당밀"}));
}

class LoadingOrderStore : public FarmFixture {};

TEST_F(LoadingOrderStore, OrderSurvivesReopenCopyRenameAndDeleteGoesWithTheGroup) {
    addGroupRow("A");
    // A farm without the table: nothing stored, and reading creates nothing.
    EXPECT_TRUE(readLoadingOrder(db(), "A").empty());
    EXPECT_FALSE(hasLoadingOrderTable(db()));

    saveLoadingOrder(db(), "A", {"옥수수", "볏짚", "소금"});
    ASSERT_TRUE(hasLoadingOrderTable(db()));
    saveLoadingOrder(db(), "A", {"볏짚", "옥수수", "소금"});  // replaced, not added to
    farm.connection.reset();
    farm.path.clear();
    ScriptedMessages quiet;
    ASSERT_TRUE(OpenFarmFile(farm, farmPath, quiet)) << ::testing::PrintToString(quiet.texts());
    const std::vector<std::string> order = {"볏짚", "옥수수", "소금"};
    EXPECT_EQ(readLoadingOrder(db(), "A"), order);

    copyGroup(db(), "A", "B");
    EXPECT_EQ(readLoadingOrder(db(), "B"), order);
    renameGroup(db(), "A", "C");
    EXPECT_TRUE(readLoadingOrder(db(), "A").empty());
    EXPECT_EQ(readLoadingOrder(db(), "C"), order);
    deleteGroup(db(), "C");
    EXPECT_EQ(count("select count(*) from 배합순서 where 축군명 = 'C'"), 0);
    EXPECT_EQ(readLoadingOrder(db(), "B"), order);
    // The file with the table still passes the farm checks.
    EXPECT_EQ(foreignObjectProblem(db()), "");
    EXPECT_EQ(schemaProblem(db()), "");
    EXPECT_EQ(integrityCheckProblem(db()), "");
}

TEST_F(LoadingOrderStore, CopyingWithoutTheTableWorksAsBefore) {
    addGroupRow("A");
    copyGroup(db(), "A", "B");
    EXPECT_EQ(count("select count(*) from 축군 where 축군명 = 'B'"), 1);
    EXPECT_FALSE(hasLoadingOrderTable(db()));
}

TEST(MixingSheetEditor, MovesKeepTheBatchAndReportTheOrder) {
    MixingSheetEditor e("G",
                        {feed("농후사료", "옥수수", 6, 87, 500), feed("조사료", "물", 2, 0, 0),
                         feed("조사료", "볏짚", 2, 90, 300)},
                        {}, 10, 1000);
    EXPECT_EQ(e.orderNames(), (std::vector<std::string>{"볏짚", "옥수수", "물"}));
    EXPECT_FALSE(e.moveUp(0));
    EXPECT_FALSE(e.moveDown(2));
    EXPECT_TRUE(e.moveDown(0));
    EXPECT_TRUE(e.orderChanged());
    EXPECT_EQ(e.orderNames(), (std::vector<std::string>{"옥수수", "볏짚", "물"}));
    EXPECT_DOUBLE_EQ(e.sheet().lines[0].scaleAfter, 60);
    EXPECT_DOUBLE_EQ(e.sheet().lines.back().scaleAfter, 100);
    EXPECT_EQ(e.setBatches(0), 1);
    EXPECT_EQ(e.setBatches(2), 2);
    EXPECT_DOUBLE_EQ(e.sheet().batchKg, 50);
    e.setHead(300);  // 3000 kg: three batches at least
    EXPECT_EQ(e.sheet().batches, 3);
}

// The plan of a farm whose groups carry saved rations written as the save writes them.
class FeedPlanTest : public FarmFixture {
protected:
    // A saved ration row and its composition copy equal to the composition table's.
    void saveRow(const std::string& group, const std::string& category, const std::string& name, double kg) {
        SQLite::Statement q(db(),
                            "insert into 원료선택(축군명, 원료명, 원료구분, 원물배합량, 배합량상한) "
                            "values (?, ?, ?, ?, 999)");
        q.bind(1, group);
        q.bind(2, name);
        q.bind(3, category);
        q.bind(4, kg);
        q.exec();
        SQLite::Statement c(
            db(),
            "insert into 축군원료성분표(축군명, 원료구분, 원료명, 영양소명, 함량) "
            "select ?, ?, 원료명, 영양소명, 함량 from 원료성분표 where 원료명 = ? and 함량 <> 0");
        c.bind(1, group);
        c.bind(2, category);
        c.bind(3, name);
        c.exec();
    }
    void setHead(const std::string& group, int head) {
        SQLite::Statement q(db(), "update 축군 set 급여두수 = ? where 축군명 = ?");
        q.bind(1, head);
        q.bind(2, group);
        q.exec();
    }
    double price(const std::string& name) {
        SQLite::Statement q(db(), "select 함량 from 원료성분표 where 원료명 = ? and 영양소명 = '단가'");
        q.bind(1, name);
        return q.executeStep() ? q.getColumn(0).getDouble() : 0;
    }
};

TEST_F(FeedPlanTest, IngredientTotalsAreTheSumOverGroupsAndStaleGroupsAreMarked) {
    addGroupRow("비육");
    addGroupRow("육성");
    addGroupRow("빈 축군");  // no saved ration: not in the plan
    saveRow("비육", "농후사료", "옥수수", 6.5);
    saveRow("비육", "조사료", "볏짚", 1.5);
    saveRow("육성", "농후사료", "옥수수", 2);
    saveRow("육성", "조사료", "볏짚", 3);
    setHead("비육", 40);
    setHead("육성", 12);

    const FeedPlan plan = makeFeedPlan(db(), 30);
    ASSERT_EQ(plan.groups.size(), 2u);
    EXPECT_EQ(plan.head, 52);
    EXPECT_EQ(plan.staleGroups(), 0);
    ASSERT_EQ(plan.ingredients.size(), 2u);
    for (const PlanIngredient& p : plan.ingredients) {
        SCOPED_TRACE(p.name);
        const double perGroup = p.name == "옥수수" ? 6.5 * 40 + 2 * 12 : 1.5 * 40 + 3 * 12;
        EXPECT_NEAR(p.kgDay, perGroup, 1e-9);
        EXPECT_NEAR(p.kgPeriod, perGroup * 30, 1e-9);
        EXPECT_NEAR(p.costPeriod, perGroup * 30 * price(p.name), 1e-6);
        EXPECT_EQ(p.groups, (std::vector<std::string>{"비육", "육성"}));
    }
    double groupsCost = 0;
    for (const PlanGroup& g : plan.groups) groupsCost += g.costPerDay;
    EXPECT_NEAR(plan.costPeriod, groupsCost * 30, 1e-6);
    EXPECT_NEAR(plan.kgDay, 6.5 * 40 + 2 * 12 + 1.5 * 40 + 3 * 12, 1e-9);

    // A price changed in the composition table: both groups are out of date, and the plan
    // costs them at the new price.
    exec("update 원료성분표 set 함량 = 함량 + 10 where 원료명 = '볏짚' and 영양소명 = '단가'");
    const FeedPlan later = makeFeedPlan(db(), 7);
    EXPECT_EQ(later.staleGroups(), 2);
    EXPECT_EQ(later.days, 7);
    EXPECT_GT(later.groups[0].costPerHeadDay, plan.groups[0].costPerHeadDay);
}

TEST_F(FeedPlanTest, ABaseFeedCountsAsTheFeedsItIsMadeOf) {
    addGroupRow("육성우 TMR");
    addGroupRow("암소");
    saveRow("육성우 TMR", "농후사료", "옥수수", 3);
    saveRow("육성우 TMR", "조사료", "볏짚", 1);
    setHead("육성우 TMR", 0);  // mixed only as another group's base feed
    SQLite::Statement q(db(),
                        "insert into 원료선택(축군명, 원료명, 원료구분, 원물배합량, 배합량상한) "
                        "values ('암소', '육성우 TMR', '밑사료', 8, 999)");
    q.exec();
    saveRow("암소", "조사료", "볏짚", 2);
    setHead("암소", 10);
    const FeedPlan plan = makeFeedPlan(db(), 30);
    ASSERT_EQ(plan.ingredients.size(), 2u);
    for (const PlanIngredient& p : plan.ingredients) {
        SCOPED_TRACE(p.name);
        EXPECT_NEAR(p.kgDay, p.name == "옥수수" ? 8 * 0.75 * 10 : (8 * 0.25 + 2) * 10, 1e-9);
    }
    // Its copy of the base feed was never computed: the group is out of date.
    EXPECT_EQ(staleGroups(db()), (std::vector<std::string>{"암소"}));
}

// The sheet of a group on display and the plan read the same ration: their costs agree.
class FeedingDemoFarm : public FarmFixture {};

TEST_F(FeedingDemoFarm, SheetAndPlanAgreeOnTheExampleFarm) {
    SolveRunOptions options;
    options.folder = (dir / "logs").string();
    std::filesystem::create_directories(options.folder);
    ASSERT_TRUE(addDemoGroups(farm, msgs, options));
    const FeedPlan plan = makeFeedPlan(db(), 30);
    EXPECT_EQ(plan.groups.size(), demoGroups().size());
    EXPECT_EQ(plan.staleGroups(), 0);
    EXPECT_GE(plan.head, 100);
    EXPECT_LE(plan.head, 150);
    RationWindowModel& w = openWindow();
    for (const PlanGroup& g : plan.groups) {
        SCOPED_TRACE(g.group);
        ASSERT_TRUE(w.select축군(g.group));
        EXPECT_EQ(mixingSheetRefusal(w.ws), "");
        const GroupParams p = paramsOf(w.ws);
        const MixingSheet s = makeMixingSheet(g.group, rationFeedsOf(w.ws), static_cast<int>(p.headCount),
                                              static_cast<int>(p.mixerCapacity));
        EXPECT_EQ(s.head, g.head);
        EXPECT_NEAR(s.costPerHeadDay, g.costPerHeadDay, 1e-6);
        EXPECT_NEAR(s.kgHeadDay, g.kgHeadDay, 1e-9);
        // The window's cost line shows the same figures.
        const auto cost = rationCostOf(w.ws);
        ASSERT_TRUE(cost);
        EXPECT_NEAR(cost->perGroupDay, g.costPerDay, 1e-6);
        EXPECT_NE(rationCostText(w.ws).find(wonText(g.costPerHeadDay) + " 원/두/일"), std::string::npos);
    }
    // A price change makes the ration out of date: the sheet is refused.
    exec("update 원료성분표 set 함량 = 함량 + 10 where 원료명 = '볏짚' and 영양소명 = '단가'");
    RationWindowModel& again = openWindow();
    ASSERT_TRUE(again.select축군(plan.groups.front().group));
    EXPECT_NE(mixingSheetRefusal(again.ws), "");
}

// The head count typed on the sheet becomes the group's own: an edit saved with the group,
// which the feed plan then counts; the ration itself stays calculated.
TEST_F(FeedingDemoFarm, TheSheetsHeadCountIsSavedWithTheGroup) {
    SolveRunOptions options;
    options.folder = (dir / "logs").string();
    std::filesystem::create_directories(options.folder);
    ASSERT_TRUE(addDemoGroups(farm, msgs, options));
    const std::string group = demoGroups().front().name;
    RationWindowModel& w = openWindow();
    ASSERT_TRUE(w.select축군(group));
    auto editor = cmd배합_지시서_Click(w);
    ASSERT_TRUE(editor);
    const int before = editor->sheet().head;
    keepSheetHeadCount(w, before);
    EXPECT_FALSE(w.ws.unsaved);
    editor->setHead(before + 7);
    keepSheetHeadCount(w, editor->sheet().head);
    EXPECT_TRUE(w.ws.unsaved);
    EXPECT_EQ(mixingSheetRefusal(w.ws), "");
    w.cmd저장_Click();
    EXPECT_FALSE(w.ws.unsaved);
    bool counted = false;
    for (const PlanGroup& g : makeFeedPlan(db(), 30).groups)
        if (g.group == group) {
            EXPECT_EQ(g.head, before + 7);
            counted = true;
        }
    EXPECT_TRUE(counted);
}
