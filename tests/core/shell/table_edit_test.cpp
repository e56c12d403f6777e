/*
 * Exercises the table-editing helpers on a Grid. Columns are registered with a kind, setupTable
 * writes their headers and formats, and the cursor helpers move between data rows and editable
 * columns. The fixture records every cursor change through onCursorChanged and counts the two hook
 * calls given to attachTableHooks. In these tests kind 0 columns are editable, kind 1 columns are
 * read-only, kind 3 columns are hidden, and columns that were never registered count as editable.
 */
#include "shell/table_edit.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace ruvanta;

namespace {

// A table of one header row and one header column; columns 1..4 registered with the
// given kinds; every cursor move recorded.
struct TableFixture : ::testing::Test {
    ColumnRegistry reg;
    Grid grid;
    std::vector<std::pair<int, int>> moves;
    // Counts calls of the first hook; nextRow on the last row makes one.
    int pumps = 0;
    // Counts calls of the second hook, which placeCursor makes.
    int focuses = 0;

    // n carries the column index from one defineColumn call to the next. The name column is kind 1
    // with no length limit; the data columns get length 10 and the "#,##0.0" pattern. The default
    // of 4 rows is one header row plus three data rows.
    void build(std::vector<int> kinds, int rows = 4) {
        int n = 0;
        defineColumn(n, "name", "이름", 1, 0, "", Align::Left, reg);
        for (size_t i = 0; i < kinds.size(); ++i)
            defineColumn(n, "f" + std::to_string(i), "열" + std::to_string(i), kinds[i], 10, "#,##0.0",
                         Align::Right, reg);
        grid.setFixedCols(1);
        setupTable(grid, 1, 0, reg);
        grid.setRows(rows);
        grid.onCursorChanged = [this](int r, int c) { moves.emplace_back(r, c); };
        attachTableHooks(grid, {[this] { ++pumps; }, [this] { ++focuses; }, {}});
    }
    // Removes the hooks, which capture this fixture, before the fixture is destroyed.
    void TearDown() override { detachTableHooks(grid); }
};

}  // namespace

// The kind 3 column is hidden and its header left empty; lastColumn is 3, the highest registered
// index.
TEST_F(TableFixture, SetupWritesHeadersHidesKindThreeAndLeavesNoDataRows) {
    build({0, 3, 1});
    grid.setRows(1);
    EXPECT_EQ(grid.rows(), 1);
    EXPECT_EQ(grid.cols(), 4);
    EXPECT_EQ(grid.text(0, 1), "열0");
    EXPECT_TRUE(grid.column(2).hidden);
    EXPECT_EQ(grid.text(0, 2), "");
    EXPECT_EQ(grid.column(3).pattern, "#,##0.0");
    EXPECT_EQ(grid.column(3).align, Align::Right);
    EXPECT_EQ(grid.column(1).maxLength, 10);
    EXPECT_EQ(grid.cell(0, 3).back, clrFixedBack);
    EXPECT_EQ(reg.lastColumn, 3);
}

// From the last row, listeners see a move to row 0 and then back to row 3, so a row change is
// reported although the cursor ends where it was.
TEST_F(TableFixture, NextRowOnTheLastRowStaysButReportsARowChange) {
    build({0, 0});
    grid.setCursor(3, 1);
    moves.clear();
    nextRow(grid);
    EXPECT_EQ(moves, (std::vector<std::pair<int, int>>{{0, 1}, {3, 1}}));
    EXPECT_EQ(pumps, 1);
    grid.setCursor(0, 1);
    nextRow(grid);
    EXPECT_EQ(grid.row(), 1);
}

TEST_F(TableFixture, NextRowWithoutDataRowsDoesNothing) {
    build({0}, 1);
    moves.clear();
    nextRow(grid);
    EXPECT_TRUE(moves.empty());
}

TEST_F(TableFixture, EditColumnsWrapAroundTheDataColumns) {
    build({0, 1, 0, 3});  // editable: 1 and 3
    grid.setCursor(1, 3);
    nextEditColumn(grid, reg);
    EXPECT_EQ(grid.col(), 1);  // past the last column to the first data column
    nextEditColumn(grid, reg);
    EXPECT_EQ(grid.col(), 3);
    prevEditColumn(grid, reg);
    EXPECT_EQ(grid.col(), 1);
    prevEditColumn(grid, reg);
    EXPECT_EQ(grid.col(), 3);  // before the first data column to the last
}

// Only column 2 is editable; moving on from it reports column 0 and then column 2, so a column
// change is seen.
TEST_F(TableFixture, TheOnlyEditableColumnIsReachedAgainWithAColumnChange) {
    build({1, 0, 1});
    grid.setCursor(1, 2);
    moves.clear();
    nextEditColumn(grid, reg);
    EXPECT_EQ(moves, (std::vector<std::pair<int, int>>{{1, 0}, {1, 2}}));
}

// Columns 2 and 3 exist only in the grid, and nextEditColumn stops on them.
TEST_F(TableFixture, ColumnsNeverRegisteredCountAsEditable) {
    build({1});
    grid.setCols(4);  // columns 2 and 3 are not registered
    grid.setCursor(1, 1);
    nextEditColumn(grid, reg);
    EXPECT_EQ(grid.col(), 2);
}

TEST_F(TableFixture, NoEditableColumnLeavesTheCursor) {
    build({1, 1});
    grid.setCursor(1, 2);
    moves.clear();
    nextEditColumn(grid, reg);
    EXPECT_TRUE(moves.empty());
}

// From the header corner, the cursor goes to the first data row and the first editable column.
// With true it goes back there even from an editable cell. The four calls give three focus
// requests in all.
TEST_F(TableFixture, PlaceCursorMovesOffHeadersToAnEditableCell) {
    build({1, 0, 0});
    grid.setCursor(0, 0);
    placeCursor(grid, false, reg);
    EXPECT_EQ(grid.row(), 1);
    EXPECT_EQ(grid.col(), 2);  // column 1 is read-only
    EXPECT_EQ(focuses, 1);

    grid.setCursor(3, 3);
    placeCursor(grid, false, reg);  // already on an editable data cell: stays
    EXPECT_EQ(grid.row(), 3);
    EXPECT_EQ(grid.col(), 3);

    placeCursor(grid, true, reg);
    EXPECT_EQ(grid.row(), 1);
    EXPECT_EQ(grid.col(), 2);

    grid.enabled = false;
    placeCursor(grid, true, reg);
    EXPECT_EQ(focuses, 3);
}

// Only the row passed in is coloured: kind 1 and kind 3 columns, including the name column, turn
// grey, and kind 0 columns keep the edit colour.
TEST_F(TableFixture, GreyReadOnlyCellsMarksOnlyNonEditableRegisteredColumns) {
    build({0, 1, 3});
    greyReadOnlyCells(grid, 2, reg);
    EXPECT_EQ(grid.cell(2, 0).back, clrReadOnlyNewRow);  // the name column, kind 1
    EXPECT_EQ(grid.cell(2, 1).back, clrEditBack);
    EXPECT_EQ(grid.cell(2, 2).back, clrReadOnlyNewRow);
    EXPECT_EQ(grid.cell(2, 3).back, clrReadOnlyNewRow);
    EXPECT_EQ(grid.cell(1, 2).back, clrEditBack);
}
