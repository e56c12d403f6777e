#pragma once
// The "한눈에 보기" panel of the ration window: the three charts of the ration on display,
// painted from the same page items as the report's chart page, at the window's scale.
// Hovering a bar shows its figures; clicking an ingredient's bar asks for its row.
#include <QWidget>
#include <functional>
#include <string>
#include <unordered_map>

#include "formulation/ration_charts.h"
#include "reports/ration_chart_drawing.h"
#include "ui/reports/report_painter.h"

namespace ruvanta::ui {

// The window's text measure, remembering what it measured: the charts are laid out again
// after every calculation with mostly the same captions.
class RememberingFontMeasure : public FontMeasure {
public:
    double lineWidth(std::string_view line, const FontSpec& font) const override;
    double lineHeight(const FontSpec& font) const override;

private:
    static std::string keyOf(std::string_view line, const FontSpec& font);
    QtFontMeasure measure_;
    mutable std::unordered_map<std::string, double> widths_, heights_;
};

class RationChartsPanel : public QWidget {
public:
    explicit RationChartsPanel(QWidget* parent = nullptr);

    // Shows these charts (an empty set shows its text, or nothing).
    void setCharts(RationCharts charts);
    const RationCharts& charts() const { return charts_; }
    const ChartDrawing& drawing() const { return drawing_; }

    // A click on the bar of the ingredient in this ingredient table row.
    std::function<void(int row)> onIngredientClicked;

    // The hover text at a point of the panel (empty: none), and the middle of a spot.
    QString tipAt(QPointF pos) const;
    QPointF centreOf(const ChartSpot& spot) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    double pxPerMm() const;
    void relayout();
    RationCharts charts_;
    ChartDrawing drawing_;
    RememberingFontMeasure measure_;
    double laidOutWidth_ = -1;
};

}  // namespace ruvanta::ui
