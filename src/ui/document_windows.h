#pragma once
// The windows a work window opens for its documents: the printed reports and the
// composition workbooks. The ration and composition windows call these; each is defined
// beside the window it opens (ui/reports, ui/farmfile).
#include <string>
#include <vector>

class QWidget;

namespace ruvanta {
class FormulationWorksheet;
class Grid;
}  // namespace ruvanta

namespace ruvanta::ui {

class frm_Main;

// 인쇄 of the ration window: the ration report of the group on show, titled with the name
// the group list shows.
void openRationReport(frm_Main& main, QWidget* parent, const FormulationWorksheet& worksheet,
                      const std::string& groupName);
// The same, titled with the farm's recent group (the group the ration window shows).
void openRationReport(frm_Main& main, QWidget* parent, const FormulationWorksheet& worksheet);

// 사료 수급 계획 of the main menu and the picture menu: the feed plan of the open farm.
void openFeedPlan(frm_Main& main);

// 인쇄 of the composition table window: the composition table report of the table on show.
void openCompositionReport(frm_Main& main, QWidget* parent, const Grid& table);
// The same, with the table read from the open farm file (through its connection, so values
// typed but not yet saved are included).
void openCompositionReport(frm_Main& main, QWidget* parent);

// 원료성분표 가져오기 of the composition table window. True when the farm's composition
// table was replaced, so the caller shows it again.
bool openCompositionImport(frm_Main& main, QWidget* parent);

// 원료성분표 엑셀저장 of the composition table window; the rows in `order` (the names as
// the window shows them).
void exportCompositionWorkbook(frm_Main& main, QWidget* parent, const std::vector<std::string>& order);

}  // namespace ruvanta::ui
