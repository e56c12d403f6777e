#pragma once
// Shared set-up of the farm file tests: a temporary folder per test that is also the
// per-user folder (RUVANTA_HOME), and small helpers to look into a farm file.
#include <gtest/gtest.h>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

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
    std::string dataPath(const std::string& name) const {
        return (home / "Data" / name).string();
    }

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

}  // namespace ruvanta::test
