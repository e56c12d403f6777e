// The summary of a price change on paper and in a workbook: the tables continue over pages
// with their headers again and the totals row never alone, and the workbook holds the
// figures as numbers.
#include "reports/reprice_report.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "ingredients/reprice_summary.h"
#include "support/temp_home.h"
#include "workbooks/read_workbook.h"

namespace ruvanta {
namespace {

// count feasible groups, each going from 1000 to 1100.5 per head per day with 10 head, followed by
// one infeasible group that needed recalculation and carries a repair text.
std::vector<GroupResolve> someGroups(int count) {
    std::vector<GroupResolve> groups;
    for (int i = 0; i < count; ++i) {
        GroupResolve g;
        g.group = "축군" + std::to_string(i);
        g.costBefore = 1000;
        g.costAfter = 1100.5;
        g.heads = 10;
        g.status = ResolveStatus::Feasible;
        g.changedIngredients = {"옥수수"};
        groups.push_back(g);
    }
    GroupResolve stuck;
    stuck.group = "막힌 축군";
    stuck.costBefore = 900;
    stuck.status = ResolveStatus::Infeasible;
    stuck.repair = "TDN 하한 120% → 118.5%";
    stuck.neededRecalc = true;
    groups.push_back(stuck);
    return groups;
}

std::vector<std::string> texts(const Page& page) {
    std::vector<std::string> out;
    for (const PageItem& item : page.items)
        if (const auto* t = std::get_if<TextItem>(&item)) out.push_back(t->text);
    return out;
}
bool has(const std::vector<std::string>& v, const std::string& text) {
    for (const std::string& s : v)
        if (s == text) return true;
    return false;
}

TEST(RepriceSummary, GroupTableTotalsThe30DaysAndNamesTheRepair) {
    // Two groups, the stuck one and the totals make 4 rows; column 6 is 100.5 × 10 head × 30 days
    // = 30150 per group, and the total of 60300 takes nothing from the stuck group.
    const SummaryTable t = groupSummary(someGroups(2));
    ASSERT_EQ(t.rows.size(), 4u);
    EXPECT_EQ(t.rows[0][6].number, 100.5 * 10 * 30);
    EXPECT_EQ(t.rows[2][1].text, "재계산 필요");
    // The stuck group has no cost after, so its number is empty.
    EXPECT_FALSE(t.rows[2][3].number);  // no ration after
    EXPECT_NE(t.rows[2][7].text.find("TDN 하한"), std::string::npos);
    EXPECT_EQ(t.rows[3][0].text, "합계");
    EXPECT_EQ(t.rows[3][6].number, 2 * 100.5 * 10 * 30);
}

TEST(RepriceReport, LongTablesContinueWithTheirHeaders) {
    SimpleFontMeasure measure;
    // Sixty groups push the group table onto a second page at least, and every page must carry the
    // report's title.
    ReportDocument doc(measure, repricePageSetup());
    const SummaryTable groups = groupSummary(someGroups(60));
    PriceChange change;
    change.lines = {{"농후사료", "옥수수", 380, 437}};
    const SummaryTable prices = priceSummary(change);
    buildRepriceReport(doc, {"/농장/예제.mdb", "2026-12-17", "옥수수 +15%", &prices, &groups});
    ASSERT_GE(doc.pageCount(), 2);
    for (const Page& page : doc.pages()) {
        const auto t = texts(page);
        EXPECT_TRUE(has(t, kRepriceReportTitle));
    }
    EXPECT_TRUE(has(texts(doc.pages()[1]), "이전 배합비용(원/두/일)"));  // the header again
    bool pricesShown = false, totalsShown = false;
    for (const Page& page : doc.pages()) {
        const auto t = texts(page);
        pricesShown = pricesShown || has(t, "437.00");
        // The page with the totals row must also hold 막힌 축군, the row printed just before it.
        if (has(t, "합계")) {
            totalsShown = true;
            EXPECT_TRUE(has(t, "막힌 축군"));  // the totals row goes with the row before it
        }
    }
    EXPECT_TRUE(pricesShown);
    EXPECT_TRUE(totalsShown);
}

TEST(RepriceWorkbook, FiguresAreNumbers) {
    // The workbook is written into a temporary folder and read back: the group sheet comes first,
    // with its header row above the first group, and the price sheet second.
    test::TempFolder folder;
    const std::string path = folder.path("단가 변경.xlsx");
    PriceChange change;
    change.lines = {{"농후사료", "옥수수", 380, 437}};
    std::string error;
    ASSERT_TRUE(writeRepriceWorkbook(path, "단가 변경 요약", groupSummary(someGroups(1)),
                                     priceSummary(change), error))
        << error;
    const auto book = workbooks::readWorkbook(path, error);
    ASSERT_TRUE(book) << error;
    ASSERT_EQ(book->sheets.size(), 2u);
    const workbooks::Sheet& groups = book->sheets[0];
    EXPECT_EQ(groups.text(3, 1), "축군");
    EXPECT_EQ(groups.text(4, 1), "축군0");
    ASSERT_NE(groups.cell(4, 4), nullptr);
    // The cost after, 1100.5, must be stored as a number, not as text; the price sheet's cell at
    // the same place holds the new price of 437.
    EXPECT_EQ(groups.cell(4, 4)->kind, workbooks::CellKind::Number);
    EXPECT_EQ(groups.cell(4, 4)->number, 1100.5);
    EXPECT_EQ(book->sheets[1].cell(4, 4)->number, 437);
}

}  // namespace
}  // namespace ruvanta
