// The example farm judged as a Hanwoo nutritionist judges a ration: each group's saved
// ration, recomputed from the saved amounts and the farm's composition table, lies in the
// acceptance ranges of data/hanwoo_reference.md (dry-matter intake in % of body weight, TDN,
// crude protein and roughage share in % of the dry matter) and keeps every mineral feed
// under its practical inclusion cap. The table it prints is the one the reference is read
// beside.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

#include "formulation/demo_farm.h"
#include "group_store_support.h"

using namespace ruvanta;
using namespace ruvanta::test;

namespace {

struct Range {
    double lo, hi;
    bool holds(double v) const { return v >= lo && v <= hi; }
};

struct Reference {
    Range dmiPctBw, tdn, cp, roughage;
};

// Acceptance ranges per group (hanwoo_reference.md, section 1).
const std::map<std::string, Reference>& references() {
    static const std::map<std::string, Reference> refs = {
        {"거세우 비육 전기", {{2.1, 2.4}, {70, 74}, {12, 14}, {25, 35}}},
        {"거세우 비육 중기", {{1.9, 2.2}, {72, 78}, {12, 14}, {15, 25}}},
        {"거세우 비육 후기", {{1.6, 1.9}, {75, 80}, {11, 13.5}, {8, 12}}},
        {"암소 육성", {{2.2, 2.5}, {60, 68}, {11, 13}, {45, 70}}},
        {"임신우", {{1.7, 2.0}, {55, 62}, {8.5, 10.5}, {55, 70}}},
        {"포유모우", {{2.0, 2.4}, {60, 66}, {10, 12}, {50, 65}}},
    };
    return refs;
}

// Upper inclusion of the mineral feeds, % of the ration's dry matter (section 3).
const std::map<std::string, double>& mineralCaps() {
    static const std::map<std::string, double> caps = {
        {"석회석", 1.4}, {"인산칼슘(DCP)", 1.2}, {"소금", 0.5}, {"중조", 1.0}};
    return caps;
}

class DemoFarmReferenceTest : public FarmFixture {
protected:
    // Content of one nutrient in an ingredient of the farm's composition table.
    double content(const std::string& feed, const std::string& nutrient) {
        SQLite::Statement q(db(), "select 함량 from 원료성분표 where 원료명 = ? and 영양소명 = ?");
        q.bind(1, feed);
        q.bind(2, nutrient);
        return q.executeStep() ? q.getColumn(0).getDouble() : 0;
    }
};

}  // namespace

TEST_F(DemoFarmReferenceTest, EveryGroupsRationLiesInTheReferenceRanges) {
    SolveRunOptions options;
    options.folder = (dir / "logs").string();
    std::filesystem::create_directories(options.folder);
    ASSERT_TRUE(addDemoGroups(farm, msgs, options)) << ::testing::PrintToString(msgs.texts());

    std::printf("%-18s %9s %9s %9s %11s %12s\n", "group", "DMI %BW", "TDN %DM", "CP %DM", "roughage %",
                "won/head/d");
    ASSERT_EQ(demoGroups().size(), references().size());
    for (const DemoGroup& g : demoGroups()) {
        SCOPED_TRACE(g.name);
        ASSERT_TRUE(references().count(g.name));
        const Reference& ref = references().at(g.name);
        SQLite::Statement w(db(), "select 체중 from 축군 where 축군명 = ?");
        w.bind(1, g.name);
        ASSERT_TRUE(w.executeStep());
        const double weight = w.getColumn(0).getDouble();

        double dm = 0, tdn = 0, cp = 0, roughage = 0, cost = 0;
        std::map<std::string, double> feedDm;
        SQLite::Statement q(db(), "select 원료명, 원료구분, 원물배합량 from 원료선택 where 축군명 = ?");
        q.bind(1, g.name);
        while (q.executeStep()) {
            const std::string feed = q.getColumn(0).getString();
            const double kg = q.getColumn(2).getDouble();
            const double kgDm = kg * content(feed, "건물") / 100;
            dm += kgDm;
            tdn += kgDm * content(feed, "TDN") / 100;
            cp += kgDm * content(feed, "조단백") / 100;
            if (q.getColumn(1).getString() == "조사료") roughage += kgDm;
            cost += kg * content(feed, "단가");
            feedDm[feed] = kgDm;
        }
        ASSERT_GT(dm, 0);
        const double dmiPct = dm / weight * 100, tdnPct = tdn / dm * 100, cpPct = cp / dm * 100,
                     roughagePct = roughage / dm * 100;
        std::printf("%-18s %9.2f %9.1f %9.1f %11.1f %12.0f\n", g.name.c_str(), dmiPct, tdnPct, cpPct,
                    roughagePct, cost);
        std::printf("%-18s %4.1f-%-4.1f %4.0f-%-4.0f %4.1f-%-4.1f %5.0f-%-5.0f\n", "  reference",
                    ref.dmiPctBw.lo, ref.dmiPctBw.hi, ref.tdn.lo, ref.tdn.hi, ref.cp.lo, ref.cp.hi,
                    ref.roughage.lo, ref.roughage.hi);
        EXPECT_TRUE(ref.dmiPctBw.holds(dmiPct)) << dmiPct;
        EXPECT_TRUE(ref.tdn.holds(tdnPct)) << tdnPct;
        EXPECT_TRUE(ref.cp.holds(cpPct)) << cpPct;
        EXPECT_TRUE(ref.roughage.holds(roughagePct)) << roughagePct;
        for (const auto& [mineral, cap] : mineralCaps()) {
            if (feedDm.count(mineral)) {
                EXPECT_LE(feedDm[mineral] / dm * 100, cap) << mineral;
            }
        }
        // Every group is fed rice straw or its baleage as roughage.
        EXPECT_GT(feedDm["볏짚"] + feedDm["볏짚 곤포사일리지"], 0);
    }
}
