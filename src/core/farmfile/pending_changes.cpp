#include "farmfile/pending_changes.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <sqlite3.h>

#include <optional>

#include "farmfile/farm_db.h"

namespace ruvanta {

namespace {

// One name serves every savepoint: nested changes end in the reverse order they began, and
// ROLLBACK TO / RELEASE address the innermost savepoint of the name.
constexpr const char* kSavepoint = "nested_change";

// Whether the connection is outside any transaction (the engine ends one on its own after
// some failures).
bool noTransaction(SQLite::Database& db) { return sqlite3_get_autocommit(db.getHandle()) != 0; }

// A disk that fills up or fails during a change may make the engine roll the whole
// transaction back on its own; statements after that would run outside it and each be
// written at once. While a transaction of ours runs, the connection's commit hook refuses
// every commit but our own: a stray statement is then undone by the engine and fails, and
// nothing more is written. The hook's argument is the guard's state. The connection owns
// the guard (it is the data of a function registered on it, freed when the connection
// closes), so a connection closed under a transaction of ours takes its guard with it.
struct Guard {
    int transactions = 0;     // transactions of ours begun and not yet ended
    bool committing = false;  // our own COMMIT or RELEASE is running
};

constexpr const char* kGuardFunction = "ruvanta_transaction_guard";

int refuseStrayCommit(void* arg) {
    const auto* g = static_cast<const Guard*>(arg);
    return g->transactions == 0 || g->committing ? 0 : 1;
}

void guardFunction(sqlite3_context* context, int, sqlite3_value**) { sqlite3_result_null(context); }
void deleteGuard(void* arg) { delete static_cast<Guard*>(arg); }

Guard* guardOf(sqlite3* db) {
    void* current = sqlite3_commit_hook(db, nullptr, nullptr);
    if (current) sqlite3_commit_hook(db, refuseStrayCommit, current);
    return static_cast<Guard*>(current);
}

// A transaction of ours has begun on `db`.
void guardBegin(sqlite3* db) {
    Guard* g = guardOf(db);
    if (!g) {
        g = new Guard;
        // On failure the function's data is freed by the engine: no guard then, as before.
        if (sqlite3_create_function_v2(db, kGuardFunction, 0, SQLITE_UTF8, g, guardFunction, nullptr, nullptr,
                                       deleteGuard) != SQLITE_OK)
            return;
        sqlite3_commit_hook(db, refuseStrayCommit, g);
    }
    ++g->transactions;
}

// A transaction of ours has ended on `db` (committed, rolled back, or lost).
void guardEnd(sqlite3* db) {
    Guard* g = guardOf(db);
    if (g && g->transactions > 0) --g->transactions;
}

// Whether a transaction of ours should be running on `db`.
bool guarded(sqlite3* db) {
    const Guard* g = guardOf(db);
    return g && g->transactions > 0;
}

// Our own commit: let through by the hook.
class Committing {
public:
    explicit Committing(sqlite3* db) : guard_(guardOf(db)) {
        if (guard_) guard_->committing = true;
    }
    ~Committing() {
        if (guard_) guard_->committing = false;
    }
    Committing(const Committing&) = delete;
    Committing& operator=(const Committing&) = delete;

private:
    Guard* guard_;
};

}  // namespace

bool transactionLost(SQLite::Database& db) { return noTransaction(db) && guarded(db.getHandle()); }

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
    guardBegin(db_.getHandle());
    active_ = true;
    dirty_ = false;
}

void PendingChanges::commit() {
    if (!active_) return;
    if (noTransaction(db_)) {
        // Ended by the engine (a full disk, an I/O error): the changes are gone, say so.
        active_ = dirty_ = false;
        guardEnd(db_.getHandle());
        throw SQLite::Exception("the transaction has been rolled back", SQLITE_ABORT);
    }
    try {
        Committing ours(db_.getHandle());
        db_.exec("COMMIT");
    } catch (...) {
        // A commit refused because the file is busy leaves the transaction and its changes
        // pending (the user may save again or discard); one the engine ended on its own
        // has lost them.
        if (noTransaction(db_)) {
            active_ = dirty_ = false;
            guardEnd(db_.getHandle());
        }
        throw;
    }
    active_ = false;
    dirty_ = false;
    guardEnd(db_.getHandle());
}

void PendingChanges::commitAndBegin() {
    commit();
    begin();
}

void PendingChanges::rollBack() {
    if (!active_) return;
    active_ = false;
    dirty_ = false;
    guardEnd(db_.getHandle());
    if (noTransaction(db_)) return;  // already ended by the engine
    db_.exec("ROLLBACK");
}

NestedChange::NestedChange(SQLite::Database& db) : db_(db), ownsTransaction_(noTransaction(db)) {
    // Inside a change whose transaction the engine has ended, a savepoint would begin a
    // transaction of its own and write at once: refused.
    if (ownsTransaction_ && guarded(db_.getHandle()))
        throw SQLite::Exception("the enclosing transaction has been rolled back", SQLITE_ABORT);
    db_.exec(std::string("SAVEPOINT ") + kSavepoint);
    if (ownsTransaction_) guardBegin(db_.getHandle());
}

NestedChange::~NestedChange() {
    try {
        rollBack();
    } catch (...) {
    }
}

void NestedChange::commit() {
    if (!open_) return;
    // The engine may have ended the transaction under this change (a full disk): then the
    // change is lost, and RELEASE would only fail without saying why.
    if (noTransaction(db_)) {
        rollBack();
        throw SQLite::Exception("the transaction has been rolled back", SQLITE_ABORT);
    }
    {
        std::optional<Committing> ours;
        if (ownsTransaction_) ours.emplace(db_.getHandle());
        db_.exec(std::string("RELEASE ") + kSavepoint);
    }
    open_ = false;
    if (ownsTransaction_) guardEnd(db_.getHandle());
}

void NestedChange::rollBack() {
    if (!open_) return;
    open_ = false;
    struct EndGuard {
        NestedChange& c;
        ~EndGuard() {
            if (c.ownsTransaction_) guardEnd(c.db_.getHandle());
        }
    } end{*this};
    if (noTransaction(db_)) return;  // the engine has undone it already
    // A change that is a transaction of its own ends with ROLLBACK, which always succeeds:
    // RELEASE would have to commit, and a file held by another program refuses that,
    // leaving the transaction open under everything written afterwards.
    if (ownsTransaction_) {
        db_.exec("ROLLBACK");
        return;
    }
    // ROLLBACK TO keeps the savepoint on the stack; RELEASE then removes it.
    db_.exec(std::string("ROLLBACK TO ") + kSavepoint);
    db_.exec(std::string("RELEASE ") + kSavepoint);
}

WindowTransaction::~WindowTransaction() {
    // The transaction ends with the connection it was begun on; a connection already
    // closed has ended it.
    if (pending_ && on_ != farm_.connection.get()) pending_->forget();
}

void WindowTransaction::begin() {
    if (pending_ && on_ == farm_.connection.get()) {
        pending_->begin();
        return;
    }
    if (pending_) pending_->forget();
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
