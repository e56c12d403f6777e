#pragma once
// The desktop program's start-up: shared fonts, title and paths, the refusal of a wrong
// regional number format, then the main window until it closes.
class QApplication;

namespace ruvanta::ui {

class frm_Main;

// Fonts, application title, settings and data folders. Call once after QApplication.
void setupApplication(QApplication& app);

// True when the regional number format is acceptable; otherwise shows the refusal.
bool checkNumberFormatOrRefuse();

// The whole start-up; returns the program's exit status.
int Main(QApplication& app);

}  // namespace ruvanta::ui
