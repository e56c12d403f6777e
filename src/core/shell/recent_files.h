#pragma once
// The list of the ten most recently used farm files, as the File menu shows it and as
// the settings store keeps it (section "최근농장", keys "0" to "9"; entry 0 is the newest).
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "shell/settings_store.h"

namespace ruvanta {

inline constexpr int kRecentCount = 10;
inline constexpr const char* kRecentSection = "최근농장";

struct RecentEntry {
    std::string caption;   // full path, or empty
    bool checked = false;  // the open file's entry
    bool visible = false;
};

struct RecentList {
    std::array<RecentEntry, kRecentCount> entries;
    bool separatorVisible = false;  // visible exactly when at least one entry is

    // The non-empty captions in menu order.
    std::vector<std::string> paths() const;
    // Removes every check mark.
    void uncheckAll();
};

using FileExistsTest = std::function<bool(const std::string& path)>;

// The test used by the program: a regular file exists at the path.
bool fileExistsOnDisk(const std::string& path);

// Fills the entries from the store. An entry whose file no longer exists is emptied
// and hidden; the open file's entry gets the check mark.
void LoadList(RecentList& list, const SettingsStore& store, const std::string& openPath,
              const FileExistsTest& exists = fileExistsOnDisk);

// Moves the open file (if any) to the front, drops repeats and empty entries, keeps at
// most ten, writes all ten keys and reloads the list.
void SaveList(RecentList& list, SettingsStore& store, const std::string& openPath,
              const FileExistsTest& exists = fileExistsOnDisk);

}  // namespace ruvanta
