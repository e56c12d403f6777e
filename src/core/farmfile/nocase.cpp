/*
 * Compares and folds names byte by byte, lowering only ASCII A-Z, so bytes of multibyte text such
 * as Hangul pass unchanged.
 */
#include "farmfile/nocase.h"

#include <algorithm>
#include <cstddef>

namespace ruvanta {

namespace {

unsigned char fold(char c) {
    const auto u = static_cast<unsigned char>(c);
    // Adding 32 maps 'A' (65) to 'a' (97).
    return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u + 32) : u;
}

}  // namespace

bool nocaseLess(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char x = fold(a[i]), y = fold(b[i]);
        if (x != y) return x < y;
    }
    // Equal over the shared length: "ab" sorts before "abc".
    return a.size() < b.size();
}

bool nocaseSame(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (fold(a[i]) != fold(b[i])) return false;
    return true;
}

std::string nocaseFolded(std::string text) {
    for (char& c : text) c = static_cast<char>(fold(c));
    return text;
}

}  // namespace ruvanta
