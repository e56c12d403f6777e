/*
 * Draws the ration charts into a panel and lets the user point at and click their bars.
 * RationChartsPanel turns widget pixels into millimetres from the logical DPI, so a chart drawn in
 * millimetres comes out the same physical size on any screen. The panel lays the charts out again
 * only when its width changes, and sets its minimum height to fit the drawing. Paint, hover and
 * click all use that one stored drawing. RememberingFontMeasure caches the text widths and line
 * heights the layout asks for, keyed by font and text.
 */
#include "ui/formulation/ration_charts_panel.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>

namespace ruvanta::ui {

namespace {

constexpr double kMarginMm = 2.5;  // around the charts
constexpr double kMmPerInch = 25.4;

}  // namespace

std::string RememberingFontMeasure::keyOf(std::string_view line, const FontSpec& font) {
    // The key is the face, the size, "b" or "r" for the weight, then the line, with '\x1f' between
    // the parts so the face and size can't run into the text.
    std::string key = font.face + '\x1f' + std::to_string(font.sizePt) + (font.bold ? "b" : "r") + '\x1f';
    key.append(line);
    return key;
}

double RememberingFontMeasure::lineWidth(std::string_view line, const FontSpec& font) const {
    const std::string key = keyOf(line, font);
    if (auto it = widths_.find(key); it != widths_.end()) return it->second;
    const double w = measure_.lineWidth(line, font);
    widths_.emplace(key, w);
    return w;
}

double RememberingFontMeasure::lineHeight(const FontSpec& font) const {
    // A height is keyed with an empty line. It shares keyOf with the widths but is kept in its own
    // map.
    const std::string key = keyOf({}, font);
    if (auto it = heights_.find(key); it != heights_.end()) return it->second;
    const double h = measure_.lineHeight(font);
    heights_.emplace(key, h);
    return h;
}

RationChartsPanel::RationChartsPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pic한눈에_보기"));
    setMouseTracking(true);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

double RationChartsPanel::pxPerMm() const {
    // When the DPI is not positive, 96 is used, which gives 96 / 25.4, about 3.78 px per mm.
    const int dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    return dpi / kMmPerInch;
}

void RationChartsPanel::setCharts(RationCharts charts) {
    charts_ = std::move(charts);
    // Forgets the laid-out width so that relayout does not skip new charts when the panel width is
    // unchanged.
    laidOutWidth_ = -1;
    relayout();
    update();
}

void RationChartsPanel::relayout() {
    const double k = pxPerMm();
    const double widthMm = width() / k;
    // Exact comparison: a resize that keeps the width, such as a height change, keeps the current
    // drawing.
    if (widthMm == laidOutWidth_) return;
    laidOutWidth_ = widthMm;
    drawing_ = {};
    if (charts_.shown)
        drawing_ = drawRationCharts(charts_, measure_, kMarginMm, kMarginMm,
                                    std::max(20.0, widthMm - 2 * kMarginMm), screenChartLook());
    // The drawing height plus both margins, rounded to the nearest pixel. It is 0 when nothing is
    // shown, so the panel can shrink.
    const int need = charts_.shown ? static_cast<int>((drawing_.height + 2 * kMarginMm) * k + 0.5) : 0;
    if (minimumHeight() != need) setMinimumHeight(need);
}

void RationChartsPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

void RationChartsPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!charts_.shown) {
        // With no charts and no text, only the white background from the palette shows.
        if (charts_.emptyText.empty()) return;
        p.setPen(QColor(100, 100, 100));
        p.drawText(rect().adjusted(12, 12, -12, -12), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                   QString::fromStdString(charts_.emptyText));
        return;
    }
    // The items are in millimetres of a "page" as large as the panel.
    Page page;
    page.items = drawing_.items;
    PageSetup setup;
    const double k = pxPerMm();
    // The page is sized to the panel in millimetres, so the items land at the scale they were laid
    // out with.
    setup.paperWidth = width() / k;
    setup.paperHeight = height() / k;
    paintPage(p, page, setup);
}

QString RationChartsPanel::tipAt(QPointF pos) const {
    const double k = pxPerMm();
    // The hit test works in the drawing's millimetres, so the pixel point is divided by the scale
    // first.
    const ChartSpot* spot = spotAt(drawing_, pos.x() / k, pos.y() / k);
    return spot ? QString::fromStdString(spotTip(charts_, *spot)) : QString();
}

QPointF RationChartsPanel::centreOf(const ChartSpot& spot) const {
    const double k = pxPerMm();
    return {(spot.x + spot.w / 2) * k, (spot.y + spot.h / 2) * k};
}

bool RationChartsPanel::event(QEvent* event) {
    // Every tooltip event is taken here. Any tip still showing is hidden once the cursor leaves
    // all spots.
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString tip = tipAt(help->pos());
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this);
        return true;
    }
    return QWidget::event(event);
}

void RationChartsPanel::mousePressEvent(QMouseEvent* event) {
    const double k = pxPerMm();
    const ChartSpot* spot = spotAt(drawing_, event->position().x() / k, event->position().y() / k);
    // Negative means no spot or no ingredient row. A missing spot gives -1 here.
    const int row = spot ? spotIngredientRow(charts_, *spot) : -1;
    // Only a left click on an ingredient's bar, with a handler set, is consumed. Every other press
    // goes on to QWidget.
    if (event->button() == Qt::LeftButton && row >= 0 && onIngredientClicked) {
        onIngredientClicked(row);
        return;
    }
    QWidget::mousePressEvent(event);
}

}  // namespace ruvanta::ui
