#include "farmfile/engine_errors.h"

#include <SQLiteCpp/Exception.h>
#include <sqlite3.h>

namespace ruvanta {

std::string engineErrorExplanation(int code) {
    switch (code & 0xff) {
        case SQLITE_NOTADB:
            return "농장 자료파일 형식이 아닙니다. 다른 종류의 파일이거나 손상된 파일입니다.";
        case SQLITE_CORRUPT:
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
        default:
            return {};
    }
}

std::string engineErrorText(int code, const std::string& engineText) {
    const std::string korean = engineErrorExplanation(code);
    if (korean.empty()) return engineText;
    return korean + "\n(" + engineText + ")";
}

std::string engineErrorText(const std::exception& e) {
    if (const auto* db = dynamic_cast<const SQLite::Exception*>(&e))
        return engineErrorText(db->getErrorCode(), e.what());
    return e.what();
}

bool isBusyCode(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

bool isBusyError(const std::exception& e) {
    const auto* db = dynamic_cast<const SQLite::Exception*>(&e);
    return db && isBusyCode(db->getErrorCode());
}

}  // namespace ruvanta
