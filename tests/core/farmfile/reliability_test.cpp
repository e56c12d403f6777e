// What keeps a farm file whole: the Korean explanation of engine failures, one writer per
// farm (the lock beside the file), and the refusal of damaged files.
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "farm_test_support.h"
#include "farmfile/engine_errors.h"
#include "farmfile/farm_file.h"
#include "farmfile/farm_integrity.h"
#include "farmfile/farm_lock.h"
#include "shell/scripted_messages.h"

namespace fs = std::filesystem;

namespace ruvanta {
namespace {

using test::readBytes;
using test::writeBytes;

TEST(EngineErrors, EachFailureAUserMeetsGetsAKoreanExplanationBeforeTheEngineText) {
    struct Case {
        int code;
        const char* starts;  // the Korean explanation begins so; empty: none
    };
    const std::vector<Case> cases = {
        {SQLITE_NOTADB, "농장 자료파일 형식이 아닙니다."},
        {SQLITE_READONLY, "읽기 전용 자료파일입니다."},
        {SQLITE_READONLY_DBMOVED, "읽기 전용 자료파일입니다."},  // extended codes by their primary
        {SQLITE_BUSY, "다른 프로그램이 자료파일을 사용하고 있습니다."},
        {SQLITE_LOCKED, "다른 프로그램이 자료파일을 사용하고 있습니다."},
        {SQLITE_CANTOPEN, "자료파일을 열 수 없습니다."},
        {SQLITE_FULL, "디스크 공간이 부족하여"},
        {SQLITE_CORRUPT, "자료파일이 손상되었습니다."},
        {SQLITE_IOERR_SHORT_READ, "자료파일을 읽거나 쓰는 중에 입출력 오류"},
        {SQLITE_CONSTRAINT_CHECK, "자료가 자료파일의 규칙"},
        {SQLITE_NOMEM, "메모리가 부족하여"},
        {SQLITE_ERROR, "자료파일의 구조가"},
        {SQLITE_ABORT, "작업이 중단되어"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const std::string engine = sqlite3_errstr(c.code);
        const std::string text = engineErrorText(SQLite::Exception(engine, c.code));
        EXPECT_EQ(text.rfind(c.starts, 0), 0u) << text;
        EXPECT_NE(text.find("\n(" + engine + ")"), std::string::npos) << text;
    }
    // Texts from outside the engine: our own Korean ones stay; the system's and the
    // library's get a Korean line first.
    EXPECT_EQ(engineErrorText(std::runtime_error("디스크 없음")), "디스크 없음");
    const std::string exists = engineErrorText(
        std::filesystem::filesystem_error("rename", std::make_error_code(std::errc::file_exists)));
    EXPECT_EQ(exists.rfind("같은 이름의 파일이나 폴더가 이미 있습니다.\n(", 0), 0u) << exists;
    EXPECT_EQ(engineErrorText(std::bad_alloc()).rfind("메모리가 부족하여", 0), 0u);
    EXPECT_EQ(systemErrorText(std::make_error_code(std::errc::no_such_file_or_directory))
                  .rfind("파일이나 폴더가 없습니다.", 0),
              0u);
    EXPECT_EQ(
        engineErrorText(std::logic_error("vector")).rfind("작업 중에 오류가 발생하였습니다.\n(vector)", 0),
        0u);
}

class FarmLockTest : public test::TempFolderTest {
protected:
    std::string makeFarm(const std::string& name) {
        const std::string p = path(name);
        FarmDb f;
        ScriptedMessages quiet;
        EXPECT_TRUE(CreateFarmFile(f, p, quiet));
        EXPECT_TRUE(CloseFarmFile(f, quiet));
        return p;
    }
    // Runs `body` in a child process; its exit status.
    static int inChild(const std::function<int()>& body) {
        const pid_t pid = fork();
        if (pid == 0) _exit(body());
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
    }
};

TEST_F(FarmLockTest, AFarmOpenForWritingRefusesOtherWritersButNotReaders) {
    const std::string p = makeFarm("a.mdb");
    FarmDb farm;
    ScriptedMessages messages;
    ASSERT_TRUE(OpenFarmFile(farm, p, messages));
    EXPECT_TRUE(fs::exists(p + ".lock"));
    const std::string inUse = farmInUseMessage(p);
    // Another process: a writer is refused at once with the in-use message, a reader works.
    EXPECT_EQ(inChild([&] {
                  FarmDb other;
                  ScriptedMessages m;
                  if (OpenFarmFile(other, p, m)) return 1;
                  if (m.log.size() != 1 || m.log[0].text != inUse || m.log[0].title != "자료파일 열기")
                      return 2;
                  if (!OpenFarmFile(other, p, m, OpenMode::ReadOnly)) return 3;
                  return 0;
              }),
              0);
    // Within the process too: a second connection for writing is a second writer.
    FarmDb second;
    ScriptedMessages m2;
    EXPECT_FALSE(OpenFarmFile(second, p, m2));
    ASSERT_TRUE(CloseFarmFile(farm, messages));
    EXPECT_FALSE(fs::exists(p + ".lock"));
    EXPECT_TRUE(OpenFarmFile(second, p, m2));
    ASSERT_TRUE(CloseFarmFile(second, m2));
}

TEST_F(FarmLockTest, ALockThatCannotBeMadeLeavesTheDecisionToTheEngine) {
    const std::string p = makeFarm("a.mdb");
    FarmLock l;
    EXPECT_EQ(l.acquire((dir / "missing" / "a.mdb").string()), FarmLock::Result::Failed);
    EXPECT_FALSE(l.error().empty());
}

// A farm whose page of an index is overwritten: the quick check at opening finds it.
TEST_F(FarmLockTest, ADamagedFileIsRefusedAtOpeningAndNamesTheBackup) {
    const std::string p = makeFarm("a.mdb");
    int page = 0, pageSize = 0;
    {
        SQLite::Database db(p);
        pageSize = db.execAndGet("PRAGMA page_size").getInt();
        page = db.execAndGet(
                     "select rootpage from sqlite_master where type = 'index' and tbl_name = '원료성분표'")
                   .getInt();
    }
    ASSERT_GT(page, 1);
    std::string bytes = readBytes(p);
    for (int k = 0; k < pageSize; ++k) bytes[static_cast<size_t>((page - 1) * pageSize + k)] = '\x5a';
    writeBytes(p, bytes);

    FarmDb farm;
    ScriptedMessages messages;
    for (OpenMode mode : {OpenMode::ReadWrite, OpenMode::ReadOnly}) {
        messages.clear();
        EXPECT_FALSE(OpenFarmFile(farm, p, messages, mode));
        ASSERT_EQ(messages.log.size(), 1u);
        const std::string& text = messages.log[0].text;
        EXPECT_EQ(text.rfind("자료파일 ( " + p + " ) 이 손상되었습니다.\n같은 폴더에 백업 파일(" +
                                 path("a.dbk") + ")이 있으면 그 파일을 여십시오.\n(",
                             0),
                  0u)
            << text;
        EXPECT_EQ(messages.log[0].title, "자료파일 열기");
    }
    EXPECT_FALSE(farm.isOpen());
    EXPECT_FALSE(fs::exists(p + ".lock"));
    EXPECT_EQ(readBytes(p), bytes);
}

// A table that lost a column the program reads is refused with the table and column named.
TEST_F(FarmLockTest, AMissingColumnIsNamedAtOpening) {
    const std::string p = makeFarm("a.mdb");
    {
        SQLite::Database db(p, SQLite::OPEN_READWRITE);
        db.exec("ALTER TABLE 원료선택 DROP COLUMN 할인가");
    }
    FarmDb farm;
    ScriptedMessages messages;
    EXPECT_FALSE(OpenFarmFile(farm, p, messages));
    ASSERT_EQ(messages.log.size(), 1u);
    EXPECT_EQ(messages.log[0].text, "농장 자료파일의 원료선택 표에 할인가 열이 없습니다.");
}

}  // namespace
}  // namespace ruvanta
