/*
 * Escapes text for JSON strings and for terminal output, both walking it one UTF-8 sequence at a
 * time with sequenceAt and replacing bytes that are not well-formed UTF-8.
 */
#include <cmath>
#include <cstdio>
#include <string>

#include "command.h"
#include "shell/numbers.h"

namespace ruvanta::cli {

namespace {

// Length of the well-formed UTF-8 sequence at text[i] (no overlong forms, no surrogates,
// nothing above U+10FFFF), or 0 when the bytes there are not one.
size_t sequenceAt(const std::string& text, size_t i) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(text[i + k]); };
    // `left` bounds every continuation read, so a sequence cut off at the end of the text yields 0
    // instead of reading past it; b(0) is in range because callers pass i < size.
    const size_t left = text.size() - i;
    const unsigned char c = b(0);
    auto cont = [&](size_t k) { return k < left && (b(k) & 0xC0) == 0x80; };
    if (c < 0x80) return 1;
    // 0xC0 and 0xC1 fall through to 0, since as two-byte leads they could only make overlong
    // forms.
    if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (!cont(1) || !cont(2)) return 0;
        if (c == 0xE0 && b(1) < 0xA0) return 0;   // overlong
        if (c == 0xED && b(1) >= 0xA0) return 0;  // surrogates
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (!cont(1) || !cont(2) || !cont(3)) return 0;
        if (c == 0xF0 && b(1) < 0x90) return 0;   // overlong
        if (c == 0xF4 && b(1) >= 0x90) return 0;  // above U+10FFFF
        return 4;
    }
    return 0;
}

// U+0080..U+009F, the C1 control characters, as UTF-8.
bool isC1(const std::string& text, size_t i, size_t len) {
    return len == 2 && static_cast<unsigned char>(text[i]) == 0xC2 &&
           static_cast<unsigned char>(text[i + 1]) < 0xA0;
}

std::string hexByte(unsigned char c, const char* form) {
    char buf[8];
    std::snprintf(buf, sizeof buf, form, c);
    return buf;
}

}  // namespace

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (size_t i = 0; i < text.size();) {
        const size_t len = sequenceAt(text, i);
        if (len == 0) {
            out += "\xEF\xBF\xBD";  // U+FFFD for a byte that is not UTF-8
            ++i;
            continue;
        }
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Multi-byte sequences, C1 controls included, are copied unescaped, which JSON allows.
        if (len > 1) {
            out.append(text, i, len);
        } else if (c == '"') {
            out += "\\\"";
        } else if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            out += hexByte(c, "\\u%04x");
        } else {
            out += static_cast<char>(c);
        }
        i += len;
    }
    return out + "\"";
}

// NaN and infinities have no JSON form, so they become null.
std::string jsonNumber(double value) { return std::isfinite(value) ? numberText(value) : "null"; }

std::string terminalText(const std::string& text, bool keepLineBreaks) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        const size_t len = sequenceAt(text, i);
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Unlike jsonString, a bad byte stays visible as its hex, e.g. 0xFF prints as \xff.
        if (len == 0) {
            out += hexByte(c, "\\x%02x");
            ++i;
            continue;
        }
        if (isC1(text, i, len)) {
            out += hexByte(static_cast<unsigned char>(text[i + 1]), "\\u%04x");
        } else if (len > 1) {
            out.append(text, i, len);
        } else if (c == '\n' && keepLineBreaks) {
            out += '\n';
        } else if (c == '\\') {
            out += "\\\\";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c < 0x20 || c == 0x7F) {
            out += hexByte(c, "\\x%02x");
        } else {
            out += static_cast<char>(c);
        }
        i += len;
    }
    return out;
}

}  // namespace ruvanta::cli
