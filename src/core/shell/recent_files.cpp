/*
 * Keeps the recent-files menu in step with the settings store. LoadList reads all ten keys and
 * hides entries whose files are gone. SaveList rewrites all ten keys with the open file first,
 * then reloads through LoadList.
 */
#include "shell/recent_files.h"

#include <filesystem>
#include <system_error>

namespace ruvanta {

std::vector<std::string> RecentList::paths() const {
    std::vector<std::string> out;
    for (const auto& e : entries)
        if (!e.caption.empty()) out.push_back(e.caption);
    return out;
}

void RecentList::uncheckAll() {
    for (auto& e : entries) e.checked = false;
}

bool fileExistsOnDisk(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(std::filesystem::path(path), ec);
}

void LoadList(RecentList& list, const SettingsStore& store, const std::string& openPath,
              const FileExistsTest& exists) {
    list.separatorVisible = false;
    for (int i = 0; i < kRecentCount; ++i) {
        RecentEntry& e = list.entries[static_cast<size_t>(i)];
        e.checked = false;
        e.caption = store.text(kRecentSection, std::to_string(i));
    }
    for (auto& e : list.entries) {
        if (e.caption.empty()) {
            e.visible = false;
        } else if (exists(e.caption)) {
            // The check mark needs an exact text match with a non-empty open path.
            e.checked = !openPath.empty() && e.caption == openPath;
            e.visible = true;
            list.separatorVisible = true;
        } else {
            e.caption.clear();
            e.visible = false;
        }
    }
}

void SaveList(RecentList& list, SettingsStore& store, const std::string& openPath,
              const FileExistsTest& exists) {
    int next = 0;
    if (!openPath.empty()) {
        store.write(kRecentSection, "0", openPath);
        next = 1;
    }
    auto& entries = list.entries;
    for (size_t i = 0; i < entries.size(); ++i) {
        // Keeps the first copy of each path and clears the open file's own copies, as it already
        // sits in key 0. Example: open B with entries A, B, A, C gives keys 0 B, 1 A, 2 C and the
        // rest empty.
        for (size_t j = i + 1; j < entries.size(); ++j)
            if (entries[j].caption == entries[i].caption) entries[j].caption.clear();
        if (!openPath.empty() && entries[i].caption == openPath) entries[i].caption.clear();
    }
    for (const auto& e : entries) {
        // With the open file in key 0, at most nine old entries fit.
        if (next > kRecentCount - 1) break;
        if (e.caption.empty()) continue;
        store.write(kRecentSection, std::to_string(next), e.caption);
        ++next;
    }
    // Writing the empty text to the unused keys overwrites older paths left there.
    for (; next < kRecentCount; ++next) store.write(kRecentSection, std::to_string(next), "");
    LoadList(list, store, openPath, exists);
}

}  // namespace ruvanta
