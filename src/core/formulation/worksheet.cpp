/*
 * Builds and holds the ration window's four grids, the ingredient, nutrient and requirement lists
 * that label their rows and columns, and the composition matrix sized to them. The constructor
 * runs setupTables, which empties every grid and gives each its headers, colours and patterns.
 * Requirement rows take their labels from `items` only when setupTables runs, so
 * setRequirementItems must come before it for the labels to show. setNutrients adds the nutrient
 * columns, and resetIngredientRows adds the ingredient rows; both resize comp and compMarked
 * through sizeComp, which wipes every mark. statusText and statusColor turn the status indicator
 * into its text and background.
 */
#include "formulation/worksheet.h"

#include "shell/messages.h"
#include "shell/numbers.h"

namespace ruvanta {

namespace {

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kYellow{255, 255, 0};
constexpr Rgb kGreen{0, 255, 0};
constexpr Rgb kRed{255, 0, 0};

// Writes the two header rows of a table: first[c] into row 0, second[c] into row 1.
void setHeaders(Grid& g, const std::vector<std::string>& first, const std::vector<std::string>& second) {
    for (int c = 0; c < g.cols(); ++c) {
        g.setText(0, c, first[static_cast<size_t>(c)]);
        g.setText(1, c, second[static_cast<size_t>(c)]);
    }
}

void clearGrid(Grid& g) {
    // Spans are dropped before the grid shrinks to 0 × 0, so no span is left over cells that no
    // longer exist.
    g.clearSpans();
    g.resize(0, 0);
}

}  // namespace

std::string statusText(CalcStatus s) {
    switch (s) {
        case CalcStatus::None:
            return "";
        case CalcStatus::Saved:
            return "저장된 자료";
        case CalcStatus::NeedsRecalc:
            return "재계산 필요";
        case CalcStatus::Done:
            return "계산 완료";
        case CalcStatus::Infeasible:
            return "허용범위 초과";
    }
    // Reached only for a value outside the enumerators.
    return "";
}

Rgb statusColor(CalcStatus s) {
    switch (s) {
        case CalcStatus::None:
        case CalcStatus::Saved:
            return kWhite;
        case CalcStatus::NeedsRecalc:
            return kYellow;
        case CalcStatus::Done:
            return kGreen;
        case CalcStatus::Infeasible:
            return kRed;
    }
    return kWhite;
}

FormulationWorksheet::FormulationWorksheet() { setupTables(); }

double FormulationWorksheet::defaultLower(int pos) const { return limits.lower(pos); }

double FormulationWorksheet::defaultUpper(int pos) const { return limits.upper(pos); }

void FormulationWorksheet::setupTables() {
    // Only the extra limits are cleared here; the requirement positions (pos수분함량 and the rest)
    // keep what setRequirementItems found.
    extraLimits.clear();
    // Parameter table.
    clearGrid(pGrid);
    pGrid.setFixedRows(2);
    pGrid.setFixedCols(0);
    // Three rows: the two header rows and the single value row kParamRow.
    pGrid.resize(3, pcol::count);
    // The two moisture columns share the first-row text "수분함량(%)" and differ in the second row
    // (하한, 상한); every other column repeats its text in both rows, which is what mergeEqualHeaders
    // is given at the next step.
    setHeaders(
        pGrid,
        {"축종", "사양단계", "평균월령", "평균체중\r(kg)", "일당증체\r(kg/일)", "임신일수", "분만후일수",
         "산유량\r(kg/일)", "수분함량(%)", "수분함량(%)", "급여두수", "배합기용량\r(kg)"},
        {"축종", "사양단계", "평균월령", "평균체중\r(kg)", "일당증체\r(kg/일)", "임신일수", "분만후일수",
         "산유량\r(kg/일)", "하한", "상한", "급여두수", "배합기용량\r(kg)"});
    pGrid.mergeEqualHeaders();
    pGrid.setRowColors(kParamRow, 0, pcol::count - 1, clrEditBack, clrEditFore);
    for (int c = 0; c < pcol::count; ++c) {
        GridColumn& col = pGrid.column(c);
        col.pattern.clear();  // numbers show as stored, in their shortest text
        // Only 축종 and 사양단계 (columns 0 and 1) are left-aligned, because they hold names picked from
        // the combo lists set below.
        col.align = c <= pcol::사양단계 ? Align::Left : Align::Right;
    }
    pGrid.column(pcol::축종).comboList = species.names();
    pGrid.column(pcol::사양단계).comboList = stages.names();
    // Kind 0 takes the default branch, so only 축종 is visible until a kind is chosen.
    showParamCols(0);
    pGrid.enabled = false;

    // Requirement table.
    clearGrid(rGrid);
    rGrid.setFixedRows(2);
    rGrid.setFixedCols(1);
    // With no items yet there are 8 placeholder rows, as at construction (2 + 8 = 10 rows, none
    // labelled); with 5 items there are 7 rows.
    rGrid.resize(2 + (items.empty() ? 8 : static_cast<int>(items.size())), rcol::count);
    setHeaders(rGrid,
               {"항목", "영양소\r요구량", "요구량 제한(%요구량)", "요구량 제한(%요구량)", "영양소\r공급량",
                "편차", "영양소\r함량(%)", "상태", "잠재가\r(원/단위)"},
               {"항목", "영양소\r요구량", "하한", "상한", "영양소\r공급량", "편차", "영양소\r함량(%)", "상태",
                "잠재가\r(원/단위)"});
    rGrid.mergeEqualHeaders();
    for (int c = 0; c < rcol::count; ++c) {
        GridColumn& col = rGrid.column(c);
        col.align = c == rcol::상태 ? Align::Center : Align::Right;
        // 항목, 함량 and 상태 get no pattern; 편차 gets the signed pattern; every other column gets
        // numberPattern(0).
        col.pattern = (c == rcol::항목 || c == rcol::함량 || c == rcol::상태) ? std::string()
                      : c == rcol::편차                                       ? kDeviationPattern
                                                                              : numberPattern(0);
    }
    for (int r = kReqFirstRow; r < rGrid.rows(); ++r) {
        int p = r - kReqFirstRow;
        if (p < static_cast<int>(items.size()))
            rGrid.setText(
                r, rcol::항목,
                items[static_cast<size_t>(p)].name + "(" + items[static_cast<size_t>(p)].unit + ")");
        // The 수분함량 and 원물섭취량 rows get calculated colours in their requirement and limit columns
        // instead of edit colours; when either position is -1, no row matches, because p is never
        // negative.
        bool derived = p == pos수분함량 || p == pos원물섭취량;
        rGrid.setRowColors(r, rcol::요구량, rcol::상한, derived ? clrCalcBack : clrEditBack,
                           derived ? clrCalcFore : clrEditFore);
        rGrid.setRowColors(r, rcol::공급량, rcol::잠재가, clrCalcBack, clrCalcFore);
    }
    rGrid.enabled = false;

    // Nutrient table: columns come with the nutrient list.
    clearGrid(sGrid);
    // The nutrient list is emptied before resetIngredientRows(0) below, so sizeComp there makes
    // comp 3 × 0.
    nutrients.clear();
    pos단가 = -1;
    sGrid.setFixedRows(1);
    sGrid.setFixedCols(1);
    // Two rows and only the header column; setNutrients adds column 1 + j for each nutrient.
    sGrid.resize(2, 1);
    sGrid.setText(0, 0, "영양소명");
    sGrid.setText(1, 0, "함량");
    sGrid.column(0).align = Align::Center;
    sGrid.enabled = false;

    // Ingredient table.
    clearGrid(iGrid);
    iGrid.setFixedRows(2);
    iGrid.setFixedCols(2);
    // Three rows: the two header rows and the totals row kTotalsRow.
    iGrid.resize(3, icol::count);
    setHeaders(iGrid,
               {"원료구분", "원료명", "단가\r(원/kg)", "배합량\r(kg)", "배합량 제한(kg)", "배합량 제한(kg)",
                "배합비\r(%)", "금액\r(원/kg)", "상태", "할인가\r(원/kg)"},
               {"원료구분", "원료명", "단가\r(원/kg)", "배합량\r(kg)", "하한", "상한", "배합비\r(%)",
                "금액\r(원/kg)", "상태", "할인가\r(원/kg)"});
    for (int c = 0; c < icol::count; ++c) {
        GridColumn& col = iGrid.column(c);
        col.align = c <= icol::원료명 ? Align::Left : c == icol::상태 ? Align::Center : Align::Right;
        col.pattern = (c <= icol::원료명 || c == icol::상태) ? std::string() : numberPattern(0);
    }
    iGrid.enabled = false;
    resetIngredientRows(0);

    // The default limits are rebuilt fresh on every setup.
    limits = DefaultLimitTable{};
    status = CalcStatus::None;
}

void FormulationWorksheet::resetIngredientRows(int count) {
    // A negative count is treated as 0.
    if (count < 0) count = 0;
    iGrid.setRows(kIngFirstRow);  // drop the old ingredient rows, keep headers and totals
    // The requirement for count 4 is 7 rows: 3 fixed rows plus rows 3 to 6.
    iGrid.setRows(kIngFirstRow + count);
    iGrid.setText(kTotalsRow, icol::원료구분, "합계");
    iGrid.setText(kTotalsRow, icol::원료명, "합계");
    // Every totals cell from 단가 to 할인가 is blanked, so totals from the previous rows do not remain.
    for (int c = icol::단가; c < icol::count; ++c) iGrid.setText(kTotalsRow, c, "");
    iGrid.setRowColors(kTotalsRow, icol::원료구분, icol::금액, clrTotalsBack, clrCalcFore);
    iGrid.setRowColors(kTotalsRow, icol::상태, icol::할인가, clrCalcBack, clrCalcFore);
    iGrid.mergeEqualHeaders();
    // The totals row's 원료구분 and 원료명 cells both hold "합계", and this span covers the two of them.
    iGrid.addSpan({kTotalsRow, icol::원료구분, 1, 2});
    for (int r = kIngFirstRow; r < iGrid.rows(); ++r) {
        // 단가, 배합량, 하한 and 상한 (columns 2 to 5) are the editable cells; 배합비 through 할인가 are
        // calculated.
        iGrid.setRowColors(r, icol::단가, icol::상한, clrEditBack, clrEditFore);
        iGrid.setRowColors(r, icol::배합비, icol::할인가, clrCalcBack, clrCalcFore);
        iGrid.cell(r, icol::배합량).bold = true;
        iGrid.cell(r, icol::배합비).bold = true;
    }
    // The entries have empty names, so they take no part in the calculation until they are filled
    // in.
    ingredients.assign(static_cast<size_t>(count), IngredientEntry{});
    roughageCount = 0;
    sizeComp();
}

void FormulationWorksheet::sizeComp() {
    // An example of the size: 4 ingredients and 20 nutrients give a 7 × 20 matrix, with rows 0 to
    // 2 unused.
    int rows = kIngFirstRow + ingredientCount();
    int cols = static_cast<int>(nutrients.size());
    comp.resize(rows, cols, 0.0);
    compMarked.resize(rows, cols, 0);
    // Every mark was cleared by the resize, so the count of marked cells restarts at 0.
    compChanges = 0;
}

bool FormulationWorksheet::setRequirementItems(std::vector<RequirementItem> list, Messages& messages) {
    items = std::move(list);
    // Every position is reset first, so an item missing from the new list cannot keep its position
    // from the old list.
    pos수분함량 = pos원물섭취량 = pos건물섭취량 = pos조사료비율 = -1;
    posTDN = pos조단백 = pos칼슘 = pos인 = -1;
    struct Wanted {
        const char* name;
        int* pos;
    };
    const Wanted wanted[] = {{"건물섭취량", &pos건물섭취량},
                             {"원물섭취량", &pos원물섭취량},
                             {"수분함량", &pos수분함량},
                             {"조사료비율", &pos조사료비율},
                             {"TDN", &posTDN},
                             {"조단백", &pos조단백},
                             {"칼슘", &pos칼슘},
                             {"인", &pos인}};
    bool ok = true;
    // The loop stops at the first missing item: one message is shown, and the items after it in
    // `wanted` stay at -1.
    for (const auto& w : wanted) {
        *w.pos = find요구항목(w.name);
        if (*w.pos < 0) {
            messages.show(std::string("요구항목 읽기오류: 요구항목명을 찾을 수 없습니다.\n") + w.name,
                          Icon::Error);
            ok = false;
            break;
        }
    }
    return ok;
}

void FormulationWorksheet::setNutrients(std::vector<NutrientEntry> list) {
    nutrients = std::move(list);
    // Stays -1 when the list has no 단가; the hidden test below then matches no column.
    pos단가 = find영양소("단가");
    int n = static_cast<int>(nutrients.size());
    sGrid.clearSpans();
    sGrid.setCols(1 + n);
    for (int j = 0; j < n; ++j) {
        int c = 1 + j;
        sGrid.setText(
            0, c,
            nutrients[static_cast<size_t>(j)].name + "\r(" + nutrients[static_cast<size_t>(j)].unit + ")");
        sGrid.setText(1, c, "");
        sGrid.setColors(1, c, clrCalcBack, clrCalcFore);
        GridColumn& col = sGrid.column(c);
        col.align = Align::Center;
        col.width = 1132;
        // The 단가 nutrient keeps its column, but the column is hidden.
        col.hidden = j == pos단가;
    }
    // Any change of the nutrient list reshapes comp and drops every mark.
    sizeComp();
}

void FormulationWorksheet::showParamCols(int kind) {
    std::vector<int> shown;
    switch (kind) {
        // Kinds 1, 2 and 3 show the same columns; 급여두수 appears in no list, so it stays hidden for
        // every kind.
        case 1:
        case 2:
        case 3:
            shown = {pcol::축종,     pcol::사양단계, pcol::월령,     pcol::체중,
                     pcol::일당증체, pcol::수분하한, pcol::수분상한, pcol::배합기용량};
            break;
        case 4:
            shown = {pcol::축종, pcol::체중, pcol::수분하한, pcol::수분상한, pcol::배합기용량};
            break;
        case 5:
            shown = {pcol::축종,     pcol::체중,     pcol::임신일수,
                     pcol::수분하한, pcol::수분상한, pcol::배합기용량};
            break;
        case 6:
            shown = {pcol::축종,     pcol::체중,     pcol::분만후일수, pcol::산유량,
                     pcol::수분하한, pcol::수분상한, pcol::배합기용량};
            break;
        default:
            shown = {pcol::축종};
            break;
    }
    // Every column is hidden first, so only the listed columns are visible afterwards.
    for (int c = 0; c < pcol::count; ++c) pGrid.column(c).hidden = true;
    for (int c : shown) pGrid.column(c).hidden = false;
}

int FormulationWorksheet::find원료(const std::string& name) const {
    // The match is an exact comparison of the strings, and the first of any duplicate names wins.
    for (size_t i = 0; i < ingredients.size(); ++i)
        if (ingredients[i].name == name) return static_cast<int>(i);
    return -1;
}

int FormulationWorksheet::find영양소(const std::string& name) const {
    for (size_t j = 0; j < nutrients.size(); ++j)
        if (nutrients[j].name == name) return static_cast<int>(j);
    return -1;
}

int FormulationWorksheet::find요구항목(const std::string& name) const {
    for (size_t p = 0; p < items.size(); ++p)
        if (items[p].name == name) return static_cast<int>(p);
    return -1;
}

std::string FormulationWorksheet::get원료구분(int i) const {
    // An index out of range gives an empty text, not an error.
    if (i < 0 || i >= ingredientCount()) return "";
    return ingredients[static_cast<size_t>(i)].category;
}

std::string FormulationWorksheet::get원료명(int i) const {
    if (i < 0 || i >= ingredientCount()) return "";
    return ingredients[static_cast<size_t>(i)].name;
}

std::string FormulationWorksheet::get영양소명(int j) const {
    if (j < 0 || j >= static_cast<int>(nutrients.size())) return "";
    return nutrients[static_cast<size_t>(j)].name;
}

void FormulationWorksheet::fitColFormat(Grid& table, int column, int threshold) {
    int most = 0;
    // Only data rows are scanned, starting after the fixed rows; cells that hold no number are
    // skipped.
    for (int r = table.fixedRows(); r < table.rows(); ++r) {
        const std::optional<double> v = table.number(r, column);
        if (!v) continue;
        if (*v == 0) {
            table.clearCell(r, column);
            continue;
        }
        most = std::max(most, decimalsOf(*v));
        // An example with threshold 3: cells 1.5, 2.25, 0 and 3.125 raise `most` to 1, then 2; the
        // 0 cell is emptied; 3.125 raises it to 3 and stops the scan, giving numberPattern(3).
        // Zero cells below the stopping row are not emptied.
        if (most >= threshold) break;
    }
    table.column(column).pattern = numberPattern(most);
}

}  // namespace ruvanta
