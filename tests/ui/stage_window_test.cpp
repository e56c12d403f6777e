// The feeding stage window on a real farm file: the four stages of the first kind, and a
// new stage added with Insert, typed in and saved.
#include "ui/animals/stage_window.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include "ui/shell/frm_main.h"
#include "ui/shell/grid_view.h"
#include "ui/work_windows.h"
#include "ui_fixture.h"

using namespace ruvanta;
using namespace ruvanta::ui;
using namespace ruvanta::ui::test;

// Opens the first kind's four feeding stages, adds a fifth with Insert, types its values into the
// grid and checks that saving writes them to the farm database.
TEST_F(UiFixture, StageWindowAddsANamedStageWithInsert) {
    const std::string path = makeFarm("사양단계");
    frm_Main main(farm, messages, *settings);
    // The work windows have to be registered before openWorkWindow can create the feeding stage
    // window.
    registerWorkWindows(main);
    main.show();
    ASSERT_TRUE(OpenFarmFile(farm, path, messages));
    main.openWorkWindow(WorkWindowKind::FeedingStages);
    // Pending events are processed first so that the new window is the active one when
    // activeWorkWindow is read.
    QApplication::processEvents();
    auto* window = dynamic_cast<frm_사양단계_등록*>(main.activeWorkWindow());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->cmb축종->count(), 3);
    EXPECT_EQ(window->cmb축종->currentText(), QStringLiteral("숫소 육성 및 비육"));
    EXPECT_EQ(window->model.dataRows(), 4);

    window->eGrid->setFocus();
    // The grid must have focus to receive Insert, which adds one data row, taking the count from 4
    // to 5.
    QTest::keyClick(window->eGrid, Qt::Key_Insert);
    EXPECT_EQ(window->model.dataRows(), 5);
    // Name, then the four numbers, each typed and ended with Right.
    const char* typed[] = {"x", "30", "32", "700", "760"};
    for (const char* t : typed) {
        // The first character opens a line editor. The rest goes into that editor, and Right ends
        // the entry and moves to the next column. For "700", '7' opens the editor and "00" is
        // typed into it.
        QTest::keyClick(window->eGrid, t[0]);
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(qobject_cast<QLineEdit*>(editor), nullptr);
        QTest::keyClicks(editor, QString::fromLatin1(t + 1));
        QTest::keyClick(editor, Qt::Key_Right);
        QApplication::processEvents();
    }
    EXPECT_EQ(window->model.eGrid.text(5, scol::사양단계), "x");
    EXPECT_EQ(window->model.eGrid.text(5, scol::종료체중), "760");
    // Edits enable the save button, and a save with no messages disables it again.
    EXPECT_TRUE(window->cmd저장->isEnabled());
    QTest::mouseClick(window->cmd저장, Qt::LeftButton);
    EXPECT_FALSE(window->cmd저장->isEnabled());
    EXPECT_TRUE(messages.log.empty()) << messages.lastText();
    SQLite::Statement q(farm.db(), "select 종료체중 from 사양단계 where 축종 = 1 and 사양단계 = 'x'");
    ASSERT_TRUE(q.executeStep());
    EXPECT_EQ(q.getColumn(0).getDouble(), 760);
    // The close succeeds because nothing is left unsaved.
    EXPECT_TRUE(main.mdiClose());
}
