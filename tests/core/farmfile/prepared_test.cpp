#include "farmfile/prepared.h"

#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace ruvanta;

namespace {

// The names of the rows of `t` between `from` and `to` (a null bound matches nothing).
std::vector<std::string> between(SQLite::Database& db, const char* from, const char* to, bool bindTo = true) {
    Prepared q(db, "select name from t where name >= ?1 and name <= ?2 order by name");
    q.bind(1, from);
    if (bindTo) q.bind(2, to);
    std::vector<std::string> names;
    while (q.executeStep()) names.push_back(q.getColumn(0).getString());
    return names;
}

}  // namespace

TEST(Prepared, AKeptStatementComesBackAsANewOne) {
    SQLite::Database db(":memory:", SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    db.exec("create table t(name text); insert into t values ('a'), ('b'), ('c'), ('d')");
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        std::optional<KeptStatements> kept;
        if (keep) kept.emplace(db);
        EXPECT_EQ(between(db, "b", "c"), (std::vector<std::string>{"b", "c"}));
        // The value bound before is not bound again: the second is null, so nothing matches.
        EXPECT_TRUE(between(db, "a", "", false).empty());
        // Used again while it runs, the same text is a statement of its own.
        Prepared outer(db, "select name from t where name >= ?1 and name <= ?2 order by name");
        outer.bind(1, "a");
        outer.bind(2, "b");
        std::vector<std::string> pairs;
        while (outer.executeStep()) {
            const std::string first = outer.getColumn(0).getString();
            for (const std::string& second : between(db, "c", "d")) pairs.push_back(first + second);
        }
        EXPECT_EQ(pairs, (std::vector<std::string>{"ac", "ad", "bc", "bd"}));
    }
    // A statement left running when its scope ends does not hold the table.
    {
        KeptStatements kept(db);
        {
            Prepared q(db, "select name from t");
            ASSERT_TRUE(q.executeStep());
        }
        db.exec("drop table t");
    }
}
