// The ration report's geometry and contents, against the worksheet of the
// ration window.
#include "reports/ration_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formulation/worksheet.h"
#include "shell/settings_store.h"

namespace ruvanta {
namespace {

// Tolerance for widths that come out of floating-point division, such as 1/9 mm.
constexpr double kEps = 1e-9;

// One ingredient row; a share or cost of 0 is left out of the grid rather than written.
struct Ingredient {
    std::string category, name;
    double price, share, cost;
};

// A worksheet with the given ingredient rows and a mixer capacity.
FormulationWorksheet worksheet(const std::vector<Ingredient> &rows, double capacity, int kind = 1) {
    // The parameter columns are chosen by kind before the capacity is set, and the ingredient rows
    // are sized before they are filled; ingRow maps the i-th ingredient to its grid row.
    FormulationWorksheet ws;
    ws.showParamCols(kind);
    ws.pGrid.setValue(kParamRow, pcol::배합기용량, capacity);
    ws.resetIngredientRows(static_cast<int>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        ws.ingredients.push_back({rows[i].category, rows[i].name});
        const int r = ws.ingRow(static_cast<int>(i));
        ws.iGrid.setText(r, icol::원료구분, rows[i].category);
        ws.iGrid.setText(r, icol::원료명, rows[i].name);
        ws.iGrid.setValue(r, icol::단가, rows[i].price);
        // Zero shares and costs leave their cells unset, which the tests with an unused ingredient
        // rely on to see its share print empty.
        if (rows[i].share != 0) ws.iGrid.setValue(r, icol::배합비, rows[i].share);
        if (rows[i].cost != 0) ws.iGrid.setValue(r, icol::금액, rows[i].cost);
    }
    return ws;
}

// Collects column c from every row, header and totals included.
std::vector<std::string> column(const TableSpec &t, int c) {
    std::vector<std::string> out;
    for (int r = 0; r < t.rows(); ++r) out.push_back(t.cell(r, c).text);
    return out;
}

TEST(RationReportGeometry, OnA4TheUsableWidthSetsTheNameAndNutrientColumns) {
    // On A4 the usable area is 186 × 255 mm, leaving 24 mm across and 42 mm down for the margins.
    const PageSetup s = setupPage(210, 297);
    EXPECT_DOUBLE_EQ(s.usableWidth(), 186);
    EXPECT_DOUBLE_EQ(s.usableHeight(), 255);
    FormulationWorksheet ws = worksheet({}, 0);
    const TableSpec ration = table배합비분석(ws, s.usableWidth(), true);
    EXPECT_DOUBLE_EQ(ration.colWidths[1], 38);
    EXPECT_NEAR(ration.width(), 186, kEps);
    const TableSpec nutrients = table영양소분석(ws, s.usableWidth());
    // These base widths add up to 185 mm, so the 1 mm left over is shared evenly: 1/9 mm more for
    // each of the 9 columns.
    const double base[] = {34, 20, 20, 18, 20, 18, 25, 11, 19};
    for (int c = 0; c < 9; ++c)
        EXPECT_NEAR(nutrients.colWidths[static_cast<size_t>(c)], base[c] + 1.0 / 9, kEps) << c;
    // Header: one cell over both rows except the limits, whose row-1 cell spans
    // two columns.
    EXPECT_EQ(nutrients.cell(0, 0).rowSpan, 2);
    // The limits' header cell spans two columns in row 0 and one row, with 하한 beneath it in row 1.
    EXPECT_EQ(nutrients.cell(0, 2).colSpan, 2);
    EXPECT_EQ(nutrients.cell(0, 2).rowSpan, 1);
    EXPECT_EQ(nutrients.cell(1, 2).text, "하한");
    EXPECT_EQ(nutrients.cell(0, 1).text, "영양소\n요구량");  // the line break kept
}

TEST(RationReportGeometry, GroupTableColumnsOfEachKindShareTheRestOfTheWidth) {
    // One parameter-column kind with the row-1 texts of its printed columns and the sum of their
    // base widths.
    struct Case {
        int kind;
        std::vector<std::string> headers;  // row 1 texts of the printed columns
        double baseSum;
    };
    // Kind 6: base widths 37 + 36 + 27 + 15 + 15 + 20 + 18 = 168, so each column gets (186 − 168)
    // / 7 = 18/7 mm more.
    const Case cases[] = {
        {6,
         {"축종", "평균체중(kg)", "분만후일수", "산유량(kg/일)", "수분함량(%)", "수분함량(%)",
          "배합기용량(kg)"},
         168},
    };
    for (const Case &c : cases) {
        FormulationWorksheet ws = worksheet({}, 800, c.kind);
        const TableSpec t = table축군정보(ws, 186);
        // Three rows: two header rows and one row of values.
        ASSERT_EQ(column(t, 0).size(), 3u);
        ASSERT_EQ(t.cols(), static_cast<int>(c.headers.size()));
        const double extra = (186 - c.baseSum) / t.cols();
        const double base[] = {37, 36, 27, 15, 15, 20, 18};
        for (int k = 0; k < t.cols(); ++k) {
            EXPECT_EQ(t.cell(0, k).text, c.headers[static_cast<size_t>(k)]);
            EXPECT_NEAR(t.colWidths[static_cast<size_t>(k)], base[k] + extra, kEps);
        }
        EXPECT_EQ(t.cell(0, 3).rowSpan, 2);  // 산유량 over both header rows
        EXPECT_EQ(t.cell(0, 4).colSpan, 2);  // 수분함량(%) over 하한 and 상한
        EXPECT_EQ(t.cell(1, 4).text, "하한");
        EXPECT_EQ(t.cell(1, 5).text, "상한");
        // The capacity of 800 prints bold in the value row under 배합기용량; rows are 5, 5 and 9 mm
        // high.
        EXPECT_EQ(t.cell(2, 6).text, "800");
        EXPECT_TRUE(t.cell(2, 6).bold);
        EXPECT_EQ(t.rowHeights, (std::vector<double>{5, 5, 9}));
    }
}

TEST(RationReportTable, SharesBatchesAndTotalsTakeTheirPatternsFromThePrintedRows) {
    // Shares of 12.5, 37.5 and 50 % of an 800 kg batch give 100, 300 and 400 kg, totalling 800;
    // costs total 50 + 262.5 + 75 = 387.5. Header, three rows and totals make 5 rows.
    FormulationWorksheet ws = worksheet({{"농후사료", "옥수수", 400, 12.5, 50},
                                         {"농후사료", "대두박", 700, 37.5, 262.5},
                                         {"조사료", "볏짚", 150, 50, 75}},
                                        800);
    const TableSpec t = table배합비분석(ws, 186, true);
    ASSERT_EQ(t.rows(), 5);
    EXPECT_EQ(column(t, 5), (std::vector<std::string>{"배합비\n(%)", "12.5", "37.5", "50.0", "100.0"}));
    EXPECT_EQ(column(t, 7), (std::vector<std::string>{"배합량\n(kg/배치)", "100", "300", "400", "800"}));
    EXPECT_EQ(column(t, 6), (std::vector<std::string>{"금액\n(원/kg)", "50.0", "262.5", "75.0", "387.5"}));
    // The totals label spans the category and name columns.
    EXPECT_EQ(t.cell(4, 0).text, " 합    계");
    EXPECT_EQ(t.cell(4, 0).colSpan, 2);
    EXPECT_TRUE(t.cell(4, 2).bold);
    // The second data row is expected to be bold with its own shade in the share and batch
    // columns.
    EXPECT_TRUE(t.cell(2, 5).bold && t.cell(2, 5).ownShade && t.cell(2, 7).ownShade);
    // The two-line header row is 10 mm high and the data rows 7.5 mm.
    EXPECT_EQ(t.rowHeights[0], 10);
    EXPECT_EQ(t.rowHeights[1], 7.5);
    EXPECT_EQ(t.headerRows, 1);
}

// 2.25 rounds to 2.2 and 97.75 to 97.8, each to the even last digit, while the 100 kg total prints
// "100.0".
TEST(RationReportTable, BatchAmountsRoundHalfToEven) {
    // 2.25 % of a 100 kg batch is 2.25 kg, printed 2.2.
    FormulationWorksheet ws =
        worksheet({{"보충사료", "소금", 100, 2.25, 2.25}, {"조사료", "볏짚", 100, 97.75, 97.75}}, 100);
    const TableSpec t = table배합비분석(ws, 186, true);
    EXPECT_EQ(t.cell(1, 7).text, "2.2");
    EXPECT_EQ(t.cell(2, 7).text, "97.8");
    EXPECT_EQ(t.cell(3, 7).text,
              "100.0");  // 100 rounded to 0 decimals, shown with one
}

TEST(RationReportTable, CategoryRunsAndTheIngredientOption) {
    // 소맥 has no share, and 당밀 follows 볏짚, so it starts a new 농후사료 run. Used only: runs of 2, 1 and
    // 1 rows, and 1 + 4 + 1 = 6 rows. All: runs of 3, 1 and 1, and 7 rows.
    FormulationWorksheet ws = worksheet({{"농후사료", "옥수수", 400, 20, 80},
                                         {"농후사료", "소맥", 420, 0, 0},
                                         {"농후사료", "대두박", 700, 30, 210},
                                         {"조사료", "볏짚", 150, 40, 60},
                                         {"농후사료", "당밀", 300, 10, 30}},
                                        1000);
    struct Case {
        bool usedOnly;
        std::vector<int> spans;  // rowSpan of column 1 in the data rows (0 = covered)
        int rows;
    };
    for (const Case &c : {Case{true, {2, 1, 1}, 6}, Case{false, {3, 1, 1}, 7}}) {
        const TableSpec t = table배합비분석(ws, 186, c.usedOnly);
        ASSERT_EQ(t.rows(), c.rows);
        std::vector<int> spans;
        // Steps through the data rows by the rowSpan of each run's first cell in column 0,
        // skipping the covered cells and stopping before the totals row.
        for (int r = 1, end = t.rows() - 1; r < end; r += t.cell(r, 0).rowSpan)
            spans.push_back(t.cell(r, 0).rowSpan);
        EXPECT_EQ(spans, c.spans) << c.usedOnly;
        // The totals are the same either way.
        EXPECT_EQ(t.cell(t.rows() - 1, 5).text, "100");
        EXPECT_EQ(t.cell(t.rows() - 1, 6).text, "380");
    }
    const TableSpec all = table배합비분석(ws, 186, false);
    EXPECT_EQ(all.cell(2, 1).text, "소맥");
    // The unused 소맥 keeps its price but prints an empty share.
    EXPECT_EQ(all.cell(2, 5).text, "");  // a zero share prints empty
    EXPECT_EQ(all.cell(2, 2).text, "420");
}

TEST(RationReportTable, FiguresShownWithGroupingOrSignAreReadWhole) {
    // A price of 1234.5 and a discount price of −1020 (column 9) must print whole, with their
    // grouping and sign.
    FormulationWorksheet ws = worksheet({{"농후사료", "옥수수", 0, 100, 0}}, 1000);
    ws.iGrid.setValue(ws.ingRow(0), icol::단가, 1234.5);
    ws.iGrid.setValue(ws.ingRow(0), icol::할인가, -1020);
    const TableSpec t = table배합비분석(ws, 186, true);
    EXPECT_EQ(t.cell(1, 2).text, "1,234.5");
    EXPECT_EQ(t.cell(1, 9).text, "-1,020");
}

TEST(RationReportTable, WithoutACalculatedRationOnlyTheHeaderAndEmptyTotalsRemain) {
    // No ingredient has a share, so only the header and a totals row remain, and every figure cell
    // of the totals row is empty.
    FormulationWorksheet ws = worksheet({{"농후사료", "옥수수", 400, 0, 0}}, 800);
    const TableSpec t = table배합비분석(ws, 186, true);
    ASSERT_EQ(t.rows(), 2);
    for (int c = 2; c < 10; ++c) EXPECT_EQ(t.cell(1, c).text, "") << c;
}

TEST(RationReportTable, RequirementValuesUseTheColumnPatternAndOneBlank) {
    FormulationWorksheet ws = worksheet({}, 0);
    // The requirement column's pattern "#,##0.00" turns 7.5 into "7.50 " with one trailing blank;
    // a requirement of 0 prints empty.
    ws.rGrid.column(rcol::요구량).pattern = "#,##0.00";
    ws.rGrid.setText(kReqFirstRow, rcol::항목, "TDN(kg)");
    ws.rGrid.setValue(kReqFirstRow, rcol::요구량, 7.5);
    ws.rGrid.setValue(kReqFirstRow + 1, rcol::요구량, 0);
    ws.rGrid.setText(kReqFirstRow, rcol::상태, "하한");
    const TableSpec t = table영양소분석(ws, 186);
    EXPECT_EQ(t.cell(2, 0).text, "TDN(kg)");
    // Nutrient names print at 9 pt.
    EXPECT_EQ(t.cell(2, 0).sizePt, 9);
    EXPECT_EQ(t.cell(2, 1).text, "7.50 ");
    EXPECT_EQ(t.cell(3, 1).text, "");
    EXPECT_EQ(t.cell(2, 7).text, "하한");
    EXPECT_TRUE(t.cell(2, 4).ownShade && t.cell(2, 4).bold && t.cell(2, 1).bold);
}

// All texts of a page, in order.
std::vector<std::string> texts(const Page &page) {
    // Collects a page's texts in drawing order.
    std::vector<std::string> out;
    for (const auto &item : page.items)
        if (auto *t = std::get_if<TextItem>(&item)) out.push_back(t->text);
    return out;
}

bool has(const std::vector<std::string> &v, const std::string &s) {
    for (const auto &x : v)
        if (x == s) return true;
    return false;
}

TEST(RationReportDocument, FramesSectionsAndPageNumbers) {
    FormulationWorksheet ws =
        worksheet({{"농후사료", "옥수수", 400, 60, 240}, {"조사료", "볏짚", 150, 40, 60}}, 800);
    SimpleFontMeasure measure;
    ReportDocument doc(measure, setupPage());
    // The arguments are the worksheet, the group name, the farm path, the print date and the
    // used-only option; the title joins the group name and 배합비 분석 with two spaces, and the footer
    // joins the path and "(date 인쇄)".
    buildRationReport(doc, {&ws, "거세우 비육", "/home/농장/예제.mdb", "2026-12-16", true});
    ASSERT_EQ(doc.pageCount(), 1);
    const auto t = texts(doc.pages()[0]);
    for (const char *s : {"거세우 비육  배합비 분석", "축군정보", "영양소 분석", "배합비 분석", "Ruvanta",
                          "/home/농장/예제.mdb (2026-12-16 인쇄)", "1 / 1"})
        EXPECT_TRUE(has(t, s)) << s;
    // The two rules in their colour, then the body pen.
    int rules = 0;
    // Exactly two line items are drawn in kRuleColor.
    for (const auto &item : doc.pages()[0].items)
        if (auto *l = std::get_if<LineItem>(&item); l && l->color == kRuleColor) ++rules;
    EXPECT_EQ(rules, 2);
}

TEST(RationReportDocument, LongTablesContinueWithTheirHeaderAndEveryPageIsNumbered) {
    std::vector<Ingredient> rows;
    // Forty rows at 2.5 % each make 100 % and need two pages; the title of 200 X's must still be
    // fitted into the width.
    for (int i = 0; i < 40; ++i) rows.push_back({"농후사료", "원료" + std::to_string(i), 100, 2.5, 2.5});
    FormulationWorksheet ws = worksheet(rows, 800);
    SimpleFontMeasure measure;
    ReportDocument doc(measure, setupPage());
    buildRationReport(doc, {&ws, std::string(200, 'X'), "/f.mdb", "2026-12-16", true});
    ASSERT_EQ(doc.pageCount(), 2);
    const auto p2 = texts(doc.pages()[1]);
    EXPECT_TRUE(has(p2, "2 / 2"));
    EXPECT_TRUE(has(p2, "배합비\n(%)"));  // header row repeated
    // The category run carried over to page 2 prints its text there again.
    EXPECT_TRUE(has(p2, "농후사료"));     // the category run continues with its text
    // Nothing is drawn below the foot of the body except the footer line texts,
    // and the overlong title stays within the usable width.
    for (const Page &page : doc.pages())
        for (const auto &item : page.items)
            if (auto *t = std::get_if<TextItem>(&item)) {
                // Every text stays between x = 12 and x = 198 mm, the usable 186 mm between the
                // side margins.
                EXPECT_GE(t->x, 12 - kEps) << t->text;
                EXPECT_LE(t->x + t->w, 198 + kEps) << t->text;
            }
}

// A printed ration tells on every page how its figures stand, so a stale or infeasible one
// cannot pass for a valid one.
TEST(RationReportDocument, EveryPageShowsTheCalculationStatus) {
    std::vector<Ingredient> rows;
    for (int i = 0; i < 40; ++i) rows.push_back({"농후사료", "원료" + std::to_string(i), 100, 2.5, 2.5});
    // For each status the status line prints on both pages, and the document's title keeps a
    // single space where the page title has two.
    for (CalcStatus status : {CalcStatus::Done, CalcStatus::Infeasible, CalcStatus::NeedsRecalc}) {
        FormulationWorksheet ws = worksheet(rows, 800);
        ws.status = status;
        SimpleFontMeasure measure;
        ReportDocument doc(measure, setupPage());
        buildRationReport(doc, {&ws, "거세우", "/f.mdb", "2026-12-16", true});
        ASSERT_EQ(doc.pageCount(), 2);
        for (const Page &page : doc.pages())
            EXPECT_TRUE(has(texts(page), "계산 상태: " + statusText(status))) << statusText(status);
        EXPECT_EQ(doc.title, "거세우 배합비 분석");
    }
}

// A farm path too long for the footer is shortened at its start; the print date stays whole
// and at the body size.
TEST(RationReportDocument, LongFarmPathKeepsThePrintDate) {
    FormulationWorksheet ws = worksheet({{"농후사료", "옥수수", 400, 100, 400}}, 800);
    SimpleFontMeasure measure;
    ReportDocument doc(measure, setupPage());
    // Thirty folder names make the path far longer than the footer's width.
    std::string path = "/home";
    for (int i = 0; i < 30; ++i) path += "/농장자료폴더" + std::to_string(i);
    path += "/우리농장.mdb";
    buildRationReport(doc, {&ws, "거세우", path, "2026-12-16", true});
    bool found = false;
    for (const auto &item : doc.pages()[0].items)
        if (auto *t = std::get_if<TextItem>(&item); t && t->text.find("인쇄)") != std::string::npos) {
            found = true;
            // The text must begin with "…" and keep the file name and print date whole, at
            // kPrintFontPt and unclipped, so the path is shortened rather than shrunk or clipped.
            EXPECT_EQ(t->text.rfind("\u2026", 0), 0u) << t->text;
            EXPECT_NE(t->text.find("/우리농장.mdb (2026-12-16 인쇄)"), std::string::npos) << t->text;
            EXPECT_EQ(t->font.sizePt, kPrintFontPt);
            EXPECT_FALSE(t->clip);
        }
    EXPECT_TRUE(found);
}

// Whatever the number of ingredients, the totals row is printed beside at least one of
// them; a tab typed into a name prints as a blank.
TEST(RationReportDocument, TotalsNeverStandAloneAndControlCharactersPrintAsBlanks) {
    // Running every count from 20 to 70 ingredients lands the page break on each possible last
    // row, so a totals row pushed alone onto a page would show up.
    for (int n = 20; n <= 70; ++n) {
        std::vector<Ingredient> rows;
        for (int i = 0; i < n; ++i) rows.push_back({"농후사료", "원료\t" + std::to_string(i), 100, 1, 1});
        FormulationWorksheet ws = worksheet(rows, 800);
        SimpleFontMeasure measure;
        ReportDocument doc(measure, setupPage());
        buildRationReport(doc, {&ws, "거세우", "/f.mdb", "2026-12-16", true});
        for (const Page &page : doc.pages()) {
            const auto t = texts(page);
            bool total = false, ingredient = false;
            for (const auto &x : t) {
                total = total || x == " 합    계";
                // rfind at position 0 tests for the prefix; names typed with a tab must print as
                // "원료 " followed by their number.
                ingredient = ingredient || x.rfind("원료 ", 0) == 0;
                EXPECT_EQ(x.find('\t'), std::string::npos) << n;
            }
            EXPECT_TRUE(!total || ingredient) << n << " ingredients: the totals row stands alone";
        }
    }
}

TEST(RationReportOption, StoredAsOneOrZeroAndCheckedWhenMissing) {
    MemorySettings settings;
    // With nothing stored the option reads true; it is stored under 인쇄옵션 / 원료 as "0" or "1".
    EXPECT_TRUE(readUsedOnlyOption(settings));
    writeUsedOnlyOption(settings, false);
    EXPECT_EQ(settings.text("인쇄옵션", "원료"), "0");
    EXPECT_FALSE(readUsedOnlyOption(settings));
    writeUsedOnlyOption(settings, true);
    EXPECT_EQ(settings.text("인쇄옵션", "원료"), "1");
}

}  // namespace
}  // namespace ruvanta
