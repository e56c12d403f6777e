#pragma once
// The feeding stage window (frm_사양단계_등록) without its widgets: the kind selector, the
// stage table of one kind, and its commands. All changes to the kind on show are written
// at once inside one transaction, committed by the save command and ended by a kind
// change or the close with the save question.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "animals/species.h"
#include "farmfile/farm_db.h"
#include "farmfile/pending_changes.h"
#include "shell/change_notice.h"
#include "shell/close_reason.h"
#include "shell/grid.h"
#include "shell/messages.h"
#include "shell/table_edit.h"
#include "shell/table_editor.h"

namespace SQLite {
class Database;
}

namespace ruvanta {

inline constexpr const char* kStageCaption = "사양단계 등록";
inline constexpr const char* kAskSaveStages = "변경된 자료를 저장할까요?";
inline constexpr const char* kMsgStageBlankCells = "코드의 빈 칸을 모두 입력하여야 합니다.";
inline constexpr const char* kMsgStageBlankOnClose = "사양단계의 빈 칸을 모두 입력하여야 합니다.";
inline constexpr const char* kMsgStageNameFirst = "먼저 추가한 사양단계를 모두 입력한 후에 추가하십시오.";
inline constexpr const char* kMsgStageTaken = "사양단계가 중복됩니다.";
// After a column's header, when a number column receives something else.
inline constexpr const char* kMsgStageNumberSuffix = "에는 알맞은 숫자를 입력하여야 합니다.";

// Columns of the stage table (column 0 is a header column showing the kind).
namespace scol {
inline constexpr int 축종 = 0;
inline constexpr int 사양단계 = 1;
inline constexpr int 개시월령 = 2;
inline constexpr int 종료월령 = 3;
inline constexpr int 개시체중 = 4;
inline constexpr int 종료체중 = 5;
inline constexpr int 순서 = 6;
inline constexpr int count = 7;
}  // namespace scol

inline constexpr int kStageFirstRow = 1;

class StageWindowModel;

// The stage table's rules as its view asks for them: where an edit may start and what an
// edit writes. Every key goes on to the table, and Delete changes nothing.
class StageTableEditor final : public TableEditor {
public:
    explicit StageTableEditor(StageWindowModel& model);
    bool canEdit(int row, int col) const override;
    bool startEdit(int row, int col) override;
    bool edit(int row, int col, const std::string& text) override;
    void deleteKey(int, int) override {}
    KeyResult key(TableKey, bool, const std::string&) override { return {.pass = true}; }

private:
    StageWindowModel& model_;
};

class StageWindowModel {
public:
    StageWindowModel(FarmDb& farm, Messages& messages);
    ~StageWindowModel();
    StageWindowModel(const StageWindowModel&) = delete;
    StageWindowModel& operator=(const StageWindowModel&) = delete;

    Grid eGrid;                // the stage table
    ColumnRegistry registry;   // its seven columns
    SpeciesList kinds;         // the kinds the selector offers
    int cur축종 = 0;           // code of the kind on show
    int kindIndex = -1;        // the selector's entry
    std::string prevKindName;  // the selector's text before its last change
    bool dirty = false;        // unsaved changes; the save button
    bool activated = false;
    // Announced at the end of each command (the window listens).
    ChangeNotice changed;

    bool saveEnabled() const { return dirty; }
    int dataRows() const { return eGrid.rows() - kStageFirstRow; }
    std::vector<std::string> kindNames() const { return kinds.names(); }

    // First activation: columns, table, kinds, and the first kind's stages.
    void open();
    // Fills `kinds` from 축종 in code order, without 성빈우 유지, 임신우 and 포유모우.
    void loadStageKinds();
    // Loads the current kind's stages and begins its transaction.
    void fill사양단계();
    // The user picked entry `index` of the selector. False when the choice was refused and
    // the selector is to show prevKindName again (kindIndex is then unchanged).
    bool selectKind(int index);
    // Save button: refused while a cell is empty; otherwise commits and reloads.
    bool cmd저장_Click();
    void save사양단계();
    // 추가(Ins): a new row at the end with its record.
    void cmd추가_Click();
    // 삭제: the cursor's row after the question.
    void cmd삭제_Click();
    // True when every cell of every data row holds text.
    bool check빈칸() const;

    // The table's rules for its view.
    TableEditor& editor() { return editor_; }
    // A data cell of a stage column: where an edit may start.
    bool isStageCell(int row, int col) const;
    // Edits: may an edit start there (remembering the text; a refusal beeps); the edit ended
    // with `text` (false refuses it and the editor stays open; true: `text` is what the cell
    // shows).
    bool startEdit(int row, int col);
    bool editCell(int row, int col, std::string& text);

    // True when the window may close.
    bool queryClose(CloseReason reason);
    bool inTransaction() const;

private:
    void beginPending();
    void commitPending();
    void rollbackPending();
    // Asks whether to keep the pending changes: Yes saves them (refused with `blankMessage`
    // while a cell is empty), No drops them. False when the user cancelled or the save
    // could not be made; the changes are then still pending.
    bool settlePending(const char* blankMessage);
    void fitWidths();
    const std::string& kindName() const;

    FarmDb& farm_;
    Messages& messages_;
    WindowTransaction pending_{farm_};
    std::vector<std::int64_t> rowids_;  // the record of each data row (row r: entry r - 1)
    std::string editStart_;
    StageTableEditor editor_{*this};
};

}  // namespace ruvanta
