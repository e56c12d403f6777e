#pragma once
// The shared look in Qt terms: the screen and print fonts and the colours of shell/colors.h.
#include <QColor>
#include <QFont>

#include "shell/colors.h"

namespace ruvanta::ui {

// The face the program asks for and the installed face that draws it.
inline constexpr const char* kKoreanFace = "NanumGothic";

// Maps the face "굴림" to an installed Korean face; call once after QApplication starts.
void installFontSubstitution();

QFont screenFont();  // "굴림" 10 pt
QFont printFont();   // "굴림" 9 pt

inline QColor toQColor(Rgb c) { return QColor(c.r, c.g, c.b); }

}  // namespace ruvanta::ui
