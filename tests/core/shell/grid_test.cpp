/*
 * Checks Grid as the tables use it. Fixed header rows and columns get the header colour and cannot
 * be edited, and a column's pattern formats only numeric data cells. A cell keeps a number, a text
 * or nothing, and equal header texts merge into spans.
 */
#include "shell/grid.h"

#include <gtest/gtest.h>

using namespace ruvanta;

// With two fixed rows and one fixed column, row 0 and column 0 are headers; once a data cell gets
// the calculated colours, isEditable reports it read-only.
TEST(Grid, HeadersGetHeaderColourAndDataIsEditable) {
    Grid g;
    g.setFixedRows(2);
    g.setFixedCols(1);
    g.resize(4, 3);
    EXPECT_EQ(g.cell(0, 2).back, clrFixedBack);
    EXPECT_EQ(g.cell(3, 0).back, clrFixedBack);
    EXPECT_TRUE(g.isEditable(2, 1));
    g.setColors(2, 1, clrCalcBack, clrCalcFore);
    EXPECT_FALSE(g.isEditable(2, 1));
    EXPECT_FALSE(g.isEditable(0, 1));
}

TEST(Grid, DisplayUsesColumnPatternForNumbersOnly) {
    Grid g;
    g.setFixedRows(1);
    g.resize(3, 2);
    g.column(1).pattern = "#,##0.0";
    g.setValue(1, 1, 1234.56);
    g.setText(2, 1, "하한");
    // Row 0 is fixed, so the column pattern is not applied there: 12 shows as "12", not "12.0".
    g.setValue(0, 1, 12);
    EXPECT_EQ(g.displayText(1, 1), "1,234.6");
    EXPECT_EQ(g.displayText(2, 1), "하한");
    EXPECT_EQ(g.displayText(0, 1), "12");
    // 0.1 + 0.2 is stored as a double but reads back as "0.3", not as its full binary expansion.
    g.setValue(1, 0, 0.1 + 0.2);
    EXPECT_EQ(g.text(1, 0), "0.3");
}

// A cell holds a number, a text or nothing; a text is never read as a number, however
// much it looks like one.
TEST(Grid, CellsHoldNumbersTextsOrNothing) {
    Grid g;
    g.resize(1, 4);
    g.setValue(0, 0, 1200);
    g.setText(0, 1, "1,200");
    // setNonZero with 0 stores nothing, just like an empty text.
    g.setNonZero(0, 2, 0);
    g.setText(0, 3, "");
    EXPECT_EQ(g.number(0, 0), 1200.0);
    EXPECT_EQ(g.text(0, 0), "1200");
    EXPECT_EQ(g.number(0, 1), std::nullopt);
    // value() reads a text cell as 0, while number() reports no number at all.
    EXPECT_EQ(g.value(0, 1), 0);
    EXPECT_EQ(g.textRef(0, 1), "1,200");
    for (int c : {2, 3}) {
        EXPECT_TRUE(std::holds_alternative<std::monostate>(g.cell(0, c).value)) << c;
        EXPECT_EQ(g.displayText(0, c), "") << c;
    }
    g.setNumber(0, 0, std::nullopt);
    EXPECT_EQ(g.text(0, 0), "");
}

TEST(Grid, EqualHeaderCellsMerge) {
    Grid g;
    g.setFixedRows(2);
    g.resize(3, 4);
    const char* top[] = {"축종", "수분함량(%)", "수분함량(%)", "급여두수"};
    const char* second[] = {"축종", "하한", "상한", "급여두수"};
    for (int c = 0; c < 4; ++c) {
        g.setText(0, c, top[c]);
        g.setText(1, c, second[c]);
    }
    // "축종" and "급여두수" are equal in both header rows and so span two rows down; "수분함량(%)" repeats
    // in columns 1 and 2 and spans two columns across.
    g.mergeEqualHeaders();
    ASSERT_EQ(g.spans().size(), 3u);
    EXPECT_EQ(g.spans()[0].rows, 2);  // 축종 down
    EXPECT_EQ(g.spans()[1].cols, 2);  // 수분함량 across
    EXPECT_EQ(g.spans()[2].col, 3);
}
