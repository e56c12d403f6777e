#include "formulation/ration_window_model.h"

#include <SQLiteCpp/Statement.h>

#include <cmath>
#include <exception>

#include "animals/group_params.h"
#include "farmfile/pending_changes.h"
#include "formulation/evaluation.h"
#include "formulation/group_params.h"
#include "formulation/group_store.h"
#include "formulation/model_assembly.h"
#include "formulation/requirement_writers.h"
#include "formulation/solve.h"
#include "shell/numbers.h"

namespace ruvanta {

namespace {

std::string shown(double v) { return v == 0 ? std::string() : numberText(v); }

}  // namespace

RationWindowModel::RationWindowModel(FarmDb& farm, Messages& messages, SolveRunOptions solveOptions)
    : farm_(farm), messages_(messages), solveOptions_(std::move(solveOptions)) {}

const std::string& RationWindowModel::chosenGroup() const {
    static const std::string none;
    if (listIndex < 0 || listIndex >= static_cast<int>(groups.size())) return none;
    return groups[static_cast<size_t>(listIndex)];
}

void RationWindowModel::enableKindCommands(bool on) {
    ws.rGrid.enabled = on;
    ws.iGrid.enabled = on;
    commands.standard = commands.calculate = commands.select = commands.print = commands.printMenu = on;
    if (on) calcButtonEnabled = true;
}

void RationWindowModel::evaluate() { evalRation(ws, messages_); }

void RationWindowModel::keepCompPrice(int row) {
    const int i = row - kIngFirstRow;
    if (ws.pos단가 < 0 || i < 0 || i >= ws.ingredientCount() || row >= ws.comp.rows() ||
        ws.pos단가 >= ws.comp.cols() || ws.get원료구분(i) == k밑사료)
        return;
    double& stored = ws.comp(row, ws.pos단가);
    const double price = ws.iGrid.value(row, icol::단가);
    if (price == stored) return;
    stored = price;
    // Marked, so that the group's copy gets it even when the price save does not reach the
    // copy (a group saved for the first time has no copy rows yet).
    if (!ws.compMarked(row, ws.pos단가)) {
        ws.compMarked(row, ws.pos단가) = 1;
        ++ws.compChanges;
    }
}

// ---- Opening, the group list, loading ------------------------------------------------

void RationWindowModel::open() {
    if (!farm_.isOpen()) return;
    ws.species.load(farm_.db());
    load요구항목명(ws, farm_.db(), messages_);
    fill축군목록("");
    if (groups.empty()) messages_.show(kMsgNoGroups, Icon::Warning);
}

void RationWindowModel::fill축군목록(const std::string& name) {
    ws.setupTables();
    ws.pGrid.column(pcol::축종).comboList = ws.species.names();
    enableKindCommands(false);
    calcButtonEnabled = false;
    ws.unsaved = false;
    ws.rationEdited = false;
    cur축군명.clear();
    groups.clear();
    listIndex = -1;

    int recent = -1;
    SQLite::Statement q(farm_.db(), "select * FROM 축군명 order by 축군명");
    while (q.executeStep()) {
        groups.push_back(q.getColumn("축군명").getString());
        auto flag = q.getColumn("최근축군");
        if (!flag.isNull() && flag.getInt() != 0) recent = static_cast<int>(groups.size()) - 1;
    }
    if (groups.empty()) return;
    int chosen = -1;
    if (!name.empty())
        for (size_t i = 0; i < groups.size(); ++i)
            if (groups[i] == name) chosen = static_cast<int>(i);
    if (chosen < 0) chosen = recent >= 0 ? recent : 0;
    listIndex = chosen;
    select축군(groups[static_cast<size_t>(chosen)]);
}

bool RationWindowModel::select축군(const std::string& name) {
    auto showInList = [&](const std::string& n) {
        listIndex = -1;
        for (size_t i = 0; i < groups.size(); ++i)
            if (groups[i] == n) listIndex = static_cast<int>(i);
    };
    if (name == cur축군명) return true;
    if (ws.unsaved) {
        Answer a = askSave(kAskSaveSwitch);
        if (a == Answer::Cancel) {
            showInList(cur축군명);
            return false;
        }
        if (a == Answer::Yes) cmd저장_Click();
    }
    try {
        NestedChange tx(farm_.db());
        farm_.db().exec("update 축군명 set 최근축군 =  False");
        SQLite::Statement set(farm_.db(), "update 축군명 set 최근축군 = True where 축군명 = ?");
        set.bind(1, name);
        set.exec();
        tx.commit();
    } catch (const std::exception& e) {
        // The tables still show the previous group: it stays the current one, so a later
        // save cannot write its worksheet under the name that was chosen.
        messages_.show(std::string("최근축군 설정:") + e.what(), Icon::Error);
        showInList(cur축군명);
        return false;
    }
    cur축군명 = name;
    showInList(name);
    loadGroup(name);
    return true;
}

void RationWindowModel::loadGroup(const std::string& name) {
    SQLite::Database& db = farm_.db();
    // Start from empty tables, so nothing of the group shown before can remain.
    ws.setupTables();
    ws.pGrid.column(pcol::축종).comboList = ws.species.names();
    loadParams(ws, db, name);
    load요구항목(ws, db, name, messages_);
    loadNutrients(ws, db, messages_);
    load원료선택(ws, db, name);
    loadComposition(ws, db, name, messages_);
    evaluate();
    ws.pGrid.enabled = true;
    int kind = paramKind(ws);
    enableKindCommands(kind > 0);
    load사양단계(ws, db, kind);
    ws.unsaved = false;
    ws.rationEdited = false;
}

// ---- Commands ------------------------------------------------------------------------

void RationWindowModel::calc배합비() {
    calcButtonEnabled = false;
    messages_.setBusy(true);
    messages_.processEvents();
    auto stop = [&] {
        calcButtonEnabled = true;
        messages_.setBusy(false);
    };
    if (groups.empty()) {
        messages_.show(kMsgAddGroup, Icon::Warning);
        return stop();
    }
    if (ws.pGrid.text(kParamRow, pcol::축종).empty()) {
        messages_.show(kMsgChooseKind, Icon::Warning);
        return stop();
    }
    if (ws.ingredientCount() == 0) {
        messages_.show(kMsgChooseIngredients, Icon::Warning);
        return stop();
    }
    if (!checkAllParams(ws, messages_)) {
        focus = RationControl::ParamTable;
        return stop();
    }
    lastSolve = solveLp(ws, cur축군명, messages_, solveOptions_);
    if (lastSolve.outcome == SolveOutcome::Solved || lastSolve.outcome == SolveOutcome::Infeasible) {
        ws.status = lastSolve.success() ? CalcStatus::Done : CalcStatus::Infeasible;
        evaluate();
        ws.rationEdited = true;
    }
    messages_.beep();
    messages_.processEvents();
    stop();
    focus = actCtl;
}

void RationWindowModel::cmd저장_Click() {
    if (cur축군명.empty()) return;
    BusyGuard busy(messages_);
    SQLite::Database& db = farm_.db();
    bool ok = true;
    auto step = [&](const char* label, const std::function<void()>& f) {
        try {
            f();
        } catch (const std::exception& e) {
            messages_.show(std::string(label) + "\n" + e.what(), Icon::Error);
            ok = false;
        }
    };
    step("축군 저장 오류", [&] { saveParams(ws, db, cur축군명); });
    step("원료선택 저장 오류", [&] { save원료선택(ws, db, cur축군명); });
    if (!save원료가격(ws, db, cur축군명, messages_)) ok = false;
    if (ws.compChanges > 0) step("축군원료성분표 저장 오류", [&] { save축군원료성분표(ws, db, cur축군명); });
    if (!save요구항목(ws, db, cur축군명, messages_)) ok = false;
    // A part that could not be written keeps the window unsaved, so the user can try again.
    if (ok) {
        ws.unsaved = false;
        ws.rationEdited = false;
    }
}

Answer RationWindowModel::askSave(const std::string& text) {
    return messages_.ask(text, Buttons::YesNoCancel, Answer::Yes, Icon::None);
}

void RationWindowModel::flush원료() {
    BusyGuard busy(messages_);
    SQLite::Database& db = farm_.db();
    load원료선택(ws, db, cur축군명);
    loadComposition(ws, db, cur축군명, messages_);
    bool wasUnsaved = ws.unsaved;
    evaluate();
    ws.unsaved = wasUnsaved;
    ws.rationEdited = false;
    if (ws.iGrid.enabled) focus = RationControl::IngredientTable;
}

bool RationWindowModel::cmd원료_선택_Click(const std::function<bool()>& showSelection) {
    if (chosenGroup().empty() || cur축군명.empty()) {
        messages_.beep();
        messages_.show(kMsgRegisterGroupFirst, Icon::Warning);
        return false;
    }
    if (ws.rationEdited) {
        Answer a = askSave(kAskSave);
        if (a == Answer::Cancel) return false;
        if (a == Answer::Yes) cmd저장_Click();
    }
    if (showSelection && showSelection()) flush원료();
    return true;
}

bool RationWindowModel::cmd인쇄_Click(const std::function<void()>& showReport) {
    if (ws.status == CalcStatus::NeedsRecalc &&
        messages_.ask(kAskPrintAnyway, Buttons::YesNo, Answer::Yes, Icon::None) != Answer::Yes)
        return false;
    if (ws.unsaved) {
        Answer a = askSave(kAskSave);
        if (a == Answer::Cancel) return false;
        if (a == Answer::Yes) cmd저장_Click();
    }
    if (showReport) showReport();
    return true;
}

bool RationWindowModel::queryClose(CloseReason reason) {
    if (reason == CloseReason::System) {
        if (!cur축군명.empty()) cmd저장_Click();
        return true;
    }
    if (ws.unsaved) {
        Answer a = askSave(kAskSave);
        if (a == Answer::Cancel) return false;
        if (a == Answer::Yes)
            cmd저장_Click();
        else
            ws.unsaved = false;
    }
    return true;
}

void RationWindowModel::cmd표준_요구량_Click() {
    if (ws.pGrid.text(kParamRow, pcol::축종).empty()) {
        messages_.show(kMsgChooseKind, Icon::Warning);
        return;
    }
    int s = paramStage(ws);
    if (s >= 0) setStageDefault(ws, s);
    put표준요구량(ws, paramKind(ws));
}

void RationWindowModel::focusLost(RationControl control) {
    if (control == RationControl::GroupList || control == RationControl::ParamTable ||
        control == RationControl::RequirementTable || control == RationControl::IngredientTable)
        actCtl = control;
}

// ---- Parameter table -----------------------------------------------------------------

bool RationWindowModel::canEdit(const Grid& table, int row, int col) const {
    if (!table.enabled || row < table.fixedRows() || row >= table.rows() || col < 0 || col >= table.cols())
        return false;
    if (table.column(col).hidden) return false;
    return table.isEditable(row, col);
}

bool RationWindowModel::editParam(int row, int col, const std::string& text) {
    if (row != kParamRow || !canEdit(ws.pGrid, row, col)) return false;
    if (col == pcol::축종) {
        chooseKind(text);
        return true;
    }
    if (col == pcol::사양단계) {
        chooseStage(text);
        return true;
    }
    Grid& g = ws.pGrid;
    const std::string old = g.text(row, col);
    if (text == old) return true;
    double value = R(valueOf(text), 2);
    if (!checkParam(ws, col, value, messages_)) {
        focus = RationControl::ParamTable;
        return false;
    }
    g.setText(row, col, text);
    ws.unsaved = true;
    bool zero = valueOf(text) == 0;
    switch (col) {
        case pcol::월령: {
            if (zero) g.setText(row, col, "");
            int s = paramStage(ws);
            if (s >= 0) setAgeDefault(ws, s, static_cast<int>(R(valueOf(text), 0)));
            put표준요구량(ws, paramKind(ws));
            break;
        }
        case pcol::체중:
        case pcol::일당증체:
        case pcol::임신일수:
        case pcol::분만후일수:
        case pcol::산유량:
            if (zero) g.setText(row, col, "");
            put표준요구량(ws, paramKind(ws));
            break;
        case pcol::수분하한:
        case pcol::수분상한:
            if (zero) g.setText(row, col, "");
            put수분요구량(ws);
            break;
        default:
            break;
    }
    return true;
}

void RationWindowModel::chooseKind(const std::string& name) {
    Grid& g = ws.pGrid;
    if (name == g.text(kParamRow, pcol::축종)) return;
    g.setText(kParamRow, pcol::축종, name);
    int code = ws.species.get축종코드(name);
    if (code > 0) enableKindCommands(true);
    ws.showParamCols(code);
    load사양단계(ws, farm_.db(), code);
    ws.unsaved = true;
    if (!ws.stages.empty()) {
        g.setText(kParamRow, pcol::사양단계, ws.stages.entries.front().name);
        setStageDefault(ws, 0);
        put표준요구량(ws, code);
    }
}

void RationWindowModel::chooseStage(const std::string& name) {
    Grid& g = ws.pGrid;
    if (name == g.text(kParamRow, pcol::사양단계)) return;
    g.setText(kParamRow, pcol::사양단계, name);
    ws.unsaved = true;
    setStageDefault(ws, ws.stages.seek사양단계(name));
    put표준요구량(ws, paramKind(ws));
}

void RationWindowModel::deleteParam(int row, int col) {
    if (row != kParamRow || !canEdit(ws.pGrid, row, col)) return;
    Grid& g = ws.pGrid;
    int kind = paramKind(ws);
    double v = g.value(row, col);
    switch (col) {
        case pcol::월령:
        case pcol::체중:
        case pcol::일당증체: {
            ws.unsaved = true;
            int s = paramStage(ws);
            if (s >= 0) setStageDefault(ws, s);
            put표준요구량(ws, kind);
            break;
        }
        case pcol::임신일수:
            if (v != 0) {
                g.setText(row, col, "");
                put표준요구량(ws, kind);
            }
            break;
        case pcol::분만후일수:
            if (v != 45) {
                g.setText(row, col, "45");
                g.setText(row, pcol::산유량, shown(getMilkYield(kind, 45)));
                put표준요구량(ws, kind);
            }
            break;
        case pcol::산유량: {
            double m = getMilkYield(kind, static_cast<int>(R(g.value(row, pcol::분만후일수), 0)));
            if (v != m) {
                g.setText(row, col, shown(m));
                put표준요구량(ws, kind);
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
                g.setText(row, col, numberText(reset));
                const double o = g.value(row, other);
                if (lower ? reset > o : reset < o) g.setText(row, other, numberText(reset));
                ws.unsaved = true;
                put수분요구량(ws);
            }
            break;
        }
        case pcol::급여두수:
            if (v != 1) {
                g.setText(row, col, "1");
                ws.unsaved = true;
            }
            break;
        case pcol::배합기용량:
            if (v != 1000) {
                g.setText(row, col, "1000");
                ws.unsaved = true;
            }
            break;
        default:
            break;
    }
}

// ---- Requirement table ---------------------------------------------------------------

bool RationWindowModel::editRequirement(int row, int col, const std::string& text) {
    Grid& g = ws.rGrid;
    if (col < rcol::요구량 || col > rcol::상한 || !canEdit(g, row, col)) return false;
    const std::string old = g.text(row, col);
    if (text == old) return true;
    double value = R(valueOf(text), 2);
    int p = row - kReqFirstRow;
    if (col == rcol::요구량) {
        g.setText(row, rcol::하한, numberText(ws.defaultLower(p)));
        g.setText(row, rcol::상한, numberText(ws.defaultUpper(p)));
        if (p == ws.pos건물섭취량 && ws.pos원물섭취량 >= 0 && ws.pos수분함량 >= 0) {
            double moisture = g.value(ws.reqRow(ws.pos수분함량), rcol::요구량);
            if (moisture != 100)
                g.setText(ws.reqRow(ws.pos원물섭취량), rcol::요구량,
                          numberText(R(value / (100 - moisture) * 100, 2)));
        }
        FormulationWorksheet::fitColFormat(g, rcol::하한, 2);
        FormulationWorksheet::fitColFormat(g, rcol::상한, 2);
    } else if (col == rcol::하한 && value > g.value(row, rcol::상한)) {
        messages_.show(kMsgReqLowerAboveUpper, Icon::Warning);
        focus = RationControl::RequirementTable;
        return false;
    } else if (col == rcol::상한 && g.value(row, rcol::하한) > value) {
        messages_.show(kMsgReqUpperBelowLower, Icon::Warning);
        focus = RationControl::RequirementTable;
        return false;
    }
    g.setText(row, col, numberText(value));
    if (g.text(row, col) != old) {
        if (value == 0) g.setText(row, col, "");
        ws.unsaved = true;
        set편차(ws, row);
        ws.status = CalcStatus::NeedsRecalc;
        FormulationWorksheet::fitColFormat(g, col, 2);
    }
    return true;
}

void RationWindowModel::deleteRequirement(int row, int col) {
    Grid& g = ws.rGrid;
    if (col < rcol::요구량 || col > rcol::상한 || !canEdit(g, row, col)) return;
    int p = row - kReqFirstRow;
    if (col == rcol::요구량) {
        if (g.value(row, col) != 0) {
            for (int c : {rcol::요구량, rcol::하한, rcol::상한}) g.setText(row, c, "");
            for (int c : {rcol::요구량, rcol::하한, rcol::상한}) FormulationWorksheet::fitColFormat(g, c, 2);
            set편차(ws, row);
            ws.unsaved = true;
        }
    } else if (g.value(row, col) != 0) {
        double d = col == rcol::하한 ? ws.defaultLower(p) : ws.defaultUpper(p);
        g.setText(row, col, shown(d));
        FormulationWorksheet::fitColFormat(g, col, 2);
        set편차(ws, row);
        ws.unsaved = true;
    }
    evaluate();
    ws.rationEdited = true;
}

// ---- Ingredient table ----------------------------------------------------------------

bool RationWindowModel::editIngredient(int row, int col, const std::string& text) {
    Grid& g = ws.iGrid;
    if (row < kIngFirstRow || col < icol::단가 || col > icol::상한 || !canEdit(g, row, col)) return false;
    const std::string old = g.text(row, col);
    if (text == old) return true;
    double value = R(valueOf(text), col == icol::단가 ? 1 : 3);
    if (col == icol::하한 && g.value(row, icol::상한) < value) {
        messages_.show(kMsgIngLowerAboveUpper, Icon::Warning);
        focus = RationControl::IngredientTable;
        return false;
    }
    if (col == icol::상한 && g.value(row, icol::하한) > value) {
        messages_.show(kMsgIngUpperBelowLower, Icon::Warning);
        focus = RationControl::IngredientTable;
        return false;
    }
    g.setText(row, col, numberText(value));
    if (col == icol::단가) keepCompPrice(row);
    if (g.text(row, col) != old) {
        FormulationWorksheet::fitColFormat(g, col, col == icol::단가 ? 1 : 3);
        if (col != icol::단가) ws.status = CalcStatus::NeedsRecalc;
        evaluate();
        ws.rationEdited = true;
    }
    return true;
}

void RationWindowModel::deleteIngredient(int row, int col) {
    Grid& g = ws.iGrid;
    if (row < kIngFirstRow || col < icol::단가 || col > icol::상한 || !canEdit(g, row, col)) return;
    bool acted = false;
    switch (col) {
        case icol::단가:
        case icol::하한:
            if (g.value(row, col) != 0) {
                g.setText(row, col, "");
                if (col == icol::단가) keepCompPrice(row);
                FormulationWorksheet::fitColFormat(g, col, col == icol::단가 ? 1 : 3);
                acted = true;
            }
            break;
        case icol::상한:
            if (g.value(row, col) != 999) {
                g.setText(row, col, "999");
                FormulationWorksheet::fitColFormat(g, col, 3);
                acted = true;
            }
            break;
        case icol::배합량:
            g.setText(row, icol::배합량, "");
            g.setText(row, icol::배합비, "");
            FormulationWorksheet::fitColFormat(g, icol::배합량, 3);
            FormulationWorksheet::fitColFormat(g, icol::배합비, 3);
            acted = true;
            break;
        default:
            break;
    }
    if (!acted) return;
    ws.status = CalcStatus::NeedsRecalc;
    evaluate();
    ws.rationEdited = true;
}

// ---- Keys ----------------------------------------------------------------------------

namespace {

// The next row below (step 1) or above (step -1) whose cell in `col` is editable; -1 if none.
int nextEditableRow(const Grid& g, int row, int col, int step) {
    for (int r = row + step; r >= g.fixedRows() && r < g.rows(); r += step)
        if (g.isEditable(r, col)) return r;
    return -1;
}

// The next visible column to the right (step 1) or left (-1) in `row` that passes `ok`.
template <class Ok>
int nextColumn(const Grid& g, int row, int col, int step, Ok ok) {
    for (int c = col + step; c >= g.fixedCols() && c < g.cols(); c += step)
        if (!g.column(c).hidden && ok(row, c)) return c;
    return -1;
}

KeyResult beepAndEnd(Messages& messages, bool editing) {
    messages.beep();
    KeyResult r;
    r.beeped = true;
    r.endEdit = editing;
    return r;
}

}  // namespace

KeyResult RationWindowModel::key(RationControl table, TableKey k, bool editing, const std::string& editText) {
    Grid* g = table == RationControl::ParamTable         ? &ws.pGrid
              : table == RationControl::RequirementTable ? &ws.rGrid
              : table == RationControl::IngredientTable  ? &ws.iGrid
                                                         : nullptr;
    KeyResult r;
    if (!g) return r;
    const int row = g->row(), col = g->col();
    auto moveTo = [&](int newRow, int newCol) {
        g->setCursor(newRow, newCol);
        KeyResult m;
        m.moved = true;
        m.endEdit = editing;
        return m;
    };

    if (table == RationControl::ParamTable) {
        const bool listCell = col == pcol::축종 || col == pcol::사양단계;
        auto editable = [&](int rr, int cc) { return g->isEditable(rr, cc); };
        if ((k == TableKey::Enter && (!editing || !listCell)) || (k == TableKey::Right && !editing)) {
            int c = nextColumn(*g, row, col, 1, editable);
            return c < 0 ? beepAndEnd(messages_, editing) : moveTo(row, c);
        }
        if (k == TableKey::Left && !editing) {
            int c = nextColumn(*g, row, col, -1, editable);
            return c < 0 ? beepAndEnd(messages_, editing) : moveTo(row, c);
        }
        if ((k == TableKey::Up || k == TableKey::Down) && (!editing || !listCell)) {
            int rr = nextEditableRow(*g, row, col, k == TableKey::Down ? 1 : -1);
            return rr < 0 ? beepAndEnd(messages_, editing) : moveTo(rr, col);
        }
    } else {
        if (k == TableKey::Enter) {
            int rr = nextEditableRow(*g, row, col, 1);
            if (rr >= 0) return moveTo(rr, col);
            KeyResult stay;
            stay.endEdit = editing;
            return stay;
        }
        if (table == RationControl::IngredientTable && (k == TableKey::Left || k == TableKey::Right)) {
            auto editFore = [&](int rr, int cc) { return g->cell(rr, cc).fore == clrEditFore; };
            int c = nextColumn(*g, row, col, k == TableKey::Right ? 1 : -1, editFore);
            return c < 0 ? beepAndEnd(messages_, editing) : moveTo(row, c);
        }
    }

    // Typing.
    switch (k) {
        case TableKey::Digit:
        case TableKey::Backspace:
        case TableKey::Escape:
            r.pass = true;
            return r;
        case TableKey::Dot:
            r.pass = !editing || editText.find('.') == std::string::npos;
            break;
        case TableKey::Tab:
            r.pass = !editing;
            break;
        case TableKey::Space:
            r.pass = !editing && table == RationControl::ParamTable;
            break;
        case TableKey::Enter:
            r.pass = table == RationControl::ParamTable;
            break;  // a list cell's editor
        case TableKey::Left:
        case TableKey::Right:
        case TableKey::Up:
        case TableKey::Down:
            r.pass = true;
            return r;  // inside an editor or a list
        case TableKey::Other:
            break;
    }
    if (!r.pass) {
        messages_.beep();
        r.beeped = true;
    }
    return r;
}

}  // namespace ruvanta
