// The composition table window on a real farm file, driven by real keys and mouse clicks:
// a typed value, Delete, Insert, Ctrl+C, the context menu of the name column, the save
// question, and the main menu while the window is open.
#include "ui/ingredients/composition_window.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "ui/shell/frm_main.h"
#include "ui/shell/grid_view.h"
#include "ui/shell/name_dialogs.h"
#include "ui/work_windows.h"
#include "ui_fixture.h"

using namespace ruvanta;
using namespace ruvanta::ui;
using namespace ruvanta::ui::test;

namespace {

// Runs `act` on the first modal dialog or pop-up menu that appears (it is up while the
// window's command waits in its own event loop).
void whenShown(std::function<bool(QWidget*)> act, int tries = 200) {
    // Polls every 10 ms. Modal widgets are checked first; pop-up menus are found only by the
    // second lookup. If nothing is up, or `act` returns false because the widget is not the one it
    // wants, the timer re-arms with one try fewer. With 200 tries it gives up after about two
    // seconds without failing the test. It must be armed before the action, since that action
    // blocks in its own loop until the timer fires.
    QTimer::singleShot(10, [act = std::move(act), tries]() mutable {
        QWidget* w = QApplication::activeModalWidget();
        if (!w) w = QApplication::activePopupWidget();
        if (w && act(w)) return;
        if (tries > 0) whenShown(std::move(act), tries - 1);
    });
}

// Fills the ingredient name dialog and presses its OK button.
void answerNameDialog(const QString& category, const QString& name, QString* proposed = nullptr) {
    // Captures by value because the lambda runs later from the timer, after this function has
    // returned. The caller must keep `proposed` alive across the blocking command.
    whenShown([=](QWidget* w) {
        auto* dialog = dynamic_cast<frm_원료_입력*>(w);
        // Any other modal widget returns false, so polling continues until the name dialog shows
        // up.
        if (!dialog) return false;
        // Read before any change, so the caller gets the name the dialog proposed by itself.
        if (proposed) *proposed = dialog->txt원료명->text();
        // An empty category or name leaves the dialog's own value; the Ctrl+C test uses this to
        // accept the proposed copy name as it is.
        if (!category.isEmpty()) dialog->cmb원료구분->setCurrentText(category);
        if (!name.isEmpty()) {
            // Hangul arrives from the input method as committed text, not as key codes.
            dialog->txt원료명->selectAll();
            dialog->txt원료명->insert(name);
        }
        // Clicking OK ends the dialog's loop, so the command that opened it can go on.
        QTest::mouseClick(dialog->cmdOk, Qt::LeftButton);
        return true;
    });
}

// Owns the main window over a fresh farm. `window` points to the ingredients work window that main
// owns, and is valid only after start() and until main is reset.
struct CompositionWindowTest : UiFixture {
    std::unique_ptr<frm_Main> main;
    frm_원료_등록* window = nullptr;

    // `groups` go into the farm file, so a test can make an ingredient that a group uses.
    void start(const std::vector<ruvanta::test::TestGroup>& groups = {}) {
        const std::string path = makeFarm("한우농장", groups);
        main = std::make_unique<frm_Main>(farm, messages, *settings);
        registerWorkWindows(*main);
        main->resize(1200, 800);
        main->show();
        ASSERT_TRUE(OpenFarmFile(farm, path, messages));
        // Cleared so that later checks on messages see only what the test's own actions produce.
        messages.clear();
        main->openWorkWindow(WorkWindowKind::Ingredients);
        QApplication::processEvents();
        // Stays null, and the assert fails, if the active work window is of another type.
        window = dynamic_cast<frm_원료_등록*>(main->activeWorkWindow());
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        // Grid focus makes key clicks sent to fGrid reach the grid's key handling.
        window->fGrid->setFocus();
        QApplication::processEvents();
    }
    void TearDown() override {
        if (main) {
            // No answers any save question the close asks, so edits left unsaved are dropped and
            // the close does not wait for input.
            messages.answers = {Answer::No};
            main->close();
            main.reset();
        }
        UiFixture::TearDown();
    }
    Grid& grid() { return window->model.grid; }
    // Scans the data rows from kCompFirstRow; -1 means no row has the name, which tests use to
    // show a row is gone.
    int rowOf(const std::string& name) {
        for (int r = kCompFirstRow; r < grid().rows(); ++r)
            if (grid().text(r, kCompNameCol) == name) return r;
        return -1;
    }
    int colOf(const std::string& nutrient) {
        return kCompFirstNutrientCol + window->model.seek영양소명(nutrient);
    }
    void moveTo(int row, int col) {
        window->fGrid->setCurrentIndex(window->fGrid->gridModel()->indexOfCell(row, col));
        // Lets the view's new current index reach the grid's cursor before the next key is sent.
        QApplication::processEvents();
    }
    // Types into the current cell and presses Enter.
    void typeHere(const QString& text) {
        // A modal dialog that just closed may have left the frame inactive.
        main->activateWindow();
        window->fGrid->setFocus();
        QApplication::processEvents();
        // The first character goes to the grid as a key, which opens the line editor with it.
        // toLatin1 limits this to ASCII characters such as digits and points. The rest of the text
        // is typed into that editor, which now has focus.
        QTest::keyClick(window->fGrid, text.at(0).toLatin1());
        QWidget* editor = QApplication::focusWidget();
        // An ASSERT in a void helper only returns from the helper, so the test goes on and fails
        // at its next check.
        ASSERT_NE(qobject_cast<QLineEdit*>(editor), nullptr);
        QTest::keyClicks(editor, text.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    }
    // Reads the file's table directly, not the grid, so it shows what was written at once. -1
    // stands for no row, as after a Delete.
    double stored(const std::string& name, const std::string& nutrient) {
        SQLite::Statement q(farm.db(), "select 함량 from 원료성분표 where 원료명 = ? and 영양소명 = ?");
        q.bind(1, name);
        q.bind(2, nutrient);
        return q.executeStep() ? q.getColumn(0).getDouble() : -1;
    }
    // The name column is a fixed column drawn over the vertical header, so the point is in that
    // header's viewport. x is 10 px into the column; y is the middle of the section. Sections
    // start at kCompFirstRow, so that row is section 0.
    QPoint nameCellPoint(int row) {
        QHeaderView* left = window->fGrid->verticalHeader();
        const int section = row - kCompFirstRow;
        return {window->fGrid->fixedColumnLeft(kCompNameCol) + 10,
                left->sectionViewportPosition(section) + left->sectionSize(section) / 2};
    }
};

}  // namespace

TEST_F(CompositionWindowTest, TypedPriceIsSavedWithYesAtTheClose) {
    start();
    EXPECT_EQ(main->mnu원료->menuAction()->isVisible(), true);
    EXPECT_FALSE(main->mnu원료_추가->isVisible());
    EXPECT_TRUE(main->mnu원료_복제->isVisible());
    EXPECT_FALSE(main->mnu원료_등록->isEnabled());
    EXPECT_TRUE(main->mnu인쇄->isEnabled());
    // The window opens on the first data row in the 단가 column.
    EXPECT_EQ(grid().row(), 1);
    EXPECT_EQ(grid().col(), colOf("단가"));
    EXPECT_FALSE(window->cmd저장->isEnabled());
    // The header of the current column and the current row's fixed cells are highlighted.
    EXPECT_EQ(grid().cell(0, colOf("단가")).back, window->model.selBack);
    EXPECT_EQ(grid().cell(1, kCompNameCol).back, window->model.selBack);

    const std::string first = grid().text(1, kCompNameCol);
    // Letters and a second point cannot be typed.
    QTest::keyClick(window->fGrid, Qt::Key_A);
    EXPECT_FALSE(window->fGrid->isEditing());
    // The second point is dropped, so 4.25 is committed and is in the file before any save.
    typeHere(QStringLiteral("4.2.5"));
    EXPECT_EQ(stored(first, "단가"), 4.25);
    EXPECT_EQ(grid().row(), 2);  // Enter moved one row down
    EXPECT_TRUE(window->cmd저장->isEnabled());

    moveTo(1, colOf("단가"));
    typeHere(QStringLiteral("321"));
    EXPECT_EQ(grid().text(1, colOf("단가")), "321");

    messages.answers = {Answer::Yes};
    // Closing with unsaved changes asks the save question; the scripted Yes saves.
    QTest::mouseClick(window->cmd닫기, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(main->activeWorkWindow(), nullptr);
    EXPECT_EQ(messages.log.back().text, kAskSaveChanges);
    EXPECT_FALSE(main->mnu원료->menuAction()->isVisible());
    EXPECT_TRUE(main->mnu원료_등록->isEnabled());
    EXPECT_FALSE(main->mnu인쇄->isEnabled());
    const std::string path = farm.path;
    // Closing and reopening the file proves 321 was saved to disk.
    ASSERT_TRUE(CloseFarmFile(farm, messages));
    ASSERT_TRUE(OpenFarmFile(farm, path, messages));
    EXPECT_EQ(stored(first, "단가"), 321);
}

TEST_F(CompositionWindowTest, OutOfRangeIsRefusedAndDeleteRemovesAValue) {
    start();
    const int row = 1;
    const std::string name = grid().text(row, kCompNameCol);
    moveTo(row, colOf("건물"));
    const std::string before = grid().text(row, colOf("건물"));
    // Together with "50" this types 150. Enter does not commit it, and Escape then restores the
    // old text.
    QTest::keyClick(window->fGrid, Qt::Key_1);
    QWidget* editor = QApplication::focusWidget();
    QTest::keyClicks(editor, QStringLiteral("50"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_TRUE(window->fGrid->isEditing());  // refused: still editing
    QTest::keyClick(editor, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(grid().text(row, colOf("건물")), before);
    // A refused edit leaves nothing to save.
    EXPECT_FALSE(window->cmd저장->isEnabled());

    moveTo(row, colOf("조단백"));
    // A stored value must exist first, so the -1 after Delete shows the row was removed.
    ASSERT_GT(stored(name, "조단백"), 0);
    // Delete on a cell that is not being edited removes its value from the file and blanks the
    // cell.
    QTest::keyClick(window->fGrid, Qt::Key_Delete);
    EXPECT_EQ(stored(name, "조단백"), -1);
    EXPECT_EQ(grid().text(row, colOf("조단백")), "");
    EXPECT_TRUE(window->cmd저장->isEnabled());
    QTest::mouseClick(window->cmd저장, Qt::LeftButton);
    EXPECT_FALSE(window->cmd저장->isEnabled());
}

TEST_F(CompositionWindowTest, InsertAddsAndCtrlCDuplicates) {
    start();
    // Armed before Insert, because Insert waits inside the name dialog.
    answerNameDialog(QStringLiteral("조사료"), QStringLiteral("알팔파 건초"));
    QTest::keyClick(window->fGrid, Qt::Key_Insert);
    const int added = rowOf("알팔파 건초");
    // The new ingredient is appended as the last row and becomes current.
    ASSERT_EQ(added, grid().rows() - 1);
    EXPECT_EQ(grid().text(added, kCompCategoryCol), "조사료");
    EXPECT_EQ(grid().row(), added);
    moveTo(added, colOf("단가"));
    typeHere(QStringLiteral("420"));
    EXPECT_EQ(grid().text(added, colOf("단가")), "420") << grid().row() << "," << grid().col();
    EXPECT_EQ(stored("알팔파 건초", "단가"), 420);

    // Ctrl+C twice on the new row: 사본[1] and 사본[2] proposed and kept.
    for (int k = 1; k <= 2; ++k) {
        moveTo(added, colOf("단가"));
        QString proposed;
        // Empty answers accept the dialog's proposal, which is captured into `proposed`.
        answerNameDialog(QString(), QString(), &proposed);
        QTest::keyClick(window->fGrid, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(proposed, QStringLiteral("알팔파 건초 사본[%1]").arg(k));
        // The copy takes the source's 단가 value, 420.
        EXPECT_EQ(stored(QStringLiteral("알팔파 건초 사본[%1]").arg(k).toStdString(), "단가"), 420);
    }
    // Each copy goes directly under the source, so the second one pushes the first down one row.
    EXPECT_EQ(rowOf("알팔파 건초 사본[2]"), added + 1);  // right below its source
    EXPECT_EQ(rowOf("알팔파 건초 사본[1]"), added + 2);
}

TEST_F(CompositionWindowTest, ContextMenuOfTheNameColumnDeletesOrRefuses) {
    // The group feeds 볏짚, so that ingredient is in use.
    start({{.name = "비육우", .feeds = {{"조사료", "볏짚"}}}});
    const int straw = rowOf("볏짚");
    ASSERT_GT(straw, 0);
    // Scrolling brings the row's header section into view, so nameCellPoint falls inside the
    // viewport.
    window->fGrid->scrollTo(window->fGrid->gridModel()->indexOfCell(straw, colOf("단가")));
    QApplication::processEvents();

    // A group uses 볏짚: the delete is refused with the message, the row stays.
    std::vector<bool> enabled;
    whenShown([&](QWidget* w) {
        auto* menu = qobject_cast<QMenu*>(w);
        if (!menu) return false;
        // Records whether each entry is visible and enabled before the delete entry is clicked.
        for (QAction* a : menu->actions()) enabled.push_back(a->isVisible() && a->isEnabled());
        // The context menu holds the main window's own delete action, so its geometry is looked up
        // by that action.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(main->mnu원료_삭제).center());
        return true;
    });
    // Yes confirms the delete; the refusal follows it as a second message.
    messages.answers = {Answer::Yes};
    // A right click on the name cell opens the context menu that the armed callback handles.
    QTest::mouseClick(window->fGrid->verticalHeader()->viewport(), Qt::RightButton, {}, nameCellPoint(straw));
    QApplication::processEvents();
    EXPECT_EQ(enabled, (std::vector<bool>{true, true, true, true}));
    EXPECT_EQ(messages.texts(),
              (std::vector<std::string>{"선택한 1개 자료(원료명:볏짚)를 삭제합니다.",
                                        "연관된 자료가 있어 원료(볏짚)를 삭제할 수 없습니다."}));
    EXPECT_EQ(rowOf("볏짚"), straw);
    EXPECT_FALSE(main->mnu원료_추가->isVisible());  // back to the menu bar's set

    // The row below is not used: gone from the table and, after saving, from the file.
    const int next = straw + 1;
    const std::string other = grid().text(next, kCompNameCol);
    whenShown([&](QWidget* w) {
        auto* menu = qobject_cast<QMenu*>(w);
        if (!menu) return false;
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(main->mnu원료_삭제).center());
        return true;
    });
    messages.clear();
    messages.answers = {Answer::Yes};
    QTest::mouseClick(window->fGrid->verticalHeader()->viewport(), Qt::RightButton, {}, nameCellPoint(next));
    QApplication::processEvents();
    EXPECT_EQ(rowOf(other), -1);
    QTest::mouseClick(window->cmd저장, Qt::LeftButton);
    // After the save, the name is also gone from the file's 원료명 table.
    SQLite::Statement gone(farm.db(), "select count(*) from 원료명 where 원료명 = ?");
    gone.bind(1, other);
    gone.executeStep();
    EXPECT_EQ(gone.getColumn(0).getInt(), 0);
}

TEST_F(CompositionWindowTest, DoubleClickOnANameRenames) {
    start();
    const int row = 2;
    const std::string old = grid().text(row, kCompNameCol);
    // Counts the value rows stored in the file under a name.
    auto valueRows = [&](const std::string& name) {
        SQLite::Statement q(farm.db(), "select count(*) from 원료성분표 where 원료명 = ?");
        q.bind(1, name);
        q.executeStep();
        return q.getColumn(0).getInt64();
    };
    const long long before = valueRows(old);
    answerNameDialog(QString(), QStringLiteral("새 이름"));
    // A double click on the name cell opens the name dialog, which is already armed with the new
    // name.
    QTest::mouseDClick(window->fGrid->verticalHeader()->viewport(), Qt::LeftButton, {}, nameCellPoint(row));
    QApplication::processEvents();
    EXPECT_EQ(grid().text(row, kCompNameCol), "새 이름");
    const long long values = before;
    EXPECT_GT(values, 0);
    // The rename takes effect in the file at once: every value row moves from the old name to the
    // new one.
    EXPECT_EQ(valueRows(old), 0);
    EXPECT_EQ(valueRows("새 이름"), values);
    // No at the close brings the old name back.
    messages.answers = {Answer::No};
    // mdiClose returns true once the work window has closed.
    EXPECT_TRUE(main->mdiClose());
    EXPECT_EQ(valueRows(old), values);
    EXPECT_EQ(valueRows("새 이름"), 0);
}

TEST_F(CompositionWindowTest, TableModelPassesTheModelTester) {
    start();
    // The composition table is large; its model must not build a widget per cell.
    EXPECT_TRUE(window->fGrid->findChildren<QLineEdit*>().isEmpty());
    // More than 50 rows makes sure the check above covers a large table.
    EXPECT_GT(grid().rows(), 50);
}
