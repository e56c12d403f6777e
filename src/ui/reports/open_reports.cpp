/*
 * Opens the ration and ingredient composition reports as modal windows, placed over the given
 * parent or, when that is null, over the main window. A ration report shows either a named group
 * or the farm's recent group. A composition report comes either from a grid already on screen or
 * from the open farm's database. Both composition paths go through showCompositionReport, which
 * shows a message instead of a window when there is nothing to print.
 */
#include "farmfile/farm_db.h"
#include "reports/composition_report.h"
#include "reports/ration_report.h"
#include "shell/messages.h"
#include "ui/document_windows.h"
#include "ui/reports/frm_report.h"
#include "ui/shell/frm_main.h"

namespace ruvanta::ui {

void openRationReport(frm_Main& main, QWidget* parent, const FormulationWorksheet& worksheet,
                      const std::string& groupName) {
    // exec() blocks until the report window closes, so the window can live on the stack.
    frm_배합비_인쇄 window(main, parent ? parent : &main, worksheet, groupName);
    window.exec();
}

void openRationReport(frm_Main& main, QWidget* parent, const FormulationWorksheet& worksheet) {
    // The ration window records the group it shows as the farm's recent group.
    openRationReport(main, parent, worksheet, recentGroupName(main.farm()));
}

namespace {

void showCompositionReport(frm_Main& main, QWidget* parent, CompositionSource source) {
    // A source with no rows, or rows but no nutrient columns, gets an information message and no
    // window.
    if (source.rows.empty() || source.nutrientColumns() == 0) {
        main.messages().show(kMsgNothingToPrint, Icon::Information);
        return;
    }
    frm_원료성분표_인쇄 window(main, parent ? parent : &main, std::move(source));
    window.exec();
}

}  // namespace

void openCompositionReport(frm_Main& main, QWidget* parent, const Grid& table) {
    QtFontMeasure measure;
    showCompositionReport(main, parent, compositionSourceFromGrid(table, measure));
}

void openCompositionReport(frm_Main& main, QWidget* parent) {
    // With no farm open this returns without any message.
    if (!main.farm().isOpen()) return;
    QtFontMeasure measure;
    CompositionSource source;
    // A false return from the loader opens no window; a thrown error is shown with its text after
    // the fixed prefix.
    try {
        // Read through the farm's connection, so values typed but not yet saved are printed.
        if (!loadCompositionSource(main.farm().db(), measure, main.messages(), source)) return;
    } catch (const std::exception& e) {
        main.messages().show(std::string("원료성분표를 인쇄할 수 없습니다: ") + e.what(), Icon::Error);
        return;
    }
    showCompositionReport(main, parent, std::move(source));
}

}  // namespace ruvanta::ui
