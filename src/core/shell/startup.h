#pragma once
// Start-up checks and shared placement rules.
#include <string>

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

// Twips and pixels at a given dots-per-inch.
int twipsToPixels(int twips, double dpi);
int pixelsToTwips(int pixels, double dpi);

}  // namespace ruvanta
