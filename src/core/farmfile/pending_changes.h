#pragma once
// Transactions on a farm file, as scope-bound objects: nothing begun here is left open by
// an exception or an early return.
//
// PendingChanges: the outer transaction a window keeps open for as long as it shows its
// data (the composition table, the feeding stages). Every edit is written at once inside
// it; the window's save commits it and begins the next one; closing without saving rolls
// it back. It also carries the window's dirty flag (the save button).
//
// NestedChange: all-or-nothing for one command or edit. Inside a PendingChanges (or inside
// another NestedChange) it is a savepoint that undoes only its own part; on its own it is
// a transaction of its own. Rolled back unless commit() ran.
//
//     PendingChanges pending(db);          // on opening the window
//     {
//         NestedChange edit(db);           // one cell edit
//         ... statements ...
//         edit.commit();                   // an exception before this undoes the edit
//         pending.markDirty();
//     }
//     pending.commitAndBegin();            // the save command
//     pending.rollBack();                  // "discard" on closing
#include <memory>
#include <string>

namespace SQLite {
class Database;
}

namespace ruvanta {

class PendingChanges {
public:
    // How the transaction takes its lock: Deferred waits for the first write; Immediate
    // takes the write lock at once (and so fails at once on a file another program writes).
    enum class Lock { Deferred, Immediate };

    // Begins the transaction; throws the database's exception when it cannot begin.
    explicit PendingChanges(SQLite::Database& db, Lock lock = Lock::Deferred);
    // Rolls back whatever is still pending; never throws.
    ~PendingChanges();
    PendingChanges(const PendingChanges&) = delete;
    PendingChanges& operator=(const PendingChanges&) = delete;

    // Whether a transaction is running (false after commit() or rollBack() until begin()).
    bool active() const { return active_; }
    // Whether the running transaction holds changes not yet saved.
    bool dirty() const { return dirty_; }
    void markDirty() { dirty_ = true; }

    // Begins a transaction when none is running.
    void begin();
    // Commits the running transaction and ends it, clearing the dirty flag. Throws the
    // database's exception when the engine refuses; a busy file leaves the transaction
    // and its flag as they were, so the save can be tried again or the changes discarded.
    void commit();
    // Commits and begins the next transaction at once (the save command of a window).
    void commitAndBegin();
    // Rolls the running transaction back and ends it; clears the dirty flag.
    void rollBack();
    // The connection the transaction ran on has been closed, which ended the transaction:
    // lets it go without touching the connection again.
    void forget() { active_ = dirty_ = false; }

private:
    SQLite::Database& db_;
    Lock lock_;
    bool active_ = false;
    bool dirty_ = false;
};

class NestedChange {
public:
    // Starts the change (a savepoint); throws the database's exception when it cannot.
    explicit NestedChange(SQLite::Database& db);
    // Undoes the change unless commit() ran; never throws.
    ~NestedChange();
    NestedChange(const NestedChange&) = delete;
    NestedChange& operator=(const NestedChange&) = delete;

    // Keeps the change (within the outer transaction, when there is one; otherwise it is
    // written to the file now). Throws the database's exception when it cannot; the
    // change is then undone by the destructor.
    void commit();
    // Undoes the change now.
    void rollBack();

private:
    SQLite::Database& db_;
    bool ownsTransaction_;  // began the transaction (no transaction was running)
    bool open_ = true;
};

// Whether a transaction of ours (a PendingChanges or an outermost NestedChange) is still
// under way on `db` but the engine has ended it on its own (a full disk, an I/O error): its
// changes are gone, and every later step of the same save must stop. While such a
// transaction is under way, no statement outside it is written: the connection refuses
// every commit but the transaction's own.
bool transactionLost(SQLite::Database& db);

struct FarmDb;

// The pending-changes transaction of a work window, tied to the farm's connection of the
// moment: after the file was closed and opened again, begin() starts on the new connection,
// and a transaction whose connection has gone is dropped without touching it.
class WindowTransaction {
public:
    explicit WindowTransaction(FarmDb& farm) : farm_(farm) {}
    ~WindowTransaction();
    WindowTransaction(const WindowTransaction&) = delete;
    WindowTransaction& operator=(const WindowTransaction&) = delete;

    bool active() const { return pending_ && pending_->active(); }
    void begin();
    void commit();    // when active
    void rollBack();  // when active
    void markDirty();

private:
    FarmDb& farm_;
    std::unique_ptr<PendingChanges> pending_;
    const SQLite::Database* on_ = nullptr;  // the connection it was begun on
};

}  // namespace ruvanta
