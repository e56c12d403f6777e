/*
 * Drives the ration window for one animal group. It keeps the group list, loads a group's stored
 * parameters, requirements, ingredients, extra limits and composition into the worksheet, runs the
 * calculation, and saves the result together with the prices it used. The usual path is open, then
 * fill축군목록, then select축군, then loadGroup; calc배합비 solves the problem and, when a ration is found,
 * stores the price and limit ranges that the tooltips read. The commands share the worksheet `ws`,
 * the repair plan `plan_`, the ranges `ranges_`, the calculation prices `calcPrices_` and the
 * `unusable` flag, and most of them run inside a ChangeNotice::Operation on `changed`.
 */
#include "formulation/ration_window_model.h"

#include <cmath>
#include <exception>

#include "animals/group_params.h"
#include "farmfile/engine_errors.h"
#include "farmfile/pending_changes.h"
#include "formulation/evaluation.h"
#include "formulation/extra_limit_store.h"
#include "formulation/extra_limits.h"
#include "formulation/group_manage.h"
#include "formulation/group_params.h"
#include "formulation/group_store.h"
#include "formulation/load_checks.h"
#include "formulation/model_assembly.h"
#include "formulation/ration_lines.h"
#include "formulation/requirement_writers.h"
#include "formulation/solve.h"
#include "formulation/stored_composition.h"
#include "shell/numbers.h"

namespace ruvanta {

// paramTable gets a callback that turns the kind-dependent commands on. All four table editors
// share the worksheet, the message sink and the `focus` field.
RationWindowModel::RationWindowModel(FarmDb& farm, Messages& messages, SolveRunOptions solveOptions)
    : paramTable({ws, messages, focus}, farm, requirements, [this] { enableKindCommands(true); }),
      requirementTable({ws, messages, focus}),
      ingredientTable({ws, messages, focus}),
      extraTable({ws, messages, focus}),
      farm_(farm),
      messages_(messages),
      solveOptions_(std::move(solveOptions)) {}

// Controls that are not tables, such as the group list or the calculate button, have no editor and
// give nullptr.
TableEditor* RationWindowModel::editor(RationControl control) {
    switch (control) {
        case RationControl::ParamTable:
            return &paramTable;
        case RationControl::RequirementTable:
            return &requirementTable;
        case RationControl::IngredientTable:
            return &ingredientTable;
        case RationControl::ExtraLimitTable:
            return &extraTable;
        default:
            return nullptr;
    }
}

// An out-of-range listIndex, such as -1 after an empty list, gives a static empty string, so the
// returned reference stays valid.
const std::string& RationWindowModel::chosenGroup() const {
    static const std::string none;
    if (listIndex < 0 || listIndex >= static_cast<int>(groups.size())) return none;
    return groups[static_cast<size_t>(listIndex)];
}

// Turning the commands off leaves calcButtonEnabled as it is. Callers that disable also clear it
// themselves (fill축군목록, loadGroup).
void RationWindowModel::enableKindCommands(bool on) {
    ws.rGrid.enabled = on;
    extraTable.table().enabled = on;
    ws.iGrid.enabled = on;
    commands.standard = commands.calculate = commands.select = commands.print = commands.printMenu = on;
    if (on) calcButtonEnabled = true;
}

// ---- Opening, the group list, loading ------------------------------------------------

void RationWindowModel::open() {
    // Species and requirement item names are loaded before the list, because fill축군목록 puts the
    // species names into the 축종 combo.
    const ChangeNotice::Operation operation(changed);
    if (!farm_.isOpen()) return;
    ws.species.load(farm_.db());
    load요구항목명(ws, farm_.db(), messages_);
    fill축군목록("");
    if (groups.empty()) messages_.show(kMsgNoGroups, Icon::Warning);
}

void RationWindowModel::fill축군목록(const std::string& name) {
    const ChangeNotice::Operation operation(changed);
    // Clearing cur축군명 and the unsaved flag first means select축군 neither returns early on the same
    // name nor asks to save: a list refresh reloads the group and drops unsaved edits.
    plan_ = {};
    ranges_.reset();
    ws.setupTables();
    extraTable.refresh();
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
    // A group is chosen by name if it is found (for duplicate names the last match wins).
    // Otherwise the stored recent index is used when it is non-negative, else the first group; for
    // example, an empty name with recent 2 selects groups[2].
    int chosen = -1;
    if (!name.empty())
        for (size_t i = 0; i < groups.size(); ++i)
            if (groups[i] == name) chosen = static_cast<int>(i);
    if (chosen < 0) chosen = recent >= 0 ? recent : 0;
    listIndex = chosen;
    select축군(groups[static_cast<size_t>(chosen)]);
}

// Returns false when the switch is refused or fails, and puts the list highlight back on the group
// still shown. Choosing the current group again does nothing and returns true.
bool RationWindowModel::select축군(const std::string& name) {
    const ChangeNotice::Operation operation(changed);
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
        if (a == Answer::Yes && !cmd저장_Click()) {
            showInList(cur축군명);  // a failed save keeps the group and its edits
            return false;
        }
    }
    try {
        setRecentGroup(farm_.db(), name);
    } catch (const std::exception& e) {
        // The tables still show the previous group: it stays the current one, so a later
        // save cannot write its worksheet under the name that was chosen.
        messages_.show(std::string("최근축군 설정:") + engineErrorText(e), Icon::Error);
        showInList(cur축군명);
        return false;
    }
    // The new name becomes current only after the recent group is written, and before loadGroup,
    // which reads and saves under it.
    cur축군명 = name;
    showInList(name);
    loadGroup(name);
    return true;
}

void RationWindowModel::loadGroup(const std::string& name) {
    const ChangeNotice::Operation operation(changed);
    SQLite::Database& db = farm_.db();
    plan_ = {};
    ranges_.reset();
    calcPrices_.reset();
    // Start from empty tables, so nothing of the group shown before can remain.
    ws.setupTables();
    ws.pGrid.column(pcol::축종).comboList = ws.species.names();
    StoredComposition read;  // read once, by the check, for the load
    // When held prices exist, the load check reads through them.
    unusable = !checkGroupLoad(ws, db, name, messages_, &read, heldPrices_ ? &heldPrices_->reads() : nullptr);
    if (unusable) {
        extraTable.refresh();
        enableKindCommands(false);
        calcButtonEnabled = false;
        ws.unsaved = false;
        ws.rationEdited = false;
        return;
    }
    // Loading order matters: the parameters and requirement items first, then nutrients,
    // ingredient choice and extra limits, and last the composition from the data the check already
    // read. Afterwards `unusable` also reflects whether nutrients and composition could be read.
    loadParams(ws, db, name);
    load요구항목(ws, db, name, messages_);
    const bool nutrientsRead = loadNutrients(ws, db, messages_);
    load원료선택(ws, db, name);
    ws.extraLimits = readExtraLimits(db, name);
    const bool compositionRead = loadComposition(ws, db, messages_, read);
    unusable = !nutrientsRead || !compositionRead;
    // Extra names are read from the database unless both held prices and held names are present.
    if (!heldPrices_ || !heldNames_) heldNames_ = extraNamesOf(db);
    extraTable.setNames(*heldNames_);
    // A ration calculated at other prices than the group's now needs a new calculation.
    if (!unusable && ws.status == CalcStatus::Saved && pricesChangedSinceCalc(ws, readCalcPrices(db, name)))
        ws.status = CalcStatus::NeedsRecalc;
    evalRation(ws, messages_);
    extraTable.refresh();
    ws.pGrid.enabled = true;
    // A kind of 0 or less leaves the requirement, ingredient and extra tables and the kind
    // commands disabled.
    int kind = paramKind(ws);
    enableKindCommands(kind > 0);
    load사양단계(ws, db, kind);
    // Filling the tables is not an edit, so the group loaded here counts as saved.
    ws.unsaved = false;
}

// ---- Commands ------------------------------------------------------------------------

void RationWindowModel::calc배합비() {
    const ChangeNotice::Operation operation(changed);
    // The button is disabled and the busy state shown before any check, and processEvents lets the
    // window show this. Each early return goes through stop(), which undoes both.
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
    // The previous plan and ranges are dropped before solving, so none of them outlive this
    // calculation.
    plan_ = {};
    ranges_.reset();
    LpProblem problem;
    lastSolve = solveLp(ws, cur축군명, messages_, problem, solveOptions_);
    // Only Solved and Infeasible outcomes change the status and the evaluated ration; any other
    // outcome leaves the worksheet as it was.
    if (lastSolve.outcome == SolveOutcome::Solved || lastSolve.outcome == SolveOutcome::Infeasible) {
        ws.status = lastSolve.success() ? CalcStatus::Done : CalcStatus::Infeasible;
        evalRation(ws, messages_);
        ws.rationEdited = true;
        // The prices used by this calculation are kept so that the next save can write them with
        // the group.
        calcPrices_ = worksheetPrices(ws);
        if (ws.status == CalcStatus::Done) computeRanges(problem, lastSolve.solution);
        extraTable.refresh();
    }
    messages_.beep();
    messages_.processEvents();
    stop();
    // Focus returns to the last table or list recorded by focusLost.
    focus = actCtl;
}

bool RationWindowModel::cmd저장_Click() {
    const ChangeNotice::Operation operation(changed);
    // With no current group, or one that could not be loaded, there is nothing to write, and true
    // lets the calling command go on.
    if (cur축군명.empty() || unusable) return true;
    BusyGuard busy(messages_);
    // A part that could not be written keeps the window unsaved, so the user can try again.
    if (!calcPrices_) {
        if (!saveGroup(ws, farm_.db(), cur축군명, messages_, heldPrices_)) return false;
    } else {
        // With the prices of the calculation, all or nothing.
        try {
            NestedChange save(farm_.db());
            if (!saveGroup(ws, farm_.db(), cur축군명, messages_, heldPrices_)) return false;
            writeCalcPrices(farm_.db(), cur축군명, *calcPrices_);
            save.commit();
        } catch (const std::exception& e) {
            messages_.show(std::string("축군 저장 오류\n") + engineErrorText(e), Icon::Error);
            return false;
        }
    }
    // The flags are cleared only after every part was written.
    ws.unsaved = false;
    ws.rationEdited = false;
    return true;
}

Answer RationWindowModel::askSave(const std::string& text) {
    return messages_.ask(text, Buttons::YesNoCancel, Answer::Yes, Icon::None);
}

// Reloads the ingredient choice and the stored composition after the ingredient selection changed.
// The unsaved flag is kept as it was before evaluation, so this refresh alone does not mark the
// window unsaved.
void RationWindowModel::flush원료() {
    const ChangeNotice::Operation operation(changed);
    BusyGuard busy(messages_);
    SQLite::Database& db = farm_.db();
    load원료선택(ws, db, cur축군명);
    calcPrices_.reset();  // the calculated rows are replaced by the stored ones
    loadComposition(ws, db, cur축군명, messages_);
    bool wasUnsaved = ws.unsaved;
    evalRation(ws, messages_);
    ws.unsaved = wasUnsaved;
    ws.rationEdited = false;
    if (ws.iGrid.enabled) focus = RationControl::IngredientTable;
}

bool RationWindowModel::cmd원료_선택_Click(const std::function<bool()>& showSelection) {
    const ChangeNotice::Operation operation(changed);
    if (chosenGroup().empty() || cur축군명.empty()) {
        messages_.beep();
        messages_.show(kMsgRegisterGroupFirst, Icon::Warning);
        return false;
    }
    // The question depends on rationEdited rather than unsaved, because the refresh after the
    // selection replaces calculated rows with the stored ones.
    if (ws.rationEdited) {
        Answer a = askSave(kAskSave);
        if (a == Answer::Cancel) return false;
        if (a == Answer::Yes && !cmd저장_Click()) return false;
    }
    if (showSelection && showSelection()) flush원료();
    return true;
}

bool RationWindowModel::cmd인쇄_Click(const std::function<void()>& showReport) {
    const ChangeNotice::Operation operation(changed);
    // A ration that needs a new calculation is printed only if the user confirms this first.
    if (ws.status == CalcStatus::NeedsRecalc &&
        messages_.ask(kAskPrintAnyway, Buttons::YesNo, Answer::Yes, Icon::None) != Answer::Yes)
        return false;
    if (ws.unsaved) {
        Answer a = askSave(kAskSave);
        if (a == Answer::Cancel) return false;
        if (a == Answer::Yes && !cmd저장_Click()) return false;
    }
    if (showReport) showReport();
    return true;
}

bool RationWindowModel::queryClose(CloseReason reason) {
    const ChangeNotice::Operation operation(changed);
    // A system close saves without asking and closes whatever the save returns.
    if (reason == CloseReason::System) {
        if (!cur축군명.empty()) cmd저장_Click();
        return true;
    }
    if (ws.unsaved) {
        Answer a = askSave(kAskSave);
        if (a == Answer::Cancel) return false;
        if (a == Answer::Yes) {
            if (!cmd저장_Click()) return false;  // the window stays with its edits
        } else {
            // Choosing No discards the edits: the window may close without asking again.
            ws.unsaved = false;
        }
    }
    return true;
}

void RationWindowModel::cmd표준_요구량_Click() {
    const ChangeNotice::Operation operation(changed);
    if (ws.pGrid.text(kParamRow, pcol::축종).empty()) {
        messages_.show(kMsgChooseKind, Icon::Warning);
        return;
    }
    // The stage default is set before the weight check, so it is applied even when no figures
    // follow.
    int s = paramStage(ws);
    if (s >= 0) setStageDefault(ws, s);
    // Without a weight there is nothing to compute from: the figures in the table would be
    // those of the last group computed.
    if (!(ws.pGrid.value(kParamRow, pcol::체중) > 0)) {
        messages_.show(kMsgStandardNeedsWeight, Icon::Warning);
        focus = RationControl::ParamTable;
        return;
    }
    paramTable.putStandard(paramKind(ws));
}

void RationWindowModel::focusLost(RationControl control) {
    // Only these five controls are remembered, so focus never returns to a button after a
    // calculation.
    if (control == RationControl::GroupList || control == RationControl::ParamTable ||
        control == RationControl::RequirementTable || control == RationControl::IngredientTable ||
        control == RationControl::ExtraLimitTable)
        actCtl = control;
}

// ---- The repair plan and the ranges ------------------------------------------------

namespace {

const char* sideText(bool upper) { return upper ? "상한" : "하한"; }
// Percentages and amounts use two decimals, matching the requirement table, and kg uses three,
// matching the ingredient table.
std::string pct(double v) { return formatNumber(v, "#,##0.00"); }
std::string amount(double v) { return formatNumber(v, "#,##0.00"); }
std::string kg(double v) { return formatNumber(v, "#,##0.000"); }

// "lo ~ hi", "lo 이상", "hi 이하" of an interval with at least one end, with its unit.
std::string interval(const std::optional<double>& lo, const std::optional<double>& hi,
                     const std::string& unit, std::string (*shown)(double)) {
    // For example, lo 1200 with no hi and unit "원/kg" gives "1,200.00 원/kg 이상". Callers pass at
    // least one end.
    const std::string u = unit.empty() ? std::string() : " " + unit;
    if (lo && hi) return shown(*lo) + " ~ " + shown(*hi) + u;
    if (lo) return shown(*lo) + u + " 이상";
    return shown(*hi) + u + " 이하";
}

// Which end of an interval is open, for the tooltips.
std::string openEnd(const std::optional<double>& lo, const std::optional<double>& hi) {
    // When both ends are open, only the lower-end text is returned; the tooltips return before
    // that case.
    if (!lo) return std::string(", ") + kNoLowerEnd;
    if (!hi) return std::string(", ") + kNoUpperEnd;
    return {};
}

}  // namespace

bool RationWindowModel::repairEnabled() const {
    // The plan is offered only after an infeasible calculation, for a usable current group, and
    // while the calculate button is enabled (not during a calculation, and with a kind chosen).
    return ws.status == CalcStatus::Infeasible && !unusable && !cur축군명.empty() && calcButtonEnabled;
}

bool RationWindowModel::cmd조정안_보기_Click() {
    const ChangeNotice::Operation operation(changed);
    if (!repairEnabled()) return false;
    {
        // The busy state ends before any message is shown, because the guard's scope closes first.
        BusyGuard busy(messages_);
        messages_.processEvents();
        plan_ = planRepair(ws);
    }
    // A plan that cannot be found or gives no ration is discarded, so repairView and
    // applyRepairPlan see nothing.
    if (!plan_.found || !plan_.feasible) {
        plan_ = {};
        messages_.show(kMsgNoRepairPlan, Icon::Information);
        return false;
    }
    return true;
}

RepairView RationWindowModel::repairView() const {
    RepairView view;
    if (!plan_.found) return view;
    // Requirement and extra limit changes share one list, with requirements first. Extra changes
    // have no percent columns, and a unit is looked up only for an index still inside the
    // worksheet.
    for (const RequirementChange& c : plan_.changes) {
        RepairLine line;
        line.item = c.name;
        line.side = sideText(c.upper);
        line.fromPct = pct(c.fromPct);
        line.toPct = pct(c.toPct);
        line.from = amount(c.from);
        line.to = amount(c.to);
        if (c.item >= 0 && c.item < static_cast<int>(ws.items.size()))
            line.unit = ws.items[static_cast<size_t>(c.item)].unit;
        view.requirements.push_back(std::move(line));
    }
    for (const ExtraLimitChange& c : plan_.extraChanges) {
        RepairLine line;
        line.item = c.name;
        line.side = sideText(c.upper);
        line.from = amount(c.from);
        line.to = amount(c.to);
        if (c.limit >= 0 && c.limit < static_cast<int>(ws.extraLimits.size()))
            line.unit = extraUnit(ws, ws.extraLimits[static_cast<size_t>(c.limit)]);
        view.requirements.push_back(std::move(line));
    }
    for (const IngredientChange& c : plan_.ingredientChanges) {
        RepairLine line;
        line.item = c.name;
        line.side = sideText(c.upper);
        line.from = kg(c.from);
        line.to = kg(c.to);
        line.unit = "kg";
        view.ingredients.push_back(std::move(line));
    }
    if (plan_.feasible) view.cost = formatNumber(plan_.cost, "#,##0.00");
    return view;
}

bool RationWindowModel::applyRepairPlan() {
    const ChangeNotice::Operation operation(changed);
    // Applying requires the status to still be Infeasible, so a plan from before a later
    // recalculation is not written.
    if (!plan_.found || !plan_.feasible || ws.status != CalcStatus::Infeasible) return false;
    applyRepair(ws, plan_);
    // Each changed requirement row gets its deviation recomputed. The columns are then widened to
    // two and three decimals, so the rounded limits of the plan show in full.
    for (const RequirementChange& c : plan_.changes) set편차(ws, ws.reqRow(c.item));
    FormulationWorksheet::fitColFormat(ws.rGrid, rcol::하한, 2);
    FormulationWorksheet::fitColFormat(ws.rGrid, rcol::상한, 2);
    FormulationWorksheet::fitColFormat(ws.iGrid, icol::하한, 3);
    FormulationWorksheet::fitColFormat(ws.iGrid, icol::상한, 3);
    evalRation(ws, messages_);
    extraTable.refresh();
    ws.rationEdited = true;
    plan_ = {};
    // The plan is cleared and focus moves to the calculate button, because the written limits need
    // a new calculation.
    focus = RationControl::CalcButton;
    return true;
}

void RationWindowModel::computeRanges(const LpProblem& problem, const LpSolution& solved) {
    // From the calculation's own final basis: nothing is solved again.
    ranges_ = rangeRation(ws, problem, solved);
    // A snapshot of the inputs is taken together with the ranges, so rangesCurrent can tell later
    // whether they still describe the sheet.
    rangedInputs_ = problemInputs();
}

std::vector<CellValue> RationWindowModel::problemInputs() const {
    // Some changes leave the status at "계산 완료" (a Delete in the requirement table, a
    // moisture limit, a price): the ranges then belong to a problem no longer shown.
    std::vector<CellValue> inputs;
    if (kParamRow < ws.pGrid.rows())
        for (int c = 0; c < ws.pGrid.cols(); ++c) inputs.push_back(ws.pGrid.cell(kParamRow, c).value);
    for (int r = kReqFirstRow; r < ws.rGrid.rows(); ++r)
        for (int c : {rcol::요구량, rcol::하한, rcol::상한}) inputs.push_back(ws.rGrid.cell(r, c).value);
    for (int r = kIngFirstRow; r < ws.iGrid.rows(); ++r)
        for (int c : {icol::원료명, icol::단가, icol::하한, icol::상한})
            inputs.push_back(ws.iGrid.cell(r, c).value);
    // An extra limit is kept by its definition (name, measure and bounds) as one text.
    for (const ExtraLimit& l : ws.extraLimits) inputs.push_back(l.name + "\t" + extraLimitText(l));
    return inputs;
}

bool RationWindowModel::rangesCurrent() const {
    // For example, a price edit keeps the status at Done, but the snapshot no longer matches and
    // the range tooltips disappear.
    return ranges_ && ws.status == CalcStatus::Done && problemInputs() == rangedInputs_;
}

std::string RationWindowModel::priceTip(int entry) const {
    // Reached only through cellTip after rangesCurrent, so ranges_ holds a value here. An unnamed
    // entry gets no tip.
    if (entry < 0 || entry >= static_cast<int>(ranges_->price.size())) return {};
    if (ws.ingredients[static_cast<size_t>(entry)].name.empty()) return {};
    const LpRange r = shownPriceRange(ranges_->price[static_cast<size_t>(entry)]);
    const std::optional<double>& lo = r.lo;
    // With both ends open, the ration stays optimal at any price of this ingredient.
    if (!lo && !r.hi) return "이 원료의 단가가 얼마로 바뀌어도 지금의 배합비가 최적입니다.";
    return "단가 범위: " + interval(lo, r.hi, "원/kg", amount) + openEnd(lo, r.hi) +
           "\n이 원료의 단가가 이 범위 안에서 바뀌면 지금의 배합비가 그대로 최적입니다."
           "\n다른 원료의 단가는 그대로일 때의 범위입니다.";
}

std::string RationWindowModel::limitTip(int item) const {
    if (item < 0 || item >= static_cast<int>(ranges_->limit.size())) return {};
    const auto& r = ranges_->limit[static_cast<size_t>(item)];
    if (!r || (!r->lo && !r->hi)) return {};
    const int row = ws.reqRow(item);
    std::string side = trim(ws.rGrid.text(row, rcol::상태));
    const std::string title = side.empty() ? "제한 범위: " : "제한 범위(" + side + "): ";
    if (side.empty()) side = "제한";
    // Percentages are converted into the item's unit using the row's requirement. For example,
    // requirement 12.5 with a range of 95 ~ 110 % gives 11.875 ~ 13.75. The units are left out
    // when the requirement is not positive or the unit is already %.
    const double requirement = orZero(cellFigure(ws.rGrid, row, rcol::요구량));
    auto inUnits = [&](const std::optional<double>& v) -> std::optional<double> {
        if (!v) return std::nullopt;
        return *v * requirement / 100;
    };
    const std::string& unit = ws.items[static_cast<size_t>(item)].unit;
    std::string tip = title + interval(r->lo, r->hi, "%", pct);
    if (requirement > 0 && !unit.empty() && unit != "%")
        tip += " (" + interval(inUnits(r->lo), inUnits(r->hi), unit, amount) + ")";
    tip += openEnd(r->lo, r->hi);
    tip += "\n" + side + "이 이 범위 안에서 바뀌는 동안 잠재가가 그대로 유지됩니다.";
    return tip;
}

std::string RationWindowModel::cellTip(RationControl table, int row, int col) const {
    // The deviation tip does not depend on the ranges. The other tips need current ranges and turn
    // grid rows into entry or item indexes by subtracting the first data row.
    if (table == RationControl::RequirementTable && col == rcol::편차) return deviationNotHeld(ws, row);
    if (!rangesCurrent()) return {};
    if (table == RationControl::IngredientTable && col == icol::단가 && row >= kIngFirstRow)
        return priceTip(row - kIngFirstRow);
    if (table == RationControl::RequirementTable && col == rcol::잠재가 && row >= kReqFirstRow)
        return limitTip(row - kReqFirstRow);
    return {};
}

}  // namespace ruvanta
