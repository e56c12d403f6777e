#pragma once
// Keeps a window's position and size between runs: the section is the window's name,
// the keys "왼쪽", "위쪽", "너비", "높이" hold twips.
#include <QWidget>
#include <string>

#include "shell/settings_store.h"

namespace ruvanta::ui {

// Applies the stored placement (a missing or unreadable key keeps the current value),
// brought onto the window's screen.
void RestoreWindowPlacement(QWidget& window, const SettingsStore& store, const std::string& name);

// Stores the placement of the window in its normal (not maximised) state.
void SaveWindowPlacement(QWidget& window, SettingsStore& store, const std::string& name);

}  // namespace ruvanta::ui
