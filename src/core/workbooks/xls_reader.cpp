#include "workbooks/xls_reader.h"

#include <freexl.h>
#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-input.h>
#include <gsf/gsf-utils.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "workbooks/child_process.h"

namespace ruvanta::workbooks {
namespace {

constexpr const char* kDamaged = kDamagedWorkbook;
constexpr const char* kReaderName = "ruvanta-xls-reader";
constexpr const char* kPassword =
    "암호가 걸린 엑셀 파일은 읽을 수 없습니다.\n암호를 해제한 후 다시 가져오십시오.";

constexpr std::uint16_t kBof = 0x0809, kBof4 = 0x0409, kBof3 = 0x0209, kBof2 = 0x0009;
constexpr std::uint16_t kEof = 0x000A, kBoundSheet = 0x0085, kFilePass = 0x002F;

std::uint16_t u16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// UTF-16LE or Latin-1 code units to UTF-8.
void appendUtf8(std::string& out, unsigned code) {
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

// GObject references released at the end of a scope.
template <class T>
struct GRef {
    T* p = nullptr;
    ~GRef() {
        if (p) g_object_unref(p);
    }
};

struct GErrorGuard {
    GError* e = nullptr;
    ~GErrorGuard() {
        if (e) g_error_free(e);
    }
};

void initGsf() {
    static std::once_flag once;
    std::call_once(once, [] { gsf_init(); });
}

// Reads the workbook stream of a compound file (BIFF8 "Workbook", BIFF5 "Book"). Sets
// `encryptedPackage` for an encrypted .xlsx, which is a compound file too.
bool readWorkbookStream(const std::string& path, std::size_t cap, std::string& out, bool& encryptedPackage,
                        std::string& error) {
    initGsf();
    encryptedPackage = false;
    GErrorGuard err;
    GRef<GsfInput> input{gsf_input_stdio_new(path.c_str(), &err.e)};
    if (!input.p) {
        error = "파일을 열 수 없습니다: " + path;
        return false;
    }
    GRef<GsfInfile> ole{gsf_infile_msole_new(input.p, &err.e)};
    if (!ole.p) {
        error = kDamaged + std::string(".");
        return false;
    }
    GRef<GsfInput> encrypted{gsf_infile_child_by_name(ole.p, "EncryptedPackage")};
    if (encrypted.p) {
        encryptedPackage = true;
        return false;
    }
    GRef<GsfInput> stream{gsf_infile_child_by_name(ole.p, "Workbook")};
    if (!stream.p) stream.p = gsf_infile_child_by_name(ole.p, "Book");
    if (!stream.p) {
        error = kDamaged + std::string(".");
        return false;
    }
    const gsf_off_t size = gsf_input_size(stream.p);
    if (size < 0 || static_cast<std::uint64_t>(size) > cap) {
        error = "엑셀 파일이 너무 큽니다(" + std::to_string(cap >> 20) + "MB 초과).";
        return false;
    }
    out.resize(static_cast<std::size_t>(size));
    if (size > 0 &&
        !gsf_input_read(stream.p, static_cast<std::size_t>(size), reinterpret_cast<guint8*>(out.data()))) {
        error = kDamaged + std::string(".");
        return false;
    }
    return true;
}

std::string memoryMessage(const ReadLimits& limits) {
    return "엑셀 파일(.xls)을 읽는 데 메모리가 너무 많이 필요합니다(" +
           std::to_string(limits.maxReaderMemory >> 20) +
           "MB 초과).\n파일이 손상되었거나 원료성분표가 아닌 "
           "자료가 들어 있습니다.";
}

std::string freexlError(int code, const ReadLimits& limits) {
    switch (code) {
        case FREEXL_INSUFFICIENT_MEMORY:
            return memoryMessage(limits);
        case FREEXL_INVALID_CFBF_HEADER:
        case FREEXL_CFBF_INVALID_SIGNATURE:
            return kDamaged + std::string(".");
        case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
            return kDamaged + std::string(".");
        case FREEXL_UNSUPPORTED_CHARSET:
        case FREEXL_INVALID_CHARACTER:
            return kDamaged + std::string(" (글자를 읽을 수 없는 칸이 있습니다).");
        default:
            return kDamaged + std::string(" (오류 번호 ") + std::to_string(code) + ").";
    }
}

struct FreeXlHandle {
    const void* h = nullptr;
    ~FreeXlHandle() {
        if (h) freexl_close(h);
    }
};

}  // namespace

bool parseWorkbookGlobals(const unsigned char* data, std::size_t size, WorkbookGlobals& out) {
    out = {};
    std::size_t pos = 0;
    bool first = true;
    while (pos + 4 <= size) {
        const std::uint16_t type = u16(data + pos);
        const std::size_t len = u16(data + pos + 2);
        const unsigned char* body = data + pos + 4;
        if (pos + 4 + len > size) break;
        pos += 4 + len;
        if (first) {
            if (type != kBof && type != kBof4 && type != kBof3 && type != kBof2) return false;
            out.biff8 = len >= 2 && u16(body) == 0x0600;
            first = false;
            continue;
        }
        if (type == kEof) break;
        if (type == kFilePass) out.encrypted = true;
        if (type != kBoundSheet || len < 7) continue;
        SheetRecord sheet;
        std::memcpy(&sheet.offset, body, 4);
        sheet.state = body[4] & 0x03;
        sheet.type = body[5];
        const std::size_t count = body[6];
        std::size_t at = 7;
        // BIFF8 keeps a flag byte (bit 0: two bytes per character); BIFF5 has bytes only.
        bool wide = false;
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
        if (first) {
            if (type != kBof && type != kBof4 && type != kBof3 && type != kBof2) break;
            first = false;
            continue;
        }
        if (type == kEof) break;
        if (type == kFormula && len >= 14) {
            textPending = false;
            FormulaCell cell;
            cell.row = u16(body) + 1;
            cell.col = u16(body + 2) + 1;
            const unsigned char* result = body + 6;
            if (u16(result + 6) != 0xFFFF) {
                double number = 0;
                std::memcpy(&number, result, 8);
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
            if (text.empty())
                out.pop_back();
            else
                out.back().value.text = std::move(text);
        }
    }
    if (textPending && !out.empty()) out.pop_back();
    return out;
}

namespace {

// A cell kept within the workbook's limits; false (with the message) once they are passed.
bool keepCell(Sheet& sheet, int row, int col, CellValue value, const ReadLimits& limits, ReadBudget& used,
              std::string& error) {
    used.textBytes += value.text.size();
    if (used.textBytes > limits.maxTextBytes) {
        error = tooMuchTextMessage(limits);
        return false;
    }
    if (++used.cells > limits.maxCells) {
        error = tooManyCellsMessage(limits);
        return false;
    }
    sheet.set(row, col, std::move(value));
    return true;
}

// The reading itself, run inside the reader program.
std::optional<Workbook> readXlsHere(const std::string& path, std::string& error, const ReadLimits& limits) {
    std::string stream;
    bool encryptedPackage = false;
    if (!readWorkbookStream(path, limits.maxPartBytes, stream, encryptedPackage, error)) {
        if (encryptedPackage) error = kPassword;
        return std::nullopt;
    }
    WorkbookGlobals globals;
    if (!parseWorkbookGlobals(reinterpret_cast<const unsigned char*>(stream.data()), stream.size(),
                              globals)) {
        error = kDamaged + std::string(".");
        return std::nullopt;
    }
    if (globals.encrypted) {
        error = kPassword;
        return std::nullopt;
    }

    FreeXlHandle xl;
    int rc = freexl_open(path.c_str(), &xl.h);
    if (rc != FREEXL_OK) {
        error = freexlError(rc, limits);
        return std::nullopt;
    }
    unsigned int info = 0;
    if (freexl_get_info(xl.h, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED) {
        error = kPassword;
        return std::nullopt;
    }
    unsigned int sheetCount = 0;
    if ((rc = freexl_get_info(xl.h, FREEXL_BIFF_SHEET_COUNT, &sheetCount)) != FREEXL_OK) {
        error = freexlError(rc, limits);
        return std::nullopt;
    }

    Workbook book;
    ReadBudget used;
    for (unsigned int i = 0; i < sheetCount; ++i) {
        Sheet sheet;
        const char* name = nullptr;
        if (freexl_get_worksheet_name(xl.h, static_cast<unsigned short>(i), &name) == FREEXL_OK && name)
            sheet.name = name;
        // The sheet's own BOUNDSHEET record: the same position when FreeXL lists every
        // record, else the one of the same name.
        const SheetRecord* record = nullptr;
        if (globals.sheets.size() == sheetCount && globals.sheets[i].name == sheet.name) {
            record = &globals.sheets[i];
        } else {
            for (const auto& s : globals.sheets)
                if (s.name == sheet.name) {
                    record = &s;
                    break;
                }
        }
        sheet.visible = !record || record->state == 0;
        if (sheet.visible && (!record || record->type == 0)) {
            if ((rc = freexl_select_active_worksheet(xl.h, static_cast<unsigned short>(i))) != FREEXL_OK) {
                error = freexlError(rc, limits);
                return std::nullopt;
            }
            unsigned int rows = 0;
            unsigned short cols = 0;
            if ((rc = freexl_worksheet_dimensions(xl.h, &rows, &cols)) != FREEXL_OK) {
                error = freexlError(rc, limits);
                return std::nullopt;
            }
            const unsigned int lastRow =
                std::min<unsigned int>(rows, static_cast<unsigned int>(limits.maxRow));
            const unsigned short lastCol = static_cast<unsigned short>(std::min<int>(cols, limits.maxCol));
            for (unsigned int r = 0; r < lastRow; ++r) {
                for (unsigned short c = 0; c < lastCol; ++c) {
                    FreeXL_CellValue v;
                    if (freexl_get_cell_value(xl.h, r, c, &v) != FREEXL_OK) continue;
                    CellValue value;
                    switch (v.type) {
                        case FREEXL_CELL_INT:
                            value.kind = CellKind::Number;
                            value.number = v.value.int_value;
                            break;
                        case FREEXL_CELL_DOUBLE:
                            value.kind = CellKind::Number;
                            value.number = v.value.double_value;
                            break;
                        case FREEXL_CELL_TEXT:
                        case FREEXL_CELL_SST_TEXT:
                            if (!v.value.text_value) continue;
                            value.kind = CellKind::Text;
                            value.text = v.value.text_value;
                            break;
                        case FREEXL_CELL_DATE:
                        case FREEXL_CELL_DATETIME:
                        case FREEXL_CELL_TIME:
                            if (!v.value.text_value) continue;
                            value.kind = CellKind::Date;
                            value.text = v.value.text_value;
                            break;
                        default:
                            continue;
                    }
                    if (value.kind == CellKind::Number && !std::isfinite(value.number)) continue;
                    if (!keepCell(sheet, static_cast<int>(r) + 1, c + 1, std::move(value), limits, used,
                                  error))
                        return std::nullopt;
                }
            }
            // Formula cells, which FreeXL leaves out: their cached results.
            if (record && record->offset < stream.size()) {
                for (auto& f : parseFormulaCells(reinterpret_cast<const unsigned char*>(stream.data()),
                                                 stream.size(), record->offset, globals.biff8)) {
                    if (f.row > limits.maxRow || f.col > limits.maxCol || sheet.cell(f.row, f.col)) continue;
                    if (!keepCell(sheet, f.row, f.col, std::move(f.value), limits, used, error))
                        return std::nullopt;
                }
            }
        }
        book.sheets.push_back(std::move(sheet));
    }
    return book;
}

// The reply: "RVXL" and a version byte; 0 and the message, or 1, the sheet count and
// per sheet its name, visibility, cell count and cells (row, column, kind, value: a
// number, a text, or for a date its serial number and its text);
// then "DONE". Counts and lengths are 32-bit, numbers 8-byte doubles, all as the machine
// lays them out (the reader is built with the program, for the same machine).
constexpr char kMagic[] = "RVXL";
constexpr char kEnd[] = "DONE";
constexpr unsigned char kVersion = 2;
constexpr std::size_t kMaxMessage = 4096;
constexpr std::size_t kMaxSheetName = 1024;
constexpr std::uint32_t kMaxSheets = 65535;

void put32(std::string& out, std::uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); }
void putText(std::string& out, std::string_view text) {
    put32(out, static_cast<std::uint32_t>(text.size()));
    out.append(text);
}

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
        if (i + n >= s.size()) return false;
        for (std::size_t k = 1; k <= n; ++k) {
            const auto d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            code = (code << 6) | (d & 0x3F);
        }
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
    bool number(double& out) {
        std::string_view b;
        if (!bytes(8, b)) return false;
        std::memcpy(&out, b.data(), 8);
        return std::isfinite(out);
    }
    bool text(std::size_t maxLength, std::string_view& out) {
        std::uint32_t n = 0;
        return u32(n) && n <= maxLength && bytes(n, out) && validUtf8(out);
    }
    std::size_t left() const { return rest_.size(); }

private:
    std::string_view rest_;
};

std::string childMessage(ChildOutcome outcome, const ReadLimits& limits) {
    switch (outcome) {
        case ChildOutcome::TimedOut:
            return "엑셀 파일(.xls)을 읽는 데 " + std::to_string(limits.maxSeconds) +
                   "초가 넘게 걸려 읽기를 중단하였습니다.";
        case ChildOutcome::TooLarge:
            return "엑셀 파일의 내용이 너무 큽니다(" + std::to_string(limits.maxPartBytes >> 20) +
                   "MB 초과).";
        case ChildOutcome::NotStarted:
            return "엑셀 파일(.xls)을 읽을 작업을 시작할 수 없습니다. 잠시 후 다시 가져오십시오.";
        case ChildOutcome::Crashed:
        case ChildOutcome::Finished:
            break;
    }
    return kDamaged + std::string(" (읽는 도중 멈추었습니다).");
}

}  // namespace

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
            const std::size_t countAt = out.size();
            put32(out, 0);
            std::uint32_t count = 0;
            sheet.forEachCell([&](int row, int col, const CellValue& v) {
                if (v.kind == CellKind::Empty) return;
                put32(out, static_cast<std::uint32_t>(row));
                put32(out, static_cast<std::uint32_t>(col));
                out += static_cast<char>(v.kind);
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

bool decodeXlsReply(std::string_view reply, const ReadLimits& limits, std::optional<Workbook>& book,
                    std::string& error) {
    book.reset();
    ReplyReader in(reply);
    std::string_view magic;
    unsigned char version = 0, ok = 0;
    if (!in.bytes(4, magic) || magic != std::string_view(kMagic, 4) || !in.byte(version) ||
        version != kVersion || !in.byte(ok) || ok > 1)
        return false;
    std::string message;
    Workbook result;
    if (ok == 0) {
        std::string_view text;
        if (!in.text(kMaxMessage, text) || text.empty()) return false;
        message = std::string(text);
    } else {
        std::uint32_t sheets = 0;
        if (!in.u32(sheets) || sheets > kMaxSheets) return false;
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
                if (row < 1 || row > static_cast<std::uint32_t>(limits.maxRow) || col < 1 ||
                    col > static_cast<std::uint32_t>(limits.maxCol))
                    return false;
                const int r = static_cast<int>(row), k = static_cast<int>(col);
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
                    case CellKind::Date: {
                        if (value.kind == CellKind::Date && !in.number(value.number)) return false;
                        std::string_view text;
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
    if (!in.bytes(4, end) || end != std::string_view(kEnd, 4) || in.left() != 0) return false;
    if (ok == 0)
        error = std::move(message);
    else
        book = std::move(result);
    return true;
}

std::string readXlsReply(const std::string& path, const ReadLimits& limits) {
    std::string error;
    std::optional<Workbook> book;
    try {
        book = readXlsHere(path, error, limits);
    } catch (const std::bad_alloc&) {
        book.reset();
        error = memoryMessage(limits);
    }
    if (!book && error.empty()) error = kDamaged + std::string(".");
    std::string reply = encodeXlsReply(book, error);
    if (reply.size() > limits.maxPartBytes)
        reply = encodeXlsReply(std::nullopt, childMessage(ChildOutcome::TooLarge, limits));
    return reply;
}

std::string xlsReaderProgram() {
    namespace fs = std::filesystem;
    const std::string folder = ownExecutableFolder();
    std::vector<fs::path> candidates;
    if (!folder.empty()) {
        candidates.push_back(fs::path(folder) / kReaderName);
        candidates.push_back(fs::path(folder) / ".." / "libexec" / "ruvanta" / kReaderName);
    }
#ifdef RUVANTA_BUILD_TREE
    // An executable of the build tree (the tests, the benchmark, the program before it is
    // installed) uses the reader the build made; an installed one never looks there.
    const std::string tree = RUVANTA_BUILD_TREE;
    if (!folder.empty() && (folder == tree || folder.rfind(tree + "/", 0) == 0))
        candidates.push_back(RUVANTA_BUILD_XLS_READER);
#endif
    for (const auto& c : candidates)
        if (access(c.c_str(), X_OK) == 0) return c.lexically_normal().string();
    return {};
}

namespace {

// The limits travel as numbers on the reader's command line, after the file.
std::vector<std::string> readerArguments(const std::string& path, const ReadLimits& limits) {
    return {path,
            std::to_string(limits.maxRow),
            std::to_string(limits.maxCol),
            std::to_string(limits.maxPartBytes),
            std::to_string(limits.maxTextBytes),
            std::to_string(limits.maxCells),
            std::to_string(limits.maxReaderMemory)};
}

bool parseCount(const char* text, std::size_t& out) {
    char* end = nullptr;
    errno = 0;
    const unsigned long long v = std::strtoull(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0') return false;
    out = static_cast<std::size_t>(v);
    return true;
}

// Whether this build runs under a sanitizer, whose shadow memory an address-space limit
// would not leave room for.
constexpr bool kSanitized =
#if defined(__SANITIZE_ADDRESS__)
    true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) || __has_feature(thread_sanitizer)
    true;
#else
    false;
#endif
#else
    false;
#endif

}  // namespace

int xlsReaderMain(int argc, char** argv) {
    if (argc != 8) {
        std::fprintf(stderr, "사용법: %s 파일 행 열 부분바이트 글자바이트 셀 메모리바이트\n", kReaderName);
        return 2;
    }
    ReadLimits limits;
    std::size_t row = 0, col = 0, memory = 0;
    if (!parseCount(argv[2], row) || !parseCount(argv[3], col) || !parseCount(argv[4], limits.maxPartBytes) ||
        !parseCount(argv[5], limits.maxTextBytes) || !parseCount(argv[6], limits.maxCells) ||
        !parseCount(argv[7], memory) || row < 1 || row > 1048576 || col < 1 || col > 16384)
        return 2;
    limits.maxRow = static_cast<int>(row);
    limits.maxCol = static_cast<int>(col);
    limits.maxReaderMemory = memory;
    // The memory limit: an allocation beyond it fails here, in the reader, instead of
    // growing until the machine runs out.
    if (memory > 0 && !kSanitized) {
        const rlimit cap{static_cast<rlim_t>(memory), static_cast<rlim_t>(memory)};
        if (setrlimit(RLIMIT_AS, &cap) != 0) return 3;
    }
    // libgsf's complaints about damaged files stay out of the terminal.
    g_log_set_default_handler([](const gchar*, GLogLevelFlags, const gchar*, gpointer) {}, nullptr);
    const std::string reply = readXlsReply(argv[1], limits);
    std::size_t done = 0;
    while (done < reply.size()) {
        const ssize_t n = write(1, reply.data() + done, reply.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return 3;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

std::optional<Workbook> readXls(const std::string& path, std::string& error, const ReadLimits& limits) {
    const std::string program = xlsReaderProgram();
    if (program.empty()) {
        error = std::string("엑셀 파일(.xls)을 읽는 프로그램(") + kReaderName +
                ")을 찾을 수 없습니다.\n프로그램을 다시 설치하십시오.";
        return std::nullopt;
    }
    std::string reply;
    const ChildOutcome outcome = runProgram(program, readerArguments(path, limits), limits.maxPartBytes + 64,
                                            limits.maxSeconds * 1000, reply);
    std::optional<Workbook> book;
    if (outcome != ChildOutcome::Finished) {
        error = childMessage(outcome, limits);
        return std::nullopt;
    }
    if (!decodeXlsReply(reply, limits, book, error)) {
        error = childMessage(ChildOutcome::Crashed, limits);
        return std::nullopt;
    }
    return book;
}

}  // namespace ruvanta::workbooks
