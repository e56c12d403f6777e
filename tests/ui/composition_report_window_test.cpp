// The composition report window over the example farm's composition table as its window
// loads it: the preview's pages and the page range rules.
#include <QApplication>
#include <QComboBox>
#include <QPrintPreviewWidget>
#include <QTest>

#include "example_farm_fixture.h"
#include "ingredients/composition_window_model.h"
#include "ui/reports/frm_report.h"

using namespace ruvanta;
using namespace ruvanta::ui;
using namespace ruvanta::ui::test;

namespace {

using CompositionReportWindowTest = ExampleFarmFixture;

TEST_F(CompositionReportWindowTest, PagesAndTheirRangeRules) {
    // The table as the composition window shows it.
    QtFontMeasure measure;
    CompositionWindowModel table(farm, messages);
    ASSERT_TRUE(table.load원료성분표());
    frm_원료성분표_인쇄 w(*main, main.get(), compositionSourceFromGrid(table.grid, measure));
    w.show();
    QApplication::processEvents();
    const int pages = w.document()->pageCount();
    ASSERT_GE(pages, 2);
    EXPECT_EQ(w.vPrt->pageCount(), pages);
    EXPECT_EQ(w.cmb쪽[1]->count(), pages);
    EXPECT_EQ(w.cmb쪽[1]->currentIndex(), pages - 1);
    // First page set after the last: the last follows; last set before the first: the first follows.
    w.cmb쪽[1]->setCurrentIndex(0);
    emit w.cmb쪽[1]->activated(0);
    w.cmb쪽[0]->setCurrentIndex(1);
    emit w.cmb쪽[0]->activated(1);
    EXPECT_EQ(w.cmb쪽[0]->currentText(), QStringLiteral("2"));
    EXPECT_EQ(w.cmb쪽[1]->currentText(), QStringLiteral("2"));
    emit w.cmb쪽[1]->activated(0);
    EXPECT_EQ(w.cmb쪽[0]->currentText(), QStringLiteral("1"));
}

// The preview has the keyboard as soon as the window is up: PageDown, PageUp, Home and End
// move through the pages without a click. Restored from maximised, the window keeps a size
// to work in.
TEST_F(CompositionReportWindowTest, PageKeysWorkAtOnceAndTheWindowHasANormalSize) {
    QtFontMeasure measure;
    CompositionWindowModel table(farm, messages);
    ASSERT_TRUE(table.load원료성분표());
    frm_원료성분표_인쇄 w(*main, main.get(), compositionSourceFromGrid(table.grid, measure));
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.activateWindow();
    QApplication::processEvents();
    const int pages = w.vPrt->pageCount();
    ASSERT_GE(pages, 3);
    QWidget* keys = QApplication::focusWidget();
    ASSERT_NE(keys, nullptr);
    EXPECT_TRUE(keys == w.vPrt || w.vPrt->isAncestorOf(keys));
    EXPECT_EQ(w.vPrt->currentPage(), 1);
    QTest::keyClick(keys, Qt::Key_PageDown);
    EXPECT_EQ(w.vPrt->currentPage(), 2);
    QTest::keyClick(keys, Qt::Key_End);
    EXPECT_EQ(w.vPrt->currentPage(), pages);
    QTest::keyClick(keys, Qt::Key_PageUp);
    EXPECT_EQ(w.vPrt->currentPage(), pages - 1);
    QTest::keyClick(keys, Qt::Key_Home);
    EXPECT_EQ(w.vPrt->currentPage(), 1);

    w.showNormal();
    QApplication::processEvents();
    EXPECT_GE(w.width(), 800);
    EXPECT_GE(w.height(), 600);
}

}  // namespace
