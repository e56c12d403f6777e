/*
 * Measures UTF-8 text in code page 949 bytes through an iconv descriptor, and splits pasted text
 * into lines or into a grid of tab-separated cells.
 */
#include "shell/text.h"

#include <iconv.h>

#include <cstdint>

namespace ruvanta {
namespace {

class Cp949Converter {
public:
    Cp949Converter() : cd_(iconv_open("CP949", "UTF-8")) {}
    ~Cp949Converter() {
        if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
    }
    Cp949Converter(const Cp949Converter&) = delete;
    Cp949Converter& operator=(const Cp949Converter&) = delete;

    // Bytes that code page 949 uses for one character, or 1 when it has no code for it.
    int bytesOf(std::string_view character) {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) return character.size() > 1 ? 2 : 1;
        // Resets the descriptor's shift state, so a conversion that failed on an earlier character
        // has no effect on this one.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char in[8];
        char out[16];
        size_t inLeft = character.size();
        for (size_t i = 0; i < inLeft && i < sizeof in; ++i) in[i] = character[i];
        char* inPtr = in;
        char* outPtr = out;
        size_t outLeft = sizeof out;
        if (iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) return 1;
        int bytes = static_cast<int>(sizeof out - outLeft);
        return bytes >= 2 ? 2 : 1;
    }

private:
    iconv_t cd_;
};

}  // namespace

size_t utf8SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;
}

int AnsiByteLen(std::string_view utf8) {
    // One converter per thread, opened on that thread's first call, since a descriptor carries
    // conversion state between calls.
    thread_local Cp949Converter converter;
    int total = 0;
    for (size_t i = 0; i < utf8.size();) {
        auto c = static_cast<unsigned char>(utf8[i]);
        size_t n = utf8SequenceLength(c);
        // A sequence cut short at the end of the text is clamped to the bytes left, so substr
        // stays inside the text.
        if (i + n > utf8.size()) n = utf8.size() - i;
        total += (c < 0x80) ? 1 : converter.bytesOf(utf8.substr(i, n));
        i += n;
    }
    return static_cast<int16_t>(total);
}

std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> parts;
    size_t start = 0;
    // Only carriage returns split, so "a\r\nb" gives {"a", "\nb"}, and the empty text gives one
    // empty part.
    for (size_t cr = text.find('\r'); cr != std::string_view::npos; cr = text.find('\r', start)) {
        parts.emplace_back(text.substr(start, cr - start));
        start = cr + 1;
    }
    parts.emplace_back(text.substr(start));
    return parts;
}

std::vector<std::vector<std::string>> splitCells(std::string_view text) {
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string cell;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\t') {
            row.push_back(std::move(cell));
            cell.clear();
        } else if (c == '\r' || c == '\n') {
            // A CR directly followed by LF is one line break; "a\tb\r\nc" gives the rows {"a",
            // "b"} and {"c"}.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            row.push_back(std::move(cell));
            cell.clear();
            rows.push_back(std::move(row));
            row.clear();
        } else {
            cell.push_back(c);
        }
    }
    // After a final line break both cell and row are empty, so no extra row is added; only the
    // empty text, with no rows yet, still yields one row holding one empty cell.
    if (!cell.empty() || !row.empty() || rows.empty()) {
        row.push_back(std::move(cell));
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace ruvanta
