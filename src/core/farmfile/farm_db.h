#pragma once
// The one open farm data file: its full path and its connection. Set and cleared only by
// the farm file operations (OpenFarmFile / CloseFarmFile); everyone else reads it.
#include <SQLiteCpp/Database.h>

#include <functional>
#include <memory>
#include <string>

namespace ruvanta {

struct FarmDb {
    std::string path;                              // empty text when no farm file is open
    std::unique_ptr<SQLite::Database> connection;  // meaningful only while path is not empty
    // Raised only while the main window caption is refreshed right after a close, so the
    // picture menu leaves its recent-file list unselected.
    bool closingFarm = false;
    // Called after every successful open and every successful close (with closingFarm
    // raised during a close): the main window saves its recent-file list and refreshes
    // its caption, menus and picture menu here. Empty when nobody listens.
    std::function<void()> changed;

    bool isOpen() const { return !path.empty() && connection != nullptr; }
    SQLite::Database& db() { return *connection; }
};

}  // namespace ruvanta
