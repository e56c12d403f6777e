/*
 * Drives the stage window: it loads the kinds the selector offers, shows one kind's 사양단계 rows in
 * eGrid, and writes each add, delete and cell edit at once inside a WindowTransaction that
 * fill사양단계 begins. rowids_ runs parallel to the data rows, so every insert, delete and reload
 * keeps it in step with eGrid. The transaction ends by commit in the save command or
 * settlePending, or by rollback on a kind change or an unsaved close; the next fill사양단계 begins a
 * new one. Each public command holds a ChangeNotice::Operation for its whole run.
 */
#include "animals/stage_window_model.h"

#include <SQLiteCpp/Exception.h>
#include <sqlite3.h>

#include <exception>

#include "animals/stage_store.h"
#include "farmfile/engine_errors.h"
#include "farmfile/pending_changes.h"
#include "farmfile/window_commit.h"
#include "shell/numbers.h"

namespace ruvanta {
namespace {

// Column titles indexed by scol, used to name the column in number warnings.
const char* const kHeaders[scol::count] = {"축종",     "사양단계", "개시월령", "종료월령",
                                           "개시체중", "종료체중", "순서"};

// True only for SQLite's datatype-constraint failure, raised when a value of the wrong type
// reaches a column that enforces its type; any other exception gives false.
bool isWrongType(const std::exception& e) {
    const auto* sql = dynamic_cast<const SQLite::Exception*>(&e);
    return sql && sql->getExtendedErrorCode() == SQLITE_CONSTRAINT_DATATYPE;
}

}  // namespace

StageWindowModel::StageWindowModel(FarmDb& farm, Messages& messages) : farm_(farm), messages_(messages) {}

StageWindowModel::~StageWindowModel() = default;

bool StageWindowModel::inTransaction() const { return pending_.active(); }

void StageWindowModel::beginPending() { pending_.begin(); }

void StageWindowModel::commitPending() { pending_.commit(); }

void StageWindowModel::rollbackPending() { pending_.rollBack(); }

void StageWindowModel::fitWidths() { fitColumns(eGrid); }

// Returns a static empty string when no entry is selected, so the reference stays valid in every
// case.
const std::string& StageWindowModel::kindName() const {
    static const std::string none;
    if (kindIndex < 0 || kindIndex >= static_cast<int>(kinds.entries.size())) return none;
    return kinds.entries[static_cast<size_t>(kindIndex)].name;
}

void StageWindowModel::loadStageKinds() {
    kinds.load(farm_.db());
    // These three kinds are removed after loading and so are never offered by the selector.
    std::erase_if(kinds.entries, [](const Species& s) {
        return s.name == "성빈우 유지" || s.name == "임신우" || s.name == "포유모우";
    });
}

void StageWindowModel::open() {
    const ChangeNotice::Operation operation(changed);
    // Only the first call sets up the window; later calls return at once.
    if (activated) return;
    activated = true;
    dirty = false;
    registry.clear();
    int n = 0;
    defineColumn(n, "축종", "축종", 1, 0, "", Align::Right, registry);
    defineColumn(n, "사양단계", "사양단계", kKindEditable, 20, "", Align::Right, registry);
    defineColumn(n, "개시월령", "개시월령", kKindEditable, 3, "#", Align::Right, registry);
    defineColumn(n, "종료월령", "종료월령", kKindEditable, 3, "#", Align::Right, registry);
    defineColumn(n, "개시체중", "개시체중", kKindEditable, 6, "#0.0", Align::Right, registry);
    defineColumn(n, "종료체중", "종료체중", kKindEditable, 6, "#0.0", Align::Right, registry);
    defineColumn(n, "표시순서", "순서", kKindEditable, 2, "#", Align::Center, registry);
    registry.enterMovesRight = false;
    eGrid.setFixedCols(1);
    eGrid.setCols(scol::count);
    setupTable(eGrid, 1, 0, registry);
    try {
        // A failed load is reported; if no kind was loaded, none is selected and the table stays
        // empty.
        loadStageKinds();
    } catch (const std::exception& e) {
        messages_.show(engineErrorText(e), Icon::Error);
    }
    if (!kinds.empty()) selectKind(0);
    fitWidths();
    placeCursor(eGrid, true, registry);
}

void StageWindowModel::fill사양단계() {
    BusyGuard busy(messages_);
    setupTable(eGrid, 1, 0, registry);
    rowids_.clear();
    try {
        // Begun before the read, so every later edit of this kind lands in this transaction until
        // a save, kind change or close ends it.
        beginPending();
        const std::vector<StageRecord> records = readStageRecords(farm_.db(), cur축종);
        eGrid.setRows(kStageFirstRow + static_cast<int>(records.size()));
        for (size_t i = 0; i < records.size(); ++i) {
            const int row = kStageFirstRow + static_cast<int>(i);
            rowids_.push_back(records[i].rowid);
            eGrid.setText(row, scol::축종, kindName());
            // Grid column c shows record value c - 1, because column 0 holds the kind name, not a
            // field.
            for (int c = 1; c < scol::count; ++c)
                eGrid.cell(row, c).value = records[i].values[static_cast<size_t>(c - 1)];
        }
        // A cursor left on the header row moves to the first data row.
        if (!records.empty() && eGrid.row() < kStageFirstRow) eGrid.setCursor(kStageFirstRow, eGrid.col());
    } catch (const std::exception& e) {
        messages_.show(engineErrorText(e), Icon::Error);
    }
    fitWidths();
}

bool StageWindowModel::selectKind(int index) {
    const ChangeNotice::Operation operation(changed);
    if (index < 0 || index >= static_cast<int>(kinds.entries.size())) return false;
    // Unsaved changes are settled first; a cancel or a failed save refuses the choice and leaves
    // kindIndex unchanged.
    if (dirty) {
        if (!settlePending(kMsgStageBlankCells)) return false;
    } else {
        try {
            // With nothing unsaved, the open transaction is dropped and any error is ignored;
            // fill사양단계 then begins a new one.
            rollbackPending();
        } catch (...) {
        }
    }
    kindIndex = index;
    prevKindName = kinds.entries[static_cast<size_t>(index)].name;
    cur축종 = kinds.entries[static_cast<size_t>(index)].code;
    fill사양단계();
    return true;
}

// Checks columns 0 to 6 of every data row; a table with no data rows passes.
bool StageWindowModel::check빈칸() const {
    for (int row = kStageFirstRow; row < eGrid.rows(); ++row)
        for (int col = 0; col < scol::count; ++col)
            if (eGrid.text(row, col).empty()) return false;
    return true;
}

bool StageWindowModel::cmd저장_Click() {
    const ChangeNotice::Operation operation(changed);
    if (!check빈칸()) {
        messages_.show(kMsgStageBlankCells, Icon::Warning);
        return false;
    }
    save사양단계();
    return true;
}

void StageWindowModel::save사양단계() {
    // A failed commit is reported by commitOrReport and leaves dirty set and the table unchanged;
    // a successful one is followed by a reload, which begins the next transaction.
    if (!commitOrReport([this] { commitPending(); }, messages_)) return;
    messages_.processEvents();
    fill사양단계();
    dirty = false;
}

void StageWindowModel::cmd추가_Click() {
    const ChangeNotice::Operation operation(changed);
    const int row = eGrid.rows();
    // Position counts data rows from 1: with rows() at 3 (the header plus two rows), the new row
    // is 3 and its 표시순서 is 3.
    const int position = row - kStageFirstRow + 1;
    eGrid.setRows(row + 1);
    eGrid.setText(row, scol::축종, kindName());
    eGrid.setValue(row, scol::순서, position);
    eGrid.setCursor(row, eGrid.col());
    try {
        // Written at once inside the pending transaction; rowids_ grows only when the insert
        // returns.
        rowids_.push_back(insertStageRecord(farm_.db(), cur축종, position));
    } catch (const std::exception& e) {
        // Cuts rowids_ back to one entry per row before the new one and then removes that row, so
        // the grid and rowids_ stay parallel.
        if (rowids_.size() > static_cast<size_t>(position - 1))
            rowids_.resize(static_cast<size_t>(position - 1));
        // A repeated-key failure asks the user to finish the stages added earlier first.
        messages_.show(isRepeatedKeyError(e) ? kMsgStageNameFirst : engineErrorText(e), Icon::Error);
        eGrid.removeRow(row);
        return;
    }
    dirty = true;
    eGrid.setCursor(row, scol::사양단계);
    fitWidths();
}

void StageWindowModel::cmd삭제_Click() {
    const ChangeNotice::Operation operation(changed);
    const int row = eGrid.row();
    // Beeps when there are no data rows, or when the cursor is on the header or past the last row.
    if (dataRows() <= 0 || row < kStageFirstRow || row >= eGrid.rows()) {
        messages_.beep();
        return;
    }
    const std::string name = eGrid.text(row, scol::사양단계);
    const std::string question =
        name.empty() ? "선택한 사양단계를 삭제할까요?" : "선택한 사양단계(" + name + ")를 삭제할까요?";
    if (messages_.ask(question, Buttons::YesNo, Answer::No, Icon::None) != Answer::Yes) return;
    try {
        deleteStageRecord(farm_.db(), rowids_[static_cast<size_t>(row - kStageFirstRow)]);
    } catch (const std::exception& e) {
        messages_.show(engineErrorText(e), Icon::Error);
        return;
    }
    // The entry and the grid row are removed only after the delete succeeded, so both stay in
    // step.
    rowids_.erase(rowids_.begin() + (row - kStageFirstRow));
    dirty = true;
    eGrid.removeRow(row);
}

StageTableEditor::StageTableEditor(StageWindowModel& model) : TableEditor(model.eGrid), model_(model) {}

bool StageTableEditor::canEdit(int row, int col) const { return model_.isStageCell(row, col); }

bool StageTableEditor::startEdit(int row, int col) { return model_.startEdit(row, col); }

bool StageTableEditor::edit(int row, int col, const std::string& text) {
    // A copy, because editCell rewrites its text argument with what the cell shows.
    std::string shown = text;
    return model_.editCell(row, col, shown);
}

bool StageWindowModel::isStageCell(int row, int col) const {
    return row >= kStageFirstRow && row < eGrid.rows() && col > scol::축종 && col < scol::count &&
           registry.kindOf(col) == kKindEditable;
}

bool StageWindowModel::startEdit(int row, int col) {
    if (!isStageCell(row, col)) {
        messages_.beep();
        return false;
    }
    editStart_ = trim(eGrid.text(row, col));
    return true;
}

bool StageWindowModel::editCell(int row, int col, std::string& text) {
    // Outside the data cells of columns 1 to 6, the edit is refused without a message.
    if (row < kStageFirstRow || row >= eGrid.rows() || col <= scol::축종 || col >= scol::count) return false;
    const std::string value = trim(text);
    // Unchanged text writes nothing and is accepted, and the cell keeps its formatted text.
    if (value == editStart_) {
        text = eGrid.text(row, col);
        return true;
    }
    // The name is text; every other column a number, read by the one reader of typed numbers.
    CellValue typed = value;
    // Every column except the name must parse as a number; a failure warns, and the editor stays
    // open.
    if (col != scol::사양단계) {
        const std::optional<double> number = parseNumber(value);
        if (!number) {
            messages_.show(std::string(kHeaders[col]) + kMsgStageNumberSuffix, Icon::Warning);
            return false;
        }
        typed = *number;
    }
    try {
        // col - scol::사양단계 maps grid columns 1 to 6 onto stage fields 0 to 5, so 개시월령 in column 2
        // is field 1.
        updateStageField(farm_.db(), rowids_[static_cast<size_t>(row - kStageFirstRow)], col - scol::사양단계,
                         typed);
    } catch (const std::exception& e) {
        // A repeated key shows the duplicate-stage warning and a datatype failure shows the number
        // warning; in each case the grid is left as it was.
        if (isRepeatedKeyError(e))
            messages_.show(kMsgStageTaken, Icon::Warning);
        else if (isWrongType(e))
            messages_.show(std::string(kHeaders[col]) + kMsgStageNumberSuffix, Icon::Warning);
        else
            messages_.show(engineErrorText(e), Icon::Warning);
        return false;
    }
    // The grid changes only after the write succeeded: a number goes in as a value, the name as
    // text.
    if (const double* number = std::get_if<double>(&typed))
        eGrid.setValue(row, col, *number);
    else
        eGrid.setText(row, col, value);
    text = eGrid.text(row, col);
    // The shown text becomes the new start, so ending the edit again with the same text writes
    // nothing.
    editStart_ = trim(text);
    dirty = true;
    fitWidths();
    return true;
}

bool StageWindowModel::settlePending(const char* blankMessage) {
    switch (messages_.ask(kAskSaveStages, Buttons::YesNoCancel, Answer::Yes, Icon::None)) {
        case Answer::Yes:
            if (!check빈칸()) {
                messages_.show(blankMessage, Icon::Warning);
                return false;
            }
            // A failed commit returns false, with the changes still pending and dirty still set.
            if (!commitOrReport([this] { commitPending(); }, messages_)) return false;
            dirty = false;
            return true;
        case Answer::No:
            rollbackPending();
            dirty = false;
            return true;
        default:
            return false;
    }
}

bool StageWindowModel::queryClose(CloseReason reason) {
    const ChangeNotice::Operation operation(changed);
    // A system close drops pending changes without asking, ignores rollback errors and allows the
    // close.
    if (reason == CloseReason::System) {
        try {
            rollbackPending();
        } catch (...) {
        }
        dirty = false;
        return true;
    }
    // Unsaved changes bring up the save question; otherwise the transaction is rolled back, errors
    // are ignored, and the close is allowed.
    if (dirty) return settlePending(kMsgStageBlankOnClose);
    try {
        rollbackPending();
    } catch (...) {
    }
    return true;
}

}  // namespace ruvanta
