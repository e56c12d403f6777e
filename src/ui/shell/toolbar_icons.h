#pragma once
// The icons of the work windows' toolbars (save, print), drawn like the picture menu's.
#include <QIcon>

namespace ruvanta::ui {

QIcon saveToolIcon();   // a diskette
QIcon printToolIcon();  // a printer with a sheet

}  // namespace ruvanta::ui
