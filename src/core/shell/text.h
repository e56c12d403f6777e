#pragma once
// Text measures and small text helpers.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ruvanta {

// Length of a UTF-8 text in code page 949 bytes: 2 for every character that code page
// encodes in two bytes (Hangul, Hanja, other double-byte characters), 1 otherwise.
int AnsiByteLen(std::string_view utf8);

// Byte length of the UTF-8 sequence that starts with the byte `lead`: 1 for ASCII, 2 to 4
// for a lead byte, and 1 for a byte that cannot start a sequence (a continuation byte).
size_t utf8SequenceLength(unsigned char lead);

// Splits a text at carriage returns ("a\rb" -> {"a", "b"}); always at least one part.
std::vector<std::string> splitLines(std::string_view text);

// The cells of a block of text as spreadsheets and tables put it on the clipboard: rows end
// with a line break (LF, CR LF or CR), cells within a row are separated by tabs. A final line
// break ends the last row and adds none. The empty text is one empty cell.
std::vector<std::vector<std::string>> splitCells(std::string_view text);

}  // namespace ruvanta
