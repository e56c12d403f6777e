/*
 * Works out the per-user folder and the Data and logs folders under it. The two folder names the
 * program sets at start-up live in function-local statics. Data and logs are derived from
 * userHome() again and created on each call.
 */
#include "shell/paths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace ruvanta {
namespace {
std::string& configuredHome() {
    static std::string home;
    return home;
}
std::string& configuredInstallData() {
    static std::string folder;
    return folder;
}
}  // namespace

std::string ensureFolder(const std::filesystem::path& p) {
    std::error_code ec;
    std::filesystem::create_directories(p, ec);
    return p.string();
}

void setUserHome(const std::string& folder) { configuredHome() = folder; }

std::string userHome() {
    // An environment variable set to the empty text counts as unset, here and for XDG_DATA_HOME
    // below.
    if (const char* env = std::getenv("RUVANTA_HOME"); env && *env) return env;
    if (!configuredHome().empty()) return configuredHome();
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return (std::filesystem::path(xdg) / "Ruvanta").string();
    const char* home = std::getenv("HOME");
    // Without HOME the fallback is relative to the current folder: ./.local/share/Ruvanta.
    return (std::filesystem::path(home ? home : ".") / ".local/share/Ruvanta").string();
}

std::string dataFolder() { return ensureFolder(std::filesystem::path(userHome()) / "Data"); }

std::string logFolder() { return ensureFolder(std::filesystem::path(userHome()) / "logs"); }

void setInstallDataFolder(const std::string& folder) { configuredInstallData() = folder; }

// Empty until setInstallDataFolder is called.
std::string installDataFolder() { return configuredInstallData(); }

}  // namespace ruvanta
