// The "한눈에 보기" panel of the ration window, used as a user meets it: drawn for the
// ration on display, cleared when the problem changes, drawn again by F5, its tooltips in
// the tables' formats, a click on an ingredient's bar choosing its row, and F6 showing and
// hiding it (hidden at first) with the choice kept for the next window.
#include "ui/formulation/ration_charts_panel.h"

#include <QApplication>
#include <QHelpEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

#include "example_farm_fixture.h"
#include "formulation/group_commands.h"
#include "formulation/ration_charts.h"
#include "shell/numbers.h"
#include "ui/formulation/edit_grid_view.h"
#include "ui/formulation/frm_ration.h"
#include "ui/work_windows.h"

using namespace ruvanta;
using namespace ruvanta::ui;
using namespace ruvanta::ui::test;

namespace {

struct RationChartsPanelTest : ExampleFarmFixture {
    frm_배합비_계산* w = nullptr;

    void SetUp() override {
        ExampleFarmFixture::SetUp();
        registerWorkWindows(*main);
        main->resize(1600, 900);
        main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));  // the keys F5 and F6 reach the window
        open();
    }
    void TearDown() override {
        messages.answers.assign(4, Answer::No);
        if (main) main->close();
        ExampleFarmFixture::TearDown();
    }
    void open() {
        main->openWorkWindow(WorkWindowKind::Ration);
        QApplication::processEvents();
        w = dynamic_cast<frm_배합비_계산*>(main->activeWorkWindow());
        ASSERT_NE(w, nullptr);
        QApplication::processEvents();
    }
    RationChartsPanel& panel() { return *w->pic한눈에_보기; }
    const ChartSpot& firstSpot(ChartPart part) {
        for (const ChartSpot& s : panel().drawing().spots)
            if (s.part == part) return s;
        ADD_FAILURE() << "no spot";
        return panel().drawing().spots.front();
    }
};

}  // namespace

TEST_F(RationChartsPanelTest, FollowsTheCalculationAndLeadsToTheTables) {
    ASSERT_TRUE(w->charts->isHidden());  // hidden until the user shows it
    EXPECT_FALSE(w->cmd한눈에_보기->isChecked());
    w->cmd한눈에_보기->click();
    QApplication::processEvents();
    ASSERT_FALSE(w->charts->isHidden());
    EXPECT_TRUE(w->cmd한눈에_보기->isChecked());
    // The saved ration of the group on display.
    ASSERT_TRUE(panel().charts().shown);
    EXPECT_GT(panel().minimumHeight(), 300);

    // A limit changed: the charts go with the results they showed.
    FormulationWorksheet& ws = w->model.ws;
    const int tdn = ws.reqRow(ws.posTDN);
    ASSERT_TRUE(w->model.requirementTable.edit(tdn, rcol::상한, "115")) << messages.lastText();
    w->refresh();
    EXPECT_FALSE(panel().charts().shown);
    EXPECT_EQ(panel().charts().emptyText, kChartsRecalc);

    // F5 draws them again, from the new results.
    w->rGrid->setFocus();
    QTest::keyClick(w->rGrid, Qt::Key_F5);
    QApplication::processEvents();
    ASSERT_EQ(ws.status, CalcStatus::Done) << messages.lastText();
    ASSERT_TRUE(panel().charts().shown);
    ASSERT_EQ(panel().charts().supply.size(), ws.items.size());
    EXPECT_EQ(panel().charts().supply[static_cast<size_t>(ws.posTDN)].upperPct, 115);

    // Hovering the TDN bar: its figures as the requirement table writes them.
    const ChartSpot& first = firstSpot(ChartPart::Supply);
    const ChartSpot& tdnSpot = panel().drawing().spots[static_cast<size_t>(first.index + ws.posTDN)];
    const QString tip = panel().tipAt(panel().centreOf(tdnSpot));
    EXPECT_TRUE(tip.contains(QString::fromStdString(trim(ws.rGrid.displayText(tdn, rcol::공급량)))))
        << tip.toStdString();
    EXPECT_TRUE(tip.contains(QString::fromStdString(trim(ws.rGrid.displayText(tdn, rcol::요구량)))))
        << tip.toStdString();
    EXPECT_TRUE(tip.startsWith(QString::fromStdString(ws.rGrid.text(tdn, rcol::항목))));

    // A click on an ingredient's bar chooses its row in the ingredient table.
    for (ChartPart part : {ChartPart::Composition, ChartPart::Cost}) {
        const ChartSpot& s = firstSpot(part);
        const int row = spotIngredientRow(panel().charts(), s);
        ASSERT_GE(row, kIngFirstRow);
        w->pGrid->setFocus();
        w->charts->ensureVisible(static_cast<int>(panel().centreOf(s).x()),
                                 static_cast<int>(panel().centreOf(s).y()));
        QApplication::processEvents();
        QTest::mouseClick(&panel(), Qt::LeftButton, {}, panel().centreOf(s).toPoint());
        EXPECT_EQ(ws.iGrid.row(), row);
        EXPECT_TRUE(ws.iGrid.isEditable(ws.iGrid.row(), ws.iGrid.col()));
        EXPECT_EQ(w->iGrid->gridModel()->gridRow(w->iGrid->currentIndex().row()), row);
        EXPECT_TRUE(w->iGrid->hasFocus());
    }
}

TEST_F(RationChartsPanelTest, F6HidesAndShowsAndTheChoiceIsKept) {
    QTest::keyClick(w->iGrid, Qt::Key_F6);
    EXPECT_FALSE(w->charts->isHidden());
    EXPECT_TRUE(w->cmd한눈에_보기->isChecked());
    EXPECT_TRUE(panel().charts().shown);  // drawn as soon as it is shown
    EXPECT_EQ(settings->text("화면", "한눈에 보기"), "1");

    // The next ration window opens with the charts; F6 hides them again.
    ASSERT_TRUE(main->mdiClose());
    open();
    EXPECT_FALSE(w->charts->isHidden());
    EXPECT_TRUE(panel().charts().shown);
    QTest::keyClick(w->iGrid, Qt::Key_F6);
    EXPECT_TRUE(w->charts->isHidden());
    EXPECT_FALSE(w->cmd한눈에_보기->isChecked());
    EXPECT_EQ(settings->text("화면", "한눈에 보기"), "0");
    ASSERT_TRUE(main->mdiClose());
    open();
    EXPECT_TRUE(w->charts->isHidden());
}

TEST_F(RationChartsPanelTest, NothingIsDrawnForAGroupWithoutARation) {
    w->cmd한눈에_보기->click();
    ASSERT_TRUE(panel().charts().shown);
    // A new group: no kind, no ingredients, nothing calculated.
    ruvanta::cmd축군_추가_Click(w->model, [](const std::string&, const std::string&) {
        return std::optional<std::string>("새 축군");
    });
    w->refresh();
    ASSERT_EQ(w->model.cur축군명, "새 축군");
    EXPECT_FALSE(panel().charts().shown);
    EXPECT_TRUE(panel().drawing().items.empty());
    EXPECT_EQ(panel().minimumHeight(), 0);
}
