#pragma once
// The composition table window (frm_원료_등록) without its widgets: one row per ingredient,
// one column per nutrient, every value written to the farm file at once inside the
// window's pending-changes transaction; the edit rules, the header highlight, the close
// question and the four ingredient commands (add, duplicate, rename, delete).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "farmfile/farm_db.h"
#include "farmfile/name_lookup.h"
#include "farmfile/pending_changes.h"
#include "shell/change_notice.h"
#include "shell/close_reason.h"
#include "shell/grid.h"
#include "shell/messages.h"
#include "shell/table_editor.h"

namespace SQLite {
class Database;
}

namespace ruvanta {

inline constexpr const char* kCompositionCaption = "원료 등록";
inline constexpr const char* kMsgNoNutrients = "영양소명이 등록되지 않았습니다.";
inline constexpr const char* kMsgReadNoIngredient = "원료성분표 읽기오류: 원료명을 찾을 수 없습니다.";
inline constexpr const char* kMsgReadNoNutrient = "원료성분표 읽기오류: 영양소명을 찾을 수 없습니다.";
inline constexpr const char* kLabelSaveValue = "원료성분 저장:";
inline constexpr const char* kLabelDeleteValue = "원료성분 삭제:";
inline constexpr const char* kAskSaveChanges = "변경된 자료를 저장할까요?";
inline constexpr const char* kMsgNoIngredients = "등록된 원료가 없습니다.";
inline constexpr const char* kMsgCopyOneOnly = "복제할 원료를 한개만 선택하십시오";
inline constexpr const char* kMsgChooseToRename =
    "먼저 수정할 원료를 선택하십시오.\n수정하려는 원료명을 클릭한 후 원료명 수정 버튼을 누르세요";
inline constexpr const char* kTitleCopy = "원료 복제";
inline constexpr const char* kTitleEdit = "원료 수정";
inline constexpr const char* kCaptionAdd = "원료 추가";
inline constexpr const char* kCaptionRename = "원료명 수정";
inline constexpr const char* kLabelAdd = "원료 추가:";
inline constexpr const char* kLabelCopy = "원료명 복제:";
inline constexpr const char* kLabelRename = "원료명 수정:";
inline constexpr const char* kLabelDelete = "원료명삭제:";

// Table layout: row 0 the header, columns 0 and 1 the category and the name.
inline constexpr int kCompHeaderRow = 0;
inline constexpr int kCompFirstRow = 1;
inline constexpr int kCompCategoryCol = 0;
inline constexpr int kCompNameCol = 1;
inline constexpr int kCompFirstNutrientCol = 2;

using CompositionNutrient = NutrientName;

struct CompositionIngredient {
    std::string category;  // 원료구분
    std::string name;      // 원료명
};

// The name dialog as the ingredient commands use it: caption, preselected category and
// name in; the chosen category and the name (both trimmed) out, nothing when cancelled.
struct NameQuestion {
    std::string caption;
    std::string category;
    std::string name;
};
struct NameAnswer {
    std::string category;
    std::string name;
};

// What the context menu of the category and name columns enables.
struct ContextMenuState {
    bool add = false, copy = false, rename = false, remove = false;
};

class CompositionWindowModel;

// The composition table's rules as its view asks for them: edits of nutrient cells, the
// Delete key, and which keys may be typed there (digits and one point; Enter and the
// arrows go on to the table, which moves the cursor).
class CompositionTableEditor final : public TableEditor {
public:
    CompositionTableEditor(CompositionWindowModel& model, Messages& messages);
    bool canEdit(int row, int col) const override;
    bool startEdit(int row, int col) override;
    bool edit(int row, int col, const std::string& text) override;
    void deleteKey(int row, int col) override;
    KeyResult key(TableKey key, bool editing, const std::string& editText) override;

private:
    CompositionWindowModel& model_;
    Messages& messages_;
};

class CompositionWindowModel {
public:
    CompositionWindowModel(FarmDb& farm, Messages& messages);
    // Rolls back a pending transaction the window did not end (nothing of it is kept).
    ~CompositionWindowModel();
    CompositionWindowModel(const CompositionWindowModel&) = delete;
    CompositionWindowModel& operator=(const CompositionWindowModel&) = delete;

    Grid grid;                                       // the table
    std::vector<CompositionNutrient> nutrients;      // column c shows entry c - 2
    std::vector<CompositionIngredient> ingredients;  // as loaded: row r showed entry r - 1
    bool f_Update = false;                           // changes since the last save; the save button
    std::string editStart;                           // trimmed text of the cell when its edit began
    int selectionEnd = -1;  // the row at the other end of the selection; -1 = the current row only

    // Selection colours of the header highlight (the window passes the system's).
    Rgb selBack{51, 102, 187};
    Rgb selFore{255, 255, 255};

    // Lent by the window: the name dialog, and giving the table the focus.
    std::function<std::optional<NameAnswer>(const NameQuestion&)> askName;
    std::function<void()> focusTable;
    // Announced at the end of each command and table operation (the window listens).
    ChangeNotice changed;

    FarmDb& farm() { return farm_; }
    // The table's rules for its view.
    TableEditor& editor() { return editor_; }
    bool saveEnabled() const { return f_Update; }
    int dataRows() const { return grid.rows() - kCompFirstRow; }
    bool isNutrientCell(int row, int col) const;
    const std::string& nameOf(int row) const { return grid.textRef(row, kCompNameCol); }
    const std::string& nutrientOf(int col) const;

    // ---- Loading, saving, closing ----------------------------------------------------
    // Builds the lists and the table from the farm file and begins the pending-changes
    // transaction. False when loading stopped at a read error (the message was shown).
    bool load원료성분표();
    // Commit, begin anew, f_Update false. False when the file refused the commit (the
    // message was shown): the changes stay pending, or, when the engine ended the
    // transaction on its own, the table is read again from the file.
    bool save변경자료();
    void cancel변경자료();  // roll back
    int seek원료명(const std::string& name) const;
    int seek영양소명(const std::string& name) const;
    // True when the window may close: the session's end keeps the changes without asking;
    // the user's or the program's close asks when there are changes.
    bool queryClose(CloseReason reason);
    // Close by the user or the program: asks when there are changes. False keeps it open.
    bool closeAsking();
    // Close for any other reason (the session or the main window ending): commits; a
    // refused commit is reported and its changes are rolled back.
    void closeWithoutAsking();
    // The composition import commits what is pending before it opens, and the window
    // begins again after it (reloading when the import replaced the table). False when the
    // commit was refused: the import does not open.
    bool commitForImport();
    void resumeAfterImport(bool reload);
    bool inTransaction() const;
    // Prices written inside the pending transaction by a change of many prices at once:
    // their 단가 cells show them, and the window has changes to save.
    void pricesChanged(const std::vector<std::pair<std::string, double>>& prices);

    // ---- The table -------------------------------------------------------------------
    void setSelColor(int oldRow, int oldCol, int newRow, int newCol);
    void focusIn();
    void focusOut();
    // The other end of the selection moved; while focused, the category and name cells of
    // every selected row carry the selection colours.
    void setSelectionEnd(int row);
    bool hasFocus() const { return focused_; }
    // The number format of a nutrient column from its widest decimals (at most 2).
    bool formatColumn(int col);  // true when the number format changed
    // May an edit start in the cell? Remembers its text.
    bool startEdit(int row, int col);
    // The edit ended with `text`: false refuses it (the editor stays open); true accepts,
    // with `text` replaced by what the cell then holds.
    bool editValue(int row, int col, std::string& text);
    // The Delete key on a cell; `visible` is false when the cell is scrolled out of view.
    void deleteValue(int row, int col, bool visible);
    // The rows from the current row to the other end of the selection, ascending.
    std::pair<int, int> selectedRows() const;
    // Right-click on the category or name column of `row` (0 = the header row): makes an
    // ingredient row current and tells which commands the menu enables.
    ContextMenuState contextMenu(int row);

    // ---- Ingredient commands ---------------------------------------------------------
    void cmd원료_추가_Click();
    void cmd원료_복제_Click();
    void cmd원료명_수정_Click();
    void cmd원료_삭제_Click();
    // Double-click on the category or name of a row.
    void renameRow(int row);

private:
    void beginPending();
    void commitPending();
    // Commits; a refusal is reported (see save변경자료) and gives false.
    bool commitReporting();
    void rollbackPending();
    void markChanged();
    void fitWidths();
    void cursorMoved(int row, int col);
    void paintHeaderCell(int col, bool selected);
    void paintRowCells(int row, bool selected);
    void paintSelection();
    bool nameInTable(const std::string& name) const;

    FarmDb& farm_;
    Messages& messages_;
    WindowTransaction pending_{farm_};
    std::unordered_map<std::string, int> ingredientIndex_;
    std::unordered_map<std::string, int> nutrientIndex_;
    int lastRow_ = -1, lastCol_ = -1;  // the highlighted position
    bool focused_ = false;
    bool inSelColor_ = false;
    int cursorRow_ = -1;
    int paintedFrom_ = 0, paintedTo_ = -1;  // rows whose fixed cells carry the selection colours
    CompositionTableEditor editor_{*this, messages_};
};

}  // namespace ruvanta
