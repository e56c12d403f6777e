#include "animals/stage_window_model.h"

#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>

#include <exception>

#include "farmfile/engine_errors.h"
#include "farmfile/pending_changes.h"
#include "farmfile/window_commit.h"
#include "shell/numbers.h"

namespace ruvanta {
namespace {

// The 사양단계 column behind each table column (column 0 shows the kind).
const char* const kFields[scol::count] = {"축종",     "사양단계", "개시월령", "종료월령",
                                          "개시체중", "종료체중", "표시순서"};

const char* const kHeaders[scol::count] = {"축종",     "사양단계", "개시월령", "종료월령",
                                           "개시체중", "종료체중", "순서"};

bool isKeyRepeat(const std::exception& e) {
    const auto* sql = dynamic_cast<const SQLite::Exception*>(&e);
    return sql && (sql->getExtendedErrorCode() == SQLITE_CONSTRAINT_PRIMARYKEY ||
                   sql->getExtendedErrorCode() == SQLITE_CONSTRAINT_UNIQUE);
}

bool isWrongType(const std::exception& e) {
    const auto* sql = dynamic_cast<const SQLite::Exception*>(&e);
    return sql && sql->getExtendedErrorCode() == SQLITE_CONSTRAINT_DATATYPE;
}

CellValue columnValue(const SQLite::Column& c) {
    if (c.isNull()) return {};
    if (c.isInteger() || c.isFloat()) return c.getDouble();
    if (std::string text = c.getString(); !text.empty()) return text;
    return {};
}

}  // namespace

StageWindowModel::StageWindowModel(FarmDb& farm, Messages& messages) : farm_(farm), messages_(messages) {}

StageWindowModel::~StageWindowModel() = default;

bool StageWindowModel::inTransaction() const { return pending_.active(); }

void StageWindowModel::beginPending() { pending_.begin(); }

void StageWindowModel::commitPending() { pending_.commit(); }

void StageWindowModel::rollbackPending() { pending_.rollBack(); }

void StageWindowModel::fitWidths() { fitColumns(eGrid); }

const std::string& StageWindowModel::kindName() const {
    static const std::string none;
    if (kindIndex < 0 || kindIndex >= static_cast<int>(kinds.entries.size())) return none;
    return kinds.entries[static_cast<size_t>(kindIndex)].name;
}

void StageWindowModel::loadStageKinds() {
    kinds.entries.clear();
    SQLite::Statement query(farm_.db(), "select * from 축종 order by 축종");
    const int cCode = query.getColumnIndex("축종"), cName = query.getColumnIndex("축종명");
    const int cMinW = query.getColumnIndex("최저체중"), cMaxW = query.getColumnIndex("최고체중");
    const int cMinG = query.getColumnIndex("최저증체"), cMaxG = query.getColumnIndex("최고증체");
    while (query.executeStep()) {
        Species s{query.getColumn(cCode).getInt(),    query.getColumn(cName).getString(),
                  query.getColumn(cMinW).getDouble(), query.getColumn(cMaxW).getDouble(),
                  query.getColumn(cMinG).getDouble(), query.getColumn(cMaxG).getDouble()};
        if (s.name == "성빈우 유지" || s.name == "임신우" || s.name == "포유모우") continue;
        kinds.entries.push_back(std::move(s));
    }
}

void StageWindowModel::open() {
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
        beginPending();
        SQLite::Statement query(farm_.db(),
                                "select rowid, 사양단계, 개시월령, 종료월령, 개시체중, 종료체중, 표시순서 "
                                "from 사양단계 where 축종 = ? order by 표시순서");
        query.bind(1, cur축종);
        std::vector<std::vector<CellValue>> rows;
        while (query.executeStep()) {
            rowids_.push_back(query.getColumn(0).getInt64());
            std::vector<CellValue> cells;
            for (int c = 1; c < scol::count; ++c) cells.push_back(columnValue(query.getColumn(c)));
            rows.push_back(std::move(cells));
        }
        eGrid.setRows(kStageFirstRow + static_cast<int>(rows.size()));
        for (size_t i = 0; i < rows.size(); ++i) {
            const int row = kStageFirstRow + static_cast<int>(i);
            eGrid.setText(row, scol::축종, kindName());
            for (int c = 1; c < scol::count; ++c)
                eGrid.cell(row, c).value = std::move(rows[i][static_cast<size_t>(c - 1)]);
        }
        if (!rows.empty() && eGrid.row() < kStageFirstRow) eGrid.setCursor(kStageFirstRow, eGrid.col());
    } catch (const std::exception& e) {
        messages_.show(engineErrorText(e), Icon::Error);
    }
    fitWidths();
}

bool StageWindowModel::selectKind(int index) {
    if (index < 0 || index >= static_cast<int>(kinds.entries.size())) return false;
    if (dirty) {
        if (!settlePending(kMsgStageBlankCells)) return false;
    } else {
        try {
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

bool StageWindowModel::check빈칸() const {
    for (int row = kStageFirstRow; row < eGrid.rows(); ++row)
        for (int col = 0; col < scol::count; ++col)
            if (eGrid.text(row, col).empty()) return false;
    return true;
}

bool StageWindowModel::cmd저장_Click() {
    if (!check빈칸()) {
        messages_.show(kMsgStageBlankCells, Icon::Warning);
        return false;
    }
    save사양단계();
    return true;
}

void StageWindowModel::save사양단계() {
    if (!commitOrReport([this] { commitPending(); }, messages_)) return;
    messages_.processEvents();
    fill사양단계();
    dirty = false;
}

void StageWindowModel::cmd추가_Click() {
    const int row = eGrid.rows();
    const int position = row - kStageFirstRow + 1;
    eGrid.setRows(row + 1);
    eGrid.setText(row, scol::축종, kindName());
    eGrid.setValue(row, scol::순서, position);
    eGrid.setCursor(row, eGrid.col());
    try {
        NestedChange change(farm_.db());
        SQLite::Statement insert(
            farm_.db(),
            "insert into 사양단계(축종, 사양단계, 개시월령, 종료월령, 개시체중, 종료체중, "
            "표시순서) values (?, ?, ?, ?, ?, ?, ?)");
        insert.bind(1, cur축종);
        insert.bind(2, eGrid.text(row, scol::사양단계));
        insert.bind(3, static_cast<std::int64_t>(eGrid.value(row, scol::개시월령)));
        insert.bind(4, static_cast<std::int64_t>(eGrid.value(row, scol::종료월령)));
        insert.bind(5, eGrid.value(row, scol::개시체중));
        insert.bind(6, eGrid.value(row, scol::종료체중));
        insert.bind(7, position);
        insert.exec();
        rowids_.push_back(farm_.db().getLastInsertRowid());
        change.commit();
    } catch (const std::exception& e) {
        if (rowids_.size() > static_cast<size_t>(position - 1))
            rowids_.resize(static_cast<size_t>(position - 1));
        messages_.show(isKeyRepeat(e) ? kMsgStageNameFirst : engineErrorText(e), Icon::Error);
        eGrid.removeRow(row);
        return;
    }
    dirty = true;
    eGrid.setCursor(row, scol::사양단계);
    fitWidths();
}

void StageWindowModel::cmd삭제_Click() {
    const int row = eGrid.row();
    if (dataRows() <= 0 || row < kStageFirstRow || row >= eGrid.rows()) {
        messages_.beep();
        return;
    }
    const std::string name = eGrid.text(row, scol::사양단계);
    const std::string question =
        name.empty() ? "선택한 사양단계를 삭제할까요?" : "선택한 사양단계(" + name + ")를 삭제할까요?";
    if (messages_.ask(question, Buttons::YesNo, Answer::No, Icon::None) != Answer::Yes) return;
    try {
        NestedChange change(farm_.db());
        SQLite::Statement del(farm_.db(), "delete from 사양단계 where rowid = ?");
        del.bind(1, static_cast<std::int64_t>(rowids_[static_cast<size_t>(row - kStageFirstRow)]));
        del.exec();
        change.commit();
    } catch (const std::exception& e) {
        messages_.show(engineErrorText(e), Icon::Error);
        return;
    }
    rowids_.erase(rowids_.begin() + (row - kStageFirstRow));
    dirty = true;
    eGrid.removeRow(row);
}

bool StageWindowModel::startEdit(int row, int col) {
    if (row < kStageFirstRow || row >= eGrid.rows() || col <= scol::축종 || col >= scol::count ||
        registry.kindOf(col) != kKindEditable) {
        messages_.beep();
        return false;
    }
    editStart_ = trim(eGrid.text(row, col));
    return true;
}

bool StageWindowModel::editCell(int row, int col, std::string& text) {
    if (row < kStageFirstRow || row >= eGrid.rows() || col <= scol::축종 || col >= scol::count) return false;
    const std::string value = trim(text);
    if (value == editStart_) {
        text = eGrid.text(row, col);
        return true;
    }
    try {
        NestedChange change(farm_.db());
        SQLite::Statement update(farm_.db(),
                                 std::string("update 사양단계 set ") + kFields[col] + " = ? where rowid = ?");
        update.bind(1, value);
        update.bind(2, static_cast<std::int64_t>(rowids_[static_cast<size_t>(row - kStageFirstRow)]));
        update.exec();
        change.commit();
    } catch (const std::exception& e) {
        if (isKeyRepeat(e))
            messages_.show(kMsgStageTaken, Icon::Warning);
        else if (isWrongType(e))
            messages_.show(std::string(kHeaders[col]) + kMsgStageNumberSuffix, Icon::Warning);
        else
            messages_.show(engineErrorText(e), Icon::Warning);
        return false;
    }
    text = value;
    eGrid.setText(row, col, value);
    editStart_ = value;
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
    if (reason == CloseReason::System) {
        try {
            rollbackPending();
        } catch (...) {
        }
        dirty = false;
        return true;
    }
    if (dirty) return settlePending(kMsgStageBlankOnClose);
    try {
        rollbackPending();
    } catch (...) {
    }
    return true;
}

}  // namespace ruvanta
