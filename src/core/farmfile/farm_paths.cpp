/*
 * Derives the backup file name of a farm file, kept in the same folder.
 */
#include "farmfile/farm_paths.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace ruvanta {

std::string backupPathOf(const std::string& path) {
    const std::filesystem::path p(path);
    std::string name = p.filename().string();
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The search runs on a lower-cased copy of the same length, so any case matches:
    // "Farm.MDB.old" becomes "Farm.dbk".
    const auto pos = lower.find(".mdb");
    name = (pos == std::string::npos ? name : name.substr(0, pos)) + "." + kBackupExtension;
    return (p.parent_path() / std::filesystem::path(name)).string();
}

}  // namespace ruvanta
