/*
 * Reads the ingredient and requirement tables back into typed lines. Each cell goes through
 * cellFigure, so an empty or out-of-range cell gives no figure rather than 0. Rows come from the
 * worksheet's ingRow and reqRow. Names, categories and units come from the worksheet's lists
 * rather than from cells, while the numbers and status texts come from the grids.
 */
#include "formulation/ration_lines.h"

#include "shell/numbers.h"

namespace ruvanta {

Figure cellFigure(const Grid& table, int row, int col) {
    // The bounds are checked here, so callers can ask for any cell, such as kTotalsRow, without
    // guarding it themselves.
    if (row < 0 || row >= table.rows() || col < 0 || col >= table.cols()) return std::nullopt;
    return table.number(row, col);
}

std::vector<IngredientLine> ingredientLines(const FormulationWorksheet& ws) {
    const Grid& g = ws.iGrid;
    std::vector<IngredientLine> lines;
    lines.reserve(ws.ingredients.size());
    for (int i = 0; i < ws.ingredientCount(); ++i) {
        const int r = ws.ingRow(i);
        // The first entry whose row lies past the table ends the list, and no later entry gets a
        // line.
        if (r >= g.rows()) break;
        IngredientLine l;
        l.row = r;
        l.category = ws.ingredients[static_cast<size_t>(i)].category;
        l.name = ws.ingredients[static_cast<size_t>(i)].name;
        l.price = cellFigure(g, r, icol::단가);
        l.amount = cellFigure(g, r, icol::배합량);
        l.lower = cellFigure(g, r, icol::하한);
        l.upper = cellFigure(g, r, icol::상한);
        l.share = cellFigure(g, r, icol::배합비);
        l.cost = cellFigure(g, r, icol::금액);
        // Status texts are trimmed so that statusCodeOf can match them exactly.
        l.status = trim(g.text(r, icol::상태));
        l.reducedCost = cellFigure(g, r, icol::할인가);
        lines.push_back(std::move(l));
    }
    return lines;
}

std::vector<RequirementLine> requirementLines(const FormulationWorksheet& ws) {
    const Grid& g = ws.rGrid;
    std::vector<RequirementLine> lines;
    lines.reserve(ws.items.size());
    for (size_t p = 0; p < ws.items.size(); ++p) {
        const int r = ws.reqRow(static_cast<int>(p));
        // As with the ingredients, the first item whose row lies past the table ends the list.
        if (r >= g.rows()) break;
        RequirementLine l;
        l.row = r;
        l.item = ws.items[p].name;
        l.unit = ws.items[p].unit;
        l.label = g.text(r, rcol::항목);
        l.requirement = cellFigure(g, r, rcol::요구량);
        l.lowerPct = cellFigure(g, r, rcol::하한);
        l.upperPct = cellFigure(g, r, rcol::상한);
        l.supply = cellFigure(g, r, rcol::공급량);
        l.deviation = cellFigure(g, r, rcol::편차);
        l.content = trim(g.text(r, rcol::함량));
        l.status = trim(g.text(r, rcol::상태));
        l.shadowPrice = cellFigure(g, r, rcol::잠재가);
        lines.push_back(std::move(l));
    }
    return lines;
}

RationTotals rationTotals(const FormulationWorksheet& ws) {
    const Grid& g = ws.iGrid;
    return {cellFigure(g, kTotalsRow, icol::배합량), cellFigure(g, kTotalsRow, icol::배합비),
            cellFigure(g, kTotalsRow, icol::금액)};
}

// Any text other than these two words or empty text gives nothing, including one with surrounding
// spaces; the readers above trim first.
std::optional<int> statusCodeOf(std::string_view text) {
    if (text == "하한") return -1;
    if (text.empty()) return 0;
    if (text == "상한") return 1;
    return std::nullopt;
}

}  // namespace ruvanta
