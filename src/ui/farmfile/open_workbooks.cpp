#include "shell/messages.h"
#include "ui/document_windows.h"
#include "ui/shell/frm_main.h"

namespace ruvanta::ui {

// The workbook windows are not in this build yet.
bool openCompositionImport(frm_Main& main, QWidget*) {
    main.messages().show(kWindowNotReadyMessage, Icon::Information);
    return false;
}

void exportCompositionWorkbook(frm_Main& main, QWidget*) {
    main.messages().show(kWindowNotReadyMessage, Icon::Information);
}

}  // namespace ruvanta::ui
