// The transaction objects every window and save stands on: a pending-changes transaction
// with its dirty flag, and nested changes that undo only their own part.
#include "farmfile/pending_changes.h"

#include <stdexcept>

#include "farm_test_support.h"
#include "farmfile/farm_db.h"

using namespace ruvanta;
using namespace ruvanta::test;

namespace {

class PendingChangesTest : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        file = path("t.db");
        db = std::make_unique<SQLite::Database>(file, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        db->exec("PRAGMA journal_mode = DELETE");
        db->exec("create table t (v text)");
    }
    void TearDown() override {
        db.reset();
        TempFolderTest::TearDown();
    }
    void add(const std::string& v) {
        SQLite::Statement q(*db, "insert into t values (?)");
        q.bind(1, v);
        q.exec();
    }
    // The rows as another connection sees them: only what reached the file.
    std::vector<std::string> onFile() {
        SQLite::Database other(file, SQLite::OPEN_READONLY);
        return column(other, "select v from t order by rowid");
    }
    std::vector<std::string> seen() { return column(*db, "select v from t order by rowid"); }
    bool inTransaction() { return sqlite3_get_autocommit(db->getHandle()) == 0; }

    std::string file;
    std::unique_ptr<SQLite::Database> db;
};

using Rows = std::vector<std::string>;

TEST_F(PendingChangesTest, NestedChangeAloneIsATransactionOfItsOwn) {
    {
        NestedChange change(*db);
        add("a");
        change.commit();
    }
    EXPECT_EQ(onFile(), Rows{"a"});
    EXPECT_FALSE(inTransaction());

    // Left without commit, by an exception or an early return: nothing of it remains and
    // no transaction is left open on the connection.
    try {
        NestedChange change(*db);
        add("b");
        throw std::runtime_error("fault");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(seen(), Rows{"a"});
    EXPECT_FALSE(inTransaction());
}

TEST_F(PendingChangesTest, NestedChangesUndoOnlyTheirOwnPart) {
    PendingChanges pending(*db);
    EXPECT_TRUE(pending.active());
    EXPECT_FALSE(pending.dirty());
    {
        NestedChange edit(*db);
        add("kept");
        edit.commit();
        pending.markDirty();
    }
    {
        NestedChange outer(*db);
        add("outer");
        {
            NestedChange inner(*db);
            add("inner, undone");
        }
        outer.commit();
    }
    {
        NestedChange edit(*db);
        add("undone");
        edit.rollBack();
    }
    EXPECT_EQ(seen(), (Rows{"kept", "outer"}));
    EXPECT_EQ(onFile(), Rows{});  // nothing is on the file before the save
    EXPECT_TRUE(pending.dirty());

    pending.commitAndBegin();  // the save command
    EXPECT_EQ(onFile(), (Rows{"kept", "outer"}));
    EXPECT_TRUE(pending.active());
    EXPECT_FALSE(pending.dirty());

    add("discarded");
    pending.markDirty();
    pending.rollBack();  // "discard" on closing
    EXPECT_FALSE(pending.active());
    EXPECT_FALSE(pending.dirty());
    EXPECT_FALSE(inTransaction());
    EXPECT_EQ(seen(), (Rows{"kept", "outer"}));

    pending.begin();
    add("left open");
}

TEST_F(PendingChangesTest, DestroyedPendingChangesRollBack) {
    {
        PendingChanges pending(*db);
        add("a");
        pending.markDirty();
    }
    EXPECT_FALSE(inTransaction());
    EXPECT_EQ(seen(), Rows{});
}

TEST_F(PendingChangesTest, SaveRefusedByABusyFileKeepsTheChangesPending) {
    PendingChanges pending(*db);
    add("a");
    pending.markDirty();
    {
        // Another connection is reading the file: the commit cannot take the file now.
        SQLite::Database reader(file, SQLite::OPEN_READONLY);
        reader.exec("BEGIN");
        ASSERT_EQ(countRows(reader, "select count(*) from t"), 0);
        EXPECT_THROW(pending.commitAndBegin(), SQLite::Exception);
        EXPECT_TRUE(pending.active());
        EXPECT_TRUE(pending.dirty());
        EXPECT_EQ(seen(), Rows{"a"});
        reader.exec("ROLLBACK");
    }
    pending.commitAndBegin();  // tried again once the file is free
    EXPECT_EQ(onFile(), Rows{"a"});
    EXPECT_FALSE(pending.dirty());
}

TEST_F(PendingChangesTest, ImmediateLockFailsAtOnceOnAFileBeingWritten) {
    SQLite::Database writer(file, SQLite::OPEN_READWRITE);
    writer.exec("BEGIN IMMEDIATE");
    EXPECT_THROW(PendingChanges(*db, PendingChanges::Lock::Immediate), SQLite::Exception);
    EXPECT_FALSE(inTransaction());
    PendingChanges deferred(*db);  // a deferred one waits for its first write
    EXPECT_TRUE(deferred.active());
}

// A work window's transaction follows the farm's connection: after the file was closed and
// opened again it begins on the new connection, and the one begun on the closed connection
// (which the engine rolled back with it) is let go without touching that connection.
TEST_F(PendingChangesTest, WindowTransactionFollowsTheFarmsConnection) {
    FarmDb farm;
    farm.path = file;
    farm.connection = std::move(db);
    auto put = [&](const std::string& v) {
        SQLite::Statement q(farm.db(), "insert into t values (?)");
        q.bind(1, v);
        q.exec();
    };
    {
        WindowTransaction tx(farm);
        EXPECT_FALSE(tx.active());
        tx.commit();  // nothing begun: nothing to do
        tx.rollBack();
        tx.begin();
        EXPECT_TRUE(tx.active());
        put("a");
        tx.rollBack();
        EXPECT_FALSE(tx.active());
        tx.begin();
        put("b");
        tx.markDirty();
        tx.commit();
        EXPECT_EQ(onFile(), Rows{"b"});

        tx.begin();
        put("c");
        farm.connection = std::make_unique<SQLite::Database>(file, SQLite::OPEN_READWRITE);
        EXPECT_FALSE(sqlite3_get_autocommit(farm.db().getHandle()) == 0);
        tx.begin();  // on the new connection
        EXPECT_TRUE(tx.active());
        EXPECT_TRUE(sqlite3_get_autocommit(farm.db().getHandle()) == 0);
        put("d");
        tx.commit();
        EXPECT_EQ(onFile(), (Rows{"b", "d"}));

        // Closed first, then opened again, as the farm file operations do.
        tx.begin();
        put("e");
        farm.connection.reset();
        farm.connection = std::make_unique<SQLite::Database>(file, SQLite::OPEN_READWRITE);
        tx.begin();
        EXPECT_TRUE(sqlite3_get_autocommit(farm.db().getHandle()) == 0);
        put("f");
        tx.rollBack();
        EXPECT_EQ(onFile(), (Rows{"b", "d"}));

        tx.begin();
        put("g");
        farm.connection = std::make_unique<SQLite::Database>(file, SQLite::OPEN_READWRITE);
    }  // ends with its connection gone
    EXPECT_EQ(onFile(), (Rows{"b", "d"}));
    EXPECT_TRUE(sqlite3_get_autocommit(farm.db().getHandle()) != 0);
}

}  // namespace
