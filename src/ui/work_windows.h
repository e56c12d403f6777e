#pragma once
// Tells the main window how to make each work window (feeding stages, composition
// table, ration calculation).
namespace ruvanta::ui {

class frm_Main;

void registerWorkWindows(frm_Main& main);

}  // namespace ruvanta::ui
