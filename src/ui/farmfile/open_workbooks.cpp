/*
 * Entry points for the composition workbooks: a modal import that reports whether it replaced
 * data, and an export that opens the written file with the desktop's default application.
 */
#include <QDesktopServices>
#include <QUrl>

#include "farmfile/composition_export.h"
#include "ui/document_windows.h"
#include "ui/farmfile/frm_import.h"
#include "ui/shell/frm_main.h"

namespace ruvanta::ui {

bool openCompositionImport(frm_Main& main, QWidget* parent) {
    frm_원료성분표_가져오기 window(main.farm(), main.messages(), parent);
    window.exec();
    // Read after exec has returned, once the window has closed.
    return window.model.replaced;
}

void exportCompositionWorkbook(frm_Main& main, QWidget*, const std::vector<std::string>& order) {
    export원료성분표(
        main.farm(), main.messages(),
        [](const std::string& path) {
            QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
        },
        todayText(), order);
}

}  // namespace ruvanta::ui
