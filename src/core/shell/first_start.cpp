/*
 * Detects a user's first start and prepares the example farm for it. isFirstStart needs an empty
 * settings store and no *.mdb file in the data folder. prepareFirstStart makes the farm through
 * the supplied maker and stores its path as recent entry 0, with the other entries blank.
 */
#include "shell/first_start.h"

#include <filesystem>
#include <system_error>

#include "shell/recent_files.h"

namespace ruvanta {

bool isFirstStart(const SettingsStore& store, const std::string& dataFolder) {
    if (!store.empty()) return false;
    std::error_code ec;
    // If the folder cannot be read or does not exist, the loop does not run, and the start still
    // counts as first.
    for (std::filesystem::directory_iterator it(dataFolder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::filesystem::path& p = it->path();
        // The extension test is case-sensitive, and only regular files count.
        if (p.extension() == ".mdb" && it->is_regular_file(ec)) return false;
    }
    return true;
}

std::string prepareFirstStart(SettingsStore& store, const std::string& dataFolder,
                              const ExampleFarmMaker& make) {
    if (!isFirstStart(store, dataFolder) || !make) return {};
    const std::string path = (std::filesystem::path(dataFolder) / kExampleFarmFileName).string();
    // A failed maker leaves nothing behind: the possibly partial file is removed and the store is
    // left untouched.
    if (!make(path)) {
        std::error_code ec;
        std::filesystem::remove(path, ec);
        return {};
    }
    store.write(kRecentSection, "0", path);
    // Entries 1 .. kRecentCount - 1 are written as empty so the list holds only the example farm.
    for (int i = 1; i < kRecentCount; ++i) store.write(kRecentSection, std::to_string(i), "");
    return path;
}

}  // namespace ruvanta
