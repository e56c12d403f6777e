#pragma once
// Where the program keeps its per-user files: the Data folder (farm files and the
// standard library) and the solver logs. RUVANTA_HOME overrides the location.
#include <filesystem>
#include <string>

namespace ruvanta {

// Sets the per-user folder chosen by the desktop program (used when RUVANTA_HOME is unset).
void setUserHome(const std::string& folder);

// The per-user folder: RUVANTA_HOME, else the folder set above, else
// $XDG_DATA_HOME/Ruvanta or ~/.local/share/Ruvanta.
std::string userHome();

// userHome()/Data, created on demand.
std::string dataFolder();

// userHome()/logs, created on demand.
std::string logFolder();

// The folder `p`, created (with its parents) when missing; a folder that cannot be made
// shows when a file in it is opened.
std::string ensureFolder(const std::filesystem::path& p);

// The folder holding the installed program's files (the shipped standard library):
// set by the program from its own location.
void setInstallDataFolder(const std::string& folder);
std::string installDataFolder();

}  // namespace ruvanta
