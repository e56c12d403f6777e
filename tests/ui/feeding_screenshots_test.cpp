// Pictures of the feeding day's windows for the manual, taken by the ui_screenshots tool:
//   RUVANTA_SCREENSHOT_DIR=/tmp/shots QT_QPA_PLATFORM=xcb build/dev/tests/ui_screenshots
//   --gtest_filter='FeedingScreenshots.*'     (under an X server, e.g. xvfb-run -a)
#include <QTableWidget>

#include "example_farm_windows.h"
#include "screenshot_fixture.h"
#include "ui/formulation/feeding_windows.h"

using namespace ruvanta;
using namespace ruvanta::ui;
using namespace ruvanta::ui::test;

namespace {

struct FeedingScreenshots : ExampleFarm<ScreenshotFixture> {};

}  // namespace

TEST_F(FeedingScreenshots, MixingSheetAndFeedPlan) {
    auto* w = openRation("임신우");
    ASSERT_NE(w, nullptr);
    save(main.get(), "ration_cost");
    auto editor = ruvanta::cmd배합_지시서_Click(w->model);
    ASSERT_TRUE(editor);
    {
        frm_배합_지시서 sheet(*main, main.get(), std::move(*editor));
        sheet.resize(1000, 480);
        sheet.show();
        sheet.tbl원료->selectRow(5);
        save(&sheet, "mixing_sheet");
        sheet.close();
    }
    {
        frm_사료_수급_계획 plan(*main, main.get());
        plan.resize(1100, 700);
        plan.show();
        save(&plan, "feed_plan");
        plan.close();
    }
    ASSERT_TRUE(main->mdiClose());
    save(main.get(), "picture_menu_feeding");
}
