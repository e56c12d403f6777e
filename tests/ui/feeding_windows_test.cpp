// The feeding day's windows on the example farm: the ration window's cost line and its
// mixing sheet (refused for a ration to be calculated again; the order moved in the sheet is
// kept for the group), and the feed plan window (the core's plan, for the days chosen).
#include "ui/formulation/feeding_windows.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <memory>

#include "example_farm_windows.h"
#include "formulation/demo_farm.h"
#include "formulation/feed_plan.h"
#include "formulation/loading_order.h"
#include "shell/paths.h"
#include "ui/formulation/frm_ration.h"
#include "ui/shell/frm_main.h"
#include "ui/shell/frm_menu.h"
#include "ui/work_windows.h"
#include "ui_fixture.h"

using namespace ruvanta;
using namespace ruvanta::ui;
using namespace ruvanta::ui::test;

namespace {

struct FeedingWindows : ExampleFarm<UiFixture> {};

}  // namespace

TEST_F(FeedingWindows, MixingSheetShowsTheRationAndKeepsTheMovedOrder) {
    auto* w = openRation("임신우");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->lbl배합비용->text().contains(QStringLiteral("원/두/일")));
    EXPECT_TRUE(w->lbl배합비용->text().contains(QStringLiteral("(30두)")));
    EXPECT_TRUE(w->cmd배합_지시서->isEnabled());
    EXPECT_TRUE(main->mnu배합_지시서->isEnabled());

    auto editor = ruvanta::cmd배합_지시서_Click(w->model);
    ASSERT_TRUE(editor);
    frm_배합_지시서 sheet(*main, main.get(), std::move(*editor));
    const MixingSheet& s = sheet.editor.sheet();
    const int lines = static_cast<int>(s.lines.size());
    ASSERT_GE(lines, 3);
    // The table: one row per line and the totals, the last reading being the batch.
    ASSERT_EQ(sheet.tbl원료->rowCount(), lines + 1);
    EXPECT_EQ(cell(sheet.tbl원료, lines - 1, 6), QString::fromStdString(kgText(s.batchKg)));
    EXPECT_EQ(sheet.txt급여두수->value(), 30);
    EXPECT_EQ(sheet.txt배합횟수->minimum(), s.fewestBatches);
    sheet.txt배합횟수->setValue(s.fewestBatches + 1);
    EXPECT_EQ(sheet.editor.sheet().batches, s.fewestBatches + 1);

    // The first line moved down: stored for the group at once, and read back as the order.
    const QString first = cell(sheet.tbl원료, 0, 2);
    sheet.tbl원료->selectRow(0);
    QTest::mouseClick(sheet.cmd아래로, Qt::LeftButton);
    EXPECT_EQ(cell(sheet.tbl원료, 1, 2), first);
    EXPECT_EQ(sheet.tbl원료->currentRow(), 1);
    const std::vector<std::string> stored = readLoadingOrder(farm.db(), "임신우");
    ASSERT_EQ(stored.size(), static_cast<size_t>(lines));
    EXPECT_EQ(stored[1], first.toStdString());
    auto again = ruvanta::cmd배합_지시서_Click(w->model);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->orderNames(), stored);
}

TEST_F(FeedingWindows, MixingSheetOfARationToCalculateAgainIsRefused) {
    auto* w = openRation("거세우 비육 후기");
    ASSERT_NE(w, nullptr);
    const int tdn = w->model.ws.reqRow(w->model.ws.posTDN);
    ASSERT_TRUE(w->model.requirementTable.edit(tdn, rcol::하한, "119"));
    ASSERT_EQ(w->model.ws.status, CalcStatus::NeedsRecalc);
    messages.clear();
    w->cmd배합_지시서_Click();  // refused before any window opens
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    ASSERT_FALSE(messages.log.empty());
    EXPECT_EQ(messages.log.back().title, kMixingSheetTitle);
    EXPECT_NE(messages.lastText().find("재계산이 필요한 배합비입니다."), std::string::npos);
}

TEST_F(FeedingWindows, FeedPlanWindowShowsThePlanForTheDaysChosen) {
    ASSERT_NE(openRation("임신우"), nullptr);
    frm_사료_수급_계획 window(*main, main.get());
    const FeedPlan plan = makeFeedPlan(farm.db(), 30);
    ASSERT_EQ(window.tbl축군->rowCount(), static_cast<int>(plan.groups.size()) + 1);
    ASSERT_EQ(window.tbl원료->rowCount(), static_cast<int>(plan.ingredients.size()) + 1);
    for (size_t g = 0; g < plan.groups.size(); ++g)
        EXPECT_EQ(cell(window.tbl축군, static_cast<int>(g), 3),
                  QString::fromStdString(wonText(plan.groups[g].costPerHeadDay)));
    EXPECT_EQ(cell(window.tbl원료, static_cast<int>(plan.ingredients.size()), 5),
              QString::fromStdString(wonText(plan.costPeriod)));
    window.txt일수->setValue(7);
    EXPECT_EQ(window.plan.days, 7);
    EXPECT_EQ(cell(window.tbl원료, static_cast<int>(plan.ingredients.size()), 5),
              QString::fromStdString(wonText(makeFeedPlan(farm.db(), 7).costPeriod)));
    // The main menu and the picture menu offer it while a farm is open.
    EXPECT_TRUE(main->mnu사료_수급_계획->isEnabled());
    EXPECT_EQ(main->pictureMenu()->buttons()[6], main->pictureMenu()->pic_사료_수급_계획);
}
