#include "shell/messages.h"
#include "ui/document_windows.h"
#include "ui/shell/frm_main.h"

namespace ruvanta::ui {

// The report windows are not in this build yet.
void openRationReport(frm_Main& main, QWidget*, const FormulationWorksheet&) {
    main.messages().show(kWindowNotReadyMessage, Icon::Information);
}

void openCompositionReport(frm_Main& main, QWidget*) {
    main.messages().show(kWindowNotReadyMessage, Icon::Information);
}

}  // namespace ruvanta::ui
