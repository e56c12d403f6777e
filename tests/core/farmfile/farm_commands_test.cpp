// The File-menu commands, driven through scripted dialogs and answers: what they ask,
// show, back up and leave open, in order.
#include "farmfile/farm_commands.h"

#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "farm_test_support.h"
#include "farmfile/farm_file.h"
#include "shell/scripted_messages.h"
#include "support/test_farm.h"

namespace fs = std::filesystem;

namespace ruvanta {
namespace {

using test::countRows;
using test::readBytes;

// Tests the farm File-menu commands through a FarmCommandContext that bundles the FarmDb, the
// ScriptedMessages and a callback for closing the work window. ScriptedMessages hands out the
// queued dialog file choices and Yes/No answers in order and logs every file request and message,
// so each test checks the returned status and opened path along with the exact sequence of texts,
// icons and dialog settings. The closing callback counts each request and refuses the first
// `refusals` of them, which lets tests see a command stop before it changes anything. Every test
// starts in a temporary folder with the ingredient library installed, and most open a farm first
// with OpenFarmFile.
class FarmCommandsTest : public test::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        // Installed for every test here, so a newly created farm receives the library's ingredient
        // rows; the first test relies on that when it counts 원료성분표 rows.
        installLibrary();
    }
    // A farm file with one marker group, so its copies and backups can be told apart.
    std::string makeFarm(const std::string& name, const std::string& marker) {
        return test::makeTestFarm(path(name), {{.name = marker}});
    }
    // Opens its own connection to the given file, so it can read files that are not the open farm,
    // such as a backup or the source of a copy; the first marker group name shows which farm a
    // file came from.
    static std::string marker(const std::string& file) {
        SQLite::Database db(file);
        return test::column(db, "SELECT 축군명 FROM 축군명").at(0);
    }
    FarmCommandContext context() {
        // The callback answers true only once it has been called more than `refusals` times; with
        // refusals = 1, the first request returns false (1 > 1 fails) and the second returns true
        // (2 > 1).
        return {farm, messages, [this] {
                    ++workWindowCloses;
                    return workWindowCloses > refusals;
                }};
    }
    FarmDb farm;
    ScriptedMessages messages;
    int workWindowCloses = 0;
    int refusals = 0;  // the work window refuses this many requests to close
};

TEST_F(FarmCommandsTest, NewFarmAsksForANameCreatesAndOpensIt) {
    const std::string p = path("한우.mdb");
    // The queued path is what the file dialog returns; an empty queue makes the dialog count as
    // cancelled.
    messages.files = {p};
    auto ctx = context();
    const auto r = mnu새_농장_등록_Click(ctx);
    EXPECT_EQ(r.status, FarmCommandStatus::Done);
    EXPECT_EQ(r.openedPath, p);
    EXPECT_EQ(farm.path, p);
    ASSERT_EQ(messages.fileRequests.size(), 1u);
    const FileRequest& req = messages.fileRequests[0];
    EXPECT_EQ(req.title, "새농장 등록");
    EXPECT_EQ(req.initialName, "새 농장");
    // With no file open, the dialog starts in the Data folder under home.
    EXPECT_EQ(req.initialFolder, (home / "Data").string());
    EXPECT_EQ(req.filter, "Ruvanta 농장 자료(*.mdb)");
    EXPECT_EQ(req.defaultExt, "mdb");
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"자료파일 " + p + "를 새로 생성하였습니다."});
    // The work window is asked to close once, before the new file replaces whatever was open.
    EXPECT_EQ(workWindowCloses, 1);
    // A nonzero ingredient-composition count shows the installed library was copied into the new
    // farm.
    EXPECT_GT(countRows(farm.db(), "SELECT count(*) FROM 원료성분표"), 0);
}

TEST_F(FarmCommandsTest, NewFarmOverTheOpenFileKeepsItAsTheBackup) {
    const std::string p = makeFarm("a.mdb", "옛 농장");
    const std::string backup = path("a.dbk");
    // A stale backup already exists, so the test can show it gets replaced rather than kept.
    test::writeBytes(backup, "older backup");
    ASSERT_TRUE(OpenFarmFile(farm, p, messages));
    // Clearing the log makes the indexes below count only this command's messages.
    messages.clear();
    messages.files = {p};
    messages.answers = {Answer::Yes};
    auto ctx = context();
    const auto r = mnu새_농장_등록_Click(ctx);
    EXPECT_EQ(r.status, FarmCommandStatus::Done);
    EXPECT_EQ(messages.texts(),
              (std::vector<std::string>{"자료파일(" + p + ")이 이미 있습니다.  덮어 쓸까요?",
                                        "기존 자료파일은 " + backup + "로 보관됩니다.",
                                        "자료파일 " + p + "를 새로 생성하였습니다."}));
    // The overwrite question is a Yes/No dialog with Yes as the default, no icon and the
    // application title.
    EXPECT_EQ(messages.log[0].buttons, Buttons::YesNo);
    EXPECT_EQ(messages.log[0].defaultAnswer, Answer::Yes);
    EXPECT_EQ(messages.log[0].icon, Icon::None);
    EXPECT_EQ(messages.log[0].title, kAppTitle);
    EXPECT_EQ(messages.log[1].icon, Icon::Information);
    EXPECT_EQ(marker(backup), "옛 농장");  // the old farm, not the older backup
    EXPECT_EQ(farm.path, p);
    // No marker groups means the open file is a freshly created farm, not the old one kept in
    // place.
    EXPECT_EQ(countRows(farm.db(), "SELECT count(*) FROM 축군명"), 0);
}

TEST_F(FarmCommandsTest, NewFarmStopsWithoutChangesOnNoOrARefusingWorkWindow) {
    const std::string p = makeFarm("a.mdb", "농장");
    const std::string bytes = readBytes(p);
    ASSERT_TRUE(OpenFarmFile(farm, p, messages));

    messages.clear();
    messages.files = {p};
    // A No to the overwrite question stops the command after that one question.
    messages.answers = {Answer::No};
    auto ctx = context();
    EXPECT_EQ(mnu새_농장_등록_Click(ctx).status, FarmCommandStatus::Cancelled);
    EXPECT_EQ(messages.log.size(), 1u);

    messages.clear();
    messages.files = {p};
    messages.answers = {Answer::Yes};
    // With refusals = 1, the callback refuses while its count is at most 1, so the command stops
    // after the Yes and before any file work.
    refusals = 1;
    EXPECT_EQ(mnu새_농장_등록_Click(ctx).status, FarmCommandStatus::Cancelled);

    messages.clear();  // the dialog cancelled
    EXPECT_EQ(mnu새_농장_등록_Click(ctx).status, FarmCommandStatus::Cancelled);
    // A cancelled dialog ends the command before any question is shown.
    EXPECT_TRUE(messages.log.empty());

    EXPECT_EQ(farm.path, p);
    // None of the three cancelled runs left a backup behind.
    EXPECT_FALSE(fs::exists(path("a.dbk")));
    ASSERT_TRUE(CloseFarmFile(farm, messages));
    // Closing first, then comparing bytes, shows the farm file itself was never written.
    EXPECT_EQ(readBytes(p), bytes);
}

TEST_F(FarmCommandsTest, ABackupThatCannotBeDeletedLeavesTheReplacingToCreateFarmFile) {
    const std::string p = makeFarm("a.mdb", "농장");
    // A non-empty folder in the backup's place cannot be removed like a file, which forces the
    // warning path.
    fs::create_directories(path("a.dbk/inside"));  // a folder in the backup's place
    messages.files = {p};
    // The second Yes answers CreateFarmFile's own overwrite question, which is asked because the
    // backup step did not move the old file away.
    messages.answers = {Answer::Yes, Answer::Yes};
    auto ctx = context();
    const auto r = mnu새_농장_등록_Click(ctx);
    EXPECT_EQ(r.status, FarmCommandStatus::Done);
    EXPECT_EQ(messages.texts(),
              (std::vector<std::string>{"자료파일(" + p + ")이 이미 있습니다.  덮어 쓸까요?",
                                        "기존 자료파일 백업(" + path("a.dbk") + ")을 삭제할 수 없습니다.",
                                        "농장명이 중복됩니다. 기존 자료파일을 덮어쓰시겠습니까?",
                                        "자료파일 " + p + "를 새로 생성하였습니다."}));
    EXPECT_EQ(messages.log[1].icon, Icon::Warning);
    // The folder is left untouched; the new farm replaces the old file in place.
    EXPECT_TRUE(fs::is_directory(path("a.dbk")));
}

TEST_F(FarmCommandsTest, OpenOffersTheDataFolderOrTheOpenFileAndRefusesBadFiles) {
    const std::string a = makeFarm("a.mdb", "a");
    test::writeBytes(path("bad.mdb"), "no farm here");
    auto ctx = context();

    messages.files = {a};
    auto r = mnu농장자료_열기_Click(ctx);
    EXPECT_EQ(r.status, FarmCommandStatus::Done);
    EXPECT_EQ(r.openedPath, a);
    ASSERT_EQ(messages.fileRequests.size(), 1u);
    EXPECT_EQ(messages.fileRequests[0].title, "농장 자료 열기");
    EXPECT_EQ(messages.fileRequests[0].initialFolder, (home / "Data").string());
    // With nothing open, the dialog starts in the Data folder with no name filled in.
    EXPECT_EQ(messages.fileRequests[0].initialName, "");
    // The open dialog only accepts files that already exist.
    EXPECT_TRUE(messages.fileRequests[0].mustExist);

    messages.clear();
    messages.files = {path("bad.mdb")};
    r = mnu농장자료_열기_Click(ctx);
    EXPECT_EQ(r.status, FarmCommandStatus::Failed);
    // Once a file is open, the dialog starts at that file's full path and gives no folder.
    EXPECT_EQ(messages.fileRequests[0].initialName, a);
    EXPECT_EQ(messages.fileRequests[0].initialFolder, "");
    EXPECT_EQ(messages.texts(),
              std::vector<std::string>{"농장 자료파일 형식이 아닙니다. 다른 종류의 파일이거나 "
                                       "손상된 파일입니다.\n(file is not a database)"});
    EXPECT_FALSE(farm.isOpen());  // the open file was closed before the check
    // A refused file is only read, never rewritten.
    EXPECT_EQ(readBytes(path("bad.mdb")), "no farm here");
}

TEST_F(FarmCommandsTest, OpeningAFileAnotherProcessHoldsSaysItIsInUse) {
    const std::string a = makeFarm("a.mdb", "a");
    const std::string inUse = "자료파일 ( " + a +
                              " ) 는 다른 프로그램에서 사용중입니다.\n"
                              "다른 프로그램을 닫고 다시 시도하십시오.";
    auto ctx = context();
    // Both lock kinds must give the same in-use message, and the command must not leave a
    // half-open farm.
    for (const char* lock : {"BEGIN EXCLUSIVE", "BEGIN IMMEDIATE"}) {
        SCOPED_TRACE(lock);
        test::LockHolder other(a, lock);
        ASSERT_TRUE(other.held());
        messages.clear();
        EXPECT_EQ(Open_File(ctx, a).status, FarmCommandStatus::Failed);
        EXPECT_EQ(messages.texts(), std::vector<std::string>{inUse});
        EXPECT_FALSE(farm.isOpen());
    }
    // The holder is destroyed at the end of each loop pass, so the file is free again and opens.
    EXPECT_EQ(Open_File(ctx, a).status, FarmCommandStatus::Done);
}

TEST_F(FarmCommandsTest, CloseAsksTheWorkWindowFirst) {
    const std::string a = makeFarm("a.mdb", "a");
    ASSERT_TRUE(OpenFarmFile(farm, a, messages));
    auto ctx = context();
    refusals = 1;
    // The refusal comes before closing, so the farm stays open.
    EXPECT_EQ(mnu농장자료_닫기_Click(ctx).status, FarmCommandStatus::Cancelled);
    EXPECT_TRUE(farm.isOpen());
    EXPECT_EQ(mnu농장자료_닫기_Click(ctx).status, FarmCommandStatus::Done);
    EXPECT_FALSE(farm.isOpen());
}

TEST_F(FarmCommandsTest, SaveAsCopiesTheFileAndOpensTheCopy) {
    auto ctx = context();
    // With no file open, save-as fails at once with an icon-less message and never shows a dialog.
    EXPECT_EQ(mnu농장자료_다른_이름으로_저장_Click(ctx).status, FarmCommandStatus::Failed);
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"열려있는 자료파일이 없습니다."});
    EXPECT_EQ(messages.log[0].icon, Icon::None);

    const std::string a = makeFarm("a.mdb", "원본");
    ASSERT_TRUE(OpenFarmFile(farm, a, messages));
    const std::string b = path("b.mdb");
    messages.clear();
    // Onto the source (also by another name of it) is refused and the dialog comes again.
    messages.files = {a, (dir / "." / "a.mdb").string(), b};
    const auto r = mnu농장자료_다른_이름으로_저장_Click(ctx);
    EXPECT_EQ(r.status, FarmCommandStatus::Done);
    EXPECT_EQ(r.openedPath, b);
    EXPECT_EQ(messages.texts(),
              (std::vector<std::string>{
                  "자료파일(" + a + ")의 이름을 원본과 다르게 입력하세요.",
                  "자료파일(" + (dir / "." / "a.mdb").string() + ")의 이름을 원본과 다르게 입력하세요.",
                  "자료파일을 " + b + "으로 복사하여 저장하였습니다."}));
    // The third logged message, the copy notice, carries the Warning icon.
    EXPECT_EQ(messages.log[2].icon, Icon::Warning);
    // One dialog per attempt: the two refused targets and then the accepted one.
    ASSERT_EQ(messages.fileRequests.size(), 3u);
    EXPECT_EQ(messages.fileRequests[0].title, "다른 이름으로 저장");
    EXPECT_EQ(messages.fileRequests[0].initialName, a);
    EXPECT_EQ(farm.path, b);
    EXPECT_EQ(marker(a), "원본");
    // The source is left as it was, and the copy holds the same data; the open farm is now the
    // copy.
    EXPECT_EQ(marker(b), "원본");
}

TEST_F(FarmCommandsTest, SaveAsOntoAnotherFarmKeepsThatFarmAsTheBackup) {
    const std::string a = makeFarm("a.mdb", "원본");
    const std::string b = makeFarm("b.mdb", "다른 농장");
    ASSERT_TRUE(OpenFarmFile(farm, a, messages));
    messages.clear();
    messages.files = {b};
    messages.answers = {Answer::Yes};
    auto ctx = context();
    EXPECT_EQ(mnu농장자료_다른_이름으로_저장_Click(ctx).status, FarmCommandStatus::Done);
    EXPECT_EQ(messages.texts(),
              (std::vector<std::string>{"자료파일(" + b + ")이 이미 있습니다.  덮어 쓸까요?",
                                        "기존 자료파일은 " + path("b.dbk") + "로 보관됩니다.",
                                        "자료파일을 " + b + "으로 복사하여 저장하였습니다."}));
    // The overwritten farm's old content survives in b.dbk, and b now holds the source's data.
    EXPECT_EQ(marker(path("b.dbk")), "다른 농장");
    EXPECT_EQ(farm.path, b);
    EXPECT_EQ(marker(b), "원본");
}

TEST_F(FarmCommandsTest, ARecentEntryOpensItsFileOrIsRemoved) {
    const std::string a = makeFarm("a.mdb", "a");
    const std::string b = makeFarm("b.mdb", "b");
    auto ctx = context();
    ASSERT_TRUE(OpenFarmFile(farm, a, messages));

    auto r = mnu최근_Click(ctx, a);
    // Picking the file that is already open does nothing and does not even ask the work window to
    // close.
    EXPECT_EQ(r.action, RecentEntryAction::Nothing);
    EXPECT_EQ(workWindowCloses, 0);

    r = mnu최근_Click(ctx, b);
    // Picking another existing file opens it and reports that the entry should be checked.
    EXPECT_EQ(r.action, RecentEntryAction::CheckEntry);
    EXPECT_EQ(r.open.openedPath, b);
    EXPECT_EQ(farm.path, b);

    fs::remove(a);
    messages.clear();
    r = mnu최근_Click(ctx, a);
    // A recent entry whose file is gone is reported as not found, and the command asks for the
    // entry to be removed.
    EXPECT_EQ(r.action, RecentEntryAction::RemoveEntry);
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"농장 자료파일(" + a + ")을 찾을 수 없습니다."});
    EXPECT_EQ(farm.path, b);  // the open file stays open
}

}  // namespace
}  // namespace ruvanta
