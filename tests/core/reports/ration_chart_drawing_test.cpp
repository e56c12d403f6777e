// The charts as drawn: every bar, band and mark stands where its figure puts it on the
// chart's scale, every bar leaves a spot that leads back to its figures and its row, and
// nothing is drawn outside the width the chart was given.
#include "reports/ration_chart_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace ruvanta {
namespace {

// The fill shared by every limit band; the supply test sorts boxes into bands and bars by this
// colour alone, so a bar drawn in it would be counted as a band.
constexpr Rgb kBand{222, 222, 222};

// Builds one supply row from its figures through supplyBar, which derives the percent, class and
// tip the checks read; an empty status means the row rests on no limit and gets no heavy mark.
SupplyBar bar(const char* label, double requirement, double supply, double lower, double upper,
              const char* status = "") {
    SupplyFigures f;
    f.label = label;
    f.requirement = requirement;
    f.supply = supply;
    f.lowerPct = lower;
    f.upperPct = upper;
    f.status = status;
    return supplyBar(f);
}

// Four supply rows covering below, on the lower limit, above and beyond the scale, and three
// ingredient slices whose costs (3000 + 1000 + 1000) add up to the per-head cost of 5000.
RationCharts sample() {
    RationCharts c;
    c.shown = true;
    c.supply = {bar("TDN(kg)", 10, 9, 100, 120),             // 90 %, below
                bar("조단백(g)", 10, 10, 100, 110, "하한"),  // 100 %, on its lower limit
                bar("칼슘(g)", 4, 5, 80, 110),               // 125 %, above
                bar("인(g)", 2, 10, 100, 200, "상한")};      // 500 %, beyond the scale
    // A slice's row is the worksheet row its bars must lead back to; rows 3, 4 and 5 are what
    // spotIngredientRow is expected to return.
    auto slice = [](int row, const char* category, const char* name, double asFed, double dm, double cost) {
        IngredientSlice s;
        s.row = row;
        s.category = category;
        s.name = name;
        s.asFedPct = asFed;
        s.dmPct = dm;
        s.cost = cost;
        return s;
    };
    c.slices = {slice(3, "농후사료", "옥수수", 40, 50, 3000), slice(4, "조사료", "볏짚", 50, 40, 1000),
                slice(5, "농후사료", "대두박", 10, 10, 1000)};
    c.costPerHead = 5000;
    c.costPerHeadText = "5,000";
    for (IngredientSlice& s : c.slices) {
        // Cost shares follow from cost over costPerHead: 3000 / 5000 × 100 = 60 and 1000 / 5000 ×
        // 100 = 20, the percentages the cost chart's texts must show.
        s.costPct = s.cost / c.costPerHead * 100;
        s.color = s.category == "조사료" ? Rgb{0, 150, 110} : Rgb{230, 159, 0};
    }
    // Each category carries its as-fed and dry-matter shares, its colour and the indices of its
    // slices; the as-fed shares tie at 50, and 농후사료's 60 is the dry-matter figure printed as "건물
    // 60.0 %".
    c.categories = {{"조사료", 50, 40, {0, 150, 110}, {1}}, {"농후사료", 50, 60, {230, 159, 0}, {0, 2}}};
    // The cost chart's slice order, here the slices' own order.
    c.costOrder = {0, 1, 2};
    return c;
}

// Copies every item of type T in drawing order; the supply test relies on that order to pair the
// i-th band with the i-th bar and with c.supply[i].
template <class T>
std::vector<T> itemsOf(const ChartDrawing& d) {
    std::vector<T> out;
    for (const PageItem& i : d.items)
        if (const T* t = std::get_if<T>(&i)) out.push_back(*t);
    return out;
}

bool hasText(const ChartDrawing& d, const std::string& s) {
    for (const TextItem& t : itemsOf<TextItem>(d))
        if (t.text == s) return true;
    return false;
}

// The frame, in mm, that the charts are drawn into and that expectInside holds every box and text
// to.
constexpr double kX = 10, kTop = 20, kWidth = 150;

// Boxes must lie within the width and between the top and top + height; texts are checked across
// the width only. The 1e-9 absorbs floating-point rounding at the edges.
void expectInside(const ChartDrawing& d) {
    for (const BoxItem& b : itemsOf<BoxItem>(d)) {
        EXPECT_GE(b.x, kX - 1e-9);
        EXPECT_LE(b.x + b.w, kX + kWidth + 1e-9);
        EXPECT_GE(b.y, kTop);
        EXPECT_LE(b.y + b.h, kTop + d.height + 1e-9);
    }
    for (const TextItem& t : itemsOf<TextItem>(d)) {
        EXPECT_GE(t.x, kX - 1e-9) << t.text;
        EXPECT_LE(t.x + t.w, kX + kWidth + 1e-9) << t.text;
    }
}

TEST(RationChartDrawing, SupplyBarsBandsAndMarksStandOnTheScale) {
    const RationCharts c = sample();
    SimpleFontMeasure m;
    const ChartDrawing d = drawSupplyChart(c, m, kX, kTop, kWidth, printChartLook());
    expectInside(d);

    // The scale: the 0 % line and the darker 100 % line.
    const std::vector<LineItem> lines = itemsOf<LineItem>(d);
    // The first vertical line found is taken as the 0 % axis, and the vertical one with a 0.3 pen
    // as the 100 % line.
    auto vertical = [](const LineItem& l) { return l.x1 == l.x2; };
    const auto zero = std::find_if(lines.begin(), lines.end(), vertical);
    const auto hundred = std::find_if(lines.begin(), lines.end(),
                                      [&](const LineItem& l) { return vertical(l) && l.width == 0.3; });
    ASSERT_NE(zero, lines.end());
    ASSERT_NE(hundred, lines.end());
    // The scale's mm per percent comes from the gap between the 0 % and 100 % lines; every band,
    // bar and mark is then checked as x0 + percent × unit.
    const double x0 = zero->x1, unit = (hundred->x1 - x0) / 100;  // mm per %
    ASSERT_GT(unit, 0);
    // Figures past 400 % are drawn only up to 400 %: 인 supplies 10 of 2, i.e. 500 %, so its bar
    // stops there while its label still reads "500.0 %".
    const double end = 400;  // the scale ends at 400 % at most

    ASSERT_FALSE(d.spots.empty());
    // Spots cover the rows, so any box starting at or below the last spot's bottom belongs to the
    // legend and stays out of the band and bar counts.
    const double rowsBottom = d.spots.back().y + d.spots.back().h;
    std::vector<BoxItem> bands, bars;
    for (const BoxItem& b : itemsOf<BoxItem>(d)) {
        if (b.y >= rowsBottom) continue;  // the legend's swatches
        if (b.fill == kBand)
            bands.push_back(b);
        else
            bars.push_back(b);
    }
    ASSERT_EQ(bands.size(), c.supply.size());
    ASSERT_EQ(bars.size(), c.supply.size());
    for (size_t i = 0; i < c.supply.size(); ++i) {
        const SupplyBar& b = c.supply[i];
        SCOPED_TRACE(b.label);
        // A band runs from the lower limit to the upper one capped at 400 %, e.g. TDN's from 100 %
        // to 120 %.
        EXPECT_NEAR(bands[i].x, x0 + b.lowerPct * unit, 1e-6);
        EXPECT_NEAR(bands[i].x + bands[i].w, x0 + std::min(b.upperPct, end) * unit, 1e-6);
        EXPECT_EQ(bars[i].fill, supplyClassColor(b.cls));
        EXPECT_NEAR(bars[i].x, x0, 1e-6);
        // A bar runs from 0 % to its percent, capped at 400 %, and is coloured by its supply
        // class.
        EXPECT_NEAR(bars[i].x + bars[i].w, x0 + std::min(*b.percent, end) * unit, 1e-6);
        // Each bar must sit vertically within its band.
        EXPECT_TRUE(bars[i].y >= bands[i].y && bars[i].y + bars[i].h <= bands[i].y + bands[i].h);
    }
    EXPECT_EQ(c.supply[0].cls, SupplyClass::Below);
    EXPECT_EQ(c.supply[2].cls, SupplyClass::Above);

    // The binding limits: a heavy mark on the limit the row rests on, and its 상태.
    std::vector<double> marks;
    // Heavy marks are vertical lines with a 0.7 pen, one for each row with a status: 조단백's "하한" at
    // its lower 100 % and 인's "상한" at its upper 200 %.
    for (const LineItem& l : lines)
        if (vertical(l) && l.width == 0.7) marks.push_back(l.x1);
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_NEAR(marks[0], x0 + 100 * unit, 1e-6);  // 조단백 at its lower limit
    EXPECT_NEAR(marks[1], x0 + 200 * unit, 1e-6);  // 인 at its upper limit
    for (const char* t : {"90.0 %", "100.0 %", "125.0 %", "500.0 %", "하한", "상한", "TDN(kg)"})
        EXPECT_TRUE(hasText(d, t)) << t;

    // Each row's spot leads to its figures.
    ASSERT_EQ(d.spots.size(), c.supply.size());
    for (const ChartSpot& s : d.spots) {
        // The point at the centre of a spot must return that very spot, by pointer, so no later
        // spot may overlap it.
        const ChartSpot* hit = spotAt(d, s.x + s.w / 2, s.y + s.h / 2);
        ASSERT_EQ(hit, &s);
        // Supply spots lead to their row's tip through their index, and to no ingredient row (-1).
        EXPECT_EQ(spotTip(c, s), c.supply[static_cast<size_t>(s.index)].tip);
        EXPECT_EQ(spotIngredientRow(c, s), -1);
    }
}

TEST(RationChartDrawing, IngredientBarsLeadToTheirRows) {
    const RationCharts c = sample();
    SimpleFontMeasure m;
    // Both ingredient charts take the same arguments; each must leave one spot per slice, hit 1 mm
    // inside its left edge, that leads to rows 3, 4 and 5 in some order.
    for (auto draw : {drawCompositionChart, drawCostChart}) {
        const ChartDrawing d = draw(c, m, kX, kTop, kWidth, screenChartLook());
        expectInside(d);
        ASSERT_EQ(d.spots.size(), c.slices.size());
        std::vector<int> rows;
        for (const ChartSpot& s : d.spots) {
            EXPECT_EQ(spotAt(d, s.x + 1, s.y + s.h / 2), &s);
            rows.push_back(spotIngredientRow(c, s));
        }
        std::sort(rows.begin(), rows.end());
        EXPECT_EQ(rows, (std::vector<int>{3, 4, 5}));
    }

    // Composition: the categories largest first, each ingredient's bars in proportion.
    const ChartDrawing d = drawCompositionChart(c, m, kX, kTop, kWidth, screenChartLook());
    // Composition spots go by category, 조사료 first, then the 농후사료 slices in their own order (0,
    // then 2).
    EXPECT_EQ(d.spots[0].index, 1);  // 볏짚 under 조사료 first
    EXPECT_EQ(d.spots[1].index, 0);  // then 옥수수 and 대두박
    EXPECT_EQ(d.spots[2].index, 2);
    for (const char* t : {"조사료", "농후사료", "원물 50.0 % · 건물 60.0 %", "40.0 · 50.0"})
        EXPECT_TRUE(hasText(d, t)) << t;
    // A name too long for its column is cut with "…", never in the middle of a character.
    RationCharts longName = c;
    // Forty x's followed by 옥수수 in a 60 mm chart must be cut so that the text ends in "…", fits
    // its width and drops the whole of 옥수수 rather than some of its bytes.
    longName.slices[0].name = std::string(40, 'x') + "옥수수";
    const ChartDrawing cut = drawCompositionChart(longName, m, kX, kTop, 60, screenChartLook());
    bool elided = false;
    for (const TextItem& t : itemsOf<TextItem>(cut))
        if (t.text.size() > 3 && t.text.substr(t.text.size() - 3) == "…") {
            elided = true;
            EXPECT_LE(m.width(t.text, t.font), t.w + 1e-9);
            EXPECT_EQ(t.text.find("옥"), std::string::npos);
        }
    EXPECT_TRUE(elided);
    std::vector<double> asFed;
    // Exactly two boxes in 농후사료's colour wider than 2 mm are expected, and their widths must keep
    // the ratio of the as-fed shares: 40 / 10 = 4.
    for (const BoxItem& b : itemsOf<BoxItem>(d))
        if (b.fill == (Rgb{230, 159, 0}) && b.w > 2) asFed.push_back(b.w);
    ASSERT_EQ(asFed.size(), 2u);  // 옥수수 40 %, 대두박 10 %
    EXPECT_NEAR(asFed[0] / asFed[1], 4, 1e-9);

    const ChartDrawing cost = drawCostChart(c, m, kX, kTop, kWidth, screenChartLook());
    // The cost chart prints the total from costPerHeadText and each slice's cost beside its cost
    // share.
    for (const char* t : {"합계 5,000 원/두/일", "3,000원 · 60.0 %", "1,000원 · 20.0 %"})
        EXPECT_TRUE(hasText(cost, t)) << t;
}

TEST(RationChartDrawing, TheThreeChartsStackWithoutOverlap) {
    const RationCharts c = sample();
    SimpleFontMeasure m;
    const ChartLook look = screenChartLook();
    // The last argument is the gap between charts: three charts with two gaps of 6 mm give h1 + h2
    // + h3 + 12.
    const ChartDrawing all = drawRationCharts(c, m, kX, kTop, kWidth, look, 6);
    const double h1 = drawSupplyChart(c, m, kX, kTop, kWidth, look).height;
    const double h2 = drawCompositionChart(c, m, kX, kTop, kWidth, look).height;
    const double h3 = drawCostChart(c, m, kX, kTop, kWidth, look).height;
    EXPECT_NEAR(all.height, h1 + h2 + h3 + 12, 1e-9);
    // 4 supply spots plus 3 slices in each of the two ingredient charts make 10 spots, each
    // beginning at or below the previous one's bottom.
    EXPECT_EQ(all.spots.size(), c.supply.size() + 2 * c.slices.size());
    for (size_t i = 1; i < all.spots.size(); ++i)
        EXPECT_GE(all.spots[i].y, all.spots[i - 1].y + all.spots[i - 1].h - 1e-9);
}

}  // namespace
}  // namespace ruvanta
