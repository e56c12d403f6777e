// Opening, closing, checking and creating farm files, bad input among them, and a file
// held by another process.
#include "farmfile/farm_file.h"

#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "farm_test_support.h"
#include "farmfile/schema.h"
#include "shell/scripted_messages.h"
#include "support/test_farm.h"

namespace fs = std::filesystem;

namespace ruvanta {
namespace {

using test::countRows;
using test::readBytes;
using test::writeBytes;

// The engine's "unable to open database file", explained.
const std::string kCannotOpen =
    "자료파일을 열 수 없습니다. 파일과 폴더가 있는지, 접근 권한이 있는지 확인하십시오.\n"
    "(unable to open database file)";

// Tests the farm-file functions one level below the menu commands: CreateFarmFile, OpenFarmFile,
// CheckFarmFile, CloseFarmFile and backupPathOf, each acting on a FarmDb and reporting through
// ScriptedMessages, which logs each message with its icon and title. The FarmDb's `changed`
// callback is used to watch opens and closes and the order they come in. Bad inputs cover corrupt,
// truncated, empty, missing and read-only files, files whose tables are missing, and files locked
// by another connection. Where a file is refused, the tests compare its bytes before and after to
// show it was left as it was.
class FarmFileTest : public test::TempFolderTest {
protected:
    // A farm file made the ordinary way, then closed.
    std::string makeFarm(const std::string& name) { return test::makeTestFarm(path(name)); }
    FarmDb farm;
    ScriptedMessages messages;
};

TEST_F(FarmFileTest, CreateFillsTheTablesCopiesTheLibraryAndOpensTheFile) {
    installLibrary();
    int changes = 0;
    // Counts notifications, so the test can show one creation fires exactly one change.
    farm.changed = [&](FarmChange) { ++changes; };
    const std::string p = path("농장.mdb");
    ASSERT_TRUE(CreateFarmFile(farm, p, messages));
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"자료파일 " + p + "를 새로 생성하였습니다."});
    EXPECT_EQ(messages.log[0].icon, Icon::Information);
    ASSERT_TRUE(farm.isOpen());
    EXPECT_EQ(farm.path, p);
    EXPECT_EQ(changes, 1);

    // The library is opened separately so its rows can be compared with what the farm received.
    SQLite::Database lib(RUVANTA_STD_LIBRARY);
    for (const auto& table : farmTableNames()) EXPECT_TRUE(farm.db().tableExists(table)) << table;
    // Ingredient names are compared in rowid order, so the copy has to keep the library's row
    // order as well as its content.
    EXPECT_EQ(test::column(farm.db(),
                           "SELECT 원료명 || '|' || 원료구분 || '|' || 사용하한 || '|' || 사용상한 || '|' || "
                           "사용여부 FROM 원료명 ORDER BY rowid"),
              test::column(lib,
                           "SELECT 원료명 || '|' || 원료구분 || '|' || 사용하한 || '|' || 사용상한 || '|' || "
                           "사용여부 FROM 원료명 ORDER BY rowid"));
    // Composition rows are compared sorted, so only their content has to match, not their order.
    EXPECT_EQ(
        test::column(farm.db(), "SELECT 원료명 || '|' || 영양소명 || '|' || 함량 FROM 원료성분표 ORDER BY 1"),
        test::column(lib, "SELECT 원료명 || '|' || 영양소명 || '|' || 함량 FROM 원료성분표 ORDER BY 1"));
    EXPECT_GT(countRows(farm.db(), "SELECT count(*) FROM 원료명"), 0);
    // A farm at rest is one file.
    EXPECT_EQ(countRows(farm.db(), "SELECT count(*) FROM pragma_journal_mode WHERE journal_mode = 'delete'"),
              1);
}

TEST_F(FarmFileTest, CreateWithoutTheLibraryStillMakesAFarmWithoutIngredients) {
    const std::string p = path("a.mdb");
    ASSERT_TRUE(CreateFarmFile(farm, p, messages));
    const std::string lib = dataPath("원료성분표.std");
    EXPECT_EQ(messages.texts(), (std::vector<std::string>{"원료성분 파일(" + lib + ")을 찾을 수 없습니다.",
                                                          "자료파일 " + p + "를 새로 생성하였습니다."}));
    // A missing library is reported with an Error icon, yet creation still finishes and announces
    // the new file.
    EXPECT_EQ(messages.log[0].icon, Icon::Error);
    EXPECT_EQ(countRows(farm.db(), "SELECT count(*) FROM 원료명"), 0);
    EXPECT_EQ(countRows(farm.db(), "SELECT count(*) FROM 원료성분표"), 0);
    // The table not taken from the library is still filled without it.
    EXPECT_EQ(countRows(farm.db(), "SELECT count(*) FROM 사양단계"), 12);
}

TEST_F(FarmFileTest, AnUnreadableLibraryIsReportedAndTheFarmKeepsNoHalfCopy) {
    fs::create_directories(home / "Data");
    {
        // Builds a library that has 원료명 but lacks 원료성분표, so copying fails partway through.
        SQLite::Database lib(dataPath("원료성분표.std"), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        ScriptedMessages quiet;
        ASSERT_TRUE(create_원료명(lib, quiet));
        lib.exec("INSERT INTO 원료명 (원료명, 원료구분) VALUES ('옥수수', '농후사료')");
        // no 원료성분표 table
    }
    const std::string p = path("a.mdb");
    ASSERT_TRUE(CreateFarmFile(farm, p, messages));
    // Two messages: the structure error, then the normal creation notice, since the farm is still
    // made.
    ASSERT_EQ(messages.log.size(), 2u);
    EXPECT_EQ(messages.log[0].text,
              "자료파일의 구조가 프로그램이 기대하는 것과 달라 작업을 마치지 못했습니다.\n(no such table: "
              "원료성분표)");
    // No ingredient names remain although the library had one, so the partial copy was undone as a
    // whole.
    EXPECT_EQ(countRows(farm.db(), "SELECT count(*) FROM 원료명"), 0);
}

TEST_F(FarmFileTest, CreateOverAnExistingFileAsksFirst) {
    const std::string p = path("a.mdb");
    writeBytes(p, "old farm");
    messages.answers = {Answer::No};
    // Answering No keeps the existing bytes and returns false.
    EXPECT_FALSE(CreateFarmFile(farm, p, messages));
    ASSERT_EQ(messages.log.size(), 1u);
    const auto& q = messages.log[0];
    EXPECT_EQ(q.text, "농장명이 중복됩니다. 기존 자료파일을 덮어쓰시겠습니까?");
    EXPECT_EQ(q.title, "농장명 중복");
    EXPECT_EQ(q.buttons, Buttons::YesNo);
    // The overwrite question defaults to No, unlike the menu command's own question.
    EXPECT_EQ(q.defaultAnswer, Answer::No);
    EXPECT_EQ(q.icon, Icon::None);
    EXPECT_EQ(readBytes(p), "old farm");

    messages.clear();
    messages.answers = {Answer::Yes};
    EXPECT_TRUE(CreateFarmFile(farm, p, messages));
    EXPECT_TRUE(farm.isOpen());
    // After a Yes, the non-farm bytes are replaced by a real farm whose fixed tables are filled.
    EXPECT_EQ(countRows(farm.db(), "SELECT count(*) FROM 축종"), 6);
}

TEST_F(FarmFileTest, CreateInAMissingFolderSaysSoAndLeavesNothing) {
    const std::string p = path("없는 폴더/a.mdb");
    EXPECT_FALSE(CreateFarmFile(farm, p, messages));
    ASSERT_EQ(messages.log.size(), 1u);
    // The failure message names the path and then repeats the engine's cannot-open explanation.
    EXPECT_EQ(messages.log[0].text, "자료파일 " + p + "를 생성할 수 없습니다.\n" + kCannotOpen);
    EXPECT_EQ(messages.log[0].icon, Icon::None);
    // Creating a farm does not create missing folders.
    EXPECT_FALSE(fs::exists(dir / "없는 폴더"));
    EXPECT_FALSE(farm.isOpen());
    // A failed create leaves no connection behind.
    EXPECT_EQ(farm.connection, nullptr);
}

TEST_F(FarmFileTest, OpeningTheOpenFileDoesNothing) {
    const std::string p = makeFarm("a.mdb");
    ASSERT_TRUE(OpenFarmFile(farm, p, messages));
    int changes = 0;
    farm.changed = [&](FarmChange) { ++changes; };
    SQLite::Database* before = farm.connection.get();
    EXPECT_TRUE(OpenFarmFile(farm, p, messages));
    EXPECT_TRUE(CheckFarmFile(farm, p, messages));
    // Reopening the open path keeps the same connection object and fires no change, and checking
    // it passes silently.
    EXPECT_EQ(farm.connection.get(), before);
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(messages.log.empty());
}

// With no file open the open path is empty; an empty path still names no farm file.
TEST_F(FarmFileTest, AnEmptyPathIsRefusedWhenNoFileIsOpen) {
    EXPECT_FALSE(OpenFarmFile(farm, "", messages));
    EXPECT_FALSE(farm.isOpen());
    EXPECT_FALSE(CheckFarmFile(farm, "", messages));
    // Opening the empty path gives the engine's cannot-open text; checking it gives the not-found
    // message with an empty name.
    EXPECT_EQ(messages.texts(),
              (std::vector<std::string>{kCannotOpen, "농장 자료파일()을 찾을 수 없습니다."}));
}

TEST_F(FarmFileTest, OpeningAnotherFileClosesTheFirstAndCloseClearsThePath) {
    const std::string a = makeFarm("a.mdb");
    const std::string b = makeFarm("b.mdb");
    std::vector<std::string> seen;
    farm.changed = [&](FarmChange change) {
        // Records the path as seen at each notification; closes show an empty path, so the path is
        // cleared before the Closed notice fires.
        seen.push_back(farm.path + (change == FarmChange::Closed ? " (closing)" : ""));
    };
    ASSERT_TRUE(OpenFarmFile(farm, a, messages));
    ASSERT_TRUE(OpenFarmFile(farm, b, messages));
    ASSERT_TRUE(CloseFarmFile(farm, messages));
    EXPECT_TRUE(CloseFarmFile(farm, messages));  // nothing open: nothing happens
    // Opening b first closes a, so the log reads a, a close, b, and a close; the second
    // CloseFarmFile adds nothing.
    EXPECT_EQ(seen, (std::vector<std::string>{a, " (closing)", b, " (closing)"}));
    EXPECT_FALSE(farm.isOpen());
    EXPECT_EQ(farm.connection, nullptr);
    EXPECT_TRUE(messages.log.empty());
}

TEST_F(FarmFileTest, CheckRefusesAFileLackingAnyFarmTableButNot사양단계) {
    const std::string p = makeFarm("a.mdb");
    for (const auto& table : farmTableNames()) {
        SCOPED_TRACE(table);
        const std::string copy = path("copy.mdb");
        // Each pass starts again from a full copy, so only one table is missing at a time.
        fs::copy_file(p, copy, fs::copy_options::overwrite_existing);
        {
            SQLite::Database db(copy, SQLite::OPEN_READWRITE);
            db.exec("DROP TABLE " + table);
        }
        messages.clear();
        const bool required = table != "사양단계";
        // Only a missing 사양단계 still passes the check; any other missing table fails it with a
        // Warning.
        EXPECT_EQ(CheckFarmFile(farm, copy, messages), !required);
        if (required) {
            EXPECT_EQ(messages.texts(), std::vector<std::string>{"농장 자료파일이 아닙니다."});
            EXPECT_EQ(messages.log[0].icon, Icon::Warning);
        } else {
            EXPECT_TRUE(messages.log.empty());
        }
    }
    // Exactly that name: a look-alike with a trailing blank does not count.
    fs::copy_file(p, path("copy2.mdb"));
    {
        SQLite::Database db(path("copy2.mdb"), SQLite::OPEN_READWRITE);
        // The renamed table still exists under a name with a trailing blank, and the check must
        // treat it as missing.
        db.exec("ALTER TABLE 축군원료성분표 RENAME TO \"축군원료성분표 \"");
    }
    messages.clear();
    EXPECT_FALSE(CheckFarmFile(farm, path("copy2.mdb"), messages));
}

// Bad input: each gets its message, nothing is opened and the file is left as it was.
TEST_F(FarmFileTest, BadFilesAreRefusedWithTheirMessageAndLeftAsTheyWere) {
    const std::string good = makeFarm("good.mdb");
    const std::string goodBytes = readBytes(good);
    // One bad-input case with what CheckFarmFile and then OpenFarmFile must say about it.
    struct Case {
        std::string what;
        std::string bytes;  // the file's content; not written when `missing`
        bool missing;
        std::string checkMessage;  // CheckFarmFile's message; empty: the check passes
        Icon checkIcon;
        std::string openMessage;  // OpenFarmFile's message; empty: it opens
    };
    const std::string notFound = "농장 자료파일(" + path("bad.mdb") + ")을 찾을 수 없습니다.";
    // The engine's failures in Korean, with the engine's own text after them.
    const std::string notADatabase =
        "농장 자료파일 형식이 아닙니다. 다른 종류의 파일이거나 손상된 파일입니다.\n(file is not a database)";
    const std::string malformed =
        "자료파일이 손상되었습니다. 같은 폴더에 백업 파일(.dbk)이 있으면 그 파일을 사용하십시오.\n"
        "(database disk image is malformed)";
    const std::string cannotOpen = kCannotOpen;
    // An empty file fails the check because it has no farm tables, yet it still opens; a missing
    // file fails the check with an Error icon but fails to open with the engine's cannot-open
    // message.
    const std::vector<Case> cases = {
        {"not a database", std::string(4096, 'x'), false, notADatabase, Icon::Warning, notADatabase},
        {"text file", "이것은 농장 자료파일이 아닙니다\n", false, notADatabase, Icon::Warning, notADatabase},
        {"empty file", "", false, "농장 자료파일이 아닙니다.", Icon::Warning, ""},
        {"truncated to its header", goodBytes.substr(0, 100), false, malformed, Icon::Warning, malformed},
        {"truncated to half", goodBytes.substr(0, goodBytes.size() / 2), false, malformed, Icon::Warning,
         malformed},
        {"missing", "", true, notFound, Icon::Error, cannotOpen},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string p = path("bad.mdb");
        // Removed first, so the missing case really has no file and every other case starts fresh.
        fs::remove(p);
        if (!c.missing) writeBytes(p, c.bytes);
        messages.clear();
        EXPECT_EQ(CheckFarmFile(farm, p, messages), c.checkMessage.empty());
        if (!c.checkMessage.empty()) {
            ASSERT_EQ(messages.log.size(), 1u);
            EXPECT_EQ(messages.log[0].text, c.checkMessage);
            EXPECT_EQ(messages.log[0].icon, c.checkIcon);
        }
        messages.clear();
        EXPECT_EQ(OpenFarmFile(farm, p, messages), c.openMessage.empty());
        if (!c.openMessage.empty()) {
            ASSERT_EQ(messages.log.size(), 1u);
            EXPECT_EQ(messages.log[0].text, c.openMessage);
            EXPECT_EQ(messages.log[0].icon, Icon::Warning);
            EXPECT_EQ(messages.log[0].title, "자료파일 열기");
            EXPECT_FALSE(farm.isOpen());
        }
        // Closing between cases makes each case start with nothing open, including after the empty
        // file opened.
        ASSERT_TRUE(CloseFarmFile(farm, messages));
        if (c.missing) {
            EXPECT_FALSE(fs::exists(p));
        } else {
            // Even the empty file that opened stays zero bytes, so opening alone writes nothing.
            EXPECT_EQ(readBytes(p), c.bytes);
        }
    }
    // The good farm used as the source for the truncated cases is left unchanged.
    EXPECT_EQ(readBytes(good), goodBytes);
}

// Runs `body` in a child process without root's power over file permissions; the child's
// exit status 0 means its expectations held.
int runUnprivileged(const std::function<bool()>& body) {
    const pid_t pid = fork();
    if (pid == 0) {
        // Privileges are dropped only when running as root; if that fails, the child exits with 3,
        // and a false `body` gives 1.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
        _exit(body() ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child that did not exit normally, for example one killed by a signal, is reported as 4.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 4;
}

TEST_F(FarmFileTest, AReadOnlyFileIsNotOpened) {
    const std::string p = makeFarm("a.mdb");
    const std::string before = readBytes(p);
    // The child runs under another user id, so the folder must be open to everyone.
    fs::permissions(dir, fs::perms::all);  // the unprivileged child must reach the file
    // Read-only for everyone, so an unprivileged child can read the file but not write it.
    fs::permissions(p, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const int status = runUnprivileged([&] {
        FarmDb f;
        ScriptedMessages m;
        const bool opened = OpenFarmFile(f, p, m);
        return !opened && !f.isOpen() && m.log.size() == 1 &&
               m.log[0].text ==
                   "읽기 전용 자료파일입니다. 자료를 바꾸거나 저장할 수 없습니다.\n"
                   "(attempt to write a readonly database)" &&
               m.log[0].icon == Icon::Warning && m.log[0].title == "자료파일 열기" &&
               // Commands that only read still work on it.
               OpenFarmFile(f, p, m, OpenMode::ReadOnly) && f.readOnly && m.log.size() == 1;
    });
    // Running the body in the child keeps a root test process from writing despite the
    // permissions.
    EXPECT_EQ(status, 0);
    EXPECT_EQ(readBytes(p), before);
}

TEST_F(FarmFileTest, AFileHeldByAnotherProcessIsReportedAsInUse) {
    const std::string p = makeFarm("a.mdb");
    const std::string before = readBytes(p);
    const std::string inUse = "자료파일 ( " + p +
                              " ) 는 다른 프로그램에서 사용중입니다.\n"
                              "다른 프로그램을 닫고 다시 시도하십시오.";
    for (const std::string lock :
         {"BEGIN EXCLUSIVE", "BEGIN IMMEDIATE", "BEGIN; INSERT INTO 축군명 (축군명) VALUES ('잠금')"}) {
        SCOPED_TRACE(lock);
        test::LockHolder other(p, lock);
        ASSERT_TRUE(other.held());
        messages.clear();
        farm.busyTimeoutMs = 50;  // a writer waits a little, then reports the file in use
        EXPECT_FALSE(OpenFarmFile(farm, p, messages));
        EXPECT_FALSE(farm.isOpen());
        ASSERT_EQ(messages.log.size(), 1u);
        EXPECT_EQ(messages.log[0].text, inUse);
        EXPECT_EQ(messages.log[0].icon, Icon::Warning);
        EXPECT_EQ(messages.log[0].title, "자료파일 열기");
        // Once the other connection lets go, the same FarmDb opens the file with no message.
        other.letGo();
        messages.clear();
        EXPECT_TRUE(OpenFarmFile(farm, p, messages));
        EXPECT_TRUE(messages.log.empty());
        ASSERT_TRUE(CloseFarmFile(farm, messages));
    }
    // None of the lock attempts changed the file.
    EXPECT_EQ(readBytes(p), before);
}

TEST(BackupPath, StaysInTheFilesFolder) {
    // A file name containing .mdb, in any case, keeps only what comes before it (a.mdbx and
    // a.mdb.mdb both give a.dbk); a name without .mdb just gets .dbk appended (a.db gives
    // a.db.dbk); folder names are left alone, and a relative path stays relative.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/farms/a.mdb", "/farms/a.dbk"},         {"/farms/한우농장.MDB", "/farms/한우농장.dbk"},
        {"/farms/a.mdb.mdb", "/farms/a.dbk"},     {"/farms/a.mdbx", "/farms/a.dbk"},
        {"/old.mdb.d/a.mdb", "/old.mdb.d/a.dbk"}, {"/farms/a", "/farms/a.dbk"},
        {"/farms/a.db", "/farms/a.db.dbk"},       {"a.mdb", "a.dbk"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(backupPathOf(in), out) << in;
}

}  // namespace
}  // namespace ruvanta
