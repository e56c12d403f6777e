/*
 * Rebuilds the standard library file from imported rows and keeps the old library as the backup
 * beside it. The old file is renamed to the backup name before the new one is created. If creating
 * or filling the new file fails, the new file is removed and the backup is renamed back when it
 * was moved.
 */
#include "farmfile/library_backup.h"

#include <SQLiteCpp/Database.h>

#include <filesystem>
#include <memory>
#include <system_error>

namespace fs = std::filesystem;

namespace ruvanta {

bool writeLibraryWithBackup(const std::string& libraryPath, const std::vector<LibraryIngredient>& rows,
                            Messages& messages) {
    const fs::path library(libraryPath);
    const fs::path backup = library.parent_path() / kStandardLibraryBackupName;
    std::error_code ec;
    // The error is ignored here because createLibraryFile fails and reports it when the folder is
    // missing.
    fs::create_directories(library.parent_path(), ec);  // a failure shows up below

    bool movedAway = false;
    if (fs::exists(library, ec)) {
        fs::remove(backup, ec);
        if (fs::exists(backup, ec)) {
            messages.show("기존 자료파일 백업(" + backup.string() + ")을 삭제할 수 없습니다.", Icon::Warning);
        } else {
            fs::rename(library, backup, ec);
            if (ec) {
                messages.show(ec.message(), Icon::Warning);
                return false;
            }
            movedAway = true;
        }
    }
    // A failed write must not leave a broken library behind: new farms take their
    // ingredients from it. The previous library comes back from its backup.
    auto restore = [&] {
        std::error_code ignored;
        fs::remove(library, ignored);
        if (movedAway) fs::rename(backup, library, ignored);
    };

    std::unique_ptr<SQLite::Database> db;
    try {
        db = createLibraryFile(libraryPath);
    } catch (const std::exception& e) {
        messages.show("자료파일 " + libraryPath + "를 생성할 수 없습니다.\n" + e.what(), Icon::None);
        // restore runs only when the old library was moved away, so a library left in place is not
        // removed on a creation failure.
        if (movedAway) restore();
        return false;
    }
    try {
        fillLibrary(*db, rows);
    } catch (const std::exception& e) {
        messages.show(std::string("원료성분표 저장 오류:\n") + e.what(), Icon::Warning);
        // The connection is closed first, so the file is removed and the backup renamed back with
        // no connection still open on it.
        db.reset();
        restore();
        return false;
    }
    return true;
}

}  // namespace ruvanta
