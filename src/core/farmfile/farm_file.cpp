#include "farmfile/farm_file.h"

#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <system_error>

#include "farmfile/engine_errors.h"
#include "farmfile/farm_integrity.h"
#include "farmfile/pending_changes.h"
#include "farmfile/schema.h"
#include "farmfile/standard_library.h"
#include "farmfile/table_def.h"
#include "shell/paths.h"

namespace fs = std::filesystem;

namespace ruvanta {
namespace {

inline constexpr const char* kOpenTitle = "자료파일 열기";

std::string inUseMessage(const std::string& path) { return farmInUseMessage(path); }

// A file that opened but must not be used: damaged, or missing a column the program reads.
struct RefusedFile : std::runtime_error {
    using std::runtime_error::runtime_error;
};

bool fileExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::exists(fs::path(path), ec);
}

// What stands at `path` when it is not a regular file (after following links): "폴더",
// "이름 있는 파이프" ...; empty for a regular file and for nothing at all.
std::string oddFileKind(const std::string& path) {
    struct stat named {};
    if (lstat(path.c_str(), &named) != 0) return {};
    struct stat target {};
    if (stat(path.c_str(), &target) != 0) return "가리키는 파일이 없는 링크";
    if (S_ISREG(target.st_mode)) return {};
    if (S_ISDIR(target.st_mode)) return "폴더";
    if (S_ISFIFO(target.st_mode)) return "이름 있는 파이프";
    if (S_ISCHR(target.st_mode) || S_ISBLK(target.st_mode)) return "장치 파일";
    if (S_ISSOCK(target.st_mode)) return "소켓";
    return "일반 파일이 아닌 것";
}

std::string notAFarmFile(const std::string& path, const std::string& kind) {
    return "농장 자료파일이 아닙니다.\n(" + path + ": " + kind + ")";
}

// A save cut short (the program killed, the machine off) leaves the farm file with a journal
// beside it that the engine must play back before anyone reads the file; a connection that
// may not write cannot do that. So the file is opened for writing just long enough for the
// engine to roll the unfinished save back. A journal the engine cannot play back because
// the file or its folder is read-only gets its own message.
void recoverInterruptedSave(const std::string& path, int busyTimeoutMs) {
    std::error_code ec;
    const fs::path journal(path + "-journal");
    if (!fs::is_regular_file(journal, ec) || fs::file_size(journal, ec) == 0 || ec) return;
    try {
        SQLite::Database db(path, SQLite::OPEN_READWRITE);
        db.setBusyTimeout(busyTimeoutMs);
        db.exec("SELECT count(*) FROM sqlite_master");  // the engine plays the journal back here
    } catch (const SQLite::Exception& e) {
        const int code = e.getErrorCode() & 0xff;
        if (code != SQLITE_READONLY && code != SQLITE_CANTOPEN && code != SQLITE_PERM) throw;
        throw RefusedFile("자료파일 ( " + path + " ) 의 저장이 중간에 끊겨, 되돌려야 할 기록(" +
                          journal.string() +
                          ")이 남아 있습니다.\n파일이나 폴더에 쓸 수 없어 되돌리지 못했습니다. 쓰기 권한을 "
                          "확인하고 다시 여십시오.\n(" +
                          e.what() + ")");
    }
}

// Opens a farm file shared for reading and writing, and makes sure this process can both
// read and write it now: another program holding a lock on it past the busy timeout shows
// up here as SQLITE_BUSY, a read-only file as SQLITE_READONLY, a file that is not a
// database as its own engine error. Read-only opens never write (a save cut short is
// rolled back first, see recoverInterruptedSave). Either way the file must hold nothing
// but farm tables and their indexes (a trigger would run with every save) and have every
// column the program reads; a file opened for writing must pass the full integrity check
// (an index that misses rows would take wrong rows beside them), one opened for reading the
// quick check.
std::unique_ptr<SQLite::Database> openFarm(const std::string& path, OpenMode mode, int busyTimeoutMs) {
    if (path.empty()) throw SQLite::Exception(sqlite3_errstr(SQLITE_CANTOPEN), SQLITE_CANTOPEN);
    if (const std::string kind = oddFileKind(path); !kind.empty())
        throw RefusedFile(notAFarmFile(path, kind));
    recoverInterruptedSave(path, busyTimeoutMs);
    const bool writing = mode == OpenMode::ReadWrite;
    // A connection is used by one thread only: without the engine's lock around every call.
    auto db = std::make_unique<SQLite::Database>(
        path, (writing ? SQLite::OPEN_READWRITE : SQLite::OPEN_READONLY) | SQLite::OPEN_NOMUTEX);
    db->setBusyTimeout(busyTimeoutMs);
    db->exec("SELECT count(*) FROM sqlite_master");
    if (const std::string problem = foreignObjectProblem(*db); !problem.empty())
        throw RefusedFile("자료파일 ( " + path + " ) 을 열 수 없습니다.\n" + problem);
    if (writing) {
        if (sqlite3_db_readonly(db->getHandle(), "main") == 1)
            throw SQLite::Exception(sqlite3_errstr(SQLITE_READONLY), SQLITE_READONLY);
        PendingChanges(*db, PendingChanges::Lock::Immediate).rollBack();
    }
    const std::string problem = writing ? integrityCheckProblem(*db) : quickCheckProblem(*db);
    if (!problem.empty()) throw RefusedFile(damagedFarmMessage(path, problem));
    if (const std::string missing = schemaProblem(*db); !missing.empty()) throw RefusedFile(missing);
    return db;
}

bool isBusy(const SQLite::Exception& e) {
    const int code = e.getErrorCode() & 0xff;
    return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

bool tableExists(SQLite::Database& db, const std::string& name) {
    // sqlite_master compares names in binary: the name must match exactly.
    SQLite::Statement q(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?");
    q.bind(1, name);
    q.executeStep();
    return q.getColumn(0).getInt() > 0;
}

void bindColumn(SQLite::Statement& insert, int index, const SQLite::Column& value) {
    switch (value.getType()) {
        case SQLITE_INTEGER:
            insert.bind(index, static_cast<int64_t>(value.getInt64()));
            break;
        case SQLITE_FLOAT:
            insert.bind(index, value.getDouble());
            break;
        case SQLITE_NULL:
            insert.bind(index);
            break;
        default:
            insert.bind(index, value.getString());
            break;
    }
}

void notifyChanged(FarmDb& farm, FarmChange change) {
    if (farm.changed) farm.changed(change);
}

}  // namespace

std::string farmInUseMessage(const std::string& path) {
    return "자료파일 ( " + path +
           " ) 는 다른 프로그램에서 사용중입니다.\n"
           "다른 프로그램을 닫고 다시 시도하십시오.";
}

bool OpenFarmFile(FarmDb& farm, const std::string& path, Messages& messages, OpenMode mode) {
    const bool readOnly = mode == OpenMode::ReadOnly;
    // The open file: nothing to do, unless it is open for reading only and writing is wanted.
    if (farm.isOpen() && path == farm.path && (readOnly || !farm.readOnly)) return true;
    if (farm.isOpen() && !CloseFarmFile(farm, messages)) return false;
    auto refuse = [&](const std::string& text) {
        farm.lock.release();
        messages.show(text, Icon::Warning, kOpenTitle);
        messages.processEvents();
        return false;
    };
    // One writer per farm: another Ruvanta that has it open for writing keeps it. A lock that
    // cannot be made (a read-only folder) leaves the decision to the engine.
    if (!readOnly && !path.empty() && farm.lock.acquire(path) == FarmLock::Result::HeldByOther)
        return refuse(inUseMessage(path));
    std::unique_ptr<SQLite::Database> db;
    try {
        db = openFarm(path, mode, farm.busyTimeoutMs);
    } catch (const RefusedFile& e) {
        return refuse(e.what());
    } catch (const SQLite::Exception& e) {
        return refuse(isBusy(e) ? inUseMessage(path) : engineErrorText(e));
    } catch (const std::exception& e) {
        return refuse(engineErrorText(e));
    }
    farm.connection = std::move(db);
    farm.path = path;
    farm.readOnly = readOnly;
    notifyChanged(farm, FarmChange::Opened);
    messages.processEvents();
    return true;
}

bool CloseFarmFile(FarmDb& farm, Messages& messages) {
    if (!farm.isOpen()) {
        farm.connection.reset();
        farm.lock.release();
        farm.path.clear();
        farm.readOnly = false;
        return true;
    }
    try {
        farm.connection.reset();
    } catch (const std::exception& e) {
        messages.show("자료파일 " + farm.path + "를 닫는 중에 오류가 발생하였습니다.\n" + engineErrorText(e),
                      Icon::Error);
        return false;
    }
    farm.lock.release();
    farm.path.clear();
    farm.readOnly = false;
    notifyChanged(farm, FarmChange::Closed);
    messages.processEvents();
    return true;
}

bool CheckFarmFile(FarmDb& farm, const std::string& path, Messages& messages) {
    if (farm.isOpen() && path == farm.path) return true;
    if (!fileExists(path)) {
        messages.show("농장 자료파일(" + path + ")을 찾을 수 없습니다.", Icon::Error);
        return false;
    }
    if (const std::string kind = oddFileKind(path); !kind.empty()) {
        messages.show(notAFarmFile(path, kind), Icon::Warning);
        return false;
    }
    try {
        recoverInterruptedSave(path, farm.busyTimeoutMs);
        // Only looked at: a read-only farm passes the check too.
        SQLite::Database db(path, SQLite::OPEN_READONLY);
        db.setBusyTimeout(farm.busyTimeoutMs);
        for (const auto& table : requiredFarmTables()) {
            if (!tableExists(db, table)) {
                messages.show("농장 자료파일이 아닙니다.", Icon::Warning);
                return false;
            }
        }
    } catch (const SQLite::Exception& e) {
        // A file another program holds exclusively cannot even be read: say so plainly.
        messages.show(isBusy(e) ? inUseMessage(path) : engineErrorText(e), Icon::Warning);
        return false;
    } catch (const std::exception& e) {
        messages.show(engineErrorText(e), Icon::Warning);
        return false;
    }
    return true;
}

std::string replaceableFileProblem(const std::string& path) {
    const std::string kind = oddFileKind(path);
    if (kind.empty()) return {};
    return "( " + path + " ) 은 자료파일이 아니라 " + kind +
           "입니다.\n일반 파일만 백업하고 새 자료파일로 바꿉니다.";
}

bool CreateFarmFile(FarmDb& farm, const std::string& path, Messages& messages) {
    (void)dataFolder();  // created when missing; a failure does not matter here
    // Only a regular file is ever replaced: a folder, a device or a pipe stays as it is.
    if (const std::string problem = replaceableFileProblem(path); !problem.empty()) {
        messages.show(problem, Icon::Warning, kOpenTitle);
        return false;
    }
    if (fileExists(path)) {
        if (messages.ask("농장명이 중복됩니다. 기존 자료파일을 덮어쓰시겠습니까?", Buttons::YesNo, Answer::No,
                         Icon::None, "농장명 중복") != Answer::Yes)
            return false;
    }
    // The new file becomes the shared connection: the file open until now is closed first.
    if (farm.isOpen() && !CloseFarmFile(farm, messages)) return false;
    // A farm another Ruvanta has open for writing is neither replaced nor written here; the
    // lock is kept through the creation and the open that ends it.
    if (!path.empty() && farm.lock.acquire(path) == FarmLock::Result::HeldByOther) {
        messages.show(inUseMessage(path), Icon::Warning, kOpenTitle);
        return false;
    }
    if (fileExists(path)) {
        std::error_code ec;
        fs::remove(fs::path(path), ec);
    }

    const std::string cannotCreate = "자료파일 " + path + "를 생성할 수 없습니다.\n";
    if (fileExists(path)) {
        // The old file could not be removed: a new database cannot take its place.
        farm.lock.release();
        messages.show(cannotCreate + systemErrorText(std::make_error_code(std::errc::file_exists)),
                      Icon::None);
        return false;
    }
    std::optional<PendingChanges> creation;
    try {
        if (path.empty()) throw SQLite::Exception(sqlite3_errstr(SQLITE_CANTOPEN), SQLITE_CANTOPEN);
        farm.connection = std::make_unique<SQLite::Database>(
            path, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE | SQLite::OPEN_NOMUTEX);
        farm.connection->exec("PRAGMA journal_mode = DELETE");
        creation.emplace(*farm.connection);
    } catch (const std::exception& e) {
        farm.connection.reset();
        farm.lock.release();
        messages.show(cannotCreate + engineErrorText(e), Icon::None);
        return false;
    }

    // One outer transaction keeps the creation to a single write; whatever was created
    // before a failure is committed all the same.
    SQLite::Database& db = *farm.connection;
    bool ok = create_원료구분(db, messages) && create_원료명(db, messages) && create_영양소명(db, messages) &&
              create_원료성분표(db, messages);
    if (ok) {
        load_원료성분표_LIB(farm, messages);
        ok = create_축종(db, messages) && create_축군명(db, messages) && create_축군(db, messages) &&
             create_원료선택(db, messages) && create_축군원료성분표(db, messages) &&
             create_요구항목명(db, messages) && create_요구항목(db, messages) &&
             create_사양단계(db, messages);
    }
    try {
        creation->commit();
        creation.reset();
        farm.connection.reset();
    } catch (const std::exception& e) {
        creation.reset();
        farm.connection.reset();
        messages.show(engineErrorText(e), Icon::Error);
        ok = false;
    }
    if (!ok) {
        farm.lock.release();
        messages.show("자료파일 " + path + "를 생성하는 도중에 오류가 발생하였습니다.", Icon::Information);
        return false;
    }
    messages.show("자료파일 " + path + "를 새로 생성하였습니다.", Icon::Information);
    OpenFarmFile(farm, path, messages);
    return true;
}

void load_원료성분표_LIB(FarmDb& farm, const std::string& libraryPath, Messages& messages) {
    if (!fileExists(libraryPath)) {
        messages.show("원료성분 파일(" + libraryPath + ")을 찾을 수 없습니다.", Icon::Error);
        return;
    }
    if (!farm.connection) return;
    SQLite::Database& db = *farm.connection;
    try {
        NestedChange copy(db);  // nothing of a library that cannot be read completely is kept
        // The library is only read.
        SQLite::Database lib(libraryPath, SQLite::OPEN_READONLY);
        SQLite::Statement names(lib,
                                "SELECT 원료명, 원료구분, 사용하한, 사용상한, 사용여부 FROM 원료명 "
                                "ORDER BY rowid");
        SQLite::Statement addName(db,
                                  "INSERT INTO 원료명 (원료명, 원료구분, 사용하한, 사용상한, 사용여부) "
                                  "VALUES (?, ?, ?, ?, ?)");
        while (names.executeStep()) {
            for (int i = 0; i < 5; ++i) bindColumn(addName, i + 1, names.getColumn(i));
            addName.exec();
            addName.reset();
        }
        SQLite::Statement comp(lib, "SELECT 원료명, 영양소명, 함량 FROM 원료성분표 ORDER BY rowid");
        SQLite::Statement addComp(db, "INSERT INTO 원료성분표 (원료명, 영양소명, 함량) VALUES (?, ?, ?)");
        while (comp.executeStep()) {
            for (int i = 0; i < 3; ++i) bindColumn(addComp, i + 1, comp.getColumn(i));
            addComp.exec();
            addComp.reset();
        }
        copy.commit();
    } catch (const std::exception& e) {
        messages.show(engineErrorText(e), Icon::Error);
    }
}

void load_원료성분표_LIB(FarmDb& farm, Messages& messages) {
    load_원료성분표_LIB(farm, standardLibraryPath(), messages);
}

}  // namespace ruvanta
