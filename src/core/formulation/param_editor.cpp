/*
 * Edits the one data row of the parameter grid. edit() checks a typed number with checkParam and
 * commits it. For the columns that the requirements depend on, it then calls putStandard, or
 * put수분요구량 for the water limits, so that the requirement table follows the new value. The 축종 and
 * 사양단계 columns skip the number check and go to chooseKind and chooseStage, which reload the stage
 * list or the stage defaults before recomputing. deleteKey puts one column back to its default,
 * and key() moves the cursor over the shown editable columns. Apart from the borrowed references,
 * the editor holds only the kindChosen callback.
 */
#include "formulation/param_editor.h"

#include "animals/group_params.h"
#include "formulation/group_params.h"
#include "formulation/requirement_writers.h"
#include "shell/messages.h"
#include "shell/numbers.h"
#include "shell/table_edit.h"

namespace ruvanta {

// TableEditor is given the worksheet's pGrid, so grid_ in every method below is the parameter
// table. The context struct is copied, but it holds references, so edits reach the window's own
// worksheet, messages and focus.
ParamEditor::ParamEditor(RationEditContext context, FarmDb& farm, RequirementResult& requirements,
                         std::function<void()> kindChosen)
    : TableEditor(context.ws.pGrid),
      c_(context),
      farm_(farm),
      requirements_(requirements),
      kindChosen_(std::move(kindChosen)) {}

// Every parameter change ends here, so the requirement table is rebuilt from the current
// parameters into the one requirements_ object the window shares.
void ParamEditor::putStandard(int kind) { put표준요구량(c_.ws, kind, requirements_); }

bool ParamEditor::edit(int row, int col, const std::string& text) {
    FormulationWorksheet& ws = c_.ws;
    // Only the parameter row is editable; any other cell is refused with false and nothing in the
    // worksheet changes.
    if (row != kParamRow || !canEdit(row, col)) return false;
    if (col == pcol::축종) {
        chooseKind(text);
        return true;
    }
    if (col == pcol::사양단계) {
        chooseStage(text);
        return true;
    }
    Grid& g = grid_;
    const std::string old = g.text(row, col);
    // Retyping the text the cell already shows counts as accepted but sets nothing, so unsaved
    // stays as it was.
    if (text == old) return true;
    const std::optional<double> entered = enteredNumber(text);
    // Text that enteredNumber cannot read is refused with a warning, and the focus is kept on the
    // parameter table so the entry can be corrected there.
    if (!entered) {
        c_.messages.show(kMsgNumberOnly, Icon::Warning);
        c_.focus = RationControl::ParamTable;
        return false;
    }
    // checkParam sees R(*entered, 2), while the cell below is given *entered as typed.
    double value = R(*entered, 2);
    if (!checkParam(ws, col, value, c_.messages)) {
        c_.focus = RationControl::ParamTable;
        return false;
    }
    // Blank text got past enteredNumber with a value, but the cell is cleared rather than given
    // that value.
    if (trim(text).empty())
        g.clearCell(row, col);
    else
        g.setValue(row, col, *entered);
    ws.unsaved = true;
    // In the columns below, a zero entry is then cleared, so a zero and a blank read the same
    // afterwards.
    bool zero = *entered == 0;
    switch (col) {
        case pcol::월령: {
            if (zero) g.clearCell(row, col);
            // paramStage gives a negative index when no stage is set; setAgeDefault runs only with
            // a stage and takes the age as an int through R(*entered, 0).
            int s = paramStage(ws);
            if (s >= 0) setAgeDefault(ws, s, static_cast<int>(R(*entered, 0)));
            putStandard(paramKind(ws));
            break;
        }
        case pcol::체중:
        case pcol::일당증체:
        case pcol::임신일수:
        case pcol::분만후일수:
        case pcol::산유량:
            if (zero) g.clearCell(row, col);
            putStandard(paramKind(ws));
            break;
        // The water limits feed only the 수분함량 requirement, so only put수분요구량 is redone, not the
        // whole standard.
        case pcol::수분하한:
        case pcol::수분상한:
            if (zero) g.clearCell(row, col);
            put수분요구량(ws);
            break;
        // Other columns, such as 급여두수 and 배합기용량, are stored with no recomputation.
        default:
            break;
    }
    return true;
}

void ParamEditor::chooseKind(const std::string& name) {
    FormulationWorksheet& ws = c_.ws;
    Grid& g = grid_;
    // Closing the list on the kind already shown does nothing, so a stage or defaults already set
    // are not reset.
    if (name == g.text(kParamRow, pcol::축종)) return;
    g.setText(kParamRow, pcol::축종, name);
    int code = ws.species.get축종코드(name);
    // A code of 0 or less is not a known kind. The callback is then skipped, but the columns and
    // the stage list are still set up for that code.
    if (code > 0 && kindChosen_) kindChosen_();
    ws.showParamCols(code);
    load사양단계(ws, farm_.db(), code);
    ws.unsaved = true;
    // With no stages for the kind, the stage cell and the requirements are left as they were.
    // Otherwise the first stage is selected and its defaults are loaded before the standard is
    // put.
    if (!ws.stages.empty()) {
        g.setText(kParamRow, pcol::사양단계, ws.stages.entries.front().name);
        setStageDefault(ws, 0);
        putStandard(code);
    }
}

void ParamEditor::chooseStage(const std::string& name) {
    FormulationWorksheet& ws = c_.ws;
    Grid& g = grid_;
    if (name == g.text(kParamRow, pcol::사양단계)) return;
    g.setText(kParamRow, pcol::사양단계, name);
    ws.unsaved = true;
    // seek사양단계 turns the chosen name into the stage index that setStageDefault expects.
    setStageDefault(ws, ws.stages.seek사양단계(name));
    putStandard(paramKind(ws));
}

void ParamEditor::deleteKey(int row, int col) {
    FormulationWorksheet& ws = c_.ws;
    if (row != kParamRow || !canEdit(row, col)) return;
    Grid& g = grid_;
    int kind = paramKind(ws);
    // v is read before any reset, so each case can skip the work when the cell already holds its
    // default.
    double v = g.value(row, col);
    switch (col) {
        // 월령, 체중 and 일당증체 all return to the current stage's defaults together. This case marks
        // unsaved and recomputes even when nothing differs.
        case pcol::월령:
        case pcol::체중:
        case pcol::일당증체: {
            ws.unsaved = true;
            int s = paramStage(ws);
            if (s >= 0) setStageDefault(ws, s);
            putStandard(kind);
            break;
        }
        case pcol::임신일수:
            if (v != 0) {
                g.clearCell(row, col);
                putStandard(kind);
            }
            break;
        case pcol::분만후일수:
            // Resetting 분만후일수 to 45 also sets 산유량 to getMilkYield for 45 days, because the yield
            // follows the days.
            if (v != 45) {
                g.setValue(row, col, 45);
                g.setNonZero(row, pcol::산유량, plainValue(getMilkYield(kind, 45)));
                putStandard(kind);
            }
            break;
        case pcol::산유량: {
            // The default of 산유량 depends on the days in the 분만후일수 cell, passed as an int through
            // R(..., 0).
            double m = getMilkYield(kind, static_cast<int>(R(g.value(row, pcol::분만후일수), 0)));
            if (v != m) {
                g.setNonZero(row, col, plainValue(m));
                putStandard(kind);
            }
            break;
        }
        case pcol::수분하한:
        case pcol::수분상한: {
            // 25 for the lower limit, 40 for the upper; the other limit follows when crossed.
            const bool lower = col == pcol::수분하한;
            const double reset = lower ? 25 : 40;
            const int other = lower ? pcol::수분상한 : pcol::수분하한;
            if (v != reset) {
                g.setValue(row, col, plainValue(reset));
                const double o = g.value(row, other);
                // For example, with 수분상한 at 20, Delete on 수분하한 sets it to 25. That is above 20, so
                // 수분상한 becomes 25 too and the pair stays ordered.
                if (lower ? reset > o : reset < o) g.setValue(row, other, plainValue(reset));
                ws.unsaved = true;
                put수분요구량(ws);
            }
            break;
        }
        case pcol::급여두수:
            if (v != 1) {
                g.setValue(row, col, 1);
                ws.unsaved = true;
            }
            break;
        case pcol::배합기용량:
            if (v != 1000) {
                g.setValue(row, col, 1000);
                ws.unsaved = true;
            }
            break;
        default:
            break;
    }
}

// listCell marks the kind and stage cells. While one of them is being edited, Enter and Up/Down
// fall through to typing, so they act on the open list instead of moving.
KeyResult ParamEditor::key(TableKey k, bool editing, const std::string& editText) {
    Grid& g = grid_;
    const int row = g.row(), col = g.col();
    const bool listCell = col == pcol::축종 || col == pcol::사양단계;
    // Scans from the current column in the direction of step, skipping hidden and non-editable
    // columns and never entering the fixed columns. It gives -1 at the table's edge.
    auto nextShownEditable = [&](int step) {
        for (int c = col + step; c >= g.fixedCols() && c < g.cols(); c += step)
            if (!g.column(c).hidden && g.isEditable(row, c)) return c;
        return -1;
    };
    if ((k == TableKey::Enter && (!editing || !listCell)) || (k == TableKey::Right && !editing) ||
        (k == TableKey::Left && !editing)) {
        int c = nextShownEditable(k == TableKey::Left ? -1 : 1);
        // At the last (or first) editable column the key beeps rather than wrapping around.
        return c < 0 ? table_keys::beepAndEnd(c_.messages, editing) : table_keys::moveTo(g, row, c, editing);
    }
    if ((k == TableKey::Up || k == TableKey::Down) && (!editing || !listCell)) {
        // nextEditableRow gives a negative row when no editable row lies that way, and the key
        // then ends in a beep.
        int rr = table_keys::nextEditableRow(g, row, col, k == TableKey::Down ? 1 : -1);
        return rr < 0 ? table_keys::beepAndEnd(c_.messages, editing)
                      : table_keys::moveTo(g, rr, col, editing);
    }
    // Every other key, and the keys a list cell keeps, are handled as typing.
    return table_keys::typing(c_.messages, k, editing, editText, true, true);
}

}  // namespace ruvanta
