/*
 * Carries out the requirement table's edits for the ration window. edit() checks a typed 요구량, 하한
 * or 상한 and writes it, deleteKey() empties or resets a cell, and key() moves Enter down the
 * editable rows while other keys follow the shared typing rules. Each accepted change runs set편차,
 * so the row's deviation follows at once, and sets the worksheet's unsaved flag. All three work on
 * rGrid, the grid the context's worksheet lends to the base editor.
 */
#include "formulation/requirement_editor.h"

#include "formulation/evaluation.h"
#include "formulation/requirement_writers.h"
#include "shell/messages.h"
#include "shell/numbers.h"
#include "shell/table_edit.h"

namespace ruvanta {

RequirementEditor::RequirementEditor(RationEditContext context)
    : TableEditor(context.ws.rGrid), c_(context) {}

bool RequirementEditor::edit(int row, int col, const std::string& text) {
    FormulationWorksheet& ws = c_.ws;
    Grid& g = grid_;
    // Only the three value columns of an editable row take text. Any other cell answers false, and
    // the view then keeps its editor open.
    if (col < rcol::요구량 || col > rcol::상한 || !canEdit(row, col)) return false;
    const std::string old = g.text(row, col);
    // Typing the same text again counts as done and sets no flag.
    if (text == old) return true;
    const std::optional<double> entered = enteredNumber(text);
    if (!entered) {
        c_.messages.show(kMsgNumberOnly, Icon::Warning);
        c_.focus = RationControl::RequirementTable;
        return false;
    }
    double value = R(*entered, 2);
    // p counts positions from the first requirement row. defaultLower, defaultUpper and the
    // worksheet's pos fields use the same index.
    int p = row - kReqFirstRow;
    if (col == rcol::요구량) {
        // A new requirement puts both limits back to their defaults, so this branch does no
        // comparison between limits.
        g.setValue(row, rcol::하한, plainValue(ws.defaultLower(p)));
        g.setValue(row, rcol::상한, plainValue(ws.defaultUpper(p)));
        // A new dry matter intake also rewrites the as-fed requirement: 20 with a moisture
        // requirement of 60 gives 20 / 40 * 100 = 50. The division is skipped when the moisture is
        // exactly 100.
        if (p == ws.pos건물섭취량 && ws.pos원물섭취량 >= 0 && ws.pos수분함량 >= 0) {
            double moisture = g.value(ws.reqRow(ws.pos수분함량), rcol::요구량);
            if (moisture != 100)
                g.setValue(ws.reqRow(ws.pos원물섭취량), rcol::요구량, R(value / (100 - moisture) * 100, 2));
        }
        FormulationWorksheet::fitColFormat(g, rcol::하한, 2);
        FormulationWorksheet::fitColFormat(g, rcol::상한, 2);
    } else if (col == rcol::하한 && value > g.value(row, rcol::상한)) {
        c_.messages.show(kMsgReqLowerAboveUpper, Icon::Warning);
        c_.focus = RationControl::RequirementTable;
        return false;
    } else if (col == rcol::상한 && g.value(row, rcol::하한) > value) {
        c_.messages.show(kMsgReqUpperBelowLower, Icon::Warning);
        c_.focus = RationControl::RequirementTable;
        return false;
    }
    g.setValue(row, col, value);
    // Comparing the shown text rather than the number means a value that displays as before
    // changes no flag. A value of 0 is then stored as an empty cell.
    if (g.text(row, col) != old) {
        if (value == 0) g.clearCell(row, col);
        ws.unsaved = true;
        set편차(ws, row);
        ws.status = CalcStatus::NeedsRecalc;
        FormulationWorksheet::fitColFormat(g, col, 2);
    }
    return true;
}

void RequirementEditor::deleteKey(int row, int col) {
    FormulationWorksheet& ws = c_.ws;
    Grid& g = grid_;
    if (col < rcol::요구량 || col > rcol::상한 || !canEdit(row, col)) return;
    int p = row - kReqFirstRow;
    if (col == rcol::요구량) {
        // Delete on a requirement that is already zero or empty changes nothing.
        if (g.value(row, col) != 0) {
            for (int c : {rcol::요구량, rcol::하한, rcol::상한}) g.clearCell(row, c);
            for (int c : {rcol::요구량, rcol::하한, rcol::상한}) FormulationWorksheet::fitColFormat(g, c, 2);
            set편차(ws, row);
            ws.unsaved = true;
        }
    } else if (g.value(row, col) != 0) {
        // Delete on a limit puts back its default for the position instead of emptying it.
        double d = col == rcol::하한 ? ws.defaultLower(p) : ws.defaultUpper(p);
        g.setNonZero(row, col, plainValue(d));
        FormulationWorksheet::fitColFormat(g, col, 2);
        set편차(ws, row);
        ws.unsaved = true;
    }
    // The ration is evaluated again and rationEdited is set after every Delete, including one that
    // changed nothing.
    evalRation(ws, c_.messages);
    ws.rationEdited = true;
}

KeyResult RequirementEditor::key(TableKey k, bool editing, const std::string& editText) {
    Grid& g = grid_;
    if (k == TableKey::Enter) {
        // Enter looks for the next editable row below in the same column. When there is none, the
        // cursor stays where it is and only an open editor is closed.
        int rr = table_keys::nextEditableRow(g, g.row(), g.col(), 1);
        if (rr >= 0) return table_keys::moveTo(g, rr, g.col(), editing);
        KeyResult stay;
        stay.endEdit = editing;
        return stay;
    }
    return table_keys::typing(c_.messages, k, editing, editText, false, false);
}

}  // namespace ruvanta
