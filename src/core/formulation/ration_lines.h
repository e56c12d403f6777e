#pragma once
// The ration as the worksheet's tables hold it: one line per ingredient row, one per
// requirement item, and the totals. Every place that reads a ration back (the save, the
// linear programme, the command-line output, the report) reads these lines, so all of
// them take the same numbers. An empty cell has no figure.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formulation/worksheet.h"

namespace ruvanta {

// A figure of a cell; nothing when the cell is empty.
using Figure = std::optional<double>;

// The number of a cell of `table`; nothing for an empty cell and outside the table.
Figure cellFigure(const Grid& table, int row, int col);
// A figure with an empty cell counted as 0.
inline double orZero(const Figure& f) { return f.value_or(0.0); }

struct IngredientLine {
    int row = 0;           // row of the ingredient table
    std::string category;  // 원료구분 as loaded (the key of its stored row)
    std::string name;      // 원료명 as loaded; empty = takes no part in the calculation
    Figure price;          // 단가, won/kg as fed
    Figure amount;         // 배합량, kg as fed per head per day
    Figure lower, upper;   // 하한, 상한 of the amount, kg
    Figure share;          // 배합비, % of the as-fed ration
    Figure cost;           // 금액, won per kg of ration
    std::string status;    // 상태: "하한", "상한" or ""
    Figure reducedCost;    // 할인가, won/kg
};

struct RequirementLine {
    int row = 0;          // row of the requirement table
    std::string item;     // 요구항목
    std::string unit;     // 단위
    std::string label;    // the row's caption as shown, "item(unit)"
    Figure requirement;   // 요구량
    Figure lowerPct;      // 하한, % of the requirement
    Figure upperPct;      // 상한, % of the requirement
    Figure supply;        // 공급량
    Figure deviation;     // 편차
    std::string content;  // 함량 as shown ("12.5 %건물"), empty when none
    std::string status;   // 상태 as shown
    Figure shadowPrice;   // 잠재가
};

struct RationTotals {
    Figure amount;  // 배합량 of all rows
    Figure share;   // 배합비 of all rows
    Figure cost;    // 금액 of all rows, won per kg
};

// One line per entry of the ingredient list, in table order.
std::vector<IngredientLine> ingredientLines(const FormulationWorksheet& ws);
// One line per requirement item that has a row, in table order.
std::vector<RequirementLine> requirementLines(const FormulationWorksheet& ws);
RationTotals rationTotals(const FormulationWorksheet& ws);

// The stored code of a 상태 text ("하한" -1, "" 0, "상한" 1); nothing for another text.
std::optional<int> statusCodeOf(std::string_view text);

}  // namespace ruvanta
