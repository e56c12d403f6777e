// The example farm: every group is calculated to a feasible ration and saved.
#include "formulation/demo_farm.h"

#include <gtest/gtest.h>

#include "group_store_support.h"

using namespace ruvanta;
using namespace ruvanta::test;

namespace {

// Takes farm, msgs, dir, db() and openWindow from FarmFixture unchanged.
class DemoFarmTest : public FarmFixture {};

}  // namespace

TEST_F(DemoFarmTest, EveryGroupIsSolvedAndSaved) {
    SolveRunOptions options;
    options.folder = (dir / "logs").string();
    // The log folder must exist before addDemoGroups runs; each group leaves a log named after
    // itself in it.
    std::filesystem::create_directories(options.folder);
    ASSERT_TRUE(addDemoGroups(farm, msgs, options)) << ::testing::PrintToString(msgs.texts());
    EXPECT_TRUE(msgs.log.empty()) << ::testing::PrintToString(msgs.texts());

    for (const DemoGroup& g : demoGroups()) {
        SCOPED_TRACE(g.name);
        SQLite::Statement q(
            db(), "select count(*), sum(원물배합량), sum(원물배합비) from 원료선택 where 축군명 = ?");
        q.bind(1, g.name);
        ASSERT_TRUE(q.executeStep());
        // Each saved ration keeps at least eight ingredients and over 5 kg as fed, with shares
        // summing to 100 within 0.01.
        EXPECT_GE(q.getColumn(0).getInt(), 8);
        EXPECT_GT(q.getColumn(1).getDouble(), 5);
        EXPECT_NEAR(q.getColumn(2).getDouble(), 100, 0.01);
        SQLite::Statement r(db(), "select count(*), sum(공급량 > 0) from 요구항목 where 축군명 = ?");
        r.bind(1, g.name);
        ASSERT_TRUE(r.executeStep());
        // Each group has all eight requirement items, each with a positive supply.
        EXPECT_EQ(r.getColumn(0).getInt(), 8);
        EXPECT_EQ(r.getColumn(1).getInt(), 8);
        const std::string log = (dir / "logs" / (g.name + ".log")).string();
        EXPECT_TRUE(std::filesystem::exists(log));
    }

    // Opening the ration window shows the first example group as saved, without messages.
    msgs.clear();
    // Opening the window again reads the saved groups back from the same farm file.
    RationWindowModel& w = openWindow();
    EXPECT_EQ(w.cur축군명, demoGroups().front().name);
    EXPECT_EQ(w.ws.status, CalcStatus::Saved);
    EXPECT_TRUE(msgs.log.empty()) << ::testing::PrintToString(msgs.texts());
    EXPECT_FALSE(w.ws.iGrid.text(kTotalsRow, icol::금액).empty());
}
