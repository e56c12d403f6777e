#include "farmfile/prepared.h"

#include <SQLiteCpp/Database.h>
#include <sqlite3.h>

namespace ruvanta {

namespace {

// The innermost kept statements of each connection (the program runs its database work on
// one thread).
std::map<const SQLite::Database*, KeptStatements*>& keptOf() {
    static std::map<const SQLite::Database*, KeptStatements*> kept;
    return kept;
}

}  // namespace

KeptStatements::KeptStatements(SQLite::Database& db) : db_(db), before_(of(db)) { keptOf()[&db] = this; }

KeptStatements::~KeptStatements() {
    if (before_)
        keptOf()[&db_] = before_;
    else
        keptOf().erase(&db_);
}

KeptStatements* KeptStatements::of(SQLite::Database& db) {
    const auto it = keptOf().find(&db);
    return it == keptOf().end() ? nullptr : it->second;
}

std::unique_ptr<SQLite::Statement> KeptStatements::take(const std::string& sql) {
    const auto it = free_.find(sql);
    if (it != free_.end() && !it->second.empty()) {
        std::unique_ptr<SQLite::Statement> statement = std::move(it->second.back());
        it->second.pop_back();
        return statement;
    }
    return std::make_unique<SQLite::Statement>(db_, sql);
}

void KeptStatements::give(const std::string& sql, std::unique_ptr<SQLite::Statement> statement) {
    free_[sql].push_back(std::move(statement));
}

Prepared::Prepared(SQLite::Database& db, std::string sql)
    : kept_(KeptStatements::of(db)), sql_(std::move(sql)) {
    statement_ = kept_ ? kept_->take(sql_) : std::make_unique<SQLite::Statement>(db, sql_);
}

Prepared::~Prepared() {
    if (!kept_) return;
    // As a new statement: not running, no values bound. A statement whose last step failed
    // reports that failure again on reset; it is dropped rather than kept.
    try {
        if (statement_->tryReset() != SQLITE_OK) return;
        statement_->clearBindings();
        kept_->give(sql_, std::move(statement_));
    } catch (...) {
    }
}

}  // namespace ruvanta
