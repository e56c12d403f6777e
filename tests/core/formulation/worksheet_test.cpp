// The worksheet's tables, lists and column formats.
#include "formulation/worksheet.h"

#include <gtest/gtest.h>

#include "shell/numbers.h"
#include "shell/scripted_messages.h"

using namespace ruvanta;

namespace {

// Checks how FormulationWorksheet lays out and queries its grids. setRequirementItems followed by
// setupTables shapes the parameter, requirement, nutrient and ingredient grids, and setNutrients
// and resetIngredientRows then resize the last two. fitColFormat picks a column's number pattern,
// and showParamCols hides parameter columns per kind. The find and get lookups answer -1 or an
// empty text when nothing matches. seedItems gives the eight requirement items in a fixed order,
// and posTDN is later expected to be 4, its index in that list. A failed item lookup is reported
// through ScriptedMessages, so each test that sets items supplies its own.
std::vector<RequirementItem> seedItems() {
    return {{"수분함량", "%"},
            {"원물섭취량", "kg"},
            {"건물섭취량", "kg 건물"},
            {"조사료비율", "% 건물"},
            {"TDN", "kg"},
            {"조단백", "g"},
            {"칼슘", "g"},
            {"인", "g"}};
}

// True only for a span matching all four of row, col, rows and cols; a larger span that contains s
// does not count.
bool hasSpan(const Grid& g, Span s) {
    for (const auto& x : g.spans())
        if (x.row == s.row && x.col == s.col && x.rows == s.rows && x.cols == s.cols) return true;
    return false;
}

}  // namespace

TEST(Worksheet, SetUpGivesEachTableItsShape) {
    ScriptedMessages msgs;
    FormulationWorksheet ws;
    // ASSERT ends the test here, because the requirement rows located below come from the pos
    // values this call sets.
    ASSERT_TRUE(ws.setRequirementItems(seedItems(), msgs));
    ws.setupTables();

    // Parameter table: two header rows, the moisture pair merged across, the rest down.
    EXPECT_EQ(ws.pGrid.rows(), 3);
    // The three rows are the two header rows and kParamRow, the single row of figures.
    EXPECT_EQ(ws.pGrid.cols(), 12);
    // Header captions put the unit on a second line after \r, where the composition grid uses \n.
    EXPECT_EQ(ws.pGrid.text(0, pcol::체중), "평균체중\r(kg)");
    EXPECT_EQ(ws.pGrid.text(1, pcol::수분하한), "하한");
    // Spans read {row, col, rows, cols}: the 수분하한 header covers one row and two columns, and the
    // 축종 header covers two rows and one column.
    EXPECT_TRUE(hasSpan(ws.pGrid, {0, pcol::수분하한, 1, 2}));
    EXPECT_TRUE(hasSpan(ws.pGrid, {0, pcol::축종, 2, 1}));
    // Every parameter column is editable in the data row, yet the grid as a whole starts disabled.
    for (int c = 0; c < pcol::count; ++c) EXPECT_TRUE(ws.pGrid.isEditable(kParamRow, c)) << c;
    EXPECT_FALSE(ws.pGrid.enabled);

    // Requirement table: labels from the item list; the derived rows are computed cells.
    EXPECT_EQ(ws.rGrid.rows(), 10);
    // The label is the item name with its unit in parentheses; reqRow turns a pos value into a
    // table row.
    EXPECT_EQ(ws.rGrid.text(ws.reqRow(ws.pos건물섭취량), rcol::항목), "건물섭취량(kg 건물)");
    // Walks 요구량 through 상한 by index, so it relies on those rcol columns being adjacent. The 수분함량
    // and 원물섭취량 rows are computed, while TDN is typed in.
    for (int c = rcol::요구량; c <= rcol::상한; ++c) {
        EXPECT_FALSE(ws.rGrid.isEditable(ws.reqRow(ws.pos수분함량), c));
        EXPECT_FALSE(ws.rGrid.isEditable(ws.reqRow(ws.pos원물섭취량), c));
        EXPECT_TRUE(ws.rGrid.isEditable(ws.reqRow(ws.posTDN), c));
    }
    // 공급량 stays read-only even in a row whose requirement cells are editable.
    EXPECT_FALSE(ws.rGrid.isEditable(ws.reqRow(ws.posTDN), rcol::공급량));
    EXPECT_EQ(ws.rGrid.column(rcol::상태).align, Align::Center);

    // Nutrient table: 2 × 1 until the nutrients come; then one column each, 단가 hidden.
    EXPECT_EQ(ws.sGrid.rows(), 2);
    EXPECT_EQ(ws.sGrid.cols(), 1);
    // Each nutrient takes column position + 1: 단가 at position 0 sits in column 1 and is hidden,
    // and TDN at position 2 heads column 3, giving 3 + 1 = 4 columns.
    ws.setNutrients({{"단가", "원/kg", 1}, {"건물", "%원물", 2}, {"TDN", "%건물", 4}});
    EXPECT_EQ(ws.sGrid.cols(), 4);
    EXPECT_EQ(ws.pos단가, 0);
    EXPECT_TRUE(ws.sGrid.column(1).hidden);
    EXPECT_EQ(ws.sGrid.text(0, 3), "TDN\r(%건물)");

    // Ingredient table: totals row with its colour and merged label; rows get editability.
    ws.resetIngredientRows(2);
    EXPECT_EQ(ws.iGrid.rows(), 5);
    EXPECT_EQ(ws.iGrid.text(kTotalsRow, icol::원료구분), "합계");
    // The 합계 label spans columns 0 and 1 of the totals row.
    EXPECT_TRUE(hasSpan(ws.iGrid, {kTotalsRow, 0, 1, 2}));
    EXPECT_EQ(ws.iGrid.cell(kTotalsRow, icol::금액).back, clrTotalsBack);
    EXPECT_FALSE(ws.iGrid.isEditable(kTotalsRow, icol::배합량));
    // 단가 to 상한 are typed in, while 배합비 to 할인가 are computed and stay read-only.
    for (int c = icol::단가; c <= icol::상한; ++c) EXPECT_TRUE(ws.iGrid.isEditable(4, c));
    for (int c = icol::배합비; c <= icol::할인가; ++c) EXPECT_FALSE(ws.iGrid.isEditable(4, c));
    // comp is resized along with iGrid to five rows; its three columns equal the count of
    // nutrients set above.
    EXPECT_EQ(ws.comp.rows(), 5);
    EXPECT_EQ(ws.comp.cols(), 3);
}

// Traced cases: threshold 1 stops at 850.5 and gives one decimal, while threshold 3 reads all
// three cells and takes two from 930.25. 2.1234 under threshold 3 yields three decimals while the
// cell keeps all four. Only zero values lose their text.
TEST(Worksheet, FitColFormatTakesTheDecimalsItSeesUntilTheThreshold) {
    struct Case {
        std::vector<std::string> cells;
        int threshold;
        std::string pattern;
        std::vector<std::string> after;
    } cases[] = {
        {{"1200", "850.5", "930.25"}, 1, "#,##0.0", {"1200", "850.5", "930.25"}},  // stops at 850.5
        {{"1200", "850.5", "930.25"}, 3, "#,##0.00", {"1200", "850.5", "930.25"}},
        {{"12.25", "1"}, 1, "#,##0.00", {"12.25", "1"}},  // the threshold only ends the scan
        {{"0.00", "", "3"}, 2, "#,##0", {"", "", "3"}},   // zero texts emptied
        {{"1.50", "2.1234"}, 3, "#,##0.000", {"1.5", "2.1234"}},
        {{"", ""}, 1, "#,##0", {"", ""}},
    };
    for (const auto& c : cases) {
        Grid g;
        // Row 0 is fixed, so figures go in from row 1; parseNumber of an empty text gives no
        // number.
        g.setFixedRows(1);
        g.resize(1 + static_cast<int>(c.cells.size()), 1);
        for (size_t i = 0; i < c.cells.size(); ++i)
            g.setNumber(1 + static_cast<int>(i), 0, parseNumber(c.cells[i]));
        FormulationWorksheet::fitColFormat(g, 0, c.threshold);
        EXPECT_EQ(g.column(0).pattern, c.pattern) << c.cells[0] << " / " << c.threshold;
        for (size_t i = 0; i < c.after.size(); ++i) EXPECT_EQ(g.text(1 + static_cast<int>(i), 0), c.after[i]);
    }
}

// One worksheet serves every case, so each showParamCols call must also undo what the previous
// kind hid or showed. Column 0 is shown for every kind, and kinds 0 and 9 show nothing else.
TEST(Worksheet, ParameterColumnsShownPerKind) {
    FormulationWorksheet ws;
    struct Case {
        int kind;
        std::vector<int> shown;
    } cases[] = {
        {0, {0}},
        {1, {0, 1, 2, 3, 4, 8, 9, 11}},
        {3, {0, 1, 2, 3, 4, 8, 9, 11}},
        {4, {0, 3, 8, 9, 11}},
        {5, {0, 3, 5, 8, 9, 11}},
        {6, {0, 3, 6, 7, 8, 9, 11}},
        {9, {0}},
    };
    for (const auto& c : cases) {
        ws.showParamCols(c.kind);
        std::vector<int> shown;
        for (int col = 0; col < pcol::count; ++col)
            if (!ws.pGrid.column(col).hidden) shown.push_back(col);
        EXPECT_EQ(shown, c.shown) << "kind " << c.kind;
    }
}

// The lookup stops at the first missing name. With 조사료비율 gone, TDN keeps -1 although it is still
// in the list; with 조단백 gone, TDN was already found at 4. 인 comes after both and stays -1 in both
// cases.
TEST(Worksheet, MissingRequirementItemIsNamedAndStopsTheLookup) {
    struct Case {
        const char* missing;
    } cases[] = {{"조사료비율"}, {"조단백"}};
    for (const auto& c : cases) {
        ScriptedMessages msgs;
        FormulationWorksheet ws;
        auto items = seedItems();
        std::erase_if(items, [&](const RequirementItem& i) { return i.name == c.missing; });
        EXPECT_FALSE(ws.setRequirementItems(items, msgs));
        ASSERT_EQ(msgs.log.size(), 1u);
        EXPECT_EQ(msgs.log[0].text,
                  std::string("요구항목 읽기오류: 요구항목명을 찾을 수 없습니다.\n") + c.missing);
        EXPECT_EQ(msgs.log[0].icon, Icon::Error);
        EXPECT_EQ(ws.posTDN, std::string(c.missing) == "조사료비율" ? -1 : 4);
        EXPECT_EQ(ws.pos인, -1);
    }
}

// setRequirementItems is never called here, so even TDN is not found. find원료 and find영양소 answer an
// index into ingredients and the nutrient list, and get원료명(5) lies past the two ingredients.
TEST(Worksheet, LookupsAnswerMinusOneWhenAbsent) {
    FormulationWorksheet ws;
    ws.setNutrients({{"단가", "원/kg", 1}, {"건물", "%원물", 2}});
    ws.resetIngredientRows(2);
    ws.ingredients[0] = {"농후사료", "옥수수"};
    ws.ingredients[1] = {"조사료", "볏짚"};
    EXPECT_EQ(ws.find원료("볏짚"), 1);
    EXPECT_EQ(ws.find원료("보리"), -1);
    EXPECT_EQ(ws.find영양소("건물"), 1);
    EXPECT_EQ(ws.find영양소("조단백"), -1);
    EXPECT_EQ(ws.find요구항목("TDN"), -1);
    EXPECT_EQ(ws.get원료구분(1), "조사료");
    EXPECT_EQ(ws.get원료명(5), "");
    EXPECT_EQ(ws.get영양소명(0), "단가");
}
