/*
 * Reads and writes table 사양단계 by SQLite rowid for the stage window. readStageRecords turns each
 * row into a rowid plus one CellValue per stage_field. The insert, update and delete each run one
 * statement inside a NestedChange, which is committed only after that statement returns without
 * throwing.
 */
#include "animals/stage_store.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <string>

#include "farmfile/pending_changes.h"

namespace ruvanta {
namespace {

// Column names in stage_field order, so a stage_field index picks the column that updateStageField
// writes.
const char* const kFields[stage_field::count] = {"사양단계", "개시월령", "종료월령",
                                                 "개시체중", "종료체중", "표시순서"};

// NULL and empty text both become the empty CellValue; integer and real columns both become
// double, so a stored 3 reads as 3.0.
CellValue columnValue(const SQLite::Column& c) {
    if (c.isNull()) return {};
    if (c.isInteger() || c.isFloat()) return c.getDouble();
    if (std::string text = c.getString(); !text.empty()) return text;
    return {};
}

}  // namespace

std::vector<StageRecord> readStageRecords(SQLite::Database& db, int kind) {
    SQLite::Statement query(db,
                            "select rowid, 사양단계, 개시월령, 종료월령, 개시체중, 종료체중, 표시순서 "
                            "from 사양단계 where 축종 = ? order by 표시순서");
    query.bind(1, kind);
    std::vector<StageRecord> records;
    while (query.executeStep()) {
        StageRecord r;
        r.rowid = query.getColumn(0).getInt64();
        // Column 0 is the rowid, so field f sits at column f + 1.
        for (int f = 0; f < stage_field::count; ++f) r.values.push_back(columnValue(query.getColumn(f + 1)));
        records.push_back(std::move(r));
    }
    return records;
}

std::int64_t insertStageRecord(SQLite::Database& db, int kind, int position) {
    NestedChange change(db);
    SQLite::Statement insert(db,
                             "insert into 사양단계(축종, 사양단계, 개시월령, 종료월령, 개시체중, 종료체중, "
                             "표시순서) values (?, '', 0, 0, 0, 0, ?)");
    insert.bind(1, kind);
    insert.bind(2, position);
    insert.exec();
    // Read right after exec and before commit, so it is the rowid this insert made.
    const std::int64_t rowid = db.getLastInsertRowid();
    change.commit();
    return rowid;
}

void updateStageField(SQLite::Database& db, std::int64_t rowid, int field, const CellValue& value) {
    NestedChange change(db);
    SQLite::Statement update(db,
                             std::string("update 사양단계 set ") + kFields[field] + " = ? where rowid = ?");
    // A double binds as a real, a string as text, and the empty CellValue as NULL.
    if (const double* number = std::get_if<double>(&value))
        update.bind(1, *number);
    else if (const std::string* text = std::get_if<std::string>(&value))
        update.bind(1, *text);
    else
        update.bind(1);
    update.bind(2, rowid);
    update.exec();
    change.commit();
}

void deleteStageRecord(SQLite::Database& db, std::int64_t rowid) {
    NestedChange change(db);
    SQLite::Statement del(db, "delete from 사양단계 where rowid = ?");
    del.bind(1, rowid);
    del.exec();
    change.commit();
}

}  // namespace ruvanta
