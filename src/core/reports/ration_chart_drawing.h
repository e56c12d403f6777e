#pragma once
// The three charts of the ration at a glance laid out as page items: boxes, lines and texts
// in millimetres. The ration window paints these items at its own scale and the ration
// report puts them on its chart page, so screen and paper show one drawing (and a PDF gets
// them as vectors). Each bar also leaves a spot, the rectangle a pointer hovers or clicks.
#include <string>
#include <vector>

#include "formulation/ration_charts.h"
#include "reports/report_document.h"

namespace ruvanta {

enum class ChartPart { Supply, Composition, Cost };

// The rectangle of one bar's row: index is a RationCharts::supply position for the first
// chart and a RationCharts::slices position for the other two.
struct ChartSpot {
    double x = 0, y = 0, w = 0, h = 0;
    ChartPart part = ChartPart::Supply;
    int index = -1;
};

struct ChartDrawing {
    std::vector<PageItem> items;
    std::vector<ChartSpot> spots;
    double height = 0;  // from the top it was laid out at, mm
};

// Fonts and row height of a chart.
struct ChartLook {
    FontSpec text{kFontFace, 9, false};
    FontSpec title{kFontFace, 10, true};
    double row = 5.5;  // mm
};
ChartLook screenChartLook();  // the window's
ChartLook printChartLook();   // the report's

// Chart titles, as the window and the report show them.
inline constexpr const char* kChartSupplyTitle = "요구량 대비 공급량 (요구량 = 100 %)";
inline constexpr const char* kChartCompositionTitle = "배합 구성 (원물 % · 건물 %)";
inline constexpr const char* kChartCostTitle = "배합비용 구성";

// Each chart from (x, top), `width` mm wide.
ChartDrawing drawSupplyChart(const RationCharts& c, const FontMeasure& m, double x, double top, double width,
                             const ChartLook& look);
ChartDrawing drawCompositionChart(const RationCharts& c, const FontMeasure& m, double x, double top,
                                  double width, const ChartLook& look);
ChartDrawing drawCostChart(const RationCharts& c, const FontMeasure& m, double x, double top, double width,
                           const ChartLook& look);
// The three, one below the other with `gap` mm between them.
ChartDrawing drawRationCharts(const RationCharts& c, const FontMeasure& m, double x, double top, double width,
                              const ChartLook& look, double gap = 6);

// The spot at a point, or nullptr.
const ChartSpot* spotAt(const ChartDrawing& d, double x, double y);
// The hover text of a spot.
std::string spotTip(const RationCharts& c, const ChartSpot& s);
// The ingredient table row of a spot of the second or third chart; -1 for the first.
int spotIngredientRow(const RationCharts& c, const ChartSpot& s);

}  // namespace ruvanta
