// The picture menu from the keyboard and in small windows: Enter runs the focused button,
// the arrow keys move by the buttons' places in the grid, and every button and the recent
// list can be reached however small the main window is.
#include <QApplication>
#include <QComboBox>
#include <QMdiArea>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "ui/shell/frm_main.h"
#include "ui/shell/frm_menu.h"
#include "ui_fixture.h"

using namespace ruvanta;
using namespace ruvanta::ui;
using namespace ruvanta::ui::test;

namespace {

struct PictureMenuKeys : UiFixture {
    std::unique_ptr<frm_Main> main;

    void start(QSize size = {}) {
        main = std::make_unique<frm_Main>(farm, messages, *settings);
        if (size.isValid()) {
            main->showNormal();
            main->resize(size);
        } else {
            main->show();
        }
        QApplication::setActiveWindow(main.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
        QApplication::processEvents();
    }
    void TearDown() override {
        if (main) main->close();
        main.reset();
        UiFixture::TearDown();
    }
    frm_Menu& menu() { return *main->pictureMenu(); }
    int focusedButton() {
        const auto& b = menu().buttons();
        for (size_t i = 0; i < b.size(); ++i)
            if (b[i]->hasFocus()) return static_cast<int>(i);
        return -1;
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, key, modifiers);
        QApplication::processEvents();
    }
    // Whether the widget shows inside the picture menu's scrolling area: all of it, or, for
    // a widget wider than the area (the recent list), its full height over `width` pixels.
    bool shown(QWidget* w, int width = -1) {
        auto* scroll = menu().findChild<QScrollArea*>(QStringLiteral("scrollBack"));
        if (!scroll || !menu().isVisible()) return false;
        const QRect inViewport(w->mapTo(scroll->viewport(), QPoint(0, 0)), w->size());
        if (width < 0) return scroll->viewport()->rect().contains(inViewport);
        const QRect seen = scroll->viewport()->rect() & inViewport;
        return seen.height() == w->height() && seen.width() >= width;
    }
};

}  // namespace

TEST_F(PictureMenuKeys, ArrowKeysMoveByPlaceInTheGridAndStopAtItsEdges) {
    start();
    menu().pic_농장자료_열기->setFocus(Qt::TabFocusReason);
    // The grid:  0 농장자료 열기  1 새 농장 등록    2 다른 이름으로 저장  3 사양단계 등록   4 원료 등록
    //            5 배합비 계산    6 사료 수급 계획  7 사용설명서          8 프로그램 닫기
    struct Step {
        Qt::Key key;
        int want;
    } steps[] = {
        {Qt::Key_Left, 0},  {Qt::Key_Up, 0},    {Qt::Key_Right, 1}, {Qt::Key_Down, 6},  {Qt::Key_Down, 6},
        {Qt::Key_Right, 7}, {Qt::Key_Right, 8}, {Qt::Key_Right, 8}, {Qt::Key_Up, 3},    {Qt::Key_Left, 2},
        {Qt::Key_Left, 1},  {Qt::Key_Down, 6},  {Qt::Key_Left, 5},  {Qt::Key_Left, 5},  {Qt::Key_Up, 0},
        {Qt::Key_Right, 1}, {Qt::Key_Right, 2}, {Qt::Key_Right, 3}, {Qt::Key_Right, 4}, {Qt::Key_Down, 4},
    };
    int n = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE(n++);
        press(s.key);
        EXPECT_EQ(focusedButton(), s.want);
    }
}

TEST_F(PictureMenuKeys, EnterRunsTheFocusedButton) {
    start();
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(key);
        messages.fileRequests.clear();
        menu().pic_새_농장_등록->setFocus(Qt::TabFocusReason);
        press(key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        ASSERT_EQ(messages.fileRequests.size(), 1u);  // the new-farm file dialog was asked for
        EXPECT_EQ(messages.fileRequests[0].title, "새농장 등록");
    }
    // With no farm open a work window is refused with its message.
    messages.clear();
    menu().pic_배합비_계산->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Return);
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"열려있는 자료파일이 없습니다."});
}

TEST_F(PictureMenuKeys, EveryButtonAndTheRecentListCanBeReachedInSmallWindows) {
    storeRecent({makeFarm("작은 창")});
    for (QSize size : {QSize(700, 500), QSize(520, 400)}) {
        SCOPED_TRACE(size.width());
        start(size);
        ASSERT_EQ(main->size(), size);
        // The picture is larger than the window: the far button starts out of sight.
        EXPECT_FALSE(shown(menu().pic_프로그램_닫기));
        // Moving there by keys brings every button on the way into view.
        menu().pic_농장자료_열기->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(shown(menu().pic_농장자료_열기));
        for (Qt::Key key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Left,
                            Qt::Key_Left, Qt::Key_Left}) {
            press(key);
            ASSERT_GE(focusedButton(), 0);
            EXPECT_TRUE(shown(menu().buttons()[static_cast<size_t>(focusedButton())])) << focusedButton();
        }
        menu().pic_프로그램_닫기->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Down);  // the bottom row: stays, and is shown
        EXPECT_TRUE(shown(menu().pic_프로그램_닫기));
        // Tab leads on to the recent-file list, which comes into view too.
        press(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), menu().cmb자료파일);
        EXPECT_TRUE(shown(menu().cmb자료파일, 200));
        main->close();
        main.reset();
    }
}
