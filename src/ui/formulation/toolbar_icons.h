#pragma once
// The save and print pictures of the work windows' toolbars, drawn in the program's style.
#include <QIcon>

namespace ruvanta::ui {

QIcon saveIcon();   // a diskette
QIcon printIcon();  // a printer with a sheet

}  // namespace ruvanta::ui
