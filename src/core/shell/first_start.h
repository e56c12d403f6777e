#pragma once
// The very first start for a user: nothing in the settings store yet and no farm file in the
// Data folder. The program then makes the example farm there and puts it at the head of the
// recent-file list, so the ordinary start-up rule (the picture menu opens entry 0) opens it.
// From then on the settings exist and nothing here happens again.
#include <functional>
#include <string>

#include "shell/settings_store.h"

namespace ruvanta {

inline constexpr const char* kExampleFarmFileName = "예제 농장.mdb";

// True when the store holds nothing and `dataFolder` holds no farm file (*.mdb).
bool isFirstStart(const SettingsStore& store, const std::string& dataFolder);

// Makes a farm file at the given path; true when the farm is complete.
using ExampleFarmMaker = std::function<bool(const std::string& path)>;

// On the first start: makes the example farm at dataFolder/예제 농장.mdb and stores it as
// entry 0 of the recent-file list. Returns the farm's path, or the empty text when this is
// not the first start or the farm could not be made (a partial file is then removed, and
// the program starts as it would without it).
std::string prepareFirstStart(SettingsStore& store, const std::string& dataFolder,
                              const ExampleFarmMaker& make);

}  // namespace ruvanta
