// Pictures of the composition and feeding stage windows for a person to look at. The
// ui_screenshots tool takes them when RUVANTA_SCREENSHOT_DIR names a folder, e.g. under Xvfb:
//   RUVANTA_SCREENSHOT_DIR=/tmp/shots QT_QPA_PLATFORM=xcb
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/dev/tests/ui_screenshots --gtest_filter='WorkWindowShots.*'
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "screenshot_fixture.h"
#include "ui/animals/stage_window.h"
#include "ui/ingredients/composition_window.h"
#include "ui/shell/frm_main.h"
#include "ui/shell/grid_view.h"
#include "ui/shell/qt_messages.h"
#include "ui/work_windows.h"

using namespace ruvanta;
using namespace ruvanta::ui;
using namespace ruvanta::ui::test;

namespace {

struct WorkWindowShots : ScreenshotFixture {};

}  // namespace

TEST_F(WorkWindowShots, CompositionAndStages) {
    // The group 비육우 feeds 볏짚 as roughage, so the straw is in use and its delete is refused further
    // on.
    const std::string path = makeFarm("한우농장", {{.name = "비육우", .feeds = {{"조사료", "볏짚"}}}});
    QtMessages qt;
    frm_Main main(farm, qt, *settings);
    // Parenting the message boxes to the main window makes them modal over it, so
    // activeModalWidget can find them.
    qt.setParent(&main);
    registerWorkWindows(main);
    main.resize(1280, 900);
    main.show();
    ASSERT_TRUE(OpenFarmFile(farm, path, qt));
    main.openWorkWindow(WorkWindowKind::Ingredients);
    auto* comp = dynamic_cast<frm_원료_등록*>(main.activeWorkWindow());
    ASSERT_NE(comp, nullptr);
    comp->fGrid->setFocus();
    save(&main, "composition_window");

    // The context menu of the name column, then a refused delete of 볏짚.
    int straw = -1;
    // The scan starts at row 1, keeps the last row named 볏짚, and stays -1 if there is none.
    // ASSERT_GT stops the test in that case.
    for (int r = 1; r < comp->model.grid.rows(); ++r)
        if (comp->model.grid.text(r, kCompNameCol) == "볏짚") straw = r;
    ASSERT_GT(straw, 0);
    // Scrolls the straw row into view so it shows in the pictures.
    comp->fGrid->scrollTo(comp->fGrid->gridModel()->indexOfCell(straw, 2));
    comp->model.contextMenu(straw);
    comp->fGrid->syncCursor();
    // Every action is made visible so the picture shows the whole menu.
    for (QAction* a : main.mnu원료->actions()) a->setVisible(true);
    // exec blocks, so the timer is set first. It saves the popup after 300 ms and closes it, which
    // lets exec return.
    QTimer::singleShot(300, [&] {
        if (QWidget* w = QApplication::activePopupWidget()) {
            save(w, "composition_context_menu");
            w->close();
        }
    });
    main.mnu원료->exec(main.mapToGlobal(QPoint(300, 300)));
    main.showIngredientMenu(true);
    // The outer timer saves the delete question and clicks its Yes button. The inner timer is set
    // before that click, so it catches the refusal box that follows, saves it and closes it.
    QTimer::singleShot(300, [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            save(w, "delete_question");
            QTimer::singleShot(300, [&] {
                if (QWidget* e = QApplication::activeModalWidget()) {
                    save(e, "delete_refused");
                    e->close();
                }
            });
            if (auto* box = qobject_cast<QMessageBox*>(w))
                for (QAbstractButton* b : box->buttons())
                    if (box->buttonRole(b) == QMessageBox::YesRole) b->click();
        }
    });
    // The delete runs its modal boxes here, and the timers fire inside those loops.
    comp->cmd원료_삭제_Click();

    ScriptedMessages quiet;
    // The composition window is closed before the stage window is opened and pictured.
    main.mdiClose();
    main.openWorkWindow(WorkWindowKind::FeedingStages);
    auto* stages = dynamic_cast<frm_사양단계_등록*>(main.activeWorkWindow());
    ASSERT_NE(stages, nullptr);
    save(&main, "stage_window");
    main.mdiClose();
}
