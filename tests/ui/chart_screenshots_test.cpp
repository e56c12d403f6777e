// Pictures of the "한눈에 보기" panel for a person to look at (and for the manual). The
// ui_screenshots tool takes them when RUVANTA_SCREENSHOT_DIR names a folder:
//   RUVANTA_SCREENSHOT_DIR=/tmp/shots QT_QPA_PLATFORM=xcb
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/dev/tests/ui_screenshots
//   --gtest_filter='ChartScreenshots.*'
// ration_charts: the window with the panel beside the tables; charts_panel (the manual's
// picture), charts_infeasible, charts_bound: the panel alone for a calculated group,
// a group whose protein limits no ration meets, and the example group that rests on the
// most limits; charts_tooltip: the hover text of a bar.
#include <QApplication>
#include <QHelpEvent>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QToolTip>
#include <memory>

#include "formulation/demo_farm.h"
#include "formulation/ration_charts.h"
#include "screenshot_fixture.h"
#include "ui/formulation/frm_ration.h"
#include "ui/formulation/ration_charts_panel.h"
#include "ui/shell/frm_main.h"
#include "ui/work_windows.h"

using namespace ruvanta;
using namespace ruvanta::ui;
using namespace ruvanta::ui::test;

namespace {

struct ChartScreenshots : ScreenshotFixture {
    ScriptedMessages quiet;
    std::unique_ptr<frm_Main> main;
    void TearDown() override {
        main.reset();
        ScreenshotFixture::TearDown();
    }
    frm_배합비_계산* openExampleRation() {
        const std::string path = dataFolder() + "/예제 농장.mdb";
        EXPECT_TRUE(createDemoFarm(path, messages)) << messages.lastText();
        storeRecent({path});
        settings->write("화면", "한눈에 보기", "1");  // the charts beside the tables
        main = std::make_unique<frm_Main>(farm, quiet, *settings);
        registerWorkWindows(*main);
        main->resize(1280, 1000);
        main->show();
        if (!farm.isOpen()) return nullptr;
        main->openWorkWindow(WorkWindowKind::Ration);
        return dynamic_cast<frm_배합비_계산*>(main->activeWorkWindow());
    }
    // The group calculated, as its F5 does it.
    void calculate(frm_배합비_계산* w, const std::string& group) {
        quiet.answers.push_back(Answer::No);
        w->model.select축군(group);
        w->refresh();
        w->calc배합비();
    }
    // The panel as a whole, however far it scrolls.
    void savePanel(frm_배합비_계산* w, const char* name) {
        RationChartsPanel& p = *w->pic한눈에_보기;
        for (int i = 0; i < 5; ++i) {
            QApplication::processEvents();
            QTest::qWait(50);
        }
        QPixmap all(p.width(), std::max(p.height(), p.minimumHeight()));
        all.fill(Qt::white);
        p.resize(all.size());
        p.render(&all);
        EXPECT_TRUE(all.save(folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png")));
    }
};

}  // namespace

TEST_F(ChartScreenshots, FeasibleInfeasibleAndBound) {
    auto* w = openExampleRation();
    ASSERT_NE(w, nullptr);
    ASSERT_FALSE(w->charts->isHidden());

    calculate(w, "거세우 비육 후기");
    ASSERT_EQ(w->model.ws.status, CalcStatus::Done);
    save(main.get(), "ration_charts");
    savePanel(w, "charts_panel");

    // The pointer resting on the TDN bar (the whole screen: a tooltip is a window of its own).
    RationChartsPanel& p = *w->pic한눈에_보기;
    const ChartSpot& tdn = p.drawing().spots[static_cast<size_t>(w->model.ws.posTDN)];
    const QPoint at = p.centreOf(tdn).toPoint();
    QHelpEvent help(QEvent::ToolTip, at, p.mapToGlobal(at));
    QApplication::sendEvent(&p, &help);
    for (int i = 0; i < 10; ++i) {
        QApplication::processEvents();
        QTest::qWait(50);
    }
    EXPECT_TRUE(QToolTip::isVisible());
    const QPoint corner = w->charts->mapToGlobal(QPoint(-420, 0));
    EXPECT_TRUE(QGuiApplication::primaryScreen()
                    ->grabWindow(0, corner.x(), corner.y(), 420 + w->charts->width(), 330)
                    .save(folder + QStringLiteral("/charts_tooltip.png")));

    // The example group that rests on the most limits.
    std::string most;
    int bound = -1;
    for (const DemoGroup& g : demoGroups()) {
        calculate(w, g.name);
        int n = 0;
        for (const SupplyBar& b : p.charts().supply) n += b.bound != 0;
        for (const IngredientLine& l : ingredientLines(w->model.ws)) n += !l.status.empty();
        if (n > bound) {
            bound = n;
            most = g.name;
        }
    }
    calculate(w, most);
    savePanel(w, "charts_bound");

    // Protein limits no ration meets.
    calculate(w, "암소 육성");
    const int cp = w->model.ws.reqRow(w->model.ws.pos조단백);
    ASSERT_TRUE(w->model.requirementTable.edit(cp, rcol::상한, "320"));
    ASSERT_TRUE(w->model.requirementTable.edit(cp, rcol::하한, "300"));
    w->refresh();
    savePanel(w, "charts_recalc");
    w->calc배합비();
    ASSERT_EQ(w->model.ws.status, CalcStatus::Infeasible);
    savePanel(w, "charts_infeasible");
    w->model.ws.unsaved = false;
}
