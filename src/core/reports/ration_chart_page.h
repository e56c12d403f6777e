#pragma once
// The optional last page of the ration report: the three charts of the ration at a glance
// ("한눈에 보기"), drawn as the ration window draws them, in the report's frame.
#include "reports/report_document.h"

namespace ruvanta {

class FormulationWorksheet;
class SettingsStore;

inline constexpr const char* kChartPageTitle = "한눈에 보기";

// A new page with the section title and the charts of the worksheet's ration, each chart
// whole on a page (one that does not fit below another begins the next page). Without a
// ration to draw the page says why instead.
void addChartPage(ReportDocument& doc, const FormulationWorksheet& ws);

// The stored 그래프 인쇄 option (section "인쇄옵션", key "그래프"; missing = not checked).
bool readChartsOption(const SettingsStore& settings);
void writeChartsOption(SettingsStore& settings, bool charts);

}  // namespace ruvanta
