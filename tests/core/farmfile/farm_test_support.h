#pragma once
// Shared set-up of the farm file tests: a temporary folder per test that is also the
// per-user folder (RUVANTA_HOME), and small helpers to look into a farm file.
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

namespace ruvanta::test {

class TempFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/ruvanta-farmfile-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        home = dir / "home";
        std::filesystem::create_directories(home);
        setenv("RUVANTA_HOME", home.c_str(), 1);
    }
    void TearDown() override {
        std::error_code ec;
        // Files made read-only by a test must not stop the clean-up.
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(dir, ec);
        unsetenv("RUVANTA_HOME");
    }

    std::string path(const std::string& name) const { return (dir / name).string(); }
    std::string dataPath(const std::string& name) const { return (home / "Data" / name).string(); }

    // Puts the built standard library into the user's Data folder.
    void installLibrary() const {
        std::filesystem::create_directories(home / "Data");
        std::filesystem::copy_file(RUVANTA_STD_LIBRARY, home / "Data" / "원료성분표.std",
                                   std::filesystem::copy_options::overwrite_existing);
    }

    std::filesystem::path dir;
    std::filesystem::path home;
};

inline std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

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
        if (pipe(ready) != 0 || pipe(release) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            close(release[1]);
            sqlite3* db = nullptr;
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
        held_ = read(ready[0], &ok, 1) == 1 && ok == '1';
        close(ready[0]);
    }
    ~LockHolder() { letGo(); }
    bool held() const { return held_; }
    void letGo() {
        if (pid_ <= 0) return;
        (void)!write(releaseFd_, "x", 1);
        close(releaseFd_);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int releaseFd_ = -1;
    bool held_ = false;
};

}  // namespace ruvanta::test
