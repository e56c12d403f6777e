#include "farmfile/pending_changes.h"

#include <SQLiteCpp/Database.h>
#include <sqlite3.h>

#include "farmfile/farm_db.h"

namespace ruvanta {

namespace {

// One name serves every savepoint: nested changes end in the reverse order they began, and
// ROLLBACK TO / RELEASE address the innermost savepoint of the name.
constexpr const char* kSavepoint = "nested_change";

// Whether the connection is outside any transaction (the engine ends one on its own after
// some failures).
bool noTransaction(SQLite::Database& db) { return sqlite3_get_autocommit(db.getHandle()) != 0; }

}  // namespace

PendingChanges::PendingChanges(SQLite::Database& db, Lock lock) : db_(db), lock_(lock) { begin(); }

PendingChanges::~PendingChanges() {
    try {
        rollBack();
    } catch (...) {
    }
}

void PendingChanges::begin() {
    if (active_) return;
    db_.exec(lock_ == Lock::Immediate ? "BEGIN IMMEDIATE" : "BEGIN");
    active_ = true;
    dirty_ = false;
}

void PendingChanges::commit() {
    if (!active_) return;
    try {
        db_.exec("COMMIT");
    } catch (...) {
        // A commit refused because the file is busy leaves the transaction and its changes
        // pending (the user may save again or discard); one the engine ended on its own
        // has lost them.
        if (noTransaction(db_)) active_ = dirty_ = false;
        throw;
    }
    active_ = false;
    dirty_ = false;
}

void PendingChanges::commitAndBegin() {
    commit();
    begin();
}

void PendingChanges::rollBack() {
    if (!active_) return;
    active_ = false;
    dirty_ = false;
    if (noTransaction(db_)) return;  // already ended by the engine
    db_.exec("ROLLBACK");
}

NestedChange::NestedChange(SQLite::Database& db) : db_(db), outer_(noTransaction(db)) {
    db_.exec(std::string("SAVEPOINT ") + kSavepoint);
}

NestedChange::~NestedChange() {
    try {
        rollBack();
    } catch (...) {
    }
}

void NestedChange::commit() {
    if (!open_) return;
    db_.exec(std::string("RELEASE ") + kSavepoint);
    open_ = false;
}

void NestedChange::rollBack() {
    if (!open_) return;
    open_ = false;
    if (noTransaction(db_)) return;  // already ended by the engine
    // A change that is a transaction of its own ends with ROLLBACK, which always succeeds:
    // RELEASE would have to commit, and a file held by another program refuses that,
    // leaving the transaction open under everything written afterwards.
    if (outer_) {
        db_.exec("ROLLBACK");
        return;
    }
    // ROLLBACK TO keeps the savepoint on the stack; RELEASE then removes it (and ends the
    // transaction when this change was one of its own).
    db_.exec(std::string("ROLLBACK TO ") + kSavepoint);
    db_.exec(std::string("RELEASE ") + kSavepoint);
}

WindowTransaction::~WindowTransaction() {
    // The transaction ends with the connection it was begun on; a connection already
    // closed has ended it.
    if (pending_ && on_ != farm_.connection.get()) (void)pending_.release();
}

void WindowTransaction::begin() {
    if (pending_ && on_ == farm_.connection.get()) {
        pending_->begin();
        return;
    }
    if (pending_) (void)pending_.release();
    pending_ = std::make_unique<PendingChanges>(farm_.db());
    on_ = farm_.connection.get();
}

void WindowTransaction::commit() {
    if (active()) pending_->commit();
}

void WindowTransaction::rollBack() {
    if (active()) pending_->rollBack();
}

void WindowTransaction::markDirty() {
    if (pending_) pending_->markDirty();
}

}  // namespace ruvanta
