// Pictures of the report windows for a person to look at. The ui_screenshots tool takes
// them when RUVANTA_SCREENSHOT_DIR names a folder, e.g. under Xvfb:
//   RUVANTA_SCREENSHOT_DIR=/tmp/shots QT_QPA_PLATFORM=xcb
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/tests/ui_screenshots --gtest_filter='ReportScreenshots.*'
#include <QApplication>
#include <QDir>

#include "formulation/demo_farm.h"
#include "formulation/ration_window_model.h"
#include "screenshot_fixture.h"
#include "ui/reports/frm_report.h"
#include "ui/shell/frm_main.h"

using namespace ruvanta;
using namespace ruvanta::ui;
using namespace ruvanta::ui::test;

namespace {

struct ReportScreenshots : ScreenshotFixture {};

TEST_F(ReportScreenshots, RationReportWindow) {
    const std::string path = dataFolder() + "/예제농장.mdb";
    ScriptedMessages quiet;
    ASSERT_TRUE(createDemoFarm(path, quiet)) << quiet.lastText();
    frm_Main main(farm, messages, *settings);
    ASSERT_TRUE(OpenFarmFile(farm, path, quiet));
    RationWindowModel ration(farm, quiet);
    ration.open();
    frm_배합비_인쇄 w(main, &main, ration.ws, ration.cur축군명);
    w.setWindowState(Qt::WindowNoState);
    w.resize(1100, 900);
    w.show();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    EXPECT_TRUE(w.grab().save(folder + QStringLiteral("/report_ration_window.png")));
}

}  // namespace
