/*
 * Walks BIFF records by hand. Each record is a little-endian two-byte type and two-byte length
 * followed by its body, and every walk stops at the first record that would run past the buffer.
 * parseWorkbookGlobals reads the globals substream for the BIFF version, a FILEPASS record and the
 * BOUNDSHEET entries. parseFormulaCells is then started at a sheet's recorded offset. Both need a
 * leading BOF record, stop at EOF, and turn texts into UTF-8 through appendUtf8.
 */
#include "xlsreader/biff_records.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace ruvanta::workbooks {
namespace {

constexpr std::uint16_t kBof = 0x0809, kBof4 = 0x0409, kBof3 = 0x0209, kBof2 = 0x0009;
constexpr std::uint16_t kEof = 0x000A, kBoundSheet = 0x0085, kFilePass = 0x002F;

// Little-endian: the bytes 09 08 give 0x0809.
std::uint16_t u16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// UTF-16LE or Latin-1 code units to UTF-8.
void appendUtf8(std::string& out, unsigned code) {
    // One byte below 0x80, two below 0x800, else three; callers pass at most 0xFFFF, so three
    // bytes is the widest case. For 0xE9 the two bytes are 0xC0|3 = C3 and 0x80|0x29 = A9.
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

}  // namespace

bool parseWorkbookGlobals(const unsigned char* data, std::size_t size, WorkbookGlobals& out) {
    out = {};
    std::size_t pos = 0;
    bool first = true;
    while (pos + 4 <= size) {
        const std::uint16_t type = u16(data + pos);
        const std::size_t len = u16(data + pos + 2);
        const unsigned char* body = data + pos + 4;
        // A truncated last record ends the walk without failing.
        if (pos + 4 + len > size) break;
        pos += 4 + len;
        // Only the very first record is tested for BOF; any other type there means this is not a
        // workbook stream.
        if (first) {
            if (type != kBof && type != kBof4 && type != kBof3 && type != kBof2) return false;
            // The BOF version word; any other value, or a body under two bytes, makes later STRING
            // texts be read without an option byte.
            out.biff8 = len >= 2 && u16(body) == 0x0600;
            first = false;
            continue;
        }
        if (type == kEof) break;
        if (type == kFilePass) out.encrypted = true;
        // Seven bytes is the minimum: four of offset, then state, type and the name's character
        // count.
        if (type != kBoundSheet || len < 7) continue;
        SheetRecord sheet;
        std::memcpy(&sheet.offset, body, 4);
        sheet.state = body[4] & 0x03;
        sheet.type = body[5];
        const std::size_t count = body[6];
        std::size_t at = 7;
        // BIFF8 keeps a flag byte (bit 0: two bytes per character); BIFF5 has bytes only.
        bool wide = false;
        // The option byte is inferred from the record length, not from the BOF version. A
        // 4-character name gives a record of 12 or 16 bytes with the byte and 11 without it, so
        // only the first two take this branch.
        if (len >= 8 && (len == 8 + count || len == 8 + 2 * count)) {
            wide = (body[7] & 0x01) != 0;
            at = 8;
        }
        for (std::size_t i = 0; i < count; ++i) {
            if (wide) {
                if (at + 2 > len) break;
                appendUtf8(sheet.name, u16(body + at));
                at += 2;
            } else {
                if (at + 1 > len) break;
                appendUtf8(sheet.name, body[at]);
                at += 1;
            }
        }
        out.sheets.push_back(std::move(sheet));
    }
    // False only when not one complete record was found.
    return !first;
}

std::vector<FormulaCell> parseFormulaCells(const unsigned char* data, std::size_t size, std::size_t offset,
                                           bool biff8) {
    constexpr std::uint16_t kFormula = 0x0006, kString = 0x0207;
    std::vector<FormulaCell> out;
    std::size_t pos = offset;
    bool first = true;
    bool textPending = false;  // the last formula's text is in the next STRING record
    while (pos + 4 <= size) {
        const std::uint16_t type = u16(data + pos);
        const std::size_t len = u16(data + pos + 2);
        const unsigned char* body = data + pos + 4;
        if (pos + 4 + len > size) break;
        pos += 4 + len;
        // Without a leading BOF the walk ends and no cells are returned.
        if (first) {
            if (type != kBof && type != kBof4 && type != kBof3 && type != kBof2) break;
            first = false;
            continue;
        }
        if (type == kEof) break;
        // Fourteen bytes cover row, column, a two-byte field and the eight-byte result.
        if (type == kFormula && len >= 14) {
            textPending = false;
            FormulaCell cell;
            cell.row = u16(body) + 1;
            cell.col = u16(body + 2) + 1;
            const unsigned char* result = body + 6;
            // 0xFFFF in the result's last two bytes marks a non-number whose kind is in its first
            // byte; otherwise the eight bytes are the double itself.
            if (u16(result + 6) != 0xFFFF) {
                double number = 0;
                std::memcpy(&number, result, 8);
                // Infinities and NaNs are dropped rather than stored.
                if (!std::isfinite(number)) continue;
                cell.value.kind = CellKind::Number;
                cell.value.number = number;
            } else if (result[0] == 0) {
                cell.value.kind = CellKind::Text;  // the text follows
                textPending = true;
            } else if (result[0] == 1) {
                cell.value.kind = CellKind::Boolean;
                cell.value.number = result[2] != 0 ? 1 : 0;
            } else if (result[0] == 2) {
                static const std::pair<int, const char*> kErrors[] = {
                    {0x00, "#NULL!"}, {0x07, "#DIV/0!"}, {0x0F, "#VALUE!"}, {0x17, "#REF!"},
                    {0x1D, "#NAME?"}, {0x24, "#NUM!"},   {0x2A, "#N/A"}};
                cell.value.kind = CellKind::Error;
                // An error code missing from the table still shows as #N/A.
                cell.value.text = "#N/A";
                for (const auto& [code, text] : kErrors)
                    if (code == result[2]) cell.value.text = text;
            } else {
                continue;  // an empty text
            }
            out.push_back(std::move(cell));
        } else if (type == kString && textPending && !out.empty()) {
            textPending = false;
            std::string text;
            if (len >= 2) {
                const std::size_t count = u16(body);
                std::size_t at = 2;
                bool wide = false;
                // Only BIFF8 has the option byte after the count; for three single-byte characters
                // the body is 03 00 00 followed by them.
                if (biff8 && len >= 3) {
                    wide = (body[2] & 0x01) != 0;
                    at = 3;
                }
                for (std::size_t i = 0; i < count; ++i) {
                    if (at + (wide ? 2 : 1) > len) break;
                    appendUtf8(text, wide ? u16(body + at) : body[at]);
                    at += wide ? 2 : 1;
                }
            }
            // An empty text removes the pending cell instead of keeping an empty value.
            if (text.empty())
                out.pop_back();
            else
                out.back().value.text = std::move(text);
        }
    }
    // A text formula whose STRING record never came is dropped.
    if (textPending && !out.empty()) out.pop_back();
    return out;
}

}  // namespace ruvanta::workbooks
