#pragma once
// The one open farm data file: its full path and its connection. Set and cleared only by
// the farm file operations (OpenFarmFile / CloseFarmFile); everyone else reads it.
#include <SQLiteCpp/Database.h>

#include <functional>
#include <memory>
#include <string>

#include "farmfile/farm_lock.h"

namespace ruvanta {

// What happened to the farm file, as FarmDb::changed tells it.
enum class FarmChange { Opened, Closed };

struct FarmDb {
    std::string path;                              // empty text when no farm file is open
    std::unique_ptr<SQLite::Database> connection;  // meaningful only while path is not empty
    // Opened for reading only (commands that write refuse such a connection).
    bool readOnly = false;
    // The one-writer lock beside the file, held while it is open for writing.
    FarmLock lock;
    // How long a statement waits for a file another process is writing before it reports
    // the file as in use.
    int busyTimeoutMs = 3000;
    // Called after every successful open and every successful close: the main window saves
    // its recent-file list and refreshes its caption, menus and picture menu here (after a
    // close the picture menu leaves its recent-file list unselected). Empty when nobody
    // listens.
    std::function<void(FarmChange)> changed;

    bool isOpen() const { return !path.empty() && connection != nullptr; }
    SQLite::Database& db() { return *connection; }
};

}  // namespace ruvanta
