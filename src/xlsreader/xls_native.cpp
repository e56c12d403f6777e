/*
 * Runs inside the separate reader process. xlsReaderMain parses seven limits from the command line
 * and caps the address space; readXlsReply then produces the encoded reply that goes to standard
 * output. readXlsHere first reads the raw workbook stream through libgsf and walks its globals,
 * refusing encrypted files before FreeXL opens the same path. FreeXL then supplies ordinary cell
 * values per sheet, and formula results parsed from the raw stream fill only positions FreeXL left
 * empty. Failures travel as message strings, except bad_alloc, which is caught at the top.
 */
#include "xlsreader/xls_native.h"

#include <freexl.h>
#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-input.h>
#include <gsf/gsf-utils.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <new>
#include <optional>

#include "workbooks/xls_reader.h"
#include "xlsreader/biff_records.h"

namespace ruvanta::workbooks {
namespace {

constexpr const char* kDamaged = kDamagedWorkbook;
constexpr const char* kPassword =
    "암호가 걸린 엑셀 파일은 읽을 수 없습니다.\n암호를 해제한 후 다시 가져오십시오.";

// GObject references released at the end of a scope.
template <class T>
struct GRef {
    // Null means nothing to release, so a failed libgsf call can be stored straight in p.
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
    // call_once keeps gsf_init to a single run however many reads this process does.
    std::call_once(once, [] { gsf_init(); });
}

// Reads the workbook stream of a compound file (BIFF8 "Workbook", BIFF5 "Book"). Sets
// `encryptedPackage` for an encrypted .xlsx, which is a compound file too.
bool readWorkbookStream(const std::string& path, std::size_t cap, std::string& out, bool& encryptedPackage,
                        std::string& error) {
    initGsf();
    // Reset up front; every return below leaves it false except the EncryptedPackage one.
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
    // Checked before any workbook stream is sought. This false return sets no message; the caller
    // supplies the password one.
    GRef<GsfInput> encrypted{gsf_infile_child_by_name(ole.p, "EncryptedPackage")};
    if (encrypted.p) {
        encryptedPackage = true;
        return false;
    }
    GRef<GsfInput> stream{gsf_infile_child_by_name(ole.p, "Workbook")};
    // BIFF8 names the stream Workbook, BIFF5 Book; the second lookup runs only when the first
    // found nothing.
    if (!stream.p) stream.p = gsf_infile_child_by_name(ole.p, "Book");
    if (!stream.p) {
        error = kDamaged + std::string(".");
        return false;
    }
    const gsf_off_t size = gsf_input_size(stream.p);
    // A negative size is refused along with one above the cap; for a cap of 67108864 bytes the
    // message says 64.
    if (size < 0 || static_cast<std::uint64_t>(size) > cap) {
        error = "엑셀 파일이 너무 큽니다(" + std::to_string(cap >> 20) + "MB 초과).";
        return false;
    }
    // A zero-length stream skips the read and leaves an empty buffer, which parseWorkbookGlobals
    // then rejects.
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
    // Header, signature and missing-stream codes all read as a damaged file; only memory and
    // character problems get their own wording, and any other code is shown by number.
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

// A cell kept within the workbook's limits; false (with the message) once they are passed.
bool keepCell(Sheet& sheet, int row, int col, CellValue value, const ReadLimits& limits, ReadBudget& used,
              std::string& error) {
    // Text is counted before cells, so a cell over either limit fails without being stored; the
    // counts run across every sheet because the caller keeps one budget for the workbook.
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
    // encryptedPackage overrides whatever error the stream reading left.
    if (!readWorkbookStream(path, limits.maxPartBytes, stream, encryptedPackage, error)) {
        if (encryptedPackage) error = kPassword;
        return std::nullopt;
    }
    WorkbookGlobals globals;
    // The globals are parsed from libgsf's copy, so a FILEPASS record stops the read before FreeXL
    // opens the file.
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
    // FreeXL's password flag is a second check; if the info call itself fails, reading goes on.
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
        // Position is trusted only when the counts agree and the name there is equal; otherwise
        // the first record with that name wins, and none may match.
        if (globals.sheets.size() == sheetCount && globals.sheets[i].name == sheet.name) {
            record = &globals.sheets[i];
        } else {
            for (const auto& s : globals.sheets)
                if (s.name == sheet.name) {
                    record = &s;
                    break;
                }
        }
        // With no record a sheet counts as a visible worksheet; a hidden sheet or a non-worksheet
        // is still added, but with no cells.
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
            // Rows and columns beyond the limits are never requested; r and c are zero-based and
            // become 1-based when kept.
            const unsigned int lastRow =
                std::min<unsigned int>(rows, static_cast<unsigned int>(limits.maxRow));
            const unsigned short lastCol = static_cast<unsigned short>(std::min<int>(cols, limits.maxCol));
            for (unsigned int r = 0; r < lastRow; ++r) {
                for (unsigned short c = 0; c < lastCol; ++c) {
                    FreeXL_CellValue v;
                    // A cell FreeXL cannot report is skipped, not treated as an error.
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
                            // A text or date without a string is skipped, like the unlisted cell
                            // types under default.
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
                    // Non-finite numbers are dropped, as the formula parser does.
                    if (value.kind == CellKind::Number && !std::isfinite(value.number)) continue;
                    if (!keepCell(sheet, static_cast<int>(r) + 1, c + 1, std::move(value), limits, used,
                                  error))
                        return std::nullopt;
                }
            }
            // Formula cells, which FreeXL leaves out: their cached results.
            if (record && record->offset < stream.size()) {
                // The walk must begin on the sheet's BOF record found at the recorded offset, or
                // it yields nothing.
                for (auto& f : parseFormulaCells(reinterpret_cast<const unsigned char*>(stream.data()),
                                                 stream.size(), record->offset, globals.biff8)) {
                    // Positions past the limits are skipped, and so is any position sheet.cell
                    // already reports, so FreeXL's value wins.
                    if (f.row > limits.maxRow || f.col > limits.maxCol || sheet.cell(f.row, f.col)) continue;
                    if (!keepCell(sheet, f.row, f.col, std::move(f.value), limits, used, error))
                        return std::nullopt;
                }
            }
        }
        // Every sheet is added, read or not, so the book keeps FreeXL's sheet order.
        book.sheets.push_back(std::move(sheet));
    }
    return book;
}

// One of the numbers readXls passes on the reader's command line.
bool parseCount(const char* text, std::size_t& out) {
    char* end = nullptr;
    // errno is cleared because strtoull only sets it on failure. Overflow gives ERANGE; an empty
    // string or trailing characters leave end short of the terminator.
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

std::string readXlsReply(const std::string& path, const ReadLimits& limits) {
    std::string error;
    std::optional<Workbook> book;
    try {
        // Under the address-space cap an oversized allocation throws bad_alloc here instead of
        // ending the process, and any partial result is discarded.
        book = readXlsHere(path, error, limits);
    } catch (const std::bad_alloc&) {
        book.reset();
        error = memoryMessage(limits);
    }
    // A failure that left no message is reported as a damaged file.
    if (!book && error.empty()) error = kDamaged + std::string(".");
    std::string reply = encodeXlsReply(book, error);
    // A reply longer than maxPartBytes is replaced by an error-only reply.
    if (reply.size() > limits.maxPartBytes)
        reply = encodeXlsReply(std::nullopt, xlsReplyTooLargeMessage(limits));
    return reply;
}

int xlsReaderMain(int argc, char** argv) {
    // The program name plus seven arguments.
    if (argc != 8) {
        std::fprintf(stderr, "사용법: %s 파일 행 열 부분바이트 글자바이트 셀 메모리바이트\n", kXlsReaderName);
        return 2;
    }
    ReadLimits limits;
    std::size_t row = 0, col = 0, memory = 0;
    // Any unparsable number, or a row count outside 1..1048576 or a column count outside 1..16384,
    // exits with status 2 and no output.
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
        // Soft and hard limits are equal, so the process cannot raise its own cap later; zero
        // memory or a sanitizer build sets no cap.
        const rlimit cap{static_cast<rlim_t>(memory), static_cast<rlim_t>(memory)};
        // Status 3 marks a failure of the process itself, here or while writing the reply.
        if (setrlimit(RLIMIT_AS, &cap) != 0) return 3;
    }
    // libgsf's complaints about damaged files stay out of the terminal.
    g_log_set_default_handler([](const gchar*, GLogLevelFlags, const gchar*, gpointer) {}, nullptr);
    const std::string reply = readXlsReply(argv[1], limits);
    std::size_t done = 0;
    // write may take fewer bytes than asked; the loop resumes after EINTR and gives up on any
    // other error or a zero-byte write.
    while (done < reply.size()) {
        const ssize_t n = write(1, reply.data() + done, reply.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return 3;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

}  // namespace ruvanta::workbooks
