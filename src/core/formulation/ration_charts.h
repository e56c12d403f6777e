#pragma once
// The ration at a glance: the figures of the three charts that the ration window and the
// ration report draw. Every figure is one the tables show, read through the typed readers
// of ration_lines (never from a cell's display text), and every tooltip writes it with the
// pattern of the table column that shows it.
//
//   1. supply against requirement: one bar per requirement row, the supply as % of the
//      requirement, the limit band behind it, the binding limit marked, and the colour class
//      of the row's 편차 cell;
//   2. what the ration is made of: each used ingredient's share of the as-fed ration and of
//      its dry matter, grouped by 원료구분, the largest category and ingredient first;
//   3. what the ration costs: each used ingredient's share of the cost per head and day,
//      largest first, with the total in 원/두/일.
//
// Further rows of the first chart (a group's extra limits) are SupplyBar values made with
// supplyBar() and appended to RationCharts::supply after the requirement rows; drawing,
// hover and colours then treat them as any other row.
#include <optional>
#include <string>
#include <vector>

#include "formulation/ration_lines.h"
#include "formulation/worksheet.h"
#include "shell/colors.h"

namespace ruvanta {

// Where a supply stands against its limits, as the row's 편차 cell is coloured: below the
// lower limit (blue), within (green), above the upper limit (red), or outside a limit that
// the calculation does not hold (grey italic).
enum class SupplyClass { Below, Inside, Above, NotHeld };

// The colour of a class in the charts (the hue of the 편차 colour, readable as a bar).
Rgb supplyClassColor(SupplyClass c);

struct SupplyBar {
    std::string label;  // the row's caption, as the requirement table shows it
    int row = -1;       // its requirement table row; -1 for a row of another table
    Figure requirement;
    Figure supply;
    double lowerPct = 0;  // the limit band, % of the requirement
    double upperPct = 0;
    // The supply as % of the requirement; nothing when there is no requirement to measure it by.
    std::optional<double> percent;
    int bound = 0;  // the limit the calculation holds it at: -1 lower, +1 upper, 0 none
    SupplyClass cls = SupplyClass::Inside;
    std::string tip;  // the hover text
};

// The figures of one row of the first chart, in the units its table shows them.
struct SupplyFigures {
    std::string label;
    int row = -1;
    Figure requirement;
    Figure lowerPct, upperPct;  // % of the requirement
    Figure supply;
    std::string status;      // "하한", "상한" or ""
    bool notHeld = false;    // outside a limit the calculation does not hold
    std::string notHeldTip;  // why, for the tooltip
    // Display patterns of the requirement, limit and supply figures ("#,##0.00", ...).
    std::string requirementPattern = "#,##0.00", limitPattern = "#,##0", supplyPattern = "#,##0.00";
    std::string deviationText;  // as the 편차 cell shows it
};

// One bar of the first chart from its figures: the class follows the 편차 rule (below when
// the supply is under requirement × lower ÷ 100, else above when over requirement × upper ÷
// 100, else inside; notHeld wins over both).
SupplyBar supplyBar(const SupplyFigures& f);

struct IngredientSlice {
    int entry = -1;  // ingredient list position
    int row = -1;    // its ingredient table row
    std::string category, name;
    double amount = 0;    // 배합량, kg as fed per head and day
    double asFedPct = 0;  // 배합비, % of the as-fed ration
    double dmKg = 0;      // its dry matter, kg per head and day
    double dmPct = 0;     // % of the ration's dry matter
    double cost = 0;      // 단가 × 배합량, won per head and day
    double costPct = 0;   // % of the cost per head and day
    Rgb color;            // its category's colour
    std::string compositionTip, costTip;
};

struct CategoryBlock {
    std::string category;
    double asFedPct = 0, dmPct = 0;
    Rgb color;
    std::vector<int> slices;  // indexes into RationCharts::slices, largest first
};

struct RationCharts {
    // Whether the charts are drawn; when not, `emptyText` says why (empty: nothing to say).
    bool shown = false;
    std::string emptyText;

    std::vector<SupplyBar> supply;  // requirement rows in table order (then extra limits)

    std::vector<IngredientSlice> slices;    // the ingredients with an amount
    std::vector<CategoryBlock> categories;  // largest as-fed share first
    std::vector<int> costOrder;             // indexes into slices, largest cost first
    double costPerHead = 0;                 // won per head and day
    std::string costPerHeadText;            // as the charts show it, "4,321"
};

inline constexpr const char* kChartsNoRation = "계산된 배합비가 없습니다. 배합비 계산(F5)을 누르십시오.";
inline constexpr const char* kChartsRecalc =
    "조건이 바뀌었습니다. 배합비 계산(F5)을 누르면 그래프를 다시 그립니다.";

// The colour of a 원료구분 in the charts: the seed categories and 밑사료 have their own;
// any other takes colour `spare` of a spare palette, and `spare` moves on to the next.
Rgb categoryColor(const std::string& category, int& spare);

// The charts of the ration on display. Nothing is drawn before a group is loaded, for a
// group without a ration, or once the problem changed after the last calculation ("재계산
// 필요"); a saved ration, a calculated one and one outside the limits are drawn.
RationCharts buildRationCharts(const FormulationWorksheet& ws);

}  // namespace ruvanta
