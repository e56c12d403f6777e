// The example farm judged as a Hanwoo nutritionist judges a ration: each group's saved
// ration, recomputed from the saved amounts and the farm's composition table, lies in the
// acceptance ranges of data/hanwoo_reference.md (dry-matter intake in % of body weight, TDN,
// crude protein, roughage share, calcium and phosphorus in % of the dry matter, and the
// Ca:P ratio), keeps every mineral feed under its practical inclusion cap, and a cow's
// ration costs less a day than a finishing steer's. The table it prints is the one the
// reference is read beside.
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
    // At the reference's own precision: two decimals (the ration is read back from amounts
    // rounded to grams, so a bound the solver holds exactly may be missed in the fifth digit).
    bool holds(double v) const { return v >= lo - 0.005 && v <= hi + 0.005; }
};

struct Reference {
    Range dmiPctBw, tdn, cp, roughage, ca, p, caP;
};

// Acceptance ranges per group (hanwoo_reference.md, section 1).
const std::map<std::string, Reference>& references() {
    static const std::map<std::string, Reference> refs = {
        {"거세우 비육 전기", {{2.1, 2.4}, {70, 74}, {12, 14}, {25, 35}, {0.4, 0.8}, {0.2, 0.4}, {1.5, 2.5}}},
        {"거세우 비육 중기", {{1.9, 2.2}, {72, 78}, {12, 14}, {15, 25}, {0.35, 0.8}, {0.2, 0.4}, {1.5, 2.5}}},
        {"거세우 비육 후기", {{1.6, 1.9}, {75, 80}, {11, 13.5}, {8, 12}, {0.3, 0.8}, {0.2, 0.4}, {1.5, 2.5}}},
        {"암소 육성", {{2.2, 2.5}, {60, 68}, {11, 13}, {45, 70}, {0.4, 0.8}, {0.22, 0.4}, {1.5, 2.5}}},
        {"임신우", {{1.7, 2.0}, {55, 62}, {8.5, 10.5}, {55, 70}, {0.3, 0.8}, {0.2, 0.4}, {1.2, 4}}},
        {"포유모우", {{2.0, 2.4}, {60, 66}, {10, 12}, {50, 65}, {0.35, 0.8}, {0.22, 0.4}, {1.2, 4}}},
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

    std::printf("%-18s %9s %9s %9s %11s %8s %8s %6s %12s\n", "group", "DMI %BW", "TDN %DM", "CP %DM",
                "roughage %", "Ca %DM", "P %DM", "Ca:P", "won/head/d");
    std::map<std::string, double> costOf;
    ASSERT_EQ(demoGroups().size(), references().size());
    for (const DemoGroup& g : demoGroups()) {
        SCOPED_TRACE(g.name);
        ASSERT_TRUE(references().count(g.name));
        const Reference& ref = references().at(g.name);
        SQLite::Statement w(db(), "select 체중 from 축군 where 축군명 = ?");
        w.bind(1, g.name);
        ASSERT_TRUE(w.executeStep());
        const double weight = w.getColumn(0).getDouble();

        double dm = 0, tdn = 0, cp = 0, roughage = 0, cost = 0, ca = 0, phos = 0;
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
            ca += kgDm * content(feed, "칼슘") / 100;
            phos += kgDm * content(feed, "인") / 100;
            if (q.getColumn(1).getString() == "조사료") roughage += kgDm;
            cost += kg * content(feed, "단가");
            feedDm[feed] = kgDm;
        }
        ASSERT_GT(dm, 0);
        const double dmiPct = dm / weight * 100, tdnPct = tdn / dm * 100, cpPct = cp / dm * 100,
                     roughagePct = roughage / dm * 100, caPct = ca / dm * 100, pPct = phos / dm * 100,
                     caP = phos > 0 ? ca / phos : 0;
        costOf[g.name] = cost;
        std::printf("%-18s %9.2f %9.1f %9.1f %11.1f %8.2f %8.2f %6.2f %12.0f\n", g.name.c_str(), dmiPct,
                    tdnPct, cpPct, roughagePct, caPct, pPct, caP, cost);
        std::printf(
            "%-18s %4.1f-%-4.1f %4.0f-%-4.0f %4.1f-%-4.1f %5.0f-%-5.0f %4.2f-%-4.2f %4.2f-%-4.2f "
            "%3.1f-%-3.1f\n",
            "  reference", ref.dmiPctBw.lo, ref.dmiPctBw.hi, ref.tdn.lo, ref.tdn.hi, ref.cp.lo, ref.cp.hi,
            ref.roughage.lo, ref.roughage.hi, ref.ca.lo, ref.ca.hi, ref.p.lo, ref.p.hi, ref.caP.lo,
            ref.caP.hi);
        EXPECT_TRUE(ref.dmiPctBw.holds(dmiPct)) << dmiPct;
        EXPECT_TRUE(ref.tdn.holds(tdnPct)) << tdnPct;
        EXPECT_TRUE(ref.cp.holds(cpPct)) << cpPct;
        EXPECT_TRUE(ref.roughage.holds(roughagePct)) << roughagePct;
        EXPECT_TRUE(ref.ca.holds(caPct)) << caPct;
        EXPECT_TRUE(ref.p.holds(pPct)) << pPct;
        EXPECT_TRUE(ref.caP.holds(caP)) << caP;
        for (const auto& [mineral, cap] : mineralCaps()) {
            if (feedDm.count(mineral)) {
                EXPECT_LE(feedDm[mineral] / dm * 100, cap) << mineral;
            }
        }
        // Every group is fed rice straw or its baleage as roughage.
        EXPECT_GT(feedDm["볏짚"] + feedDm["볏짚 곤포사일리지"], 0);
    }
    // A cow's ration costs less a day than a finishing steer's (section 4).
    for (const char* cow : {"임신우", "포유모우"}) EXPECT_LT(costOf[cow], costOf["거세우 비육 후기"]) << cow;
}
