/*
 * Adds the chart page to a ration report and stores whether it is wanted. addChartPage lays out
 * each of the three charts with the print look at the body's left edge. It moves a chart that
 * would cross the body bottom to a new page and lays it out again there.
 */
#include "reports/ration_chart_page.h"

#include "formulation/ration_charts.h"
#include "reports/ration_chart_drawing.h"
#include "shell/settings_store.h"

namespace ruvanta {

namespace {

// The same section holds the ingredient option of the ration report, under another key.
constexpr const char* kOptionSection = "인쇄옵션";
constexpr const char* kOptionKey = "그래프";
constexpr double kSectionPt = 11.5;  // as the other sections' titles
constexpr double kChartGap = 8;      // mm between two charts

}  // namespace

void addChartPage(ReportDocument& doc, const FormulationWorksheet& ws) {
    const PageSetup& s = doc.setup();
    doc.newPage();
    const FontSpec section{kFontFace, kSectionPt, true};
    double y = doc.y + 3;
    y += doc.text(s.left, y, kChartPageTitle, section) + 3;

    const RationCharts charts = buildRationCharts(ws);
    const ChartLook look = printChartLook();
    if (!charts.shown) {
        doc.text(s.left, y, charts.emptyText.empty() ? kChartsNoRation : charts.emptyText, look.text);
        return;
    }
    for (auto draw : {drawSupplyChart, drawCompositionChart, drawCostChart}) {
        ChartDrawing d = draw(charts, doc.measure(), s.left, y, s.usableWidth(), look);
        // Items carry absolute page coordinates, so a chart moved to a new page has to be laid out
        // again at the new y rather than shifted. This happens once, so a chart taller than a
        // whole page still crosses the bottom.
        if (y + d.height > s.bodyBottom() && y > doc.y + 1e-9) {
            doc.newPage();
            y = doc.y + 3;
            d = draw(charts, doc.measure(), s.left, y, s.usableWidth(), look);
        }
        for (PageItem& item : d.items) doc.add(std::move(item));
        y += d.height + kChartGap;
    }
    doc.y = y;
}

bool readChartsOption(const SettingsStore& settings) {
    // Only a stored "1" counts as checked; a missing or other value leaves the chart page out.
    return settings.read(kOptionSection, kOptionKey).value_or("0") == "1";
}

void writeChartsOption(SettingsStore& settings, bool charts) {
    settings.write(kOptionSection, kOptionKey, charts ? "1" : "0");
}

}  // namespace ruvanta
