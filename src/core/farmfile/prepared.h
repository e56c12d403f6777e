#pragma once
// Statements prepared once for many uses. Preparing a statement (parsing its SQL against the
// schema) costs about as much as running a small one; work that runs the same statements for
// every group of a farm (re-solving every group) keeps them for its length:
//
//     KeptStatements kept(db);                 // for as long as it lives
//     ...
//     Prepared q(db, "select … where 축군명 = ?");  // kept, or prepared now
//     q->bind(1, group);
//     while (q->executeStep()) ...
//
// A Prepared is used as a SQLite::Statement (it has the members used here, and is one where a
// statement is asked for): it is reset and its values cleared when it goes out of scope, and
// handed to the next Prepared of the same text. Without a KeptStatements on the connection,
// a Prepared is an ordinary statement.
#include <SQLiteCpp/Column.h>
#include <SQLiteCpp/Statement.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace SQLite {
class Database;
}

namespace ruvanta {

class KeptStatements {
public:
    explicit KeptStatements(SQLite::Database& db);
    ~KeptStatements();  // finalizes them; the connection must still be open
    KeptStatements(const KeptStatements&) = delete;
    KeptStatements& operator=(const KeptStatements&) = delete;

    // The kept statements of `db`, or nullptr when none are kept for it.
    static KeptStatements* of(SQLite::Database& db);

    std::unique_ptr<SQLite::Statement> take(const std::string& sql);
    void give(const std::string& sql, std::unique_ptr<SQLite::Statement> statement);

private:
    SQLite::Database& db_;
    KeptStatements* before_;  // kept statements of an enclosing scope on the same connection
    std::map<std::string, std::vector<std::unique_ptr<SQLite::Statement>>, std::less<>> free_;
};

class Prepared {
public:
    Prepared(SQLite::Database& db, std::string sql);
    ~Prepared();
    Prepared(const Prepared&) = delete;
    Prepared& operator=(const Prepared&) = delete;

    SQLite::Statement& operator*() { return *statement_; }
    SQLite::Statement* operator->() { return statement_.get(); }
    operator SQLite::Statement&() { return *statement_; }  // NOLINT: used where a statement is

    // The statement's own, for code written for a statement.
    template <class... Args>
    void bind(Args&&... args) {
        statement_->bind(std::forward<Args>(args)...);
    }
    bool executeStep() { return statement_->executeStep(); }
    int exec() { return statement_->exec(); }
    void reset() { statement_->reset(); }
    void clearBindings() { statement_->clearBindings(); }
    template <class Key>
    SQLite::Column getColumn(Key key) {
        return statement_->getColumn(key);
    }
    int getColumnCount() const { return statement_->getColumnCount(); }
    int getColumnIndex(const char* name) const { return statement_->getColumnIndex(name); }

private:
    KeptStatements* kept_;
    std::string sql_;
    std::unique_ptr<SQLite::Statement> statement_;
};

}  // namespace ruvanta
