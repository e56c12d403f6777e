// Room for the tables of the ration window in main windows of common sizes: the ingredient
// table takes the height the others leave, a window below its smallest size scrolls as a
// whole (every button and table can be reached), and nothing is cut off. With
// RUVANTA_SCREENSHOT_DIR set, the window is saved at each size (ration_WxH.png).
#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <memory>
#include <optional>

#include "example_farm_fixture.h"
#include "formulation/group_commands.h"
#include "formulation/group_manage.h"
#include "ui/formulation/edit_grid_view.h"
#include "ui/formulation/frm_ration.h"
#include "ui/shell/frm_main.h"
#include "ui/work_windows.h"

using namespace ruvanta;
using namespace ruvanta::ui;
using namespace ruvanta::ui::test;

namespace {

struct RationLayoutTest : ExampleFarmFixture {
    void SetUp() override {
        ExampleFarmFixture::SetUp();
        registerWorkWindows(*main);
    }
    void TearDown() override {
        messages.answers.assign(4, Answer::No);
        if (main) main->close();
        ExampleFarmFixture::TearDown();
    }

    // Rows of the ingredient table that can be seen without scrolling anything.
    static int visibleIngredientRows(frm_배합비_계산* w) {
        return w->iGrid->viewport()->height() / w->iGrid->rowHeight();
    }
    // Whether all of `child` lies inside the part of the window the user sees, once the
    // window's scroll area has been scrolled to it.
    static bool reachable(frm_배합비_계산* w, QWidget* child) {
        auto* scroll = w->findChild<QScrollArea*>();
        if (scroll) scroll->ensureWidgetVisible(child, 0, 0);
        QApplication::processEvents();
        const QWidget* port = scroll ? scroll->viewport() : static_cast<QWidget*>(w);
        const QRect seen(child->mapTo(port, QPoint(0, 0)), child->size());
        return port->rect().contains(seen);
    }
};

}  // namespace

// A new group has no kind yet: its kind column is still wide enough for the longest choice.
TEST_F(RationLayoutTest, NewGroupKindColumnFitsTheLongestKind) {
    main->resize(1280, 700);
    main->show();
    main->openWorkWindow(WorkWindowKind::Ration);
    QApplication::processEvents();
    auto* w = dynamic_cast<frm_배합비_계산*>(main->activeWorkWindow());
    ASSERT_NE(w, nullptr);
    ruvanta::cmd축군_추가_Click(w->model, [](const std::string&, const std::string&) {
        return std::optional<std::string>("새 축군");
    });
    w->refresh();
    QApplication::processEvents();
    ASSERT_EQ(w->model.cur축군명, "새 축군");
    ASSERT_TRUE(w->model.ws.pGrid.text(kParamRow, pcol::축종).empty());
    int longest = 0;
    for (const std::string& kind : w->model.ws.pGrid.column(pcol::축종).comboList)
        longest = std::max(longest, w->pGrid->fontMetrics().horizontalAdvance(QString::fromStdString(kind)));
    ASSERT_GT(longest, 0);
    EXPECT_GT(w->pGrid->horizontalHeader()->sectionSize(pcol::축종 - w->model.ws.pGrid.fixedCols()), longest);
}

TEST_F(RationLayoutTest, TablesFillTheWindowAndNothingIsCutOff) {
    const struct {
        int width, height, leastIngredientRows;
    } sizes[] = {{1280, 700, 12}, {800, 600, 4}, {1920, 1080, 20}};
    const QString shots = qEnvironmentVariable("RUVANTA_SCREENSHOT_DIR");
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        main->resize(size.width, size.height);
        main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
        main->openWorkWindow(WorkWindowKind::Ration);
        QApplication::processEvents();
        auto* w = dynamic_cast<frm_배합비_계산*>(main->activeWorkWindow());
        ASSERT_NE(w, nullptr);
        QApplication::processEvents();
        EXPECT_GE(visibleIngredientRows(w), size.leastIngredientRows);
        if (!shots.isEmpty())
            main->grab().save(shots + QStringLiteral("/ration_%1x%2.png").arg(size.width).arg(size.height));
        for (QWidget* b : std::initializer_list<QWidget*>{w->cmd닫기, w->cmd배합비_계산, w->pic계산})
            EXPECT_TRUE(reachable(w, b)) << b->objectName().toStdString();
        // The group, requirement and nutrient tables show every column: the window scrolls,
        // not the table.
        for (EditGridView* v : {w->pGrid, w->rGrid, w->sGrid})
            EXPECT_LE(v->horizontalHeader()->length(), v->viewport()->width())
                << v->objectName().toStdString();
        main->mdiClose();
    }
}
