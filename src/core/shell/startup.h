#pragma once
// Start-up checks and shared placement rules.
#include <string>
#include <vector>

namespace ruvanta {

inline constexpr const char* kNumberFormatMessage = "국가별 설정을 한국으로 설정한 후 다시 시작하십시오.";
inline constexpr const char* kNumberFormatTitle = "국가별 설정이 틀림";

// 111111.222 written with the pattern "###,###.###" under the given separators.
std::string formatWithSeparators(const std::string& decimalPoint, const std::string& groupSeparator);

// The regional number format is acceptable when 111111.222 reads with both "1.2" and "1,1".
bool CheckNumberFormat(const std::string& decimalPoint, const std::string& groupSeparator);

// The separators of the process's LC_NUMERIC (after setlocale(LC_ALL, "")). A locale that
// defines no group separator (C, POSIX) is taken to group with the comma.
struct NumberSeparators {
    std::string decimalPoint;
    std::string groupSeparator;
};
NumberSeparators currentNumberSeparators();

// A window's stored placement, in twips.
struct Placement {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// Brings a restored placement onto a screen of the given size (twips): an edge below 0 or
// not below the screen's size becomes 0, a size larger than the screen becomes the screen's.
Placement clampPlacement(Placement p, int screenWidth, int screenHeight);

// The part of a window's title bar that must stay on a screen for the user to grab it, in
// pixels: its full height and this much of its width.
inline constexpr int kTitleGripWidth = 120;

// Moves a window whose frame (pixels, title bar included) is `frame` so that its title bar,
// the frame's top `titleHeight` pixels, can be grabbed on one of the screens (their
// available areas, pixels): a frame whose title bar already lies on a screen stays where it
// is; otherwise it goes onto the screen it overlaps most (the nearest one when it overlaps
// none), its top inside the screen and its left edge moved only as far as needed.
Placement keepTitleBarReachable(Placement frame, const std::vector<Placement>& screens, int titleHeight);

// Twips and pixels at a given dots-per-inch.
int twipsToPixels(int twips, double dpi);
int pixelsToTwips(int pixels, double dpi);

}  // namespace ruvanta
