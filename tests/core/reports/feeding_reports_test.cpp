// The printed mixing sheet and feed plan: large digits where the operator reads the scale,
// a box to tick per ingredient, the header figures, and the plan's totals.
#include "reports/feeding_reports.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reports/ration_report.h"

using namespace ruvanta;

namespace {

std::vector<const TextItem*> textsOf(const ReportDocument& doc) {
    std::vector<const TextItem*> out;
    for (const Page& p : doc.pages())
        for (const PageItem& item : p.items)
            if (auto* t = std::get_if<TextItem>(&item)) out.push_back(t);
    return out;
}

const TextItem* find(const std::vector<const TextItem*>& texts, const std::string& text) {
    for (const TextItem* t : texts)
        if (t->text == text) return t;
    return nullptr;
}

}  // namespace

TEST(MixingSheetReport, ReadingsInLargeDigitsATickBoxPerLineAndTheHeader) {
    const MixingSheet s = makeMixingSheet("임신우",
                                          {{"조사료", "볏짚 곤포사일리지", 8, 55, 140},
                                           {"농후사료", "소맥피", 1.5, 90, 300},
                                           {"보충사료", "소금", 0.002, 99, 250}},
                                          40, 300);
    SimpleFontMeasure measure;
    ReportDocument doc(measure, setupPage());
    buildMixingSheetReport(doc, {&s, "/home/농장/예제 농장.mdb", "2026-12-17"});
    ASSERT_EQ(doc.pageCount(), 1);
    const auto texts = textsOf(doc);
    // Two batches of 190.04 kg: the readings climb to the batch.
    ASSERT_EQ(s.batches, 2);
    for (const std::string& reading :
         {kgText(s.lines[0].scaleAfter), kgText(s.lines[1].scaleAfter), kgText(s.batchKg)}) {
        const TextItem* t = find(texts, reading);
        ASSERT_NE(t, nullptr) << reading;
        EXPECT_GE(t->font.sizePt, 14);
        EXPECT_TRUE(t->font.bold);
    }
    // 40 g of salt in a batch: printed to the gram and marked to be weighed apart.
    EXPECT_NE(find(texts, kgHeadText(s.lines[2].kgBatch) + " ※"), nullptr);
    int boxes = 0;
    for (const TextItem* t : texts) boxes += t->text == "□";
    EXPECT_EQ(boxes, 3);
    for (const char* header :
         {"예제 농장", "임신우", "2026-12-17", "40 두", "2 배치", "300 kg", "임신우  배합 지시서", "1 / 1"})
        EXPECT_NE(find(texts, header), nullptr) << header;
}

TEST(FeedPlanReport, TotalsAndStaleGroupsArePrinted) {
    FeedPlan plan;
    plan.days = 30;
    plan.groups = {{"비육", 40, 10, 3000, 120000, false}, {"번식", 20, 12, 2000, 40000, true}};
    plan.ingredients = {{"농후사료", "옥수수", 380, 200, 6000, 2280000, {"비육", "번식"}},
                        {"조사료", "볏짚", 215, 440, 13200, 2838000, {"비육"}}};
    plan.head = 60;
    plan.costDay = 160000;
    plan.costPeriod = 4800000;
    SimpleFontMeasure measure;
    ReportDocument doc(measure, setupPage());
    buildFeedPlanReport(doc, {&plan, "/f/농장.mdb", "2026-12-17"});
    const auto texts = textsOf(doc);
    for (const char* text :
         {"사료 수급 계획 (30일)", "모든 축군", "비육", "재계산 필요", "4,800,000", "160,000", "60"})
        EXPECT_NE(find(texts, text), nullptr) << text;
}
