/*
 * Exercises GridView and its GridModel over a small Grid built from a ColumnRegistry. The fixture
 * defines five columns, makes two header rows and one fixed column, and fills three data rows;
 * each test then drives the view with real key clicks or model calls and checks what lands in the
 * Grid. The model shows only data rows and non-fixed columns, so model row = grid row − 2 and
 * model column = grid column − 1, hidden columns included. After every change to the grid's shape
 * or content, refresh() must be called before the model reflects it.
 */
#include "ui/shell/grid_view.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>

#include "shell/table_edit.h"

using namespace ruvanta;
using namespace ruvanta::ui;

namespace {

// A table of two header rows and one header column: 이름 | 양(editable, #,##0.0) |
// 비고(read-only) | 구분(editable, list) | 숨김(hidden).
struct GridViewTest : ::testing::Test {
    // Declared before `view`, so the registry and grid are destroyed after the view, which keeps a
    // raw pointer to the registry and works on the grid.
    ColumnRegistry reg;
    Grid grid;
    std::unique_ptr<GridView> view;

    void SetUp() override {
        int n = 0;
        defineColumn(n, "name", "이름", 1, 20, "", Align::Left, reg);
        defineColumn(n, "amount", "양", 0, 10, "#,##0.0", Align::Right, reg);
        defineColumn(n, "note", "비고", 2, 10, "", Align::Center, reg);
        defineColumn(n, "kind", "구분", 0, 10, "", Align::Left, reg);
        defineColumn(n, "hidden", "숨김", 3, 10, "", Align::Left, reg);
        // The fixed column is set before the view is built, so the first column becomes the
        // vertical header instead of a model column.
        grid.setFixedCols(1);
        view = std::make_unique<GridView>(grid);
        view->registry = &reg;
        setupTable(grid, 2, 1, reg);
        // Row 0 gets the same caption over columns 1 and 2, so mergeEqualHeaders joins them; with
        // row 1's caption the header of model column 0 reads "원료 양".
        grid.setText(0, 1, "원료");
        grid.setText(0, 2, "원료");
        grid.mergeEqualHeaders();
        // Five rows are two header rows plus data rows 2 to 4, which is why the model has three
        // rows.
        grid.setRows(5);
        for (int r = 2; r < 5; ++r) {
            grid.setText(r, 0, "사료" + std::to_string(r));
            // Values are 2000.25, 3000.25 and 4000.25; with the #,##0.0 pattern the first displays
            // as 2,000.3.
            grid.setValue(r, 1, r * 1000 + 0.25);
            grid.setColors(r, 2, clrCalcBack, clrCalcFore);
        }
        grid.column(3).comboList = {"조사료", "농후사료"};
        grid.cell(4, 1).bold = true;
        // The cursor starts on the first editable data cell, which the arrow and edit tests count
        // from.
        grid.setCursor(2, 1);
        view->resize(600, 300);
        view->show();
        view->refresh();
        QApplication::processEvents();
    }
    // Turns grid coordinates into the model index the view uses, applying the header-row and
    // fixed-column offsets.
    QModelIndex at(int row, int col) { return view->gridModel()->indexOfCell(row, col); }
};

}  // namespace

TEST_F(GridViewTest, ModelPassesTheItemModelTesterThroughShapeAndContentChanges) {
    // Fatal mode aborts at the first breach of the item-model contract during the row and column
    // resizes below.
    QAbstractItemModelTester tester(view->gridModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    grid.setRows(8);
    view->refresh();
    grid.setValue(6, 1, 3);
    view->refresh();
    grid.setCols(7);
    view->refresh();
    EXPECT_TRUE(view->gridModel()->setData(at(3, 3), QStringLiteral("조사료")));
    // Only the two header rows remain, so the model must report no rows at all.
    grid.setRows(2);
    view->refresh();
    EXPECT_EQ(view->gridModel()->rowCount(), 0);
}

TEST_F(GridViewTest, ShowsPatternsColoursBoldHiddenColumnsAndHeaders) {
    GridModel* m = view->gridModel();
    EXPECT_EQ(m->rowCount(), 3);
    EXPECT_EQ(m->columnCount(), 4);
    EXPECT_EQ(at(2, 1).data().toString(), "2,000.3");
    // The display role applies the column's pattern, while the edit role gives the raw stored
    // text.
    EXPECT_EQ(at(2, 1).data(Qt::EditRole).toString(), "2000.25");
    // The calculated-cell colour set in SetUp appears as the background role.
    EXPECT_EQ(at(2, 2).data(Qt::BackgroundRole).value<QColor>(), QColor(238, 246, 244));
    EXPECT_TRUE(at(4, 1).data(Qt::FontRole).value<QFont>().bold());
    // The hidden grid column 4 is view column 3 because the fixed column is not in the model.
    EXPECT_TRUE(view->isColumnHidden(3));  // grid column 4
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), "원료 양");
    EXPECT_EQ(m->headerData(0, Qt::Vertical).toString(), "사료2");
    EXPECT_TRUE(m->flags(at(2, 1)) & Qt::ItemIsEditable);
    EXPECT_FALSE(m->flags(at(2, 2)) & Qt::ItemIsEditable);
    EXPECT_GE(view->rowHeight(), 23);  // 350 twips at 96 dpi
    // The horizontal header is exactly as tall as the two header rows together.
    EXPECT_EQ(view->horizontalHeader()->height(), view->headerRowsHeight());
    EXPECT_GT(view->fixedColumnsWidth(), 0);
}

TEST_F(GridViewTest, ArrowsAndEnterMoveBetweenEditableCells) {
    view->setFocus();
    QTest::keyClick(view.get(), Qt::Key_Right);
    // From (2,1), Right passes over read-only column 2 and lands on column 3.
    EXPECT_EQ(grid.col(), 3);  // skips the read-only column
    QTest::keyClick(view.get(), Qt::Key_Right);
    // Column 4 is hidden, so Right wraps around to column 1.
    EXPECT_EQ(grid.col(), 1);  // wraps past the hidden column to the first data column
    QTest::keyClick(view.get(), Qt::Key_Left);
    EXPECT_EQ(grid.col(), 3);
    // By default Enter keeps the column and moves down one row, so the cursor goes to (3,3).
    QTest::keyClick(view.get(), Qt::Key_Return);
    EXPECT_EQ(grid.row(), 3);
    EXPECT_EQ(view->currentIndex(), at(3, 3));
    // With enterMovesRight, Enter goes to the next editable cell instead; from column 3 it wraps
    // to column 1 on the same row.
    reg.enterMovesRight = true;
    QTest::keyClick(view.get(), Qt::Key_Return);
    EXPECT_EQ(grid.row(), 3);
    EXPECT_EQ(grid.col(), 1);
}

TEST_F(GridViewTest, EditingFiltersKeysValidatesAndMovesOn) {
    std::vector<std::string> after;
    // The hook can refuse a text ("999") or rewrite it: every accepted text gets a "0" appended
    // before it is stored.
    view->editHooks().validateEdit = [](int, int, std::string& text) {
        if (text == "999") return false;
        text += "0";
        return true;
    };
    view->editHooks().afterEdit = [&](int row, int col) {
        after.push_back(grid.text(row, col) + "@" + std::to_string(row) + "," + std::to_string(col));
    };
    view->setFocus();
    QTest::keyClick(view.get(), Qt::Key_1);  // typing starts the edit
    auto* editor = view->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    // The x is dropped, so the editor holds "12"; on Enter the hook makes it "120", stored at
    // (2,1), and afterEdit reports it with grid coordinates.
    QTest::keyClicks(editor, "x2");  // a letter is not taken in a number column
    EXPECT_EQ(editor->text(), "12");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(grid.text(2, 1), "120");
    EXPECT_EQ(grid.row(), 3);  // Enter ended the edit and moved down
    EXPECT_EQ(after, (std::vector<std::string>{"120@2,1"}));

    QTest::keyClick(view.get(), Qt::Key_9);
    editor = view->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "99");
    // Right tries to commit "999", the hook refuses it, and the cursor and editor stay where they
    // are.
    QTest::keyClick(editor, Qt::Key_Right);
    EXPECT_EQ(grid.text(3, 1), "3000.25");  // refused: the cell keeps its text
    EXPECT_EQ(grid.col(), 1);               // and the editor stays
    EXPECT_TRUE(view->isEditing());
    // Ends the open edit so the test finishes with no editor left up.
    QTest::keyClick(editor, Qt::Key_Escape);
}

TEST_F(GridViewTest, ReadOnlyCellsDoNotEdit) {
    grid.setCursor(2, 2);
    view->syncCursor();
    view->setFocus();
    QTest::keyClicks(view.get(), "5");
    // Typing on the read-only column opens no editor and leaves the cell empty.
    EXPECT_EQ(view->findChild<QLineEdit*>(), nullptr);
    EXPECT_EQ(grid.text(2, 2), "");
}

TEST_F(GridViewTest, ListCellsOfferTheirChoices) {
    int closed = 0;
    view->keyHooks.comboClosed = [&](int, int) { ++closed; };
    grid.setCursor(2, 3);
    view->syncCursor();
    // A list column's editor is a combo box filled from the column's comboList.
    view->edit(at(2, 3));
    auto* combo = view->findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 2);
    combo->setCurrentIndex(1);
    // Activating an entry commits its text to the cell and calls comboClosed exactly once.
    emit combo->activated(1);
    QApplication::processEvents();
    EXPECT_EQ(grid.text(2, 3), "농후사료");
    EXPECT_EQ(closed, 1);
}

TEST_F(GridViewTest, AMergedHeaderCaptionWidensTheFittedColumnsUnderItToFitOnOneLine) {
    const std::string caption = "요구량 제한(%요구량) 합친 머리글";
    grid.setText(0, 1, caption);
    grid.setText(0, 2, caption);
    grid.mergeEqualHeaders();
    view->refresh();
    // fitColumns must widen columns 1 and 2 until together they hold the merged caption on one
    // line.
    view->fitColumns();
    const int need = QFontMetrics(view->font()).horizontalAdvance(QString::fromStdString(caption));
    EXPECT_GE(view->columnPixelWidth(1) + view->columnPixelWidth(2), need);
    // Evenly: neither column takes the whole caption alone.
    EXPECT_LE(std::abs(view->columnPixelWidth(1) - view->columnPixelWidth(2)), need / 2);
}
