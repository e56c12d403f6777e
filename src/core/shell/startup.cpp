#include "shell/startup.h"

#include <clocale>
#include <cmath>

namespace ruvanta {

std::string formatWithSeparators(const std::string& decimalPoint, const std::string& groupSeparator) {
    return "111" + groupSeparator + "111" + decimalPoint + "222";
}

bool CheckNumberFormat(const std::string& decimalPoint, const std::string& groupSeparator) {
    std::string shown = formatWithSeparators(decimalPoint, groupSeparator);
    return shown.find("1.2") != std::string::npos && shown.find("1,1") != std::string::npos;
}

NumberSeparators currentNumberSeparators() {
    const std::lconv* lc = std::localeconv();
    NumberSeparators s;
    s.decimalPoint = lc && lc->decimal_point ? lc->decimal_point : ".";
    s.groupSeparator = lc && lc->thousands_sep ? lc->thousands_sep : "";
    if (s.groupSeparator.empty()) s.groupSeparator = ",";
    return s;
}

Placement clampPlacement(Placement p, int screenWidth, int screenHeight) {
    if (p.left < 0 || p.left >= screenWidth) p.left = 0;
    if (p.top < 0 || p.top >= screenHeight) p.top = 0;
    if (p.width > screenWidth) p.width = screenWidth;
    if (p.height > screenHeight) p.height = screenHeight;
    return p;
}

int twipsToPixels(int twips, double dpi) { return static_cast<int>(std::lround(twips * dpi / 1440.0)); }
int pixelsToTwips(int pixels, double dpi) { return static_cast<int>(std::lround(pixels * 1440.0 / dpi)); }

}  // namespace ruvanta
