#pragma once
// The ration calculation window without its widgets: the worksheet, the group list, the
// enabled state of the commands, the focus, the window's requirement figures, and every
// command of the window. Each of its three editable tables has its own editor
// (paramTable, requirementTable, ingredientTable: edit, Delete key, keys); the SQL lives
// in the group store and group management files.
//
// This is the pattern for every window model:
//   - the model owns its state (here the worksheet and the requirement figures), nothing
//     process-wide;
//   - one TableEditor per editable table, lent the model's worksheet, messages and focus;
//   - commands are plain member functions that ask and tell through Messages only;
//   - reading and writing the farm file goes through functions of the store files, every
//     write all-or-nothing (NestedChange);
//   - queryClose(CloseReason) answers true when the window may close.
// The Qt window copies texts into these calls and shows the tables; it holds no rules.
//
// How the Qt ration window uses it:
//   open()                      first activation (loads the group list and its group)
//   select축군(name)            the group list's choice changed; false = stay on the old one
//   paramTable / requirementTable / ingredientTable
//                               editor(control) gives the one of a control; a view asks
//                               canEdit before opening an editor, edit() when the editor
//                               closes (false: keep it open), deleteKey() for Delete, key()
//                               for every key (KeyResult says pass/move/beep/end the edit)
//   paramTable.chooseKind/chooseStage   the kind and stage lists
//   calc배합비(), cmd저장_Click(), cmd표준_요구량_Click(), cmd원료_선택_Click(show),
//   cmd인쇄_Click(show)         the buttons
//   repairEnabled(), cmd조정안_보기_Click(), repairView(), applyRepairPlan()
//                               조정안 보기 of an infeasible group, and 조정안 적용
//   cellTip(control, row, col)  the tooltip of a price or 잠재가 cell (ranges of the ration)
//   focusLost(control)          a table or the list lost the focus (actCtl)
//   queryClose(reason)          the window is asked to close
//   ws, groups, listIndex, commands, calcButtonEnabled, saveEnabled(), focus
//                               what the window shows; `changed` tells it when a command
//                               (or an operation on the groups) has ended
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "animals/requirements.h"
#include "farmfile/farm_db.h"
#include "formulation/calc_prices.h"
#include "formulation/extra_limit_editor.h"
#include "formulation/ingredient_editor.h"
#include "formulation/param_editor.h"
#include "formulation/ration_edit_context.h"
#include "formulation/ration_repair.h"
#include "formulation/requirement_editor.h"
#include "formulation/worksheet.h"
#include "lp/solve_run.h"
#include "shell/change_notice.h"
#include "shell/close_reason.h"
#include "shell/messages.h"

namespace ruvanta {

class HeldPriceCopies;

// Commands that need a group with a kind (the tables' enabled state is on their grids).
struct RationCommands {
    bool standard = false;   // 표준 요구량
    bool calculate = false;  // 배합비 계산(F5)
    bool select = false;     // 원료 선택
    bool print = false;      // print button
    bool printMenu = false;  // the main window's 인쇄(&P)
};

// Message texts of the window (the tables' own are in their editors' headers).
inline constexpr const char* kMsgNoGroups =
    "등록된 축군이 없습니다.\n축군메뉴를 클릭하여 축군등록을 하십시오.";
inline constexpr const char* kMsgAddGroup = "축군을 추가하십시오.";
inline constexpr const char* kMsgStandardNeedsWeight =
    "평균체중이 없어 표준 요구량을 계산할 수 없습니다. 평균체중을 입력하십시오.";
inline constexpr const char* kMsgChooseIngredients = "원료선택을 하십시오.";
inline constexpr const char* kMsgRegisterGroupFirst = "먼저 축군을 등록하십시오.";
inline constexpr const char* kAskSaveSwitch = "현재 계산중인 축군의 변경된 자료를 저장할까요?";
inline constexpr const char* kAskSave = "변경된 자료를 저장할까요?";
inline constexpr const char* kAskPrintAnyway = "재계산이 필요한 상태입니다. 그래도 인쇄할까요?";
inline constexpr const char* kMsgNoRepairPlan =
    "제한을 조정해도 배합비를 구할 수 없습니다.\n원료 선택과 원료의 하한·상한을 확인하십시오.";

// One line of the repair plan as the plan dialog shows it: the texts of its columns.
struct RepairLine {
    std::string item;     // 요구항목, or 원료명 for an ingredient limit
    std::string side;     // "하한" or "상한"
    std::string fromPct;  // the limit now, % of the requirement (empty for an ingredient)
    std::string toPct;    // the proposed limit, % of the requirement (empty for an ingredient)
    std::string from;     // the limit now in the item's unit (kg for an ingredient)
    std::string to;       // the proposed limit in the same unit
    std::string unit;     // the item's unit ("kg" for an ingredient)
};

// The repair plan as the dialog shows it.
struct RepairView {
    std::vector<RepairLine> requirements;  // requirement limits to change
    std::vector<RepairLine> ingredients;   // ingredient limits to change too (second tier)
    std::string cost;                      // 배합비용 of the plan's ration, won per head and day
};

class RationWindowModel {
public:
    // `solveOptions` chooses the log folder and clock of the solves (default: the user's).
    RationWindowModel(FarmDb& farm, Messages& messages, SolveRunOptions solveOptions = {});
    RationWindowModel(const RationWindowModel&) = delete;
    RationWindowModel& operator=(const RationWindowModel&) = delete;

    FormulationWorksheet ws;                     // the four tables and their lists
    std::string cur축군명;                       // the group on display; empty when none
    std::vector<std::string> groups;             // the group list, in name order
    int listIndex = -1;                          // the list's chosen entry, -1 = none
    RationCommands commands;                     // enabled state of the commands that need a kind
    bool calcButtonEnabled = false;              // 배합비 계산(F5) itself (off while calculating)
    RationControl focus = RationControl::None;   // where the focus is
    RationControl actCtl = RationControl::None;  // where it returns after a calculation
    SolveRunResult lastSolve;                    // the outcome of the last calculation
    // The group on display could not be read whole (a read error or a value no user could
    // type): its tables stay empty, and it is neither calculated nor saved.
    bool unusable = false;
    // The window's requirement figures: a computation that stops early leaves the previous
    // figures, which are then written again.
    RequirementResult requirements;
    // Announced at the end of each command and operation on the group (the window listens).
    ChangeNotice changed;

    // ---- The three editable tables ---------------------------------------------------
    ParamEditor paramTable;
    RequirementEditor requirementTable;
    IngredientEditor ingredientTable;
    // The extra limits of the group (a table of its own beside the requirement table).
    ExtraLimitEditor extraTable;
    // The editor of a table control; nullptr for the other controls.
    TableEditor* editor(RationControl control);

    bool saveEnabled() const { return ws.unsaved; }  // the save button
    const std::string& chosenGroup() const;          // the list's chosen name, or ""
    FarmDb& farm() { return farm_; }
    Messages& messages() { return messages_; }

    // ---- Opening, the group list, loading --------------------------------------------
    // First activation: the kinds, the requirement items, the group list (and its group).
    void open();
    // Resets the worksheet and refills the group list, then chooses `name`, else the
    // recent group, else the first one.
    void fill축군목록(const std::string& name);
    // The list's choice changed to `name` (asks about unsaved changes, records the recent
    // group, loads it). Returns whether `name` is now on display.
    bool select축군(const std::string& name);
    // Loads everything of a group into the worksheet and enables the tables.
    void loadGroup(const std::string& name);

    // ---- Commands --------------------------------------------------------------------
    void calc배합비();  // 배합비 계산(F5)
    // Save: the whole group is written at once or not at all; the flags are cleared when
    // it was written.
    // False when a part could not be written (the message was shown): the group stays
    // unsaved, and whatever asked for the save stops.
    bool cmd저장_Click();
    // Saves that hold back the prices for the other groups' copies (saving many groups in
    // one change); nullptr (the default) copies them at each save. Group loads then read the
    // composition through it (HeldPriceCopies::reads).
    void holdPriceCopies(HeldPriceCopies* held) {
        heldPrices_ = held;
        heldNames_.reset();
    }
    Answer askSave(const std::string& text);
    void flush원료();  // after the ingredient selection changed the rows
    // 원료 선택: `showSelection` runs the selection window and answers whether it changed
    // the group's ingredients (then flush원료 runs). Returns whether it was shown.
    bool cmd원료_선택_Click(const std::function<bool()>& showSelection);
    // Print: `showReport` shows the report. Returns whether it was shown.
    bool cmd인쇄_Click(const std::function<void()>& showReport);
    // The window is about to close: true when it may. Unsaved changes are asked about
    // (Cancel keeps the window open); when the session ends they are saved unasked.
    bool queryClose(CloseReason reason);
    void cmd표준_요구량_Click();  // standard requirements

    // ---- The repair plan and the ranges ----------------------------------------------
    // 조정안 보기 is offered while no ration fits the limits ("허용범위 초과").
    bool repairEnabled() const;
    // 조정안 보기: makes the plan of the group as it stands (busy pointer meanwhile). False,
    // after kMsgNoRepairPlan, when no plan gives a ration; true when repairView() shows one.
    bool cmd조정안_보기_Click();
    const RepairPlan& repairPlan() const { return plan_; }
    RepairView repairView() const;
    // 조정안 적용: writes the plan's limits into the requirement and ingredient tables as
    // typed edits would (unsaved, "재계산 필요"); the next calculation finds the ration.
    // Nothing is written to the file. False when there is no plan to apply.
    bool applyRepairPlan();
    // The tooltip of a cell, empty for none: on a price, the interval within which the
    // calculated ration stays optimal; on the 잠재가 of a binding requirement, the interval
    // of its limit over which the shadow price holds. Only while the calculated ration is on
    // display ("계산 완료", and nothing of the problem changed since: no parameter, limit,
    // requirement, price or ingredient).
    std::string cellTip(RationControl table, int row, int col) const;
    // A control lost the focus (the group list or one of the three editable tables).
    void focusLost(RationControl control);

private:
    void enableKindCommands(bool on);
    void computeRanges(const LpProblem& problem, const LpSolution& solved);
    std::string priceTip(int entry) const;
    std::string limitTip(int item) const;
    bool rangesCurrent() const;
    // The values of every cell the calculation's problem is made from.
    std::vector<CellValue> problemInputs() const;
    RepairPlan plan_;
    std::optional<RationRanges> ranges_;
    // The prices of the last calculation since the group was loaded; the save keeps them.
    std::optional<std::vector<CalcPrice>> calcPrices_;
    std::vector<CellValue> rangedInputs_;  // problemInputs() when the ranges were computed
    FarmDb& farm_;
    Messages& messages_;
    SolveRunOptions solveOptions_;
    HeldPriceCopies* heldPrices_ = nullptr;
    // The farm's categories and ingredients for the extra limits, read once while many
    // groups are loaded in one change (no save writes them).
    std::optional<ExtraNames> heldNames_;
};

}  // namespace ruvanta
