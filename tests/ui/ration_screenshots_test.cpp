// Pictures of the ration window, the selection window and the search dialog for a person
// to look at (and for the manual). The ui_screenshots tool takes them when
// RUVANTA_SCREENSHOT_DIR names a folder:
//   RUVANTA_SCREENSHOT_DIR=/tmp/shots QT_QPA_PLATFORM=xcb
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/tests/ui_screenshots --gtest_filter='RationScreenshots.*'
// RepairPlan shows an example group whose TDN lower limit was raised until no ration fits:
// the plan dialog (repair_plan), the window after 조정안 적용 and F5 (ration_repaired), and
// the range tooltip of its TDN 잠재가 (ration_tooltip).
#include <QApplication>
#include <QDir>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <functional>
#include <memory>

#include "formulation/demo_farm.h"
#include "screenshot_fixture.h"
#include "ui/formulation/edit_grid_view.h"
#include "ui/formulation/frm_ration.h"
#include "ui/formulation/repair_dialog.h"
#include "ui/ingredients/search_dialog.h"
#include "ui/ingredients/selection_window.h"
#include "ui/shell/frm_main.h"
#include "ui/shell/qt_messages.h"
#include "ui/work_windows.h"

using namespace ruvanta;
using namespace ruvanta::ui;
using namespace ruvanta::ui::test;

namespace {

struct RationScreenshots : ScreenshotFixture {
    ScriptedMessages quiet;
    std::unique_ptr<frm_Main> main;
    void TearDown() override {
        main.reset();  // before the farm and the settings it uses
        ScreenshotFixture::TearDown();
    }
    // The example farm opened at start-up as a user's last farm, with the ration window open
    // on its recent group; `beforeOpen` runs on the open farm before the window loads it.
    frm_배합비_계산* openExampleRation(const std::function<void()>& beforeOpen = {}) {
        const std::string path = dataFolder() + "/예제 농장.mdb";
        EXPECT_TRUE(createDemoFarm(path, messages)) << messages.lastText();
        storeRecent({path});
        main = std::make_unique<frm_Main>(farm, quiet, *settings);
        registerWorkWindows(*main);
        main->resize(1280, 1000);
        main->show();
        EXPECT_TRUE(farm.isOpen());
        if (!farm.isOpen()) return nullptr;
        if (beforeOpen) beforeOpen();
        main->openWorkWindow(WorkWindowKind::Ration);
        return dynamic_cast<frm_배합비_계산*>(main->activeWorkWindow());
    }
};

}  // namespace

TEST_F(RationScreenshots, RationSelectionSearch) {
    // The library's value of one chosen feed has changed since the group was saved.
    auto* w = openExampleRation([this] {
        farm.db().exec(
            "update 원료성분표 set 함량 = 함량 + 1.5 where 원료명 = '옥수수' and 영양소명 = 'TDN'");
    });
    ASSERT_NE(w, nullptr);
    frm_Main& main = *this->main;
    w->calc배합비();
    save(&main, "ration_window");

    // An infeasible group: a TDN lower limit far above what the feeds can give.
    const int tdn = w->model.ws.reqRow(w->model.ws.posTDN);
    ASSERT_TRUE(w->model.requirementTable.edit(tdn, rcol::상한, "400"));
    ASSERT_TRUE(w->model.requirementTable.edit(tdn, rcol::하한, "300"));
    w->calc배합비();
    save(&main, "ration_infeasible");

    frm_원료_선택 selection(main, w->model.cur축군명, &main);
    selection.resize(1240, 900);
    selection.show();
    save(&selection, "selection_window");

    selection.txt검색->setText(QStringLiteral("보리"));
    frm_원료_검색 search(
        selection, selection.model, [&selection] { selection.refresh(); }, "보리");
    search.show();
    save(&search, "search_dialog");
    search.close();
    selection.model.saveEnabled = false;
    selection.close();
    w->model.ws.unsaved = false;
}

TEST_F(RationScreenshots, RepairPlan) {
    auto* w = openExampleRation();
    ASSERT_NE(w, nullptr);
    frm_Main& main = *this->main;
    w->model.select축군("거세우 비육 후기");
    const int tdn = w->model.ws.reqRow(w->model.ws.posTDN);
    ASSERT_TRUE(w->model.requirementTable.edit(tdn, rcol::상한, "300"));
    int lower = static_cast<int>(w->model.ws.rGrid.value(tdn, rcol::하한));
    while (w->model.ws.status != CalcStatus::Infeasible && lower < 300) {
        ASSERT_TRUE(w->model.requirementTable.edit(tdn, rcol::하한, std::to_string(++lower)));
        w->calc배합비();
    }
    ASSERT_EQ(w->model.ws.status, CalcStatus::Infeasible);
    bool shown = false;
    QTimer::singleShot(0, [&] {
        (void)QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }, 5000);
        auto* dialog = dynamic_cast<RepairPlanDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        shown = true;
        save(dialog, "repair_plan");
        QTest::keyClick(dialog->cmd적용, Qt::Key_Return);
    });
    w->cmd조정안_보기_Click();
    ASSERT_TRUE(shown);
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    ASSERT_EQ(QApplication::focusWidget(), w->cmd배합비_계산);
    QTest::keyClick(w->cmd배합비_계산, Qt::Key_F5);
    EXPECT_EQ(w->model.ws.status, CalcStatus::Done);
    save(&main, "ration_repaired");

    // The range tooltip of the TDN 잠재가, as the pointer resting on it shows it (the whole
    // screen: a tooltip is a window of its own).
    const QModelIndex cell = w->rGrid->gridModel()->indexOfCell(tdn, rcol::잠재가);
    const QPoint at = w->rGrid->visualRect(cell).center();
    QHelpEvent help(QEvent::ToolTip, at, w->rGrid->viewport()->mapToGlobal(at));
    QApplication::sendEvent(w->rGrid->viewport(), &help);
    for (int i = 0; i < 10; ++i) {
        QApplication::processEvents();
        QTest::qWait(50);
    }
    EXPECT_TRUE(QToolTip::isVisible());
    // The requirement table and the tooltip beside it.
    const QPoint corner = w->rGrid->mapToGlobal(QPoint(0, 0));
    EXPECT_TRUE(QGuiApplication::primaryScreen()
                    ->grabWindow(0, corner.x(), corner.y(), 1120, w->rGrid->height() + 8)
                    .save(folder + QStringLiteral("/ration_tooltip.png")));
    w->model.ws.unsaved = false;
}

// The extra limits of a finishing steer group after F5: the "추가 제한" tab beside the
// requirement table, each limit with its supply, status and shadow price.
TEST_F(RationScreenshots, ExtraLimits) {
    auto* w = openExampleRation();
    ASSERT_NE(w, nullptr);
    frm_Main& main = *this->main;
    w->model.select축군("거세우 비육 후기");
    w->reqTabs->setCurrentWidget(w->xGrid);
    w->calc배합비();
    EXPECT_EQ(w->model.ws.status, CalcStatus::Done);
    EXPECT_FALSE(w->model.extraTable.table().text(kExtraFirstRow, xcol::상태).empty());
    save(&main, "ration_extra_limits");
    w->model.ws.unsaved = false;
}
