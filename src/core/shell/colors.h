#pragma once
// The shared colours of every table view and report.
#include <cstdint>

namespace ruvanta {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend constexpr bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr Rgb clrCalcBack{238, 246, 244};  // computed, read-only cells
inline constexpr Rgb clrCalcFore{0, 77, 0};
inline constexpr Rgb clrEditBack{255, 255, 255};  // editable cells, general background
inline constexpr Rgb clrEditFore{0, 0, 250};
inline constexpr Rgb clrFixedBack{215, 233, 217};  // header rows and columns
inline constexpr Rgb clrReadOnlyNewRow{238, 238, 238};
inline constexpr Rgb clrTotalsBack{204, 255, 1};  // totals row of the ingredient table

// Shared fonts: face and size in points.
inline constexpr const char* kFontFace = "굴림";
inline constexpr int kScreenFontPt = 10;
inline constexpr int kPrintFontPt = 9;

}  // namespace ruvanta
