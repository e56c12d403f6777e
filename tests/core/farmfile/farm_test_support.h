/*
 * Gives each farm file test a fixture whose TempHome owns the scratch folder and home. It also
 * adds byte-level file read/write helpers for damaging files and helpers that read the first
 * column of a query. LockHolder forks a child that opens a file with raw sqlite3, runs the given
 * lock SQL and keeps that lock until letGo or destruction. Two pipes link parent and child: one
 * reports whether the lock was taken, the other tells the child to let go.
 */
#pragma once
// Shared set-up of the farm file tests: a temporary folder per test holding the per-user
// folder (RUVANTA_HOME), and small helpers to look into a farm file.
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/temp_home.h"

namespace ruvanta::test {

class TempFolderTest : public ::testing::Test {
protected:
    std::string path(const std::string& name) const { return temp.path(name); }
    std::string dataPath(const std::string& name) const { return temp.dataPath(name); }

    // Puts the built standard library into the user's Data folder.
    void installLibrary() const { temp.installLibrary(); }

    TempHome temp{"ruvanta-farmfile"};
    // dir and home bind to temp's members, so they must stay declared after temp: members are
    // initialized in declaration order, and moving them above temp would call dir() on an object
    // not yet built.
    const std::filesystem::path& dir = temp.dir();
    const std::filesystem::path& home = temp.home();
};

inline std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Reads only the first column of the first row, so the query is meant to return a single value
// such as count(*).
inline long long countRows(SQLite::Database& db, const std::string& sql) {
    SQLite::Statement q(db, sql);
    q.executeStep();
    return q.getColumn(0).getInt64();
}

inline std::vector<std::string> column(SQLite::Database& db, const std::string& sql) {
    std::vector<std::string> out;
    SQLite::Statement q(db, sql);
    while (q.executeStep()) out.push_back(q.getColumn(0).isNull() ? "<null>" : q.getColumn(0).getString());
    return out;
}

// Another process holds the file with the given lock until told to let go.
class LockHolder {
public:
    LockHolder(const std::string& file, const std::string& lockSql) {
        int ready[2], release[2];
        // If a pipe cannot be made, pid_ stays -1 and held_ false, so held() reports no lock and
        // letGo does nothing.
        if (pipe(ready) != 0 || pipe(release) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            close(release[1]);
            sqlite3* db = nullptr;
            // The child answers '1' only when both the open and the lock SQL succeed; with lockSql
            // such as "BEGIN EXCLUSIVE" the transaction stays open, so the lock lasts until the
            // release byte arrives.
            char ok = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                              sqlite3_exec(db, lockSql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK
                          ? '1'
                          : '0';
            if (write(ready[1], &ok, 1) != 1) _exit(1);
            char c;
            (void)!read(release[0], &c, 1);
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(db);
            _exit(0);
        }
        close(ready[1]);
        close(release[0]);
        releaseFd_ = release[1];
        char ok = '0';
        // Blocks until the child reports; if the child dies before writing, read returns 0 and
        // held_ stays false.
        held_ = read(ready[0], &ok, 1) == 1 && ok == '1';
        close(ready[0]);
    }
    ~LockHolder() { letGo(); }
    bool held() const { return held_; }
    void letGo() {
        // pid_ at or below zero covers a failed set-up and an earlier letGo, so the destructor
        // after an explicit letGo does nothing.
        if (pid_ <= 0) return;
        (void)!write(releaseFd_, "x", 1);
        close(releaseFd_);
        // Waiting for the child means its connection is closed and its lock gone when letGo
        // returns, so the test's next step finds the file free.
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int releaseFd_ = -1;
    bool held_ = false;
};

}  // namespace ruvanta::test
