// A value that a table's checks refuse, met as a user meets it: real message boxes that
// take the focus from the cell editor, answered through the event loop, and every way an
// edit can end (keys, a click on another cell or a button, closing the window). Each time:
// one message, the editor still open with the typed text, nothing stored, no crash.
// Pasted text goes through the same checks.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "animals/stage_window_model.h"
#include "formulation/demo_farm.h"
#include "formulation/group_params.h"
#include "formulation/ingredient_editor.h"
#include "formulation/requirement_editor.h"
#include "ingredients/composition_window_model.h"
#include "modal_boxes.h"
#include "shell/numbers.h"
#include "shell/table_edit.h"
#include "ui/animals/stage_window.h"
#include "ui/formulation/edit_grid_view.h"
#include "ui/formulation/frm_ration.h"
#include "ui/ingredients/composition_window.h"
#include "ui/shell/frm_main.h"
#include "ui/shell/qt_messages.h"
#include "ui/work_windows.h"
#include "ui_fixture.h"

using namespace ruvanta;
using namespace ruvanta::ui;
using namespace ruvanta::ui::test;

namespace {

// How the user ends an edit.
enum class End { Enter, Right, Down, Tab, F5, ClickCell, ClickClose, CloseWindow };

const char* nameOf(End e) {
    switch (e) {
        case End::Enter:
            return "Enter";
        case End::Right:
            return "Right";
        case End::Down:
            return "Down";
        case End::Tab:
            return "Tab";
        case End::F5:
            return "F5";
        case End::ClickCell:
            return "a click on another cell";
        case End::ClickClose:
            return "닫기";
        case End::CloseWindow:
            return "closing the window";
    }
    return "";
}

struct RefusedEditTest : UiFixture {
    QtMessages boxes;  // the program's own message boxes, not a script
    std::unique_ptr<frm_Main> main;

    void SetUp() override {
        UiFixture::SetUp();
        const std::string path = dataFolder() + "/예제 농장.mdb";
        ScriptedMessages quiet;
        ASSERT_TRUE(createDemoFarm(path, quiet)) << quiet.lastText();
        main = std::make_unique<frm_Main>(farm, boxes, *settings);
        boxes.setParent(main.get());
        registerWorkWindows(*main);
        main->resize(1280, 960);
        main->show();
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
        ASSERT_TRUE(OpenFarmFile(farm, path, quiet)) << quiet.lastText();
    }
    void TearDown() override {
        if (main) {
            ModalBoxes answers;
            for (int i = 0; i < 4; ++i) answers.answer("아니요");
            main->close();
            main.reset();
        }
        UiFixture::TearDown();
    }

    template <class Window>
    Window* open(WorkWindowKind kind) {
        main->openWorkWindow(kind);
        QApplication::processEvents();
        return dynamic_cast<Window*>(main->activeWorkWindow());
    }

    // Puts the cursor on a cell and types the text: the first key opens the editor.
    static void typeInto(GridView* v, int row, int col, const QString& text) {
        activate(v);
        v->setFocus();
        v->grid().setCursor(row, col);
        v->syncCursor();
        QApplication::processEvents();
        for (QChar ch : text) {
            QWidget* target = QApplication::focusWidget();
            if (ch.unicode() < 0x80) {
                QTest::keyClicks(target, QString(ch));
            } else {  // Hangul, as an input method delivers it: a key event with its text
                QTest::sendKeyEvent(QTest::Press, target, Qt::Key_unknown, QString(ch), Qt::NoModifier);
                QTest::sendKeyEvent(QTest::Release, QApplication::focusWidget(), Qt::Key_unknown, QString(ch),
                                    Qt::NoModifier);
            }
        }
    }
    // A box that closed may leave the frame inactive here (no window manager hands it back).
    static void activate(QWidget* w) {
        if (w->window()->isActiveWindow()) return;
        w->window()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w->window()));
    }
    static void clickCell(GridView* v, int row, int col) {
        const QModelIndex index = v->gridModel()->indexOfCell(row, col);
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(index).center());
    }
    static void key(int k, Qt::KeyboardModifiers mods = {}) {
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(k), mods);
        QApplication::processEvents();
    }

    // Ends the open edit of `v` the way `how` says; `other` is another editable cell.
    void end(End how, QWidget* window, GridView* v, QPushButton* close, std::pair<int, int> other) {
        switch (how) {
            case End::Enter:
                key(Qt::Key_Return);
                break;
            case End::Right:
                key(Qt::Key_Right);
                break;
            case End::Down:
                key(Qt::Key_Down);
                break;
            case End::Tab:
                key(Qt::Key_Tab);
                break;
            case End::F5:
                key(Qt::Key_F5);
                break;
            case End::ClickCell:
                clickCell(v, other.first, other.second);
                break;
            case End::ClickClose:
                QTest::mouseClick(close, Qt::LeftButton);
                break;
            case End::CloseWindow:
                qobject_cast<QMdiSubWindow*>(window->parentWidget())->close();
                break;
        }
        QApplication::processEvents();
    }

    // The edit was refused once with `message` (none for an empty one) and is still open
    // with the typed text on its cell, in a window still open; Esc then cancels it.
    void expectStillEditing(const ModalBoxes& seen, const std::string& message, QWidget* window, GridView* v,
                            int row, int col, const QString& typed, End how) {
        SCOPED_TRACE(nameOf(how));
        if (message.empty()) {
            EXPECT_TRUE(seen.seen().empty());
        } else {
            EXPECT_EQ(seen.seen(), std::vector<std::string>{message});
        }
        EXPECT_EQ(main->activeWorkWindow(), window);
        ASSERT_TRUE(v->isEditing());
        EXPECT_EQ(v->editorText(), typed);
        EXPECT_EQ(v->grid().row(), row);
        EXPECT_EQ(v->grid().col(), col);
        QWidget* editor = v->indexWidget(v->currentIndex());
        EXPECT_EQ(v->window()->focusWidget(), editor);  // it has the focus when the frame is active
        activate(v);
        QTest::keyClick(editor, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_FALSE(v->isEditing());
    }
};

}  // namespace

TEST_F(RefusedEditTest, RationTablesKeepARefusedLimitOpenHoweverTheEditEnds) {
    auto* w = open<frm_배합비_계산>(WorkWindowKind::Ration);
    ASSERT_NE(w, nullptr);
    FormulationWorksheet& ws = w->model.ws;

    // 조단백 하한 above its 상한, in the requirement table.
    const int cp = ws.reqRow(ws.pos조단백);
    const std::string cpLower = ws.rGrid.text(cp, rcol::하한);
    const QString tooHigh = QString::fromStdString(numberText(ws.rGrid.value(cp, rcol::상한) + 5));
    for (End how : {End::Enter, End::Down, End::F5, End::ClickCell, End::ClickClose, End::CloseWindow}) {
        ModalBoxes seen;
        typeInto(w->rGrid, cp, rcol::하한, tooHigh);
        end(how, w, w->rGrid, w->cmd닫기, {ws.reqRow(ws.posTDN), rcol::요구량});
        expectStillEditing(seen, kMsgReqLowerAboveUpper, w, w->rGrid, cp, rcol::하한, tooHigh, how);
        EXPECT_EQ(ws.rGrid.text(cp, rcol::하한), cpLower);
    }

    // A lower amount limit of 5 on an ingredient whose upper limit is below it.
    int ing = -1;
    for (int i = 0; i < ws.ingredientCount() && ing < 0; ++i)
        if (ws.iGrid.value(ws.ingRow(i), icol::상한) < 5 && ws.iGrid.isEditable(ws.ingRow(i), icol::하한))
            ing = ws.ingRow(i);
    ASSERT_GE(ing, 0);
    for (End how : {End::Enter, End::Right, End::F5, End::ClickCell}) {
        ModalBoxes seen;
        typeInto(w->iGrid, ing, icol::하한, QStringLiteral("5"));
        end(how, w, w->iGrid, w->cmd닫기, {ing, icol::단가});
        expectStillEditing(seen, kMsgIngLowerAboveUpper, w, w->iGrid, ing, icol::하한, QStringLiteral("5"),
                           how);
    }

    // An age outside the stage's range, in the parameter table.
    const int stage = paramStage(ws);
    ASSERT_GE(stage, 0);
    const Stage& range = ws.stages.entries[static_cast<size_t>(stage)];
    const QString age = QString::number(range.endAge + 1);
    const std::string ageMessage = "월령은 " + numberText(range.startAge) + "~" + numberText(range.endAge) +
                                   " 범위의 정수이어야 합니다.";
    for (End how : {End::F5, End::Enter, End::ClickCell}) {
        ModalBoxes seen;
        typeInto(w->pGrid, kParamRow, pcol::월령, age);
        end(how, w, w->pGrid, w->cmd닫기, {kParamRow, pcol::체중});
        expectStillEditing(seen, ageMessage, w, w->pGrid, kParamRow, pcol::월령, age, how);
    }
    EXPECT_FALSE(w->cmd저장->isEnabled());  // nothing was taken
}

TEST_F(RefusedEditTest, StageWindowKeepsARepeatedNameOpenHoweverTheEditEnds) {
    auto* w = open<frm_사양단계_등록>(WorkWindowKind::FeedingStages);
    ASSERT_NE(w, nullptr);
    Grid& g = w->model.eGrid;
    const int second = kStageFirstRow + 1;
    const std::string name = g.text(second, scol::사양단계);
    const QString repeated = QString::fromStdString(g.text(kStageFirstRow, scol::사양단계));
    for (End how :
         {End::Enter, End::Right, End::Down, End::Tab, End::ClickCell, End::ClickClose, End::CloseWindow}) {
        ModalBoxes seen;
        typeInto(w->eGrid, second, scol::사양단계, repeated);
        end(how, w, w->eGrid, w->cmd닫기, {second + 1, scol::종료체중});
        expectStillEditing(seen, kMsgStageTaken, w, w->eGrid, second, scol::사양단계, repeated, how);
        EXPECT_EQ(g.text(second, scol::사양단계), name);
    }
}

TEST_F(RefusedEditTest, CompositionTableRefusesSilentlyButTellsAPastedWord) {
    auto* w = open<frm_원료_등록>(WorkWindowKind::Ingredients);
    ASSERT_NE(w, nullptr);
    Grid& g = w->model.grid;
    const int fat = kCompFirstNutrientCol + w->model.seek영양소명("조지방");
    const int row = kCompFirstRow;
    const std::string before = g.text(row, fat);
    // Above 100 %: refused without a message, the cell stays in editing.
    for (End how : {End::Enter, End::ClickCell}) {
        ModalBoxes seen;
        typeInto(w->fGrid, row, fat, QStringLiteral("150"));
        end(how, w, w->fGrid, w->cmd닫기, {row + 1, fat});
        expectStillEditing(seen, "", w, w->fGrid, row, fat, QStringLiteral("150"), how);
        EXPECT_EQ(g.text(row, fat), before);
    }
    // Pasted words (the editor's own 붙여넣기) are refused with a message, where they used
    // to become the number they begin with (or 0).
    ModalBoxes seen;
    QGuiApplication::clipboard()->setText(QStringLiteral("약 3.5%"));
    typeInto(w->fGrid, row, fat, QStringLiteral("1"));
    auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(line, nullptr);
    line->selectAll();
    line->paste();
    key(Qt::Key_Return);
    expectStillEditing(seen, kMsgNumberOnly, w, w->fGrid, row, fat, QStringLiteral("약 3.5%"), End::Enter);
    EXPECT_EQ(g.text(row, fat), before);
}

TEST_F(RefusedEditTest, PastedPricesAreReadWholeOrRefused) {
    auto* w = open<frm_배합비_계산>(WorkWindowKind::Ration);
    ASSERT_NE(w, nullptr);
    FormulationWorksheet& ws = w->model.ws;
    // Two ingredient rows one above the other with editable prices.
    int first = -1;
    for (int i = 0; i + 1 < ws.ingredientCount() && first < 0; ++i)
        if (ws.iGrid.isEditable(ws.ingRow(i), icol::단가) &&
            ws.iGrid.isEditable(ws.ingRow(i + 1), icol::단가))
            first = ws.ingRow(i);
    ASSERT_GE(first, 0);
    auto paste = [&](const QString& clip) {
        QGuiApplication::clipboard()->setText(clip);
        key(Qt::Key_V, Qt::ControlModifier);
    };
    auto goTo = [&](int row) {
        typeInto(w->iGrid, row, icol::단가, QString());
        ASSERT_FALSE(w->iGrid->isEditing());
    };

    {  // A price as the program shows it, pasted onto the cell.
        ModalBoxes seen;
        goTo(first);
        paste(QStringLiteral("1,300"));
        EXPECT_TRUE(seen.seen().empty());
        EXPECT_EQ(ws.iGrid.text(first, icol::단가), "1300");
    }
    {  // ... and into an open editor (F2 opens it with the text selected).
        ModalBoxes seen;
        goTo(first);
        key(Qt::Key_F2);
        ASSERT_TRUE(w->iGrid->isEditing());
        paste(QStringLiteral("1,234.5\n"));  // one cell copied from a spreadsheet
        key(Qt::Key_Return);
        EXPECT_TRUE(seen.seen().empty());
        EXPECT_EQ(ws.iGrid.text(first, icol::단가), "1234.5");
    }
    {  // Words around a number: refused, the editor keeps them.
        ModalBoxes seen;
        goTo(first);
        key(Qt::Key_F2);
        paste(QStringLiteral("약 350원"));
        key(Qt::Key_Return);
        expectStillEditing(seen, kMsgNumberOnly, w, w->iGrid, first, icol::단가, QStringLiteral("약 350원"),
                           End::Enter);
        EXPECT_EQ(ws.iGrid.text(first, icol::단가), "1234.5");
    }
    {  // A column of two cells fills two rows.
        ModalBoxes seen;
        goTo(first);
        paste(QStringLiteral("350\n420\n"));
        EXPECT_TRUE(seen.seen().empty());
        EXPECT_EQ(ws.iGrid.text(first, icol::단가), "350");
        EXPECT_EQ(ws.iGrid.text(first + 1, icol::단가), "420");
    }
    {  // A column that runs past the last ingredient is refused whole.
        ModalBoxes seen;
        const int last = ws.ingRow(ws.ingredientCount() - 1);
        const std::string lastPrice = ws.iGrid.text(last, icol::단가);
        goTo(last);
        paste(QStringLiteral("1\n2\n"));
        EXPECT_EQ(seen.seen(),
                  std::vector<std::string>{"붙여 넣을 값이 표를 벗어나거나 고칠 수 없는 칸에 놓입니다."});
        EXPECT_EQ(ws.iGrid.text(last, icol::단가), lastPrice);
    }
    {  // A block whose second value is words stops there, that cell open with them.
        ModalBoxes seen;
        goTo(first);
        paste(QStringLiteral("360\n약 400\n"));
        EXPECT_EQ(ws.iGrid.text(first, icol::단가), "360");
        expectStillEditing(seen, kMsgNumberOnly, w, w->iGrid, first + 1, icol::단가, QStringLiteral("약 400"),
                           End::Enter);
        EXPECT_EQ(ws.iGrid.text(first + 1, icol::단가), "420");
    }
}
