/*
 * Registers one factory per work window kind; the main window later calls it with itself to build
 * that window.
 */
#include "ui/work_windows.h"

#include "ui/animals/stage_window.h"
#include "ui/formulation/ration_window_factory.h"
#include "ui/ingredients/composition_window.h"
#include "ui/shell/frm_main.h"

namespace ruvanta::ui {

void registerWorkWindows(frm_Main& main) {
    // Each work window adds one line here.
    main.setWorkWindowFactory(WorkWindowKind::FeedingStages,
                              [](frm_Main& m) { return new frm_사양단계_등록(m); });
    main.setWorkWindowFactory(WorkWindowKind::Ingredients, [](frm_Main& m) { return new frm_원료_등록(m); });
    // The ration window comes from makeRationWindow rather than a constructor, so its factory only
    // forwards the main window.
    main.setWorkWindowFactory(WorkWindowKind::Ration, [](frm_Main& m) { return makeRationWindow(m); });
}

}  // namespace ruvanta::ui
