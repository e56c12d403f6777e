#pragma once
// The desktop program's start-up: shared fonts, title and paths, the refusal of a wrong
// regional number format, the user's folders. The program itself (src/app) then shows the
// main window until it closes.
class QApplication;

namespace ruvanta {
class SettingsStore;
}

namespace ruvanta::ui {

// Fonts, application title, settings and data folders. Call once after QApplication.
void setupApplication(QApplication& app);

// True when the regional number format is acceptable; otherwise shows the refusal.
bool checkNumberFormatOrRefuse();

// The user's folders on start: the shipped standard library goes into the Data folder when
// none is there, and on the user's very first start the example farm is made there and put
// at the head of the recent-file list (so the main window opens it).
void prepareUserFolder(SettingsStore& settings);

}  // namespace ruvanta::ui
