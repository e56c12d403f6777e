#pragma once
// The one open farm data file: its full path and its connection. Set and cleared only by
// the farm file operations (OpenFarmFile / CloseFarmFile); everyone else reads it.
#include <SQLiteCpp/Database.h>

#include <memory>
#include <string>

namespace ruvanta {

struct FarmDb {
    std::string path;                             // empty text when no farm file is open
    std::unique_ptr<SQLite::Database> connection;  // meaningful only while path is not empty
    // Raised only while the main window caption is refreshed right after a close, so the
    // picture menu leaves its recent-file list unselected.
    bool closingFarm = false;

    bool isOpen() const { return !path.empty() && connection != nullptr; }
    SQLite::Database& db() { return *connection; }
};

}  // namespace ruvanta
