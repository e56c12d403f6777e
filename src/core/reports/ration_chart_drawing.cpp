/*
 * Lays out the three ration charts (supply against requirement, composition, cost) as page items
 * in millimetres, using a FontMeasure to size texts and a ChartLook for fonts and row height. A
 * private Sketch helper appends text, box and line items and hover spots to one ChartDrawing, so
 * every draw function builds a fresh drawing from its (x, top) and reports its height.
 * drawRationCharts stacks the three drawings. spotAt, spotTip and spotIngredientRow then map a
 * point in that drawing back to a bar's tip text or ingredient table row.
 */
#include "reports/ration_chart_drawing.h"

#include <algorithm>
#include <cmath>

#include "shell/numbers.h"

namespace ruvanta {

namespace {

constexpr Rgb kInk{40, 40, 40};
constexpr Rgb kMuted{110, 110, 110};
constexpr Rgb kBand{222, 222, 222};
constexpr Rgb kGridLine{200, 200, 200};
constexpr Rgb kBoundMark{20, 20, 20};
// Also serves as the padding added to a measured column width.
constexpr double kGapMm = 1.5;         // between the columns of a chart
// Bars and percentages above this still print their value, but the bar stops at the scale's end.
constexpr double kMaxSupplyPct = 400;  // the first chart's scale ends here at most

// Moves each channel toward white by `amount` (0 keeps the colour, 1 gives white), rounding to
// nearest; e.g. 100 with 0.55 gives 100 + 155 × 0.55 + 0.5 = 185.75, stored as 185.
Rgb lighter(Rgb c, double amount) {
    auto mix = [amount](std::uint8_t v) { return static_cast<std::uint8_t>(v + (255 - v) * amount + 0.5); };
    return {mix(c.r), mix(c.g), mix(c.b)};
}

std::string pct(double v) { return formatNumber(v, "#,##0.0") + " %"; }

// The scale's end: `most` rounded up to a multiple of `step`, at least `least`.
double scaleEnd(double most, double step, double least) {
    // The 1e-9 keeps an exact multiple from stepping up through rounding noise: most 150, step 50
    // gives ceil(3 − 1e-9) × 50 = 150, while 237 gives ceil(4.74) × 50 = 250.
    return std::max(least, std::ceil(most / step - 1e-9) * step);
}

// Items of one chart, with its fonts and the measure.
class Sketch {
public:
    // Holds references only, so the measure, the look and the drawing must outlive the Sketch.
    Sketch(const FontMeasure& m, const ChartLook& look, ChartDrawing& d) : m_(m), look_(look), d_(d) {}

    double width(const std::string& s, const FontSpec& f) const { return m_.width(s, f); }
    double lineHeight(const FontSpec& f) const { return m_.lineHeight(f); }

    // Left-aligned text is both shortened with "…" and clipped to its box; centred and
    // right-aligned text is kept whole and unclipped. Every text is centred vertically in its
    // height.
    void text(double x, double y, double w, double h, const std::string& s, const FontSpec& f, HAlign a,
              Rgb color = kInk) {
        TextItem t;
        t.x = x;
        t.y = y;
        t.w = w;
        t.h = h;
        t.text = a == HAlign::Left ? elided(s, f, w) : s;
        t.font = f;
        t.align = a;
        t.vCenter = true;
        t.clip = a == HAlign::Left;  // a long name is cut at its column
        t.color = color;
        d_.items.emplace_back(std::move(t));
    }
    void box(double x, double y, double w, double h, Rgb fill) {
        // A zero-length bar (0 %, or a bound band with equal ends) adds no item at all.
        if (w <= 0 || h <= 0) return;
        d_.items.emplace_back(BoxItem{x, y, w, h, fill});
    }
    void line(double x1, double y1, double x2, double y2, double width, Rgb color, bool dotted = false) {
        LineItem l;
        l.x1 = x1;
        l.y1 = y1;
        l.x2 = x2;
        l.y2 = y2;
        l.width = width;
        l.color = color;
        l.dotted = dotted;
        d_.items.emplace_back(l);
    }
    // Spots are kept in drawing order; spotAt returns the first that contains a point.
    void spot(double x, double y, double w, double h, ChartPart part, int index) {
        d_.spots.push_back({x, y, w, h, part, index});
    }
    // The chart's title line; returns the y below it.
    double title(double x, double y, double w, const std::string& s, const std::string& right = {}) {
        // The rule under the title sits at the bottom of the title's row, and content starts 1 mm
        // below it.
        const double h = lineHeight(look_.title) + 1.2;
        text(x, y, w, h, s, look_.title, HAlign::Left);
        if (!right.empty()) text(x, y, w, h, right, look_.title, HAlign::Right);
        line(x, y + h, x + w, y + h, 0.25, kMuted);
        return y + h + 1.0;
    }
    // A legend line of coloured swatches and their texts; returns the y below it.
    double legend(double x, double y, double w, const std::vector<std::pair<Rgb, std::string>>& entries) {
        // Swatches are 55 % of the line height and the texts use the small font in the muted
        // colour.
        const FontSpec small = smallFont();
        const double h = lineHeight(small) + 1;
        const double sw = h * 0.55;
        double cx = x;
        for (const auto& [color, label] : entries) {
            const double tw = width(label, small);
            // The cx > x test keeps the first entry of each line from wrapping, so an entry wider
            // than the whole line sits alone on its line and is cut at the right.
            if (cx > x && cx + sw + 1 + tw > x + w) {  // wraps onto the next line
                cx = x;
                y += h;
            }
            box(cx, y + (h - sw) / 2, sw, sw, color);
            text(cx + sw + 0.8, y, tw + 1, h, label, small, HAlign::Left, kMuted);
            cx += sw + 0.8 + tw + 3;
        }
        // The returned y is below the last legend line, however many lines the wrapping made.
        return y + h;
    }
    // A caption cut to its column at the end, with "…" where it was cut.
    std::string elided(const std::string& s, const FontSpec& f, double w) const {
        // Each pass drops one whole UTF-8 character from the end (stepping back over 10xxxxxx
        // continuation bytes) and retries with the ellipsis added. If nothing fits, only "…" is
        // returned.
        if (w <= 0 || width(s, f) <= w) return s;
        std::string cut = s;
        while (!cut.empty()) {
            size_t n = cut.size() - 1;  // the start of the last whole UTF-8 character
            while (n > 0 && (static_cast<unsigned char>(cut[n]) & 0xC0) == 0x80) --n;
            cut.erase(n);
            if (width(cut + "…", f) <= w) return cut + "…";
        }
        return "…";
    }
    FontSpec smallFont() const {
        FontSpec f = look_.text;
        // 1.5 pt below the text font, never under 6 pt: 8 pt gives 6.5, 7 pt gives 6.
        f.sizePt = std::max(6.0, f.sizePt - 1.5);
        return f;
    }
    const ChartLook& look() const { return look_; }

private:
    const FontMeasure& m_;
    const ChartLook& look_;
    ChartDrawing& d_;
};

// The widest of some texts.
template <class Range, class Text>
double widest(const Sketch& s, const Range& r, const FontSpec& f, Text text) {
    // Zero for an empty range, so an empty chart gets only its padding as the label column.
    double w = 0;
    for (const auto& e : r) w = std::max(w, s.width(text(e), f));
    return w;
}

}  // namespace

// The window's look uses 9 pt text and 5.6 mm rows; the print look (next line) uses 8 pt text and
// 5.2 mm rows.
ChartLook screenChartLook() { return ChartLook{{kFontFace, 9, false}, {kFontFace, 10, true}, 5.6}; }

ChartLook printChartLook() { return ChartLook{{kFontFace, 8, false}, {kFontFace, 10, true}, 5.2}; }

ChartDrawing drawSupplyChart(const RationCharts& c, const FontMeasure& m, double x, double top, double width,
                             const ChartLook& look) {
    ChartDrawing d;
    Sketch s(m, look, d);
    double y = s.title(x, top, width, kChartSupplyTitle);

    const FontSpec& f = look.text;
    // Label column: the widest bar label plus padding, but never more than 36 % of the width;
    // longer labels are cut by text().
    const double labelW =
        std::min(width * 0.36, widest(s, c.supply, f, [](const SupplyBar& b) { return b.label; }) + kGapMm);
    const double statusW = s.width("상한", f) + kGapMm;
    const double valueW = s.width("888.8 %", f) + kGapMm;
    // From left to right: label column, bars from x0 to x1, then the value column and the
    // "상한"/"하한" status column.
    const double x0 = x + labelW, x1 = x + width - valueW - statusW;
    // Starting at 150 makes the scale reach at least 150 %, so the 100 % line never sits at the
    // right edge.
    double most = 150;
    for (const SupplyBar& b : c.supply) {
        most = std::max(most, b.upperPct);
        if (b.percent) most = std::max(most, *b.percent);
    }
    const double end = std::min(kMaxSupplyPct, scaleEnd(most, 50, 150));
    // At least 1 mm, so bars keep a positive extent when the text columns take the whole width.
    const double span = std::max(1.0, x1 - x0);
    // Values outside 0…end are clamped, so a bar over the scale stops at x1 and a negative value
    // stays at x0.
    auto at = [&](double p) { return x0 + std::clamp(p, 0.0, end) / end * span; };

    const double rowsTop = y, rowH = look.row;
    const double rowsBottom = rowsTop + rowH * static_cast<double>(c.supply.size());
    // Scale lines every 50 %, 100 % darker.
    for (double p = 0; p <= end + 1e-9; p += 50)
        s.line(at(p), rowsTop, at(p), rowsBottom, p == 100 ? 0.3 : 0.15, p == 100 ? kMuted : kGridLine,
               p != 100 && p != 0);
    for (size_t i = 0; i < c.supply.size(); ++i) {
        const SupplyBar& b = c.supply[i];
        const double ry = rowsTop + rowH * static_cast<double>(i);
        s.text(x, ry, labelW - kGapMm, rowH, b.label, f, HAlign::Left);
        // The band is drawn when the range is non-empty or has a positive upper bound; box() still
        // skips it when its width is zero.
        if (b.upperPct > b.lowerPct || b.upperPct > 0)
            s.box(at(b.lowerPct), ry + rowH * 0.12, at(b.upperPct) - at(b.lowerPct), rowH * 0.76, kBand);
        if (b.percent) {
            // The bar's colour comes from the bar's class, matching the first four legend entries.
            s.box(x0, ry + rowH * 0.27, at(*b.percent) - x0, rowH * 0.46, supplyClassColor(b.cls));
            if (*b.percent > end)  // beyond the scale: an open end
                s.text(x1 - 3, ry, 3, rowH, "»", f, HAlign::Right, {255, 255, 255});
            s.text(x1, ry, valueW, rowH, pct(*b.percent), f, HAlign::Right);
        } else {
            s.text(x1, ry, valueW, rowH, "-", f, HAlign::Right, kMuted);
        }
        // A negative bound marks the lower bound and a positive one the upper; the mark is a dark
        // vertical line at that bound, with the status text in the last column.
        if (b.bound != 0) {
            const double bx = at(b.bound < 0 ? b.lowerPct : b.upperPct);
            s.line(bx, ry + rowH * 0.05, bx, ry + rowH * 0.95, 0.7, kBoundMark);
            s.text(x1 + valueW, ry, statusW, rowH, b.bound < 0 ? "하한" : "상한", f, HAlign::Right);
        }
        // The spot covers the whole row width, labels included, so hovering the name also finds
        // the bar.
        s.spot(x, ry, width, rowH, ChartPart::Supply, static_cast<int>(i));
    }
    y = rowsBottom;
    // Scale labels.
    const FontSpec small = s.smallFont();
    const double lh = s.lineHeight(small) + 0.5;
    for (double p = 0; p <= end + 1e-9; p += 50) {
        // Only the last label carries " %", e.g. for end 250 the labels read 0, 50, 100, 150, 200,
        // 250 %.
        const std::string t = formatNumber(p, "#,##0") + (p == end ? " %" : "");
        const double tw = s.width(t, small) + 1;
        // Labels are centred on their line but never pushed past x1; the end label may reach half
        // its width beyond x1, into the value column.
        s.text(std::min(at(p) - tw / 2, x1 - tw + (p == end ? tw / 2 : 0)), y, tw, lh, t, small,
               HAlign::Center, kMuted);
    }
    y += lh + 0.5;
    y = s.legend(x, y, width,
                 {{supplyClassColor(SupplyClass::Below), "하한 미달"},
                  {supplyClassColor(SupplyClass::Inside), "범위 안"},
                  {supplyClassColor(SupplyClass::Above), "상한 초과"},
                  {supplyClassColor(SupplyClass::NotHeld), "계산이 지키지 않는 제한"},
                  {kBand, "하한~상한"},
                  {kBoundMark, "상태 하한·상한"}});
    // Height runs from the given top to below the legend, which is what drawRationCharts and the
    // chart page stack on.
    d.height = y - top;
    return d;
}

// Each category prints as a bold heading row with its as-fed and dry-matter totals, then its
// ingredients indented below. Each ingredient row gets two bars, as-fed above and dry matter below
// in a lighter shade of the category colour.
ChartDrawing drawCompositionChart(const RationCharts& c, const FontMeasure& m, double x, double top,
                                  double width, const ChartLook& look) {
    ChartDrawing d;
    Sketch s(m, look, d);
    double y = s.title(x, top, width, kChartCompositionTitle);
    const FontSpec& f = look.text;
    FontSpec bold = f;
    bold.bold = true;

    const double indent = 3;
    double labelW = widest(s, c.slices, f, [](const IngredientSlice& e) { return e.name; }) + indent;
    labelW =
        std::max(labelW, widest(s, c.categories, bold, [](const CategoryBlock& b) { return b.category; }));
    // The label column fits both the indented ingredient names and the bold category names, capped
    // at 36 % of the width.
    labelW = std::min(width * 0.36, labelW + kGapMm);
    const std::string widestValue = "88.8 · 88.8";
    const double valueW = s.width(widestValue, f) + kGapMm;
    const double x0 = x + labelW, x1 = x + width - valueW;
    double most = 0;
    for (const IngredientSlice& e : c.slices) most = std::max({most, e.asFedPct, e.dmPct});
    // Scale in steps of 10 %, at least 10: a largest share of 34.2 % gives a scale to 40 %.
    const double end = scaleEnd(most, 10, 10);
    auto at = [&](double p) { return x0 + std::clamp(p, 0.0, end) / end * std::max(1.0, x1 - x0); };
    const double rowH = look.row;

    for (const CategoryBlock& b : c.categories) {
        s.box(x, y + rowH * 0.2, 1.2, rowH * 0.6, b.color);
        s.text(x + 2, y, width * 0.6, rowH, b.category, bold, HAlign::Left);
        s.text(x, y, width, rowH, "원물 " + pct(b.asFedPct) + " · 건물 " + pct(b.dmPct), bold, HAlign::Right);
        y += rowH;
        // A category's slices are positions in c.slices; the same position becomes the spot index.
        for (int k : b.slices) {
            const IngredientSlice& e = c.slices[static_cast<size_t>(k)];
            // Ingredient rows are 15 % taller than the look's row to hold the two bars.
            const double h = rowH * 1.15;
            s.text(x + indent, y, labelW - indent - kGapMm, h, e.name, f, HAlign::Left);
            s.line(x0, y + h * 0.08, x0, y + h * 0.92, 0.15, kGridLine);
            s.box(x0, y + h * 0.1, at(e.asFedPct) - x0, h * 0.38, b.color);
            s.box(x0, y + h * 0.52, at(e.dmPct) - x0, h * 0.38, lighter(b.color, 0.55));
            s.text(x1, y, valueW, h,
                   formatNumber(e.asFedPct, "#,##0.0") + " · " + formatNumber(e.dmPct, "#,##0.0"), f,
                   HAlign::Right);
            s.spot(x, y, width, h, ChartPart::Composition, k);
            y += h;
        }
    }
    y += 0.8;
    // The legend shows the two shades of the first category's colour, or muted grey when there are
    // no categories.
    Rgb sample = c.categories.empty() ? kMuted : c.categories.front().color;
    y = s.legend(x, y, width, {{sample, "원물 기준 %"}, {lighter(sample, 0.55), "건물 기준 %"}});
    d.height = y - top;
    return d;
}

ChartDrawing drawCostChart(const RationCharts& c, const FontMeasure& m, double x, double top, double width,
                           const ChartLook& look) {
    ChartDrawing d;
    Sketch s(m, look, d);
    // The title line carries the total cost per head per day on its right.
    double y = s.title(x, top, width, kChartCostTitle, "합계 " + c.costPerHeadText + " 원/두/일");
    const FontSpec& f = look.text;
    const double labelW = std::min(
        width * 0.36, widest(s, c.slices, f, [](const IngredientSlice& e) { return e.name; }) + kGapMm);
    const double valueW = s.width("88,888원 · 88.8 %", f) + kGapMm;
    const double x0 = x + labelW, x1 = x + width - valueW;
    double most = 0;
    for (const IngredientSlice& e : c.slices) most = std::max(most, e.costPct);
    const double end = scaleEnd(most, 10, 10);
    auto at = [&](double p) { return x0 + std::clamp(p, 0.0, end) / end * std::max(1.0, x1 - x0); };
    const double rowH = look.row;
    // Rows follow costOrder, whose entries are positions in c.slices, used again as the spot
    // index.
    for (int k : c.costOrder) {
        const IngredientSlice& e = c.slices[static_cast<size_t>(k)];
        s.text(x, y, labelW - kGapMm, rowH, e.name, f, HAlign::Left);
        s.line(x0, y + rowH * 0.1, x0, y + rowH * 0.9, 0.15, kGridLine);
        s.box(x0, y + rowH * 0.22, at(e.costPct) - x0, rowH * 0.56, e.color);
        s.text(x1, y, valueW, rowH, formatNumber(e.cost, "#,##0") + "원 · " + pct(e.costPct), f,
               HAlign::Right);
        s.spot(x, y, width, rowH, ChartPart::Cost, k);
        y += rowH;
    }
    y += 0.8;
    std::vector<std::pair<Rgb, std::string>> legend;
    // The legend lists every category with its colour.
    for (const CategoryBlock& b : c.categories) legend.emplace_back(b.color, b.category);
    y = s.legend(x, y, width, legend);
    d.height = y - top;
    return d;
}

ChartDrawing drawRationCharts(const RationCharts& c, const FontMeasure& m, double x, double top, double width,
                              const ChartLook& look, double gap) {
    ChartDrawing all;
    double y = top;
    // Each chart starts `gap` below the previous one; its items and spots are appended to a single
    // drawing.
    for (auto draw : {drawSupplyChart, drawCompositionChart, drawCostChart}) {
        ChartDrawing one = draw(c, m, x, y, width, look);
        all.items.insert(all.items.end(), one.items.begin(), one.items.end());
        all.spots.insert(all.spots.end(), one.spots.begin(), one.spots.end());
        y += one.height + gap;
    }
    // The trailing gap after the last chart is not counted in the height.
    all.height = y - gap - top;
    return all;
}

const ChartSpot* spotAt(const ChartDrawing& d, double x, double y) {
    for (const ChartSpot& s : d.spots)
        if (x >= s.x && x < s.x + s.w && y >= s.y && y < s.y + s.h) return &s;
    return nullptr;
}

std::string spotTip(const RationCharts& c, const ChartSpot& s) {
    // A negative or out-of-range index gives an empty tip instead of reading past the lists.
    if (s.index < 0) return {};
    const auto i = static_cast<size_t>(s.index);
    switch (s.part) {
        case ChartPart::Supply:
            return i < c.supply.size() ? c.supply[i].tip : std::string();
        case ChartPart::Composition:
            return i < c.slices.size() ? c.slices[i].compositionTip : std::string();
        case ChartPart::Cost:
            return i < c.slices.size() ? c.slices[i].costTip : std::string();
    }
    return {};
}

int spotIngredientRow(const RationCharts& c, const ChartSpot& s) {
    // Supply spots index the supply list, not slices, so they have no ingredient row; out-of-range
    // indices also give -1.
    if (s.part == ChartPart::Supply || s.index < 0 || static_cast<size_t>(s.index) >= c.slices.size())
        return -1;
    return c.slices[static_cast<size_t>(s.index)].row;
}

}  // namespace ruvanta
