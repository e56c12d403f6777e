#pragma once
// The ration calculation window without its widgets: the worksheet, the group list, the
// enabled state of the commands, the focus, and every command and edit of the window.
// Edits take (row, col, text) and answer whether the edit is accepted; a refused edit has
// shown its message and stays open in the view.
#include <functional>
#include <string>
#include <vector>

#include "farmfile/farm_db.h"
#include "formulation/worksheet.h"
#include "lp/solve_run.h"
#include "shell/close_reason.h"
#include "shell/messages.h"

namespace ruvanta {

// The controls that can hold the focus (actCtl is one of the first four).
enum class RationControl { None, GroupList, ParamTable, RequirementTable, IngredientTable, CalcButton };

// Commands that need a group with a kind (the tables' enabled state is on their grids).
struct RationCommands {
    bool standard = false;   // 표준 요구량
    bool calculate = false;  // 배합비 계산(F5)
    bool select = false;     // 원료 선택
    bool print = false;      // print button
    bool printMenu = false;  // the main window's 인쇄(&P)
};

// Message texts of the window.
inline constexpr const char* kMsgNoGroups =
    "등록된 축군이 없습니다.\n축군메뉴를 클릭하여 축군등록을 하십시오.";
inline constexpr const char* kMsgAddGroup = "축군을 추가하십시오.";
inline constexpr const char* kMsgChooseIngredients = "원료선택을 하십시오.";
inline constexpr const char* kMsgRegisterGroupFirst = "먼저 축군을 등록하십시오.";
inline constexpr const char* kAskSaveSwitch = "현재 계산중인 축군의 변경된 자료를 저장할까요?";
inline constexpr const char* kAskSave = "변경된 자료를 저장할까요?";
inline constexpr const char* kAskPrintAnyway = "재계산이 필요한 상태입니다. 그래도 인쇄할까요?";
inline constexpr const char* kMsgReqLowerAboveUpper = "영양소 요구량 하한은 상한보다 작거나 같아야 합니다.";
inline constexpr const char* kMsgReqUpperBelowLower = "영양소 요구량 상한은 하한보다 크거나 같아야 합니다.";
inline constexpr const char* kMsgIngLowerAboveUpper =
    "배합량 제한 하한은 배합량 제한 상한보다 작거나 같아야 합니다.";
inline constexpr const char* kMsgIngUpperBelowLower =
    "배합량 제한 상한은 배합량 제한 하한보다 크거나 같아야 합니다.";

// Keys the three editable tables react to.
enum class TableKey { Digit, Dot, Backspace, Tab, Enter, Escape, Space, Left, Right, Up, Down, Other };

// What becomes of a key pressed in a table.
struct KeyResult {
    bool pass = false;     // the key goes on to the table or its editor
    bool endEdit = false;  // an edit in progress is to be finished (with its checks)
    bool moved = false;    // the table's cursor was moved
    bool beeped = false;   // the key was refused with a beep
};

class RationWindowModel {
public:
    // `solveOptions` chooses the log folder and clock of the solves (default: the user's).
    RationWindowModel(FarmDb& farm, Messages& messages, SolveRunOptions solveOptions = {});

    FormulationWorksheet ws;                     // the four tables and their lists
    std::string cur축군명;                       // the group on display; empty when none
    std::vector<std::string> groups;             // the group list, in name order
    int listIndex = -1;                          // the list's chosen entry, -1 = none
    RationCommands commands;                     // enabled state of the commands that need a kind
    bool calcButtonEnabled = false;              // 배합비 계산(F5) itself (off while calculating)
    RationControl focus = RationControl::None;   // where the focus is
    RationControl actCtl = RationControl::None;  // where it returns after a calculation
    SolveRunResult lastSolve;                    // the outcome of the last calculation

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
    void calc배합비();     // 배합비 계산(F5)
    void cmd저장_Click();  // save; returns with the flags cleared when all parts were written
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
    // A control lost the focus (the group list or one of the three editable tables).
    void focusLost(RationControl control);

    // ---- Parameter table -------------------------------------------------------------
    bool canEdit(const Grid& table, int row, int col) const;  // an edit may start there
    // A typed edit of columns 평균월령 to 배합기용량 is committed; columns 축종 and 사양단계
    // are passed on to chooseKind / chooseStage.
    bool editParam(int row, int col, const std::string& text);
    void chooseKind(const std::string& name);   // the kind list closed on `name`
    void chooseStage(const std::string& name);  // the stage list closed on `name`
    void deleteParam(int row, int col);         // Delete key on a parameter cell

    // ---- Requirement table -----------------------------------------------------------
    bool editRequirement(int row, int col, const std::string& text);
    void deleteRequirement(int row, int col);

    // ---- Ingredient table ------------------------------------------------------------
    bool editIngredient(int row, int col, const std::string& text);
    void deleteIngredient(int row, int col);

    // ---- Keys ------------------------------------------------------------------------
    // A key in the parameter, requirement or ingredient table, `editing` telling whether a
    // cell editor is open and `editText` what it holds: which keys may be typed, and where
    // Enter and the arrows move the cursor (onto editable cells only).
    KeyResult key(RationControl table, TableKey key, bool editing, const std::string& editText = "");

private:
    void enableKindCommands(bool on);
    void evaluate();
    // Keeps the row's 단가 in comp equal to its price cell and marks it when changed, so the
    // composition cells saved after the prices carry the price as typed (base feeds keep
    // their computed price).
    void keepCompPrice(int row);
    FarmDb& farm_;
    Messages& messages_;
    SolveRunOptions solveOptions_;
};

}  // namespace ruvanta
