// The composition report: blocks of nutrient columns, page order, bands, guides and footer.
#include "reports/composition_report.h"

#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/grid.h"
#include "shell/scripted_messages.h"

namespace ruvanta {
namespace {

// Each case gives the fixed columns' width, the nutrient columns' widths and the usable width W,
// and the expected blocks of column indices. A column joins the current block only while fixed
// plus the block's widths plus its own stays below W: 50 + 100 + 117 = 267 equals W, so column 1
// opens a new block. With no columns there are no blocks.
TEST(CompositionBlocks, ColumnsFillEachPageBelowTheUsableWidth) {
    struct Case {
        double fixed;
        std::vector<double> widths;
        double W;
        std::vector<std::vector<int>> blocks;
    };
    const Case cases[] = {
        {50, {20, 20, 20}, 267, {{0, 1, 2}}},
        {50, {100, 100, 100}, 267, {{0, 1}, {2}}},  // 250 + 100 >= 267 starts block 2
        {50, {100, 117, 10}, 267, {{0}, {1, 2}}},   // reaching W exactly starts a new block
        {50, {300, 10}, 267, {{0}, {1}}},           // a column wider than the page alone
        {50, {}, 267, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(compositionBlocks(c.fixed, c.widths, c.W), c.blocks);
}

// A row group holds 30 rows, so 31 rows need two pages. Pages run through every block of one row
// group before the next group starts, so page index = rowGroup * blocks + block. With 65 rows and
// 3 blocks, index 3 is group 1, block 0, and index 8 is group 2, block 2.
TEST(CompositionPages, RowGroupsFirstThenBlocks) {
    EXPECT_EQ(compositionPages(31, 1).size(), 2u);
    EXPECT_TRUE(compositionPages(0, 3).empty());
    EXPECT_TRUE(compositionPages(10, 0).empty());
    const auto pages = compositionPages(65, 3);
    ASSERT_EQ(pages.size(), 9u);
    EXPECT_EQ(pages[3].rowGroup, 1);  // page 4: rows 31-60, first block
    EXPECT_EQ(pages[3].block, 0);
    EXPECT_EQ(pages[8].rowGroup, 2);
    EXPECT_EQ(pages[8].block, 2);
}

// Two fixed columns, 25 + 40 = 65 mm wide, are followed by the nutrient columns. Each nutrient
// header puts its unit on a second line after "\n", and row r's cells read "r+1.50".
CompositionSource source(int rows, int nutrients, double width) {
    CompositionSource s;
    s.columns = {{"원료 구분", 25}, {"원료명", 40}};
    for (int n = 0; n < nutrients; ++n) s.columns.push_back({"N" + std::to_string(n) + "\n(%건물)", width});
    for (int r = 0; r < rows; ++r) {
        std::vector<std::string> row{"농후사료", "원료" + std::to_string(r + 1)};
        for (int n = 0; n < nutrients; ++n) row.push_back(std::to_string(r + 1) + ".50");
        s.rows.push_back(row);
    }
    return s;
}

// Only TextItems are kept, in the page's item order; lines and other items are skipped.
std::vector<std::string> texts(const Page& page) {
    std::vector<std::string> out;
    for (const auto& item : page.items)
        if (auto* t = std::get_if<TextItem>(&item)) out.push_back(t->text);
    return out;
}

bool has(const std::vector<std::string>& v, const std::string& s) {
    for (const auto& x : v)
        if (x == s) return true;
    return false;
}

TEST(CompositionReport, NinePagesOfThreeBlocksInRowGroupOrder) {
    // 65 rows; 12 columns of 40 mm: 65 + 40 k < 267 holds for k <= 5, so blocks of 5, 5, 2.
    const CompositionSource s = source(65, 12, 40);
    SimpleFontMeasure measure;
    ReportDocument doc(measure, compositionPageSetup());
    buildCompositionReport(doc, {&s, "/농장/a.mdb", "2026-12-16"});
    // 65 rows make three row groups, and each group is printed across three blocks.
    ASSERT_EQ(doc.pageCount(), 9);
    const auto p4 = texts(doc.pages()[3]);
    EXPECT_TRUE(has(p4, "원료31"));
    EXPECT_TRUE(has(p4, "원료60"));
    EXPECT_FALSE(has(p4, "원료61"));
    EXPECT_TRUE(has(p4, "N0"));
    // A two-line header is printed as two separate texts, one per line.
    EXPECT_TRUE(has(p4, "(%건물)"));
    EXPECT_FALSE(has(p4, "N5"));
    EXPECT_TRUE(has(p4, "원료 구분"));  // every page repeats the fixed columns
    EXPECT_TRUE(has(p4, "4 / 9"));
    EXPECT_TRUE(has(p4, "/농장/a.mdb (2026-12-16 인쇄)"));
    EXPECT_TRUE(has(p4, "원료성분표"));
    // Index 5 is row group 1, block 2, which holds columns N10 and N11.
    EXPECT_TRUE(has(texts(doc.pages()[5]), "N10"));  // page 6: rows 31-60, third block
}

TEST(CompositionReport, GuidesEveryFiveRowsAndTheClosingRuleBelowTheLastRow) {
    // Three 30 mm columns fit one block (65 + 90 < 267), so the 31 rows give two pages, one per
    // row group.
    const CompositionSource s = source(31, 3, 30);
    SimpleFontMeasure measure;
    const PageSetup ps = compositionPageSetup();
    ReportDocument doc(measure, ps);
    buildCompositionReport(doc, {&s, "/a.mdb", "2026-12-16"});
    ASSERT_EQ(doc.pageCount(), 2);
    // The usable height is split into 33 bands. The header takes the first two, and row k ends at
    // top + (2 + k) bands.
    const double band = ps.usableHeight() / 33;
    auto lines = [](const Page& p) {
        std::vector<LineItem> out;
        for (const auto& item : p.items)
            if (auto* l = std::get_if<LineItem>(&item)) out.push_back(*l);
        return out;
    };
    // Page 1: two header rules, guides after rows 5 ... 30, the closing rule after row 30.
    std::vector<double> dotted, solid;
    for (const auto& l : lines(doc.pages()[0])) (l.dotted ? dotted : solid).push_back(l.y1);
    ASSERT_EQ(dotted.size(), 6u);
    for (int k = 0; k < 6; ++k)
        EXPECT_NEAR(dotted[static_cast<size_t>(k)], ps.top + (2 + 5 * (k + 1)) * band, 1e-9);
    // Besides the closing rule, the two header rules are solid.
    ASSERT_EQ(solid.size(), 3u);
    EXPECT_NEAR(solid[2], ps.top + 32 * band, 1e-9);
    // Page 2: one row, its closing rule and the footer right below it.
    dotted.clear();
    solid.clear();
    for (const auto& l : lines(doc.pages()[1])) (l.dotted ? dotted : solid).push_back(l.y1);
    EXPECT_TRUE(dotted.empty());
    // With one row on the page, the closing rule sits at band 2 + 1 = 3.
    EXPECT_NEAR(solid.back(), ps.top + 3 * band, 1e-9);
    for (const auto& item : doc.pages()[1].items)
        if (auto* t = std::get_if<TextItem>(&item); t && t->text == "2 / 2") {
            // The footer starts 1 below the closing rule.
            EXPECT_NEAR(t->y, ps.top + 3 * band + 1, 1e-9);
        }
}

TEST(CompositionReport, NothingToPrintGivesNoPages) {
    SimpleFontMeasure measure;
    // No rows, or no nutrient columns, leaves nothing to lay out, which matches the empty page
    // lists of compositionPages.
    for (const CompositionSource& s : {source(0, 3, 30), source(5, 0, 30)}) {
        ReportDocument doc(measure, compositionPageSetup());
        buildCompositionReport(doc, {&s, "/a.mdb", "2026-12-16"});
        EXPECT_EQ(doc.pageCount(), 0);
    }
}

TEST(CompositionSourceFromFarm, OrderFormatsAndReadErrors) {
    // An in-memory database built with the four tables the loader reads.
    SQLite::Database db(":memory:", SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    db.exec(
        "create table 영양소명(영양소명 text, 단위 text, 표시순서 int, 표시여부 int);"
        "create table 원료구분(원료구분 text, 표시순서 int);"
        "create table 원료명(원료명 text, 원료구분 text, 사용여부 int);"
        "create table 원료성분표(원료명 text, 영양소명 text, 함량 real);"
        "insert into 영양소명 values ('단가','원/kg',1,1), ('건물','%원물',2,0), ('조단백','%건물',3,1);"
        "insert into 원료구분 values ('조사료', 2), ('농후사료', 1);"
        "insert into 원료명 values ('볏짚','조사료',1), ('옥수수','농후사료',1), ('대두박','농후사료',1), "
        "('유령','없는구분',1);"
        "insert into 원료성분표 values ('옥수수','단가',420), ('옥수수','조단백',9.5), "
        "('대두박','조단백',48.25),"
        "('볏짚','건물',88), ('대두박','건물',0);");
    SimpleFontMeasure measure;
    ScriptedMessages messages;
    CompositionSource s;
    ASSERT_TRUE(loadCompositionSource(db, measure, messages, s));
    // There are two fixed columns plus all three nutrients. Nutrients come in display order, and
    // the one whose display flag is 0 is still a column.
    ASSERT_EQ(s.columns.size(), 5u);
    EXPECT_EQ(s.columns[3].header, "건물\n(%원물)");
    ASSERT_EQ(s.rows.size(), 3u);  // an ingredient of an unknown category is not listed
    // Rows are ordered by category display order, then by name. A missing amount is empty, and so
    // is the stored 0 for dry matter. 48.25 keeps two decimals, while 420 and 88 print without
    // decimals.
    EXPECT_EQ(s.rows[0], (std::vector<std::string>{"농후사료", "대두박", "", "", "48.25"}));
    EXPECT_EQ(s.rows[1], (std::vector<std::string>{"농후사료", "옥수수", "420", "", "9.50"}));
    EXPECT_EQ(s.rows[2], (std::vector<std::string>{"조사료", "볏짚", "", "88", ""}));
    // Each column width comes from the measure, so none may be zero.
    for (const auto& c : s.columns) EXPECT_GT(c.width, 0);

    // A composition entry naming a nutrient absent from the nutrient table makes the load fail.
    // One message then names that nutrient.
    db.exec("insert into 원료성분표 values ('옥수수','인',0.3)");
    EXPECT_FALSE(loadCompositionSource(db, measure, messages, s));
    ASSERT_EQ(messages.log.size(), 1u);
    EXPECT_EQ(messages.log[0].text, "원료성분표 읽기오류: 영양소명을 찾을 수 없습니다.\n인");
}

TEST(CompositionSourceFromGrid, HiddenColumnsLeftOutAndTextsAsShown) {
    Grid g;
    g.setFixedRows(1);
    g.setFixedCols(2);
    // One fixed row and two fixed columns, with one nutrient shown and one hidden.
    g.resize(2, 4);
    g.setText(0, 0, "원료 구분");
    g.setText(0, 1, "원료명");
    g.setText(0, 2, "단가\r(원/kg)");
    g.setText(0, 3, "숨김\n(%)");
    g.column(3).hidden = true;
    g.column(2).pattern = "#,##0.00";
    g.setText(1, 0, "농후사료");
    g.setText(1, 1, "옥수수");
    // The value is printed with the column's pattern, so 12.5 becomes "12.50".
    g.setValue(1, 2, 12.5);
    SimpleFontMeasure measure;
    const CompositionSource s = compositionSourceFromGrid(g, measure);
    ASSERT_EQ(s.columns.size(), 3u);
    EXPECT_EQ(s.columns[2].header, "단가\n(원/kg)");  // split where the table breaks the line
    EXPECT_EQ(s.rows[0][2], "12.50");
}

// Names are measured in the size they are printed in, so a long one fits its column exactly
// and does not push nutrient columns onto a second block of pages.
TEST(CompositionSourceFromGrid, NamesAreMeasuredInThePrintSize) {
    Grid g;
    g.setFixedRows(1);
    g.setFixedCols(2);
    g.resize(2, 2);
    g.setText(0, 0, "원료 구분");
    g.setText(0, 1, "원료명");
    g.setText(1, 0, "농후사료");
    g.setText(1, 1, "아주아주아주아주긴이름의배합원료스무자");
    SimpleFontMeasure measure;
    const CompositionSource s = compositionSourceFromGrid(g, measure);
    const FontSpec print{kFontFace, static_cast<double>(kPrintFontPt), false};
    // The expected width is the name's width in the print font plus an indent on each side and 1.
    EXPECT_NEAR(s.columns[1].width, measure.width(g.text(1, 1), print) + 2 * s.indent + 1.0, 1e-9);
}

}  // namespace
}  // namespace ruvanta
