/*
 * Holds the start-up number-format check and stateless geometry helpers for restoring windows.
 */
#include "shell/startup.h"

#include <algorithm>
#include <clocale>
#include <cmath>

namespace ruvanta {

std::string formatWithSeparators(const std::string& decimalPoint, const std::string& groupSeparator) {
    return "111" + groupSeparator + "111" + decimalPoint + "222";
}

bool CheckNumberFormat(const std::string& decimalPoint, const std::string& groupSeparator) {
    std::string shown = formatWithSeparators(decimalPoint, groupSeparator);
    // Example: point "." and group "," give "111,111.222", which passes. Swapped, they give
    // "111.111,222", which has "1,2" and "1.1" but no "1.2", so it fails.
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
    // Example on a 15360-wide screen: left 20000 becomes 0 and width 16000 becomes 15360. The
    // right edge may still lie beyond the screen, as only the left edge and the size are checked.
    if (p.left < 0 || p.left >= screenWidth) p.left = 0;
    if (p.top < 0 || p.top >= screenHeight) p.top = 0;
    if (p.width > screenWidth) p.width = screenWidth;
    if (p.height > screenHeight) p.height = screenHeight;
    return p;
}

namespace {

// Length shared by the half-open spans [a0, a1) and [b0, b1), zero when they are apart.
long long overlap(int a0, int a1, int b0, int b1) { return std::max(0, std::min(a1, b1) - std::max(a0, b0)); }

bool titleBarOn(const Placement& frame, const Placement& screen, int titleHeight) {
    const int grip = std::min(kTitleGripWidth, frame.width);
    return frame.top >= screen.top && frame.top + titleHeight <= screen.top + screen.height &&
           overlap(frame.left, frame.left + frame.width, screen.left, screen.left + screen.width) >= grip;
}

}  // namespace

Placement keepTitleBarReachable(Placement frame, const std::vector<Placement>& screens, int titleHeight) {
    if (screens.empty()) return frame;
    for (const Placement& s : screens)
        if (titleBarOn(frame, s, titleHeight)) return frame;
    // The screen the frame overlaps most; without any overlap, the nearest one.
    const Placement* best = nullptr;
    // bestArea starts below any real area, so the first screen is always taken and best is never
    // null. On equal area the smaller gap wins; on an equal gap the earlier screen stays.
    long long bestArea = -1, bestDistance = 0;
    for (const Placement& s : screens) {
        const long long area = overlap(frame.left, frame.left + frame.width, s.left, s.left + s.width) *
                               overlap(frame.top, frame.top + frame.height, s.top, s.top + s.height);
        const long long dx =
            std::max({0, s.left - (frame.left + frame.width), frame.left - (s.left + s.width)});
        const long long dy =
            std::max({0, s.top - (frame.top + frame.height), frame.top - (s.top + s.height)});
        if (area > bestArea || (area == bestArea && dx + dy < bestDistance)) {
            best = &s;
            bestArea = area;
            bestDistance = dx + dy;
        }
    }
    const Placement& s = *best;
    // The max keeps the range valid on a screen shorter than the title bar, which then pins the
    // top to the screen's top.
    frame.top = std::clamp(frame.top, s.top, std::max(s.top, s.top + s.height - titleHeight));
    const int grip = std::min(kTitleGripWidth, frame.width);
    // The left edge moves only as far as the grip needs: right of the screen's left edge
    // minus what may hang off, left of its right edge minus the grip.
    const int lowest = s.left - (frame.width - grip);
    const int highest = s.left + s.width - grip;
    // Example: a screen with left 0 and width 1920, a frame 800 wide and grip 120 clamp the left
    // edge to -680 … 1800.
    frame.left = std::clamp(frame.left, std::min(lowest, highest), highest);
    return frame;
}

// 1440 twips make an inch; at 96 dpi, 1440 twips are 96 pixels and 15 twips one pixel.
int twipsToPixels(int twips, double dpi) { return static_cast<int>(std::lround(twips * dpi / 1440.0)); }
int pixelsToTwips(int pixels, double dpi) { return static_cast<int>(std::lround(pixels * 1440.0 / dpi)); }

}  // namespace ruvanta
