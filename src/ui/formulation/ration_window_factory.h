#pragma once
// Makes the ration calculation window for the main window's work-window registry.
class QWidget;

namespace ruvanta::ui {

class frm_Main;

QWidget* makeRationWindow(frm_Main& main);

}  // namespace ruvanta::ui
