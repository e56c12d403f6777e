/*
 * Edits the group's extra limits through a grid that is rebuilt from the worksheet's list. refresh
 * fills every cell from ws.extraLimits: a header row, one row per limit and a trailing empty row.
 * canEdit fills the cell's drop-down list just before an edit. edit and deleteKey change the list
 * itself, never the grid. Each accepted change goes through changed, which marks the worksheet
 * unsaved and needing a new solve, recomputes each limit's supply from the current amounts and
 * rebuilds the grid, so the table always mirrors the list.
 */
#include "formulation/extra_limit_editor.h"

#include <algorithm>

#include "formulation/evaluation.h"
#include "shell/colors.h"
#include "shell/messages.h"
#include "shell/numbers.h"
#include "shell/table_edit.h"
#include "shell/text.h"

namespace ruvanta {

namespace {

// The two texts of the 기준 column, shown in it and offered in its list; edit takes any text other
// than kAsFed as dry matter.
constexpr const char* kDryMatter = "건물";
constexpr const char* kAsFed = "원물";

// Only ratio kinds take text in 분모, and only the three hasBasis kinds take text in 기준. Share kinds
// are percentages that edit keeps at 100 or below.
bool isRatio(ExtraKind k) { return k == ExtraKind::Ratio || k == ExtraKind::CategoryRatio; }
bool hasBasis(ExtraKind k) {
    return k == ExtraKind::CategoryRatio || k == ExtraKind::Share || k == ExtraKind::Ingredient;
}
bool isShare(ExtraKind k) { return k == ExtraKind::Share || k == ExtraKind::Ingredient; }

// A name for a new limit that no other limit has.
std::string freeName(const std::vector<ExtraLimit>& limits) {
    // Counts up from 1 and returns the first "제한 n" not yet taken: with "제한 1" and "제한 3" in the
    // list it gives "제한 2".
    for (int n = 1;; ++n) {
        const std::string name = "제한 " + std::to_string(n);
        if (std::none_of(limits.begin(), limits.end(), [&](const ExtraLimit& l) { return l.name == name; }))
            return name;
    }
}

}  // namespace

// ExtraLimitGrid is the first base, so xGrid exists before TableEditor receives it; refresh fills
// it at once.
ExtraLimitEditor::ExtraLimitEditor(RationEditContext context) : TableEditor(xGrid), c_(context) { refresh(); }

void ExtraLimitEditor::setNames(ExtraNames names) { names_ = std::move(names); }

void ExtraLimitEditor::refresh() {
    Grid& g = xGrid;
    // The cursor and the enabled state are taken before the grid is emptied and are put back at
    // the end.
    const int row = g.row(), col = g.col();
    const bool enabled = g.enabled;
    g.clearSpans();
    g.resize(0, 0);
    g.setFixedRows(1);
    g.setFixedCols(0);
    const auto& limits = c_.ws.extraLimits;
    // One header row, one row per limit and one empty row: two limits make four rows.
    g.resize(kExtraFirstRow + static_cast<int>(limits.size()) + 1, xcol::count);
    const char* const headers[xcol::count] = {"제한명", "종류", "대상", "분모",
                                              "기준",   "하한", "상한", "단위",
                                              "공급량", "편차", "상태", "잠재가\r(원/단위)"};
    for (int c = 0; c < xcol::count; ++c) {
        g.setText(0, c, headers[c]);
        GridColumn& column = g.column(c);
        const bool number =
            c == xcol::하한 || c == xcol::상한 || c == xcol::공급량 || c == xcol::편차 || c == xcol::잠재가;
        column.align = number                               ? Align::Right
                       : c == xcol::상태 || c == xcol::기준 ? Align::Center
                                                            : Align::Left;
        column.pattern = number ? numberPattern(2) : std::string();
    }
    g.column(xcol::제한명).maxLength = 30;
    // Runs one step past the last limit so the empty row gets its colours too. 제한명 to 상한 take the
    // edit colours, 단위 to 잠재가 the calculated ones.
    for (int i = 0; i <= static_cast<int>(limits.size()); ++i) {
        const int r = kExtraFirstRow + i;
        g.setRowColors(r, xcol::제한명, xcol::상한, clrEditBack, clrEditFore);
        g.setRowColors(r, xcol::단위, xcol::잠재가, clrCalcBack, clrCalcFore);
        if (i == static_cast<int>(limits.size())) {
            // The empty row: a new limit starts with its kind.
            g.setRowColors(r, xcol::제한명, xcol::상한, clrReadOnlyNewRow, clrCalcFore);
            g.setColors(r, xcol::종류, clrEditBack, clrEditFore);
            continue;
        }
        const ExtraLimit& l = limits[static_cast<size_t>(i)];
        g.setText(r, xcol::제한명, l.name);
        g.setText(r, xcol::종류, extraKindName(l.kind));
        g.setText(r, xcol::대상, l.first);
        g.setText(r, xcol::분모, l.second);
        // 분모 and 기준 are coloured as calculated for kinds whose edit refuses them; a kind without a
        // basis always shows 건물.
        if (!isRatio(l.kind)) g.setColors(r, xcol::분모, clrCalcBack, clrCalcFore);
        g.setText(r, xcol::기준, hasBasis(l.kind) ? (l.asFed ? kAsFed : kDryMatter) : kDryMatter);
        if (!hasBasis(l.kind)) g.setColors(r, xcol::기준, clrCalcBack, clrCalcFore);
        g.setNumber(r, xcol::하한, l.lower);
        g.setNumber(r, xcol::상한, l.upper);
        g.setText(r, xcol::단위, extraUnit(c_.ws, l));
        g.setNumber(r, xcol::공급량, l.supply);
        // The deviation is blank within bounds, negative and blue below the lower bound, positive
        // and red above the upper: a supply of 1.2 against a lower bound of 1.5 shows -0.3 in
        // blue.
        const auto deviation = extraDeviation(l);
        g.setNumber(r, xcol::편차,
                    deviation && *deviation != 0 ? std::optional(R(*deviation, 2)) : std::nullopt);
        if (deviation && *deviation < 0) g.setColors(r, xcol::편차, clrCalcBack, Rgb{0, 0, 255});
        if (deviation && *deviation > 0) g.setColors(r, xcol::편차, clrCalcBack, Rgb{255, 0, 0});
        g.setText(r, xcol::상태, l.status);
        g.setNumber(r, xcol::잠재가, l.shadowPrice);
    }
    g.enabled = enabled;
    // The cursor is kept between the first limit row and the empty row; with no limits, both ends
    // of that range are row 1.
    g.setCursor(std::clamp(row, kExtraFirstRow, g.rows() - 1), std::clamp(col, 0, xcol::count - 1));
    g.touch();
}

// Although const, it rewrites the column's comboList through grid_, so each edit starts from a
// list that fits its row; other columns get an empty list.
bool ExtraLimitEditor::canEdit(int row, int col) const {
    if (!TableEditor::canEdit(row, col)) return false;
    // The drop-down list of the cell, for the row's kind (the grid is this editor's own).
    GridColumn& column = grid_.column(col);
    const int i = limitOf(row);
    const auto& limits = c_.ws.extraLimits;
    const ExtraLimit* l =
        i >= 0 && i < static_cast<int>(limits.size()) ? &limits[static_cast<size_t>(i)] : nullptr;
    column.comboList.clear();
    if (col == xcol::종류) {
        for (ExtraKind k : extraKinds()) column.comboList.push_back(extraKindName(k));
    } else if (col == xcol::기준) {
        column.comboList = {kDryMatter, kAsFed};
    } else if ((col == xcol::대상 || col == xcol::분모) && l) {
        if (l->kind == ExtraKind::Nutrient || l->kind == ExtraKind::Ratio) {
            // The same filter as onDryMatter in extraLimitProblem, so every name offered passes
            // that check.
            for (const auto& [name, unit] : names_.nutrients)
                if (name != "단가" && name != "건물" && name != "수분" && unit != "%원물")
                    column.comboList.push_back(name);
        } else if (l->kind == ExtraKind::Ingredient && col == xcol::대상) {
            // Ingredient names come from the worksheet's own entries; blank entries are skipped
            // and a name used by several entries is listed once.
            for (const IngredientEntry& e : c_.ws.ingredients)
                if (!e.name.empty() && std::find(column.comboList.begin(), column.comboList.end(), e.name) ==
                                           column.comboList.end())
                    column.comboList.push_back(e.name);
        } else {
            column.comboList.assign(names_.categories.begin(), names_.categories.end());
        }
    }
    return true;
}

// Order matters. The worksheet is marked unsaved and needing a new solve, the supplies are
// recomputed from the table's amounts, and only then is the grid rebuilt, so it shows the new
// supplies and deviations.
void ExtraLimitEditor::changed() {
    FormulationWorksheet& ws = c_.ws;
    ws.unsaved = true;
    ws.status = CalcStatus::NeedsRecalc;
    evaluateExtraLimits(ws);
    refresh();
}

bool ExtraLimitEditor::edit(int row, int col, const std::string& typed) {
    FormulationWorksheet& ws = c_.ws;
    auto& limits = ws.extraLimits;
    if (!canEdit(row, col)) return false;
    // Only the name is trimmed. Text equal to what the cell shows changes nothing and keeps the
    // last solve's results.
    const std::string text = col == xcol::제한명 ? trim(typed) : typed;
    if (text == grid_.text(row, col)) return true;
    auto refuse = [&](const char* message) {
        c_.messages.show(message, Icon::Warning);
        c_.focus = RationControl::ExtraLimitTable;
        return false;
    };
    const int i = limitOf(row);
    // On the empty row only a kind is accepted; it makes a limit with a free name, no target and
    // no bounds.
    if (i == static_cast<int>(limits.size())) {
        // The empty row: a kind makes a new limit.
        if (col != xcol::종류) return false;
        const auto kind = extraKindOf(text);
        if (!kind) return false;
        ExtraLimit l;
        l.name = freeName(limits);
        l.kind = *kind;
        limits.push_back(l);
        changed();
        return true;
    }
    if (i < 0 || i >= static_cast<int>(limits.size())) return false;
    ExtraLimit& l = limits[static_cast<size_t>(i)];
    switch (col) {
        case xcol::제한명: {
            // A name must be non-empty, at most 30 bytes as AnsiByteLen counts them, and different
            // from every other limit's name.
            if (text.empty()) return refuse("제한명을 입력하십시오.");
            if (AnsiByteLen(text) > 30) return refuse("제한명은 30자(한글 15자)까지 쓸 수 있습니다.");
            for (size_t k = 0; k < limits.size(); ++k)
                if (static_cast<int>(k) != i && limits[k].name == text) return refuse(kMsgExtraNameTaken);
            l.name = text;
            break;
        }
        case xcol::종류: {
            const auto kind = extraKindOf(text);
            if (!kind) return false;
            // Names that mean something else under the new kind are cleared.
            const bool nutrients = *kind == ExtraKind::Nutrient || *kind == ExtraKind::Ratio;
            const bool wasNutrients = l.kind == ExtraKind::Nutrient || l.kind == ExtraKind::Ratio;
            if (nutrients != wasNutrients || *kind == ExtraKind::Ingredient ||
                l.kind == ExtraKind::Ingredient)
                l.first.clear();
            if (!isRatio(*kind) || nutrients != wasNutrients) l.second.clear();
            if (!hasBasis(*kind)) l.asFed = false;
            l.kind = *kind;
            break;
        }
        case xcol::대상:
        case xcol::분모:
            if (col == xcol::분모 && !isRatio(l.kind)) return false;
            (col == xcol::대상 ? l.first : l.second) = text;
            break;
        case xcol::기준:
            if (!hasBasis(l.kind)) return false;
            l.asFed = text == kAsFed;
            break;
        case xcol::하한:
        case xcol::상한: {
            // A non-number is refused; blank text leaves value empty and so clears the bound. A
            // number is rounded to four decimals, and a share kind may not exceed 100. A bound may
            // equal the other bound but not cross it: with an upper bound of 10, a lower bound of
            // 12 is refused and 10 is accepted.
            const std::optional<double> entered = enteredNumber(text);
            if (!entered) return refuse(kMsgNumberOnly);
            std::optional<double> value;
            if (!trim(text).empty()) value = R(*entered, 4);
            if (value && isShare(l.kind) && *value > 100) return refuse(kMsgExtraShareOver100);
            if (col == xcol::하한 && value && l.upper && *value > *l.upper)
                return refuse(kMsgExtraLowerAboveUpper);
            if (col == xcol::상한 && value && l.lower && *l.lower > *value)
                return refuse(kMsgExtraUpperBelowLower);
            (col == xcol::하한 ? l.lower : l.upper) = value;
            break;
        }
        default:
            return false;
    }
    // Any accepted change voids this limit's binding side and shadow price from the last solve.
    l.status.clear();
    l.shadowPrice.reset();
    changed();
    return true;
}

// Only the base TableEditor::canEdit is checked, so no list is rebuilt. On the name, Delete
// removes the limit after a Yes/No question that defaults to No; on a set bound it clears that
// bound. Anywhere else it does nothing and changed is not called.
void ExtraLimitEditor::deleteKey(int row, int col) {
    auto& limits = c_.ws.extraLimits;
    const int i = limitOf(row);
    if (!TableEditor::canEdit(row, col) || i < 0 || i >= static_cast<int>(limits.size())) return;
    ExtraLimit& l = limits[static_cast<size_t>(i)];
    if (col == xcol::제한명) {
        if (c_.messages.ask("추가 제한(" + l.name + ")을 삭제하시겠습니까?", Buttons::YesNo, Answer::No,
                            Icon::None, "추가 제한 삭제") != Answer::Yes)
            return;
        limits.erase(limits.begin() + i);
    } else if (col == xcol::하한 && l.lower) {
        l.lower.reset();
    } else if (col == xcol::상한 && l.upper) {
        l.upper.reset();
    } else {
        return;
    }
    changed();
}

// Enter moves down the same column to the next editable row, or stays and ends the edit when there
// is none. The bound columns use the numeric typing rules, and every other key passes to the cell.
KeyResult ExtraLimitEditor::key(TableKey k, bool editing, const std::string& editText) {
    Grid& g = grid_;
    const int col = g.col();
    if (k == TableKey::Enter) {
        const int rr = table_keys::nextEditableRow(g, g.row(), col, 1);
        if (rr >= 0) return table_keys::moveTo(g, rr, col, editing);
        KeyResult stay;
        stay.endEdit = editing;
        return stay;
    }
    if (col == xcol::하한 || col == xcol::상한)
        return table_keys::typing(c_.messages, k, editing, editText, false, false);
    // Text and list cells take every key; Space opens a list.
    KeyResult pass;
    pass.pass = true;
    return pass;
}

}  // namespace ruvanta
