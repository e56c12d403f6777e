/*
 * Reads .xls workbooks by running a separate reader program and turning its byte reply into a
 * Workbook. readXls finds the program with xlsReaderProgram and passes the file and the limits as
 * command-line arguments. It runs the program through runProgram with a cap on reply size and on
 * time, then checks every byte of the reply with decodeXlsReply. encodeXlsReply writes the same
 * layout that decodeXlsReply checks, so the two must change together. Every failure ends as a
 * message in `error` and an empty result: a missing program, a child that does not finish, or a
 * reply that is not well formed.
 */
#include "workbooks/xls_reader.h"

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>

#include "workbooks/child_process.h"

namespace ruvanta::workbooks {
namespace {

constexpr const char* kDamaged = kDamagedWorkbook;

// The reply: "RVXL" and a version byte; 0 and the message, or 1, the sheet count and
// per sheet its name, visibility, cell count and cells (row, column, kind, value: a
// number, a text, or for a date its serial number and its text);
// then "DONE". Counts and lengths are 32-bit, numbers 8-byte doubles, all as the machine
// lays them out (the reader is built with the program, for the same machine).
constexpr char kMagic[] = "RVXL";
constexpr char kEnd[] = "DONE";
// decodeXlsReply refuses any other version byte, so a change to the layout needs this bumped on
// both the writing and the reading side.
constexpr unsigned char kVersion = 2;
// encodeXlsReply cuts the message to this many bytes, and decodeXlsReply refuses a longer one.
constexpr std::size_t kMaxMessage = 4096;
// Only decodeXlsReply enforces the sheet name and sheet count caps; encodeXlsReply writes whatever
// the workbook holds.
constexpr std::size_t kMaxSheetName = 1024;
constexpr std::uint32_t kMaxSheets = 65535;

// Writes the four bytes in the machine's own order, which ReplyReader::u32 reads back with memcpy.
void put32(std::string& out, std::uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); }
// A text is a 32-bit byte length followed by the bytes, with no terminator.
void putText(std::string& out, std::string_view text) {
    put32(out, static_cast<std::uint32_t>(text.size()));
    out.append(text);
}

// Accepts 1- to 4-byte UTF-8 sequences and refuses overlong forms, surrogates and code points
// above U+10FFFF. For example, C3 A9 gives n = 1 and code = (0x03 << 6) | 0x29 = 0xE9, which is at
// least 0x80 and is accepted. C0 80 gives code 0, which is below kLeast[1], so it is refused as
// overlong.
bool validUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t n = 0;
        unsigned code = 0;
        if ((c & 0xE0) == 0xC0) {
            n = 1;
            code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            n = 2;
            code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            n = 3;
            code = c & 0x07;
        } else {
            return false;
        }
        // The n continuation bytes sit at i+1 through i+n, so i+n must still be an index inside
        // the string.
        if (i + n >= s.size()) return false;
        for (std::size_t k = 1; k <= n; ++k) {
            const auto d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            code = (code << 6) | (d & 0x3F);
        }
        // Indexed by n: the smallest code point that needs n continuation bytes. A smaller value
        // in that many bytes is an overlong encoding.
        static const unsigned kLeast[] = {0, 0x80, 0x800, 0x10000};
        if (code < kLeast[n] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += n + 1;
    }
    return true;
}

// Reads the reply front to back; every read checks what is left.
class ReplyReader {
public:
    explicit ReplyReader(std::string_view bytes) : rest_(bytes) {}
    // Every read goes through here. A short read returns false and consumes nothing, and the
    // decoder then gives up on the whole reply.
    bool bytes(std::size_t n, std::string_view& out) {
        if (rest_.size() < n) return false;
        out = rest_.substr(0, n);
        rest_.remove_prefix(n);
        return true;
    }
    bool byte(unsigned char& out) {
        std::string_view b;
        if (!bytes(1, b)) return false;
        out = static_cast<unsigned char>(b[0]);
        return true;
    }
    bool u32(std::uint32_t& out) {
        std::string_view b;
        if (!bytes(4, b)) return false;
        std::memcpy(&out, b.data(), 4);
        return true;
    }
    // Refuses NaN and infinities, so every number the decoder stores is finite.
    bool number(double& out) {
        std::string_view b;
        if (!bytes(8, b)) return false;
        std::memcpy(&out, b.data(), 8);
        return std::isfinite(out);
    }
    // The length is compared with maxLength before any bytes are taken, so a huge claimed length
    // fails at once. The bytes must also be valid UTF-8.
    bool text(std::size_t maxLength, std::string_view& out) {
        std::uint32_t n = 0;
        return u32(n) && n <= maxLength && bytes(n, out) && validUtf8(out);
    }
    std::size_t left() const { return rest_.size(); }

private:
    std::string_view rest_;
};

// TimedOut, TooLarge and NotStarted each get their own message. Crashed, Finished and any other
// value fall through to the damaged-workbook message. readXls also asks for the Crashed case when
// a finished reply does not decode.
std::string childMessage(ChildOutcome outcome, const ReadLimits& limits) {
    switch (outcome) {
        case ChildOutcome::TimedOut:
            return "엑셀 파일(.xls)을 읽는 데 " + std::to_string(limits.maxSeconds) +
                   "초가 넘게 걸려 읽기를 중단하였습니다.";
        case ChildOutcome::TooLarge:
            return xlsReplyTooLargeMessage(limits);
        case ChildOutcome::NotStarted:
            return "엑셀 파일(.xls)을 읽을 작업을 시작할 수 없습니다. 잠시 후 다시 가져오십시오.";
        case ChildOutcome::Crashed:
        case ChildOutcome::Finished:
            break;
    }
    return kDamaged + std::string(" (읽는 도중 멈추었습니다).");
}

}  // namespace

std::string xlsReplyTooLargeMessage(const ReadLimits& limits) {
    // The limit is shown in whole MiB, rounded down: a maxPartBytes of 67108864 prints 64.
    return "엑셀 파일의 내용이 너무 큽니다(" + std::to_string(limits.maxPartBytes >> 20) + "MB 초과).";
}

// The header is the magic, the version and one status byte: 0 is followed by the error text, 1 by
// the workbook. The closing mark is appended in both cases.
std::string encodeXlsReply(const std::optional<Workbook>& book, const std::string& error) {
    std::string out(kMagic, 4);
    out += static_cast<char>(kVersion);
    if (!book) {
        out += '\0';
        putText(out, error.substr(0, kMaxMessage));
    } else {
        out += '\1';
        put32(out, static_cast<std::uint32_t>(book->sheets.size()));
        for (const Sheet& sheet : book->sheets) {
            putText(out, sheet.name);
            out += sheet.visible ? '\1' : '\0';
            // The number of non-empty cells is known only after forEachCell has run. So four zero
            // bytes hold the place here and are overwritten with the real count once the sheet is
            // written.
            const std::size_t countAt = out.size();
            put32(out, 0);
            std::uint32_t count = 0;
            sheet.forEachCell([&](int row, int col, const CellValue& v) {
                // Empty cells are neither written nor counted, so the count matches the cells that
                // follow.
                if (v.kind == CellKind::Empty) return;
                put32(out, static_cast<std::uint32_t>(row));
                put32(out, static_cast<std::uint32_t>(col));
                // The kind travels as one byte holding its enum value, which decodeXlsReply casts
                // back and switches on.
                out += static_cast<char>(v.kind);
                // A Boolean travels as its number, and decodeXlsReply accepts only 0 or 1 for it.
                if (v.kind == CellKind::Number || v.kind == CellKind::Boolean) {
                    out.append(reinterpret_cast<const char*>(&v.number), 8);
                } else if (v.kind == CellKind::Date) {
                    out.append(reinterpret_cast<const char*>(&v.number), 8);
                    putText(out, v.text);
                } else {
                    putText(out, v.text);
                }
                ++count;
            });
            std::memcpy(out.data() + countAt, &count, 4);
        }
    }
    out.append(kEnd, 4);
    return out;
}

// Reads the reply strictly front to back and returns false at the first missing or out-of-range
// value, without touching `error`. `book` is reset first, so a failed decode always leaves it
// empty. The workbook or message is handed over only after the closing mark has matched with no
// bytes left after it.
bool decodeXlsReply(std::string_view reply, const ReadLimits& limits, std::optional<Workbook>& book,
                    std::string& error) {
    book.reset();
    ReplyReader in(reply);
    std::string_view magic;
    unsigned char version = 0, ok = 0;
    // The header must be the exact magic, the current version and a status byte of 0 or 1.
    if (!in.bytes(4, magic) || magic != std::string_view(kMagic, 4) || !in.byte(version) ||
        version != kVersion || !in.byte(ok) || ok > 1)
        return false;
    std::string message;
    Workbook result;
    if (ok == 0) {
        std::string_view text;
        // A failure reply must carry a non-empty message.
        if (!in.text(kMaxMessage, text) || text.empty()) return false;
        message = std::string(text);
    } else {
        std::uint32_t sheets = 0;
        if (!in.u32(sheets) || sheets > kMaxSheets) return false;
        // Both totals run across the whole workbook, not per sheet, and are checked against
        // limits.maxCells and limits.maxTextBytes after each cell.
        std::size_t totalCells = 0, textBytes = 0;
        for (std::uint32_t i = 0; i < sheets; ++i) {
            Sheet sheet;
            std::string_view name;
            unsigned char visible = 0;
            std::uint32_t cells = 0;
            if (!in.text(kMaxSheetName, name) || !in.byte(visible) || visible > 1 || !in.u32(cells))
                return false;
            sheet.name = std::string(name);
            sheet.visible = visible == 1;
            // A cell takes at least 17 bytes; hidden sheets hold none.
            if ((!sheet.visible && cells > 0) || cells > in.left() / 17) return false;
            int lastRow = 0, lastCol = 0;
            for (std::uint32_t c = 0; c < cells; ++c) {
                std::uint32_t row = 0, col = 0;
                unsigned char kind = 0;
                if (!in.u32(row) || !in.u32(col) || !in.byte(kind)) return false;
                // Rows and columns are 1-based and must lie within limits.maxRow and
                // limits.maxCol.
                if (row < 1 || row > static_cast<std::uint32_t>(limits.maxRow) || col < 1 ||
                    col > static_cast<std::uint32_t>(limits.maxCol))
                    return false;
                const int r = static_cast<int>(row), k = static_cast<int>(col);
                // Cells must come in strictly increasing (row, column) order, which also rules out
                // duplicates. (2,5) followed by (2,3) is refused, while (3,1) after (2,5) is
                // accepted.
                if (r < lastRow || (r == lastRow && k <= lastCol)) return false;  // in order, once each
                lastRow = r;
                lastCol = k;
                CellValue value;
                value.kind = static_cast<CellKind>(kind);
                switch (value.kind) {
                    case CellKind::Number:
                        if (!in.number(value.number)) return false;
                        break;
                    case CellKind::Boolean:
                        if (!in.number(value.number) || (value.number != 0 && value.number != 1))
                            return false;
                        break;
                    case CellKind::Text:
                    case CellKind::Error:
                    // A Date carries its serial number and then its text. Text and Error carry
                    // only a text.
                    case CellKind::Date: {
                        if (value.kind == CellKind::Date && !in.number(value.number)) return false;
                        std::string_view text;
                        // Each single text may be as long as maxPartBytes. The running total in
                        // textBytes is what bounds the workbook as a whole.
                        if (!in.text(limits.maxPartBytes, text)) return false;
                        value.text = std::string(text);
                        break;
                    }
                    default:
                        return false;
                }
                textBytes += value.text.size();
                if (++totalCells > limits.maxCells || textBytes > limits.maxTextBytes) return false;
                sheet.set(r, k, std::move(value));
            }
            result.sheets.push_back(std::move(sheet));
        }
    }
    std::string_view end;
    // The closing mark must follow directly and end the reply exactly.
    if (!in.bytes(4, end) || end != std::string_view(kEnd, 4) || in.left() != 0) return false;
    // `error` or `book` is written only here, once the whole reply has been checked.
    if (ok == 0)
        error = std::move(message);
    else
        book = std::move(result);
    return true;
}
// Tries the candidates in order and returns the first one that is executable, normalized so that a
// "bin/../libexec" path collapses. Returns an empty string when none qualifies or the program's
// own folder is unknown.
std::string xlsReaderProgram() {
    namespace fs = std::filesystem;
    const std::string folder = ownExecutableFolder();
    std::vector<fs::path> candidates;
    if (!folder.empty()) {
        candidates.push_back(fs::path(folder) / kXlsReaderName);
        candidates.push_back(fs::path(folder) / ".." / "libexec" / "ruvanta" / kXlsReaderName);
    }
#ifdef RUVANTA_BUILD_TREE
    // An executable of the build tree (the tests, the benchmark, the program before it is
    // installed) uses the reader the build made; an installed one never looks there.
    const std::string tree = RUVANTA_BUILD_TREE;
    // The extra "/" keeps a sibling folder such as "/build2" from counting as inside a tree at
    // "/build".
    if (!folder.empty() && (folder == tree || folder.rfind(tree + "/", 0) == 0))
        candidates.push_back(RUVANTA_BUILD_XLS_READER);
#endif
    for (const auto& c : candidates)
        if (access(c.c_str(), X_OK) == 0) return c.lexically_normal().string();
    return {};
}

namespace {

// The limits travel as numbers on the reader's command line, after the file, in the order
// xlsReaderMain reads them.
std::vector<std::string> readerArguments(const std::string& path, const ReadLimits& limits) {
    // The order here is the order the reader program expects, so both must change together.
    return {path,
            std::to_string(limits.maxRow),
            std::to_string(limits.maxCol),
            std::to_string(limits.maxPartBytes),
            std::to_string(limits.maxTextBytes),
            std::to_string(limits.maxCells),
            std::to_string(limits.maxReaderMemory)};
}

}  // namespace

std::optional<Workbook> readXls(const std::string& path, std::string& error, const ReadLimits& limits) {
    const std::string program = xlsReaderProgram();
    if (program.empty()) {
        error = std::string("엑셀 파일(.xls)을 읽는 프로그램(") + kXlsReaderName +
                ")을 찾을 수 없습니다.\n프로그램을 다시 설치하십시오.";
        return std::nullopt;
    }
    std::string reply;
    // The reply may take up to maxPartBytes plus 64 bytes. maxSeconds is passed to runProgram in
    // milliseconds.
    const ChildOutcome outcome = runProgram(program, readerArguments(path, limits), limits.maxPartBytes + 64,
                                            limits.maxSeconds * 1000, reply);
    std::optional<Workbook> book;
    if (outcome != ChildOutcome::Finished) {
        error = childMessage(outcome, limits);
        return std::nullopt;
    }
    // A reply that does not decode gets the same message as a crashed reader.
    if (!decodeXlsReply(reply, limits, book, error)) {
        error = childMessage(ChildOutcome::Crashed, limits);
        return std::nullopt;
    }
    // When the reply carried the reader's message, decodeXlsReply has left `book` empty and put
    // that message in `error`.
    return book;
}

}  // namespace ruvanta::workbooks
