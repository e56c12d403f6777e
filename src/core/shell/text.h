#pragma once
// Text measures and small text helpers.
#include <string>
#include <string_view>
#include <vector>

namespace ruvanta {

// Length of a UTF-8 text in code page 949 bytes: 2 for every character that code page
// encodes in two bytes (Hangul, Hanja, other double-byte characters), 1 otherwise.
int AnsiByteLen(std::string_view utf8);

// Splits a text at carriage returns ("a\rb" -> {"a", "b"}); always at least one part.
std::vector<std::string> splitLines(std::string_view text);

}  // namespace ruvanta
