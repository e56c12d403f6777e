/*
 * Takes what is typed into the ingredient table, rounds and checks it against the row's other
 * limit, writes it to the grid and re-evaluates the ration at once. A price also goes through
 * keepCompPrice into comp and its mark, so the composition save that follows the price save
 * carries it. The Delete key empties a cell or puts it back to its resting value and re-evaluates
 * the same way. Navigation keys move only among editable cells. All of these work on the worksheet
 * and messages shared through the edit context.
 */
#include "formulation/ingredient_editor.h"

#include "formulation/evaluation.h"
#include "shell/colors.h"
#include "shell/messages.h"
#include "shell/numbers.h"
#include "shell/table_edit.h"

namespace ruvanta {

IngredientEditor::IngredientEditor(RationEditContext context) : TableEditor(context.ws.iGrid), c_(context) {}

void IngredientEditor::keepCompPrice(int row) {
    FormulationWorksheet& ws = c_.ws;
    // The ingredient index of the grid row, e.g. row kIngFirstRow + 2 is ingredient 2; the guard
    // below returns when the worksheet has no 단가 column, the row lies outside the ingredients or
    // comp, or the row is a base feed.
    const int i = row - kIngFirstRow;
    if (ws.pos단가 < 0 || i < 0 || i >= ws.ingredientCount() || row >= ws.comp.rows() ||
        ws.pos단가 >= ws.comp.cols() || ws.get원료구분(i) == k밑사료)
        return;
    double& stored = ws.comp(row, ws.pos단가);
    const double price = ws.iGrid.value(row, icol::단가);
    // An unchanged price leaves the mark and compChanges alone, so retyping the same price counts
    // nothing.
    if (price == stored) return;
    stored = price;
    // Marked, so that the group's copy gets it even when the price save does not reach the
    // copy (a group saved for the first time has no copy rows yet).
    if (!ws.compMarked(row, ws.pos단가)) {
        ws.compMarked(row, ws.pos단가) = 1;
        ++ws.compChanges;
    }
}

bool IngredientEditor::edit(int row, int col, const std::string& text) {
    FormulationWorksheet& ws = c_.ws;
    Grid& g = grid_;
    // Only the columns from 단가 to 상한 that canEdit allows are taken; anything else is refused
    // without a message.
    if (row < kIngFirstRow || col < icol::단가 || col > icol::상한 || !canEdit(row, col)) return false;
    const std::string old = g.text(row, col);
    if (text == old) return true;
    const std::optional<double> entered = enteredNumber(text);
    if (!entered) {
        c_.messages.show(kMsgNumberOnly, Icon::Warning);
        c_.focus = RationControl::IngredientTable;
        return false;
    }
    // The second argument is the decimals kept: 1 for 단가, 3 for the amount and the limits.
    double value = R(*entered, col == icol::단가 ? 1 : 3);
    // The rounded value is compared with the row's stored opposite limit, e.g. a 하한 of 5 against a
    // 상한 of 3 is refused and focus goes back to the table.
    if (col == icol::하한 && g.value(row, icol::상한) < value) {
        c_.messages.show(kMsgIngLowerAboveUpper, Icon::Warning);
        c_.focus = RationControl::IngredientTable;
        return false;
    }
    if (col == icol::상한 && g.value(row, icol::하한) > value) {
        c_.messages.show(kMsgIngUpperBelowLower, Icon::Warning);
        c_.focus = RationControl::IngredientTable;
        return false;
    }
    g.setValue(row, col, value);
    // Runs before the text comparison below; keepCompPrice itself skips an unchanged price.
    if (col == icol::단가) keepCompPrice(row);
    // Rounding can give back the old text, e.g. 12.34 typed over a shown 12.3 becomes 12.3 again,
    // and then nothing is re-evaluated or marked.
    if (g.text(row, col) != old) {
        FormulationWorksheet::fitColFormat(g, col, col == icol::단가 ? 1 : 3);
        // A price change keeps the current status; only amounts and limits make the ration need
        // recalculation.
        if (col != icol::단가) ws.status = CalcStatus::NeedsRecalc;
        evalRation(ws, c_.messages);
        ws.rationEdited = true;
    }
    return true;
}

void IngredientEditor::deleteKey(int row, int col) {
    FormulationWorksheet& ws = c_.ws;
    Grid& g = grid_;
    if (row < kIngFirstRow || col < icol::단가 || col > icol::상한 || !canEdit(row, col)) return;
    bool acted = false;
    switch (col) {
        case icol::단가:
        case icol::하한:
            // A cell already at 0 is left alone and nothing is re-evaluated.
            if (g.value(row, col) != 0) {
                g.clearCell(row, col);
                if (col == icol::단가) keepCompPrice(row);
                FormulationWorksheet::fitColFormat(g, col, col == icol::단가 ? 1 : 3);
                acted = true;
            }
            break;
        case icol::상한:
            // 999 is the resting 상한, so deleting it writes 999 back rather than emptying it.
            if (g.value(row, col) != 999) {
                g.setValue(row, col, 999);
                FormulationWorksheet::fitColFormat(g, col, 3);
                acted = true;
            }
            break;
        // The amount and its share are emptied together, and this case always counts as a change.
        case icol::배합량:
            g.clearCell(row, icol::배합량);
            g.clearCell(row, icol::배합비);
            FormulationWorksheet::fitColFormat(g, icol::배합량, 3);
            FormulationWorksheet::fitColFormat(g, icol::배합비, 3);
            acted = true;
            break;
        default:
            break;
    }
    if (!acted) return;
    // Unlike edit, a deleted price also marks the ration as needing recalculation.
    ws.status = CalcStatus::NeedsRecalc;
    evalRation(ws, c_.messages);
    ws.rationEdited = true;
}

KeyResult IngredientEditor::key(TableKey k, bool editing, const std::string& editText) {
    Grid& g = grid_;
    const int row = g.row(), col = g.col();
    if (k == TableKey::Enter) {
        // Enter goes to the next editable row down in the same column; at the last one the cursor
        // stays and only an open edit is ended.
        int rr = table_keys::nextEditableRow(g, row, col, 1);
        if (rr >= 0) return table_keys::moveTo(g, rr, col, editing);
        KeyResult stay;
        stay.endEdit = editing;
        return stay;
    }
    if (k == TableKey::Left || k == TableKey::Right) {
        // The editable columns are the ones written in the edit colour.
        const int step = k == TableKey::Right ? 1 : -1;
        // Hidden columns and columns not drawn in the edit colour are skipped; running past the
        // fixed columns or the last column beeps.
        for (int c = col + step; c >= g.fixedCols() && c < g.cols(); c += step)
            if (!g.column(c).hidden && g.cell(row, c).fore == clrEditFore)
                return table_keys::moveTo(g, row, c, editing);
        return table_keys::beepAndEnd(c_.messages, editing);
    }
    return table_keys::typing(c_.messages, k, editing, editText, false, false);
}

}  // namespace ruvanta
