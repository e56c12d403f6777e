#include "workbooks/xls_reader.h"

#include <freexl.h>
#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-input.h>
#include <gsf/gsf-utils.h>

#include <cmath>
#include <cstdint>
#include <mutex>

namespace ruvanta::workbooks {
namespace {

constexpr const char* kDamaged = "엑셀 자료파일(.xls)이 손상되었습니다";
constexpr const char* kPassword =
    "암호가 걸린 엑셀 자료파일은 읽을 수 없습니다.\n암호를 해제한 후 다시 가져오기 하십시오.";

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

// Reads the workbook stream of a compound file (BIFF8 "Workbook", BIFF5 "Book"). Sets
// `encryptedPackage` for an encrypted .xlsx, which is a compound file too.
bool readWorkbookStream(const std::string& path, std::size_t cap, std::string& out, bool& encryptedPackage,
                        std::string& error) {
    static std::once_flag once;
    std::call_once(once, [] { gsf_init(); });
    encryptedPackage = false;
    GErrorGuard err;
    GRef<GsfInput> input{gsf_input_stdio_new(path.c_str(), &err.e)};
    if (!input.p) {
        error = "파일을 열 수 없습니다: " + path;
        return false;
    }
    GRef<GsfInfile> ole{gsf_infile_msole_new(input.p, &err.e)};
    if (!ole.p) {
        error = "엑셀 자료파일(.xls) 형식이 아닙니다.";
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
        error = kDamaged + std::string(": 통합문서(Workbook) 스트림이 없습니다.");
        return false;
    }
    const gsf_off_t size = gsf_input_size(stream.p);
    if (size < 0 || static_cast<std::uint64_t>(size) > cap) {
        error = "엑셀 자료파일의 통합문서 스트림이 너무 큽니다(" + std::to_string(cap >> 20) + "MB 초과).";
        return false;
    }
    out.resize(static_cast<std::size_t>(size));
    if (size > 0 &&
        !gsf_input_read(stream.p, static_cast<std::size_t>(size), reinterpret_cast<guint8*>(out.data()))) {
        error = kDamaged + std::string(": 통합문서 스트림을 읽을 수 없습니다.");
        return false;
    }
    return true;
}

std::string freexlError(int code) {
    switch (code) {
        case FREEXL_INSUFFICIENT_MEMORY:
            return "엑셀 자료파일을 읽을 메모리가 부족합니다.";
        case FREEXL_INVALID_CFBF_HEADER:
        case FREEXL_CFBF_INVALID_SIGNATURE:
            return "엑셀 자료파일(.xls) 형식이 아닙니다.";
        case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
            return kDamaged + std::string(": 통합문서가 없습니다.");
        case FREEXL_UNSUPPORTED_CHARSET:
        case FREEXL_INVALID_CHARACTER:
            return kDamaged + std::string(": 글자를 변환할 수 없습니다.");
        default:
            return kDamaged + std::string(" (FreeXL 오류 ") + std::to_string(code) + ").";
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
            first = false;
            continue;
        }
        if (type == kEof) break;
        if (type == kFilePass) out.encrypted = true;
        if (type != kBoundSheet || len < 7) continue;
        SheetRecord sheet;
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

std::optional<Workbook> readXls(const std::string& path, std::string& error, const ReadLimits& limits) {
    std::string stream;
    bool encryptedPackage = false;
    if (!readWorkbookStream(path, limits.maxPartBytes, stream, encryptedPackage, error)) {
        if (encryptedPackage) error = kPassword;
        return std::nullopt;
    }
    WorkbookGlobals globals;
    if (!parseWorkbookGlobals(reinterpret_cast<const unsigned char*>(stream.data()), stream.size(),
                              globals)) {
        error = kDamaged + std::string(": 통합문서의 첫 레코드가 BOF가 아닙니다.");
        return std::nullopt;
    }
    if (globals.encrypted) {
        error = kPassword;
        return std::nullopt;
    }

    FreeXlHandle xl;
    int rc = freexl_open(path.c_str(), &xl.h);
    if (rc != FREEXL_OK) {
        error = freexlError(rc);
        return std::nullopt;
    }
    unsigned int info = 0;
    if (freexl_get_info(xl.h, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED) {
        error = kPassword;
        return std::nullopt;
    }
    unsigned int sheetCount = 0;
    if ((rc = freexl_get_info(xl.h, FREEXL_BIFF_SHEET_COUNT, &sheetCount)) != FREEXL_OK) {
        error = freexlError(rc);
        return std::nullopt;
    }

    Workbook book;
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
                error = freexlError(rc);
                return std::nullopt;
            }
            unsigned int rows = 0;
            unsigned short cols = 0;
            if ((rc = freexl_worksheet_dimensions(xl.h, &rows, &cols)) != FREEXL_OK) {
                error = freexlError(rc);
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
                        case FREEXL_CELL_DATE:
                        case FREEXL_CELL_DATETIME:
                        case FREEXL_CELL_TIME:
                            if (!v.value.text_value) continue;
                            value.kind = CellKind::Text;
                            value.text = v.value.text_value;
                            break;
                        default:
                            continue;
                    }
                    if (value.kind == CellKind::Number && !std::isfinite(value.number)) continue;
                    sheet.set(static_cast<int>(r) + 1, c + 1, std::move(value));
                }
            }
        }
        book.sheets.push_back(std::move(sheet));
    }
    return book;
}

}  // namespace ruvanta::workbooks
