// Farm files and paths made hostile behind the program's back: a save cut short, code or
// foreign objects inside the file, rows past the file's own checks, an index that lies,
// things that are not files where a farm file is expected, and locks that are not what
// they seem. Each meets its own refusal or is recovered, and the farm is never written.
#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "farm_test_support.h"
#include "farmfile/farm_commands.h"
#include "farmfile/farm_file.h"
#include "farmfile/farm_integrity.h"
#include "farmfile/farm_lock.h"
#include "shell/scripted_messages.h"

namespace fs = std::filesystem;

namespace ruvanta {
namespace {

using test::countRows;
using test::readBytes;
using test::writeBytes;

class HostileFileTest : public test::TempFolderTest {
protected:
    void SetUp() override {
        installLibrary();
        farm = path("a.mdb");
        FarmDb f;
        ScriptedMessages quiet;
        ASSERT_TRUE(CreateFarmFile(f, farm, quiet));
        ASSERT_TRUE(CloseFarmFile(f, quiet));
    }

    // Every row of the tables, as text.
    static std::string dump(const std::string& file) {
        SQLite::Database db(file, SQLite::OPEN_READONLY);
        std::string out;
        for (const char* table : {"원료명", "원료성분표", "축군명", "원료선택"}) {
            SQLite::Statement q(db, std::string("select * from ") + table + " order by rowid");
            while (q.executeStep()) {
                for (int c = 0; c < q.getColumnCount(); ++c)
                    out += (q.getColumn(c).isNull() ? "<null>" : q.getColumn(c).getString()) + "|";
                out += "\n";
            }
        }
        return out;
    }

    // In a child process: begins a change of `file` big enough to spill into the file
    // before its commit, and ends abruptly in the middle of it (as kill -9 would).
    static void interruptedSave(const std::string& file) {
        const pid_t pid = fork();
        if (pid == 0) {
            sqlite3* db = nullptr;
            sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
            sqlite3_exec(db,
                         "PRAGMA cache_size = 2; BEGIN; UPDATE 원료성분표 SET 함량 = 함량 + 1; "
                         "DELETE FROM 원료명;",
                         nullptr, nullptr, nullptr);
            _exit(0);
        }
        waitpid(pid, nullptr, 0);
    }

    std::string farm;
};

// After a save cut short, every way of opening the farm (the check, reading, writing) rolls
// the save back and goes on with the farm as it was before it.
TEST_F(HostileFileTest, ASaveCutShortIsRolledBackByEveryOpen) {
    const std::string before = dump(farm);
    const std::string journal = farm + "-journal";
    const std::vector<std::pair<const char*, std::function<bool(FarmDb&, Messages&)>>> opens = {
        {"check", [&](FarmDb& f, Messages& m) { return CheckFarmFile(f, farm, m); }},
        {"read", [&](FarmDb& f, Messages& m) { return OpenFarmFile(f, farm, m, OpenMode::ReadOnly); }},
        {"write", [&](FarmDb& f, Messages& m) { return OpenFarmFile(f, farm, m); }},
    };
    for (const auto& [what, open] : opens) {
        SCOPED_TRACE(what);
        interruptedSave(farm);
        ASSERT_TRUE(fs::exists(journal));
        FarmDb f;
        ScriptedMessages m;
        EXPECT_TRUE(open(f, m)) << m.lastText();
        CloseFarmFile(f, m);
        EXPECT_FALSE(fs::exists(journal));
        EXPECT_EQ(dump(farm), before);
    }
}

// A journal left by another farm file is not this farm's to play back: whatever happens
// then, the user never reads that the file is read-only.
TEST_F(HostileFileTest, AnotherFilesJournalIsNeverCalledReadOnly) {
    const std::string other = path("b.mdb");
    fs::copy_file(farm, other);
    {
        SQLite::Database db(other, SQLite::OPEN_READWRITE);
        db.exec("INSERT INTO 축군명 (축군명) VALUES ('다른 농장')");
    }
    interruptedSave(other);
    fs::copy_file(other + "-journal", farm + "-journal");
    for (OpenMode mode : {OpenMode::ReadOnly, OpenMode::ReadWrite}) {
        FarmDb f;
        ScriptedMessages m;
        if (OpenFarmFile(f, farm, m, mode)) {
            EXPECT_EQ(integrityCheckProblem(f.db()), "");
        } else {
            EXPECT_EQ(m.lastText().find("읽기 전용"), std::string::npos) << m.lastText();
        }
        CloseFarmFile(f, m);
    }
}

TEST_F(HostileFileTest, FilesCarryingCodeForeignObjectsOrBrokenRowsAreNeverWritten) {
    struct Case {
        const char* what;
        std::string sql;       // run on the farm, past its checks
        bool opensForReading;  // only reading is safe (the quick check does not see it)
        std::string message;   // part of the refusal
    };
    const std::vector<Case> cases = {
        {"trigger", "CREATE TRIGGER wipe AFTER UPDATE ON 축군 BEGIN DELETE FROM 원료선택; END", false,
         "개체(트리거 wipe)"},
        {"view", "CREATE VIEW v AS SELECT * FROM 원료명", false, "개체(뷰 v)"},
        {"view standing in for a table", "DROP TABLE 사양단계; CREATE VIEW 사양단계 AS SELECT 1 AS 축종",
         false, "개체(뷰 사양단계)"},
        {"virtual table", "CREATE VIRTUAL TABLE other USING fts5(x)", false, "개체(표 other)"},
        {"a row past a CHECK constraint",
         "UPDATE 원료명 SET 원료명 = 원료명 || '______________________________' WHERE rowid = 1", true,
         "CHECK constraint failed in 원료명"},
        {"an index that misses rows",
         "CREATE INDEX ix ON 원료명 (원료구분); PRAGMA writable_schema = ON; "
         "UPDATE sqlite_master SET sql = 'CREATE INDEX ix ON 원료명 (원료명)' WHERE name = 'ix'",
         true, "missing from index"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = path("case.mdb");
        fs::copy_file(farm, file, fs::copy_options::overwrite_existing);
        {
            SQLite::Database db(file, SQLite::OPEN_READWRITE);
            db.exec("PRAGMA ignore_check_constraints = ON");
            db.exec(c.sql);
        }
        const std::string bytes = readBytes(file);
        FarmDb f;
        ScriptedMessages m;
        EXPECT_FALSE(OpenFarmFile(f, file, m));
        EXPECT_NE(m.lastText().find(c.message), std::string::npos) << m.lastText();
        EXPECT_EQ(m.lastText().find("읽기 전용"), std::string::npos);
        m.clear();
        EXPECT_EQ(OpenFarmFile(f, file, m, OpenMode::ReadOnly), c.opensForReading) << m.lastText();
        if (c.opensForReading) {
            // The full check that the check command runs finds it on a read-only connection.
            EXPECT_NE(integrityCheckProblem(f.db()).find(c.message), std::string::npos);
            CloseFarmFile(f, m);
        }
        EXPECT_EQ(readBytes(file), bytes);
        EXPECT_FALSE(fs::exists(file + ".lock"));
    }
}

// A plain table that a later version keeps beside the farm tables carries no code: the farm
// opens for writing, and the table and its rows stay as they were.
TEST_F(HostileFileTest, PlainTablesOfALaterVersionAreLeftAlone) {
    {
        SQLite::Database db(farm, SQLite::OPEN_READWRITE);
        db.exec(
            "CREATE TABLE 나중표 (축군명 TEXT, 순서 INTEGER); CREATE INDEX 나중색인 ON 나중표 (축군명);"
            "INSERT INTO 나중표 VALUES ('거세우', 1)");
    }
    FarmDb f;
    ScriptedMessages m;
    ASSERT_TRUE(OpenFarmFile(f, farm, m)) << m.lastText();
    EXPECT_EQ(integrityCheckProblem(f.db()), "");
    ASSERT_TRUE(CloseFarmFile(f, m));
    SQLite::Database db(farm, SQLite::OPEN_READONLY);
    EXPECT_EQ(countRows(db, "SELECT count(*) FROM 나중표"), 1);
}

// What stands where a farm file is expected or is to be replaced, when it is no file.
TEST_F(HostileFileTest, OnlyRegularFilesAreOpenedOrReplaced) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
        const char* kind;
    };
    const std::vector<Case> cases = {
        {"folder", [](const std::string& p) { fs::create_directory(p); }, "폴더"},
        {"named pipe", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); },
         "이름 있는 파이프"},
        {"link to a device", [](const std::string& p) { fs::create_symlink("/dev/null", p); }, "장치 파일"},
        {"link to nothing", [this](const std::string& p) { fs::create_symlink(path("nowhere"), p); },
         "가리키는 파일이 없는 링크"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string target = path("odd.mdb");
        fs::remove_all(target);
        c.make(target);
        const auto type = fs::symlink_status(target).type();
        {
            FarmDb f;
            ScriptedMessages m;
            if (fs::exists(target)) {
                EXPECT_FALSE(CheckFarmFile(f, target, m));
                EXPECT_NE(m.lastText().find(c.kind), std::string::npos) << m.lastText();
            }
            m.clear();
            EXPECT_FALSE(OpenFarmFile(f, target, m));
            EXPECT_NE(m.lastText().find(c.kind), std::string::npos) << m.lastText();
        }
        // new FARM --overwrite: the file dialog names the target, every question is answered Yes.
        FarmDb f;
        ScriptedMessages m;
        m.files.push_back(target);
        m.answers = {Answer::Yes, Answer::Yes};
        FarmCommandContext ctx{f, m, {}};
        EXPECT_EQ(mnu새_농장_등록_Click(ctx).status, FarmCommandStatus::Failed);
        EXPECT_NE(m.lastText().find("일반 파일만 백업하고"), std::string::npos) << m.lastText();
        EXPECT_EQ(fs::symlink_status(target).type(), type);
        EXPECT_FALSE(fs::exists(path("odd.dbk")));
        EXPECT_FALSE(f.isOpen());
    }
    // A regular file is still backed up and replaced.
    FarmDb f;
    ScriptedMessages m;
    m.files.push_back(farm);
    m.answers = {Answer::Yes, Answer::Yes};
    FarmCommandContext ctx{f, m, {}};
    EXPECT_EQ(mnu새_농장_등록_Click(ctx).status, FarmCommandStatus::Done);
    EXPECT_TRUE(fs::is_regular_file(path("a.dbk")));
}

class LockTest : public HostileFileTest {
protected:
    // A child process that takes the farm's lock at `lockedPath` and keeps it until killed.
    pid_t holder(const std::string& lockedPath) {
        int ready[2];
        if (pipe(ready) != 0) return -1;
        const pid_t pid = fork();
        if (pid == 0) {
            close(ready[0]);
            FarmLock l;
            const char ok = l.acquire(lockedPath) == FarmLock::Result::Acquired ? '1' : '0';
            (void)!write(ready[1], &ok, 1);
            for (;;) pause();
        }
        close(ready[1]);
        char ok = '0';
        (void)!read(ready[0], &ok, 1);
        close(ready[0]);
        EXPECT_EQ(ok, '1');
        return pid;
    }
    static void killHard(pid_t pid) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
};

TEST_F(LockTest, TheLockEndsWithItsHolderAndCoversEveryNameOfTheFarm) {
    const std::string lockFile = FarmLock::lockPathOf(farm);
    // A lock file naming a live process that holds no lock (a pid reused after a reboot).
    writeBytes(lockFile, std::to_string(getppid()) + "\n" + "this-host\n");
    {
        FarmLock l;
        EXPECT_EQ(l.acquire(farm), FarmLock::Result::Acquired);
        EXPECT_EQ(readBytes(lockFile).rfind(std::to_string(getpid()) + "\n", 0), 0u);
    }
    EXPECT_FALSE(fs::exists(lockFile));

    // Held by a live process: refused, and the owner named from the lock file; another
    // name of the same file (a hard link, a spelling with "."), too.
    const std::string link = path("link.mdb");
    fs::create_hard_link(farm, link);
    const pid_t pid = holder(farm);
    for (const std::string& name : {farm, link, (dir / "." / "a.mdb").string()}) {
        SCOPED_TRACE(name);
        FarmLock l;
        EXPECT_EQ(l.acquire(name), FarmLock::Result::HeldByOther);
        FarmDb f;
        ScriptedMessages m;
        EXPECT_FALSE(OpenFarmFile(f, name, m));
        EXPECT_EQ(m.lastText(), farmInUseMessage(name));
        EXPECT_TRUE(OpenFarmFile(f, name, m, OpenMode::ReadOnly));  // readers are not held up
    }
    {
        FarmLock l;
        l.acquire(farm);
        EXPECT_EQ(
            l.owner(), "pid " + std::to_string(pid) + " @ " + [] {
                char host[256] = {};
                gethostname(host, sizeof host - 1);
                return std::string(host);
            }());
    }
    // Killed without a chance to clean up: the kernel let go of its lock, and the lock file
    // it left behind holds nobody up.
    killHard(pid);
    EXPECT_TRUE(fs::exists(lockFile));
    for (const std::string& name : {link, farm}) {
        FarmDb f;
        ScriptedMessages m;
        EXPECT_TRUE(OpenFarmFile(f, name, m)) << m.lastText();
        CloseFarmFile(f, m);
    }

    // A lock file that is a link is never followed (nor the file it names written).
    const std::string victim = path("victim.txt");
    writeBytes(victim, "keep me");
    fs::create_symlink(victim, lockFile);
    {
        FarmLock l;
        EXPECT_EQ(l.acquire(farm), FarmLock::Result::Acquired);  // by the farm file's own lock
    }
    EXPECT_EQ(readBytes(victim), "keep me");
}

}  // namespace
}  // namespace ruvanta
