// The program killed while the composition window holds unsaved edits: the farm file is
// as it was at the last save, and it opens again.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "composition_fixture.h"

using namespace ruvanta;
using namespace ruvanta::test;

namespace {

using KilledWindow = CompositionFixture;

TEST_F(KilledWindow, UnsavedEditsAreGoneAndTheFileOpens) {
    // Enough rows that the edits below cannot stay in a small page cache: SQLite must write
    // changed pages into the file before the commit, with their originals in the journal.
    {
        SQLite::Statement n(db(), "insert into 원료명(원료명, 원료구분, 사용여부) values (?, '조사료', 1)");
        SQLite::Statement v(db(), "insert into 원료성분표(원료명, 영양소명, 함량) values (?, '단가', 100)");
        exec("BEGIN");
        for (int i = 0; i < 3000; ++i) {
            const std::string name = "건초 " + std::to_string(i);
            n.reset();
            n.bind(1, name);
            n.exec();
            v.reset();
            v.bind(1, name);
            v.exec();
        }
        exec("COMMIT");
    }
    // One edit saved, then the file closed, as before the crash.
    open();
    ASSERT_TRUE(type("옥수수", "단가", "321"));
    model->save변경자료();
    model->closeAsking();
    model.reset();
    farm.connection.reset();
    farm.lock.release();  // the file is closed: its writer lock goes with it
    farm.path.clear();

    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The program: the window open, many unsaved edits, then it hangs until killed.
        close(ready[0]);
        FarmDb mine;
        ScriptedMessages quiet;
        if (!OpenFarmFile(mine, farmPath, quiet)) _exit(2);
        mine.db().exec("PRAGMA cache_size = 8");
        CompositionWindowModel window(mine, quiet);
        window.load원료성분표();
        const int price = kCompFirstNutrientCol + window.seek영양소명("단가");
        for (int row = kCompFirstRow; row < window.grid.rows(); ++row) {
            if (!window.startEdit(row, price)) _exit(3);
            std::string text = "777";
            if (!window.editValue(row, price, text)) _exit(4);
        }
        window.cmd원료_삭제_Click();  // nothing asked for here: no rows deleted
        const char ok = window.f_Update ? 'y' : 'n';
        if (write(ready[1], &ok, 1) != 1) _exit(5);
        for (;;) pause();
    }
    close(ready[1]);
    char got = 0;
    ASSERT_EQ(read(ready[0], &got, 1), 1);
    close(ready[0]);
    EXPECT_EQ(got, 'y');
    // The unsaved edits reached the file itself: its journal holds what to put back.
    EXPECT_TRUE(std::filesystem::exists(farmPath + "-journal"));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    ASSERT_TRUE(OpenFarmFile(farm, farmPath, msgs)) << msgs.lastText();
    EXPECT_EQ(strings("pragma integrity_check"), std::vector<std::string>{"ok"});
    EXPECT_EQ(stored("옥수수", "단가"), 321);
    EXPECT_EQ(stored("대두박", "단가"), 650);
    EXPECT_EQ(count("select count(*) from 원료성분표 where 함량 = 777"), 0);
    EXPECT_EQ(count("select count(*) from 원료명"), 3005);
    // And the window works on it again.
    open();
    EXPECT_TRUE(type("볏짚", "단가", "155"));
    msgs.answers = {Answer::Yes};
    EXPECT_TRUE(model->closeAsking());
    EXPECT_EQ(stored("볏짚", "단가"), 155);
}

}  // namespace
