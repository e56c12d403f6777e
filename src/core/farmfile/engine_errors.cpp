/*
 * Turns database engine result codes, errno values and caught exceptions into Korean texts: a
 * Korean explanation, then the original description on its own line in parentheses.
 * engineErrorText for an exception picks the path by dynamic type, with SQLite exceptions looked
 * up by code, system errors by errno value and a memory shortage given a fixed line. withDetail
 * does the joining on every path. isBusyCode, isBusyError and isRepeatedKeyError let callers tell
 * a case apart without reading texts.
 */
#include "farmfile/engine_errors.h"

#include <SQLiteCpp/Exception.h>
#include <sqlite3.h>

#include <cerrno>
#include <new>
#include <system_error>

namespace ruvanta {
namespace {

// Whether a text is already written for the user (ours are Korean): anything beyond ASCII.
bool looksTranslated(const std::string& text) {
    // Bytes are read as unsigned, so every byte of a UTF-8 multibyte sequence is 0x80 or above.
    // Any Korean character makes this true, while "disk I/O error" stays false.
    for (unsigned char c : text)
        if (c >= 0x80) return true;
    return false;
}

// With korean "A" and detail "disk full" this gives "A\n(disk full)". A detail that is empty or
// equal to "A" gives "A" alone, so a Korean text is never shown twice.
std::string withDetail(const std::string& korean, const std::string& detail) {
    if (detail.empty() || detail == korean) return korean;
    return korean + "\n(" + detail + ")";
}

}  // namespace

std::string engineErrorExplanation(int code) {
    // Masking with 0xff keeps the primary code of an extended one, so SQLITE_IOERR_READ
    // (SQLITE_IOERR | 1<<8) falls under SQLITE_IOERR.
    switch (code & 0xff) {
        // These three codes report no failure and give an empty text; engineErrorText relies on
        // that to return the engine's text unchanged.
        case SQLITE_OK:
        case SQLITE_ROW:
        case SQLITE_DONE:
            return {};
        case SQLITE_NOTADB:
            return "농장 자료파일 형식이 아닙니다. 다른 종류의 파일이거나 손상된 파일입니다.";
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
            return "자료파일이 손상되었습니다. 같은 폴더에 백업 파일(.dbk)이 있으면 그 파일을 사용하십시오.";
        case SQLITE_READONLY:
            return "읽기 전용 자료파일입니다. 자료를 바꾸거나 저장할 수 없습니다.";
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "다른 프로그램이 자료파일을 사용하고 있습니다. 잠시 후 다시 시도하십시오.";
        case SQLITE_CANTOPEN:
            return "자료파일을 열 수 없습니다. 파일과 폴더가 있는지, 접근 권한이 있는지 확인하십시오.";
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return "자료파일에 접근할 권한이 없습니다.";
        case SQLITE_FULL:
            return "디스크 공간이 부족하여 자료를 기록할 수 없습니다.";
        case SQLITE_IOERR:
            return "자료파일을 읽거나 쓰는 중에 입출력 오류가 발생하였습니다.";
        case SQLITE_NOMEM:
            return "메모리가 부족하여 작업을 마치지 못했습니다.";
        case SQLITE_TOOBIG:
            return "자료가 너무 커서 자료파일에 기록할 수 없습니다.";
        case SQLITE_CONSTRAINT:
            return "자료가 자료파일의 규칙(중복될 수 없는 이름, 허용되는 값의 범위)에 맞지 않아 기록하지 "
                   "않았습니다.";
        case SQLITE_SCHEMA:
        case SQLITE_ERROR:
        case SQLITE_MISMATCH:
        case SQLITE_RANGE:
            return "자료파일의 구조가 프로그램이 기대하는 것과 달라 작업을 마치지 못했습니다.";
        case SQLITE_NOLFS:
            return "자료파일이 이 시스템에서 다룰 수 있는 크기를 넘습니다.";
        case SQLITE_INTERRUPT:
        case SQLITE_ABORT:
            return "작업이 중단되어 자료를 기록하지 않았습니다.";
        // Any code not listed gets the general line.
        default:
            return "자료파일을 다루는 중에 오류가 발생하였습니다.";
    }
}

std::string engineErrorText(int code, const std::string& engineText) {
    const std::string korean = engineErrorExplanation(code);
    // Only for the codes that are no failure: the engine's text is passed on with no Korean line
    // in front.
    if (korean.empty()) return engineText;
    return withDetail(korean, engineText);
}

std::string systemErrorExplanation(int errnoValue) {
    switch (errnoValue) {
        case ENOENT:
        case ENOTDIR:
            return "파일이나 폴더가 없습니다.";
        case EEXIST:
        case ENOTEMPTY:
            return "같은 이름의 파일이나 폴더가 이미 있습니다.";
        case EACCES:
        case EPERM:
            return "파일이나 폴더에 접근할 권한이 없습니다.";
        case EROFS:
            return "읽기 전용 디스크여서 기록할 수 없습니다.";
        case ENOSPC:
        case EDQUOT:
            return "디스크 공간이 부족하여 기록할 수 없습니다.";
        case EISDIR:
            return "파일이 아니라 폴더입니다.";
        case EBUSY:
        case ETXTBSY:
            return "다른 프로그램이 파일을 사용하고 있습니다.";
        case EXDEV:
            return "다른 디스크로는 옮길 수 없습니다.";
        case ENAMETOOLONG:
            return "파일 이름이 너무 깁니다.";
        case ENOMEM:
            return "메모리가 부족하여 작업을 마치지 못했습니다.";
        case EIO:
            return "파일을 읽거나 쓰는 중에 입출력 오류가 발생하였습니다.";
        default:
            return "파일을 다루는 중에 오류가 발생하였습니다.";
    }
}

std::string systemErrorText(const std::error_code& ec) {
    if (!ec) return {};
    // Only the generic and system categories are looked up as errno values. A value from any other
    // category becomes -1, which matches no case and so gets the general line, while ec.message()
    // still supplies the detail.
    const int value =
        ec.category() == std::generic_category() || ec.category() == std::system_category() ? ec.value() : -1;
    return withDetail(systemErrorExplanation(value), ec.message());
}

std::string engineErrorText(const std::exception& e) {
    // The engine's code decides the explanation, and e.what() becomes the detail.
    if (const auto* db = dynamic_cast<const SQLite::Exception*>(&e))
        return engineErrorText(db->getErrorCode(), e.what());
    if (dynamic_cast<const std::bad_alloc*>(&e))
        return withDetail("메모리가 부족하여 작업을 마치지 못했습니다.", e.what());
    if (const auto* sys = dynamic_cast<const std::system_error*>(&e))
        return withDetail(systemErrorText(sys->code()), e.what());
    // Our own failures are written for the user already; anything else gets a Korean line first.
    const std::string text = e.what();
    if (looksTranslated(text)) return text;
    return withDetail("작업 중에 오류가 발생하였습니다.", text);
}

bool isBusyCode(int code) {
    // The same masking as engineErrorExplanation, so an extended busy or locked code counts as
    // busy too.
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

bool isBusyError(const std::exception& e) {
    const auto* db = dynamic_cast<const SQLite::Exception*>(&e);
    return db && isBusyCode(db->getErrorCode());
}

bool isRepeatedKeyError(const std::exception& e) {
    const auto* db = dynamic_cast<const SQLite::Exception*>(&e);
    // Unlike isBusyCode, this compares the extended code. A constraint failure of another kind,
    // such as NOT NULL or CHECK, is therefore not a repeated key.
    return db && (db->getExtendedErrorCode() == SQLITE_CONSTRAINT_PRIMARYKEY ||
                  db->getExtendedErrorCode() == SQLITE_CONSTRAINT_UNIQUE);
}

}  // namespace ruvanta
