#include "formulation/ration_window_model.h"

#include <cmath>
#include <exception>

#include "animals/group_params.h"
#include "formulation/evaluation.h"
#include "formulation/group_manage.h"
#include "formulation/group_params.h"
#include "formulation/group_store.h"
#include "formulation/load_checks.h"
#include "formulation/model_assembly.h"
#include "formulation/requirement_writers.h"
#include "formulation/solve.h"
#include "shell/numbers.h"

namespace ruvanta {

RationWindowModel::RationWindowModel(FarmDb& farm, Messages& messages, SolveRunOptions solveOptions)
    : paramTable({ws, messages, focus}, farm, requirements, [this] { enableKindCommands(true); }),
      requirementTable({ws, messages, focus}),
      ingredientTable({ws, messages, focus}),
      farm_(farm),
      messages_(messages),
      solveOptions_(std::move(solveOptions)) {}

TableEditor* RationWindowModel::editor(RationControl control) {
    switch (control) {
        case RationControl::ParamTable:
            return &paramTable;
        case RationControl::RequirementTable:
            return &requirementTable;
        case RationControl::IngredientTable:
            return &ingredientTable;
        default:
            return nullptr;
    }
}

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
    ws.unsaved = false;  // f_RationEdited stays: only the save and the ingredient refresh clear it
    cur축군명.clear();
    groups.clear();
    listIndex = -1;

    const GroupNames list = readGroupNames(farm_.db());
    groups = list.names;
    const int recent = list.recent;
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
        setRecentGroup(farm_.db(), name);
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
    unusable = !checkGroupLoad(ws, db, name, messages_);
    if (unusable) {
        enableKindCommands(false);
        calcButtonEnabled = false;
        ws.unsaved = false;
        ws.rationEdited = false;
        return;
    }
    loadParams(ws, db, name);
    load요구항목(ws, db, name, messages_);
    const bool nutrientsRead = loadNutrients(ws, db, messages_);
    load원료선택(ws, db, name);
    const bool compositionRead = loadComposition(ws, db, name, messages_);
    unusable = !nutrientsRead || !compositionRead;
    evalRation(ws, messages_);
    ws.pGrid.enabled = true;
    int kind = paramKind(ws);
    enableKindCommands(kind > 0);
    load사양단계(ws, db, kind);
    ws.unsaved = false;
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
    if (unusable) {
        messages_.show(kMsgGroupUnusable, Icon::Warning);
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
        evalRation(ws, messages_);
        ws.rationEdited = true;
    }
    messages_.beep();
    messages_.processEvents();
    stop();
    focus = actCtl;
}

void RationWindowModel::cmd저장_Click() {
    if (cur축군명.empty() || unusable) return;
    BusyGuard busy(messages_);
    // A part that could not be written keeps the window unsaved, so the user can try again.
    if (saveGroup(ws, farm_.db(), cur축군명, messages_)) {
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
    evalRation(ws, messages_);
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
    paramTable.putStandard(paramKind(ws));
}

void RationWindowModel::focusLost(RationControl control) {
    if (control == RationControl::GroupList || control == RationControl::ParamTable ||
        control == RationControl::RequirementTable || control == RationControl::IngredientTable)
        actCtl = control;
}

}  // namespace ruvanta
