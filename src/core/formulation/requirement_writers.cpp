/*
 * Fills the requirement table from the parameter table, and keeps each row's 편차 cell in step with
 * its supply, requirement and limits. put표준요구량 gathers the parameters, lets calc요구량 compute the
 * figures, and writes each row through putRow, which also sets the default limits and the
 * deviation. put수분요구량 derives the moisture and as-fed rows and reads the dry matter row back, so
 * it must run after that row is written. set편차 picks the deviation's colour and asks
 * deviationNotHeld whether a broken limit is one the calculation does not keep.
 */
#include "formulation/requirement_writers.h"

#include "shell/numbers.h"

namespace ruvanta {

namespace {

// In set편차, blue marks a supply below its lower limit, red a supply above its upper limit, and
// green one within both.
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kGreen{0, 255, 0};

double param(const FormulationWorksheet& ws, int col) { return ws.pGrid.value(kParamRow, col); }

// Writes one requirement row: requirement, default limits, deviation.
void putRow(FormulationWorksheet& ws, int pos, double requirement) {
    // A position of -1, or a row past the end of the grid, writes nothing. So an item missing from
    // this worksheet is simply skipped.
    if (pos < 0) return;
    const int row = ws.reqRow(pos);
    if (row >= ws.rGrid.rows()) return;
    ws.rGrid.setText(row, rcol::요구량, numberText(R(requirement, 2)));
    ws.rGrid.setText(row, rcol::하한, numberText(ws.defaultLower(pos)));
    ws.rGrid.setText(row, rcol::상한, numberText(ws.defaultUpper(pos)));
    set편차(ws, row);
}

}  // namespace

namespace {
// The species list offers its lookup as a member or as a free function.
template <class List>
int codeIn(const List& list, const std::string& name) {
    // At compile time, if constexpr with a requires test calls the member when the list type has
    // one, and the free function otherwise.
    if constexpr (requires { list.get축종코드(name); })
        return list.get축종코드(name);
    else
        return get축종코드(list, name);
}
}  // namespace

int kindCodeOf(const FormulationWorksheet& ws, const std::string& name) { return codeIn(ws.species, name); }

void put표준요구량(FormulationWorksheet& ws, int kind, RequirementResult& result) {
    RequirementInput input;
    // A kind of 0 means the kind named in the parameter table's kind cell.
    input.kind = kind != 0 ? kind : kindCodeOf(ws, ws.pGrid.text(kParamRow, pcol::축종));
    input.weight = param(ws, pcol::체중);
    input.gain = param(ws, pcol::일당증체);
    input.daysPregnant = param(ws, pcol::임신일수);
    input.milk = param(ws, pcol::산유량);
    input.headCount = param(ws, pcol::급여두수);
    calc요구량(input, result);

    putRow(ws, ws.pos건물섭취량, result.dmi);
    // This call comes second because it reads the dry matter requirement that the line above has
    // just written.
    put수분요구량(ws);
    putRow(ws, ws.pos조사료비율, result.roughage);
    putRow(ws, ws.posTDN, result.tdn);
    putRow(ws, ws.pos조단백, result.cp);
    putRow(ws, ws.pos칼슘, result.ca);
    putRow(ws, ws.pos인, result.p);

    for (int c : {rcol::요구량, rcol::하한, rcol::상한}) FormulationWorksheet::fitColFormat(ws.rGrid, c, 2);
    ws.status = CalcStatus::NeedsRecalc;
    ws.unsaved = true;
}

void put수분요구량(FormulationWorksheet& ws) {
    const double lo = param(ws, pcol::수분하한);
    const double hi = param(ws, pcol::수분상한);
    Grid& g = ws.rGrid;

    if (ws.pos수분함량 >= 0) {
        const int row = ws.reqRow(ws.pos수분함량);
        // The moisture row takes the lower moisture bound as its requirement, 100 as its lower
        // limit, and the upper bound as a percentage of it: bounds of 60 and 75 give 125.
        g.setText(row, rcol::요구량, numberText(lo));
        g.setText(row, rcol::하한, "100");
        g.setText(row, rcol::상한, numberText(R(hi / lo * 100, 0)));
        set편차(ws, row);
    }
    if (ws.pos원물섭취량 >= 0) {
        const int row = ws.reqRow(ws.pos원물섭취량);
        const double dm = ws.pos건물섭취량 >= 0 ? g.value(ws.reqRow(ws.pos건물섭취량), rcol::요구량) : 0;
        const double moisture = ws.pos수분함량 >= 0 ? g.value(ws.reqRow(ws.pos수분함량), rcol::요구량) : 0;
        // As-fed = dry matter / (100 - moisture) * 100. With dry matter 20 and moisture 60 that is
        // 50. The upper limit is the as-fed amount at the upper moisture taken as a share of that:
        // at 75 it is 80, so 160.
        g.setText(row, rcol::요구량, numberText(R(dm / (100 - moisture) * 100, 2)));
        g.setText(row, rcol::하한, "100");
        // The as-fed requirement is read back from the grid, so the upper limit is based on the
        // rounded figure the table shows.
        const double asFed = g.value(row, rcol::요구량);
        g.setText(row, rcol::상한, numberText(R((dm / (100 - hi) * 100) / asFed * 100, 0)));
        set편차(ws, row);
    }
}

std::string deviationText(double supply, double requirement) {
    // The difference is rounded before its sign is tested, so a gap under 0.005 gives empty text.
    // Both signed texts end with a space.
    const double dev = R(supply - requirement, 2);
    if (dev > 0) return "+" + formatNumber(dev, "#,0.00") + " ";
    if (dev < 0) return "-" + formatNumber(-dev, "#,0.00") + " ";
    return "";
}

void set편차(FormulationWorksheet& ws, int row) {
    Grid& g = ws.rGrid;
    // Fixed header rows and rows past the end are left alone.
    if (row < g.fixedRows() || row >= g.rows()) return;
    const double supply = g.value(row, rcol::공급량);
    const double requirement = g.value(row, rcol::요구량);
    Cell& cell = g.cell(row, rcol::편차);
    cell.text = deviationText(supply, requirement);
    // Limits are percentages of the requirement. For a requirement of 10 with 하한 90, any supply
    // below 9 turns blue.
    if (supply < requirement * g.value(row, rcol::하한) / 100)
        cell.fore = kBlue;
    else if (supply > requirement * g.value(row, rcol::상한) / 100)
        cell.fore = kRed;
    else
        cell.fore = kGreen;
    // A broken limit that the calculation does not keep shows grey italic in place of blue or red.
    cell.italic = !deviationNotHeld(ws, row).empty();
    if (cell.italic) cell.fore = kNotHeldFore;
}

std::string deviationNotHeld(const FormulationWorksheet& ws, int row) {
    const Grid& g = ws.rGrid;
    if (row < g.fixedRows() || row >= g.rows()) return {};
    const double supply = g.value(row, rcol::공급량);
    const double requirement = g.value(row, rcol::요구량);
    const double lower = requirement * g.value(row, rcol::하한) / 100;
    const double upper = requirement * g.value(row, rcol::상한) / 100;
    const bool below = supply<lower, above = supply> upper;
    if (!below && !above) return {};
    if (row == ws.reqRow(ws.pos수분함량)) return kTipMoistureNotHeld;
    if (row == ws.reqRow(ws.pos조사료비율) && ws.pos건물섭취량 >= 0) {
        // The calculation holds the roughage dry matter between the limits taken of the
        // required dry matter; the table divides it by the dry matter supplied.
        const int dmRow = ws.reqRow(ws.pos건물섭취량);
        const double dmSupplied = g.value(dmRow, rcol::공급량);
        const double dmRequired = g.value(dmRow, rcol::요구량);
        // The share of supplied dry matter becomes an amount and is checked against the limits
        // taken of the required dry matter. Example: requirement 40 at 하한 100, supply 38, dry
        // matter supplied 20 and required 18. The amount is 7.6, above 7.2, so the calculation
        // keeps the limit and the tip is returned.
        const double roughage = supply * dmSupplied / 100;
        // The shown figures are rounded to hundredths: a relative slack covers that.
        constexpr double kSlack = 1e-3;
        const bool heldBelow = roughage < lower * dmRequired / 100 * (1 - kSlack);
        const bool heldAbove = roughage > upper * dmRequired / 100 * (1 + kSlack);
        if ((below && !heldBelow) || (above && !heldAbove)) return kTipRoughageNotHeld;
    }
    return {};
}

}  // namespace ruvanta
