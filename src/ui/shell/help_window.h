#pragma once
// The user manual, shown in a help window (one for the program).
class QWidget;

namespace ruvanta::ui {

// The manual's address inside the program.
inline constexpr const char* kManualUrl = "qrc:/manual/index.html";

// Opens the help window at the manual's first page, or brings it to the front. Returns
// the window.
QWidget* openHelp();

// Closes the help window, if one is open (when the program ends).
void closeHelp();

}  // namespace ruvanta::ui
