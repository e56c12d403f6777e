#pragma once
// Names as the farm file compares them: its text columns use SQLite's NOCASE collation, which
// folds the Latin letters A-Z to a-z and compares every other byte as it is (Hangul included).
#include <string>
#include <string_view>

namespace ruvanta {

// The order of the collation: bytes compared with A-Z folded to a-z, a shorter text first
// when one begins the other.
bool nocaseLess(std::string_view a, std::string_view b);
// Whether the file takes the two names for one.
bool nocaseSame(std::string_view a, std::string_view b);
// The name with A-Z folded to a-z: names the file takes for one fold to the same text.
std::string nocaseFolded(std::string text);

}  // namespace ruvanta
