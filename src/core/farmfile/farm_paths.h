#pragma once
// The names of a farm file and of its backup.
#include <string>

namespace ruvanta {

inline constexpr const char* kFarmFileExtension = "mdb";
inline constexpr const char* kBackupExtension = "dbk";

// The backup name of a farm file: within the file name, the text before its first ".mdb"
// followed by ".dbk" ("/farms/a.mdb" -> "/farms/a.dbk"); a name without ".mdb" gets ".dbk"
// appended. The backup always stays in the file's own folder.
std::string backupPathOf(const std::string& path);

}  // namespace ruvanta
