/*
 * Drives frm_Main, the program's main window: its menu bar, the recent-farm list that start-up
 * reads from the settings and shows both as the mnu최근 actions and in the picture menu's combo,
 * opening and closing farms, work windows, and the printer, help, about and placement behaviour.
 * FakeWork stands in for every work window; its refusal flag and logs are references into the
 * fixture, so a test can change refuse between calls and later read which close reasons and
 * commands arrived. Each test stores its recent list before calling start(), since the window
 * reads the list when it starts. The same factory serves the Ration and Ingredients kinds, and all
 * other kinds are left without one.
 */
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <fstream>

#include "shell/main_window_model.h"
#include "ui/shell/frm_about.h"
#include "ui/shell/frm_main.h"
#include "ui/shell/frm_menu.h"
#include "ui/shell/qt_messages.h"
#include "ui/shell/window_placement.h"
#include "ui_fixture.h"

using namespace ruvanta;
using namespace ruvanta::ui;
using namespace ruvanta::ui::test;

namespace {

// A work window that may refuse to close and records the commands it receives.
class FakeWork : public QWidget, public WorkWindow, public PrintCommand, public IngredientCommands {
public:
    // Holds references rather than copies; they point at fixture members, which outlive every
    // window that TearDown closes.
    explicit FakeWork(bool& refuse, std::vector<CloseReason>& asked, std::vector<std::string>& commands)
        : refuse_(refuse), asked_(asked), commands_(commands) {
        setWindowTitle(QStringLiteral("작업 창"));
    }
    // Records every close request with its reason, and answers by reading refuse at the moment of
    // the call, so a test can flip it between requests.
    bool queryClose(CloseReason reason) override {
        asked_.push_back(reason);
        return !refuse_;
    }
    // Each forwarded command appends its own name, so a test sees which commands reached the
    // window and in what order.
    void cmd인쇄_Click() override { commands_.push_back("인쇄"); }
    void cmd원료_추가_Click() override { commands_.push_back("원료 추가"); }
    void cmd원료_복제_Click() override { commands_.push_back("원료 복제"); }
    void cmd원료명_수정_Click() override { commands_.push_back("원료명 수정"); }
    void cmd원료_삭제_Click() override { commands_.push_back("원료 삭제"); }

private:
    bool& refuse_;
    std::vector<CloseReason>& asked_;
    std::vector<std::string>& commands_;
};

struct MainWindowTest : UiFixture {
    std::unique_ptr<frm_Main> main;
    bool refuse = false;
    std::vector<CloseReason> asked;
    std::vector<std::string> commands;
    // Incremented once per factory call, so it counts the work windows actually built rather than
    // the open requests.
    int made = 0;

    void start() {
        main = std::make_unique<frm_Main>(farm, messages, *settings);
        auto factory = [this](frm_Main&) -> QWidget* {
            ++made;
            return new FakeWork(refuse, asked, commands);
        };
        // Only these two kinds get a factory; a request for any other kind finds none registered.
        main->setWorkWindowFactory(WorkWindowKind::Ration, factory);
        main->setWorkWindowFactory(WorkWindowKind::Ingredients, factory);
        main->show();
        QApplication::processEvents();
    }
    // refuse is reset first so that the fake window accepts the close; otherwise main->close()
    // would be refused and the farm would stay open while the fixture is torn down.
    void TearDown() override {
        if (main) {
            refuse = false;
            main->close();
            main.reset();
        }
        UiFixture::TearDown();
    }
    QComboBox* recentCombo() { return main->pictureMenu()->cmb자료파일; }
    std::vector<std::string> comboItems() {
        std::vector<std::string> items;
        for (int i = 0; i < recentCombo()->count(); ++i)
            items.push_back(recentCombo()->itemText(i).toStdString());
        return items;
    }
};

}  // namespace

TEST_F(MainWindowTest, MenuBarAsTheProgramDefinesIt) {
    start();
    EXPECT_EQ(main->mnu파일->title(), "파일(&F)");
    EXPECT_EQ(main->mnu농장자료_다른_이름으로_저장->text(), "농장자료 다른 이름으로 저장(&A)");
    EXPECT_FALSE(main->mnu농장자료_다른_이름으로_저장->isEnabled());
    EXPECT_FALSE(main->mnu인쇄->isEnabled());
    EXPECT_EQ(main->mnu프린터_설정->text(), "프린터 설정");
    EXPECT_EQ(main->mnu_사양단계_등록->text(), "사양단계 등록(&F)");
    EXPECT_FALSE(main->mnu원료->menuAction()->isVisible());
    EXPECT_FALSE(main->mnu축군->menuAction()->isVisible());
    EXPECT_EQ(main->mnu원료_복제->shortcut(), QKeySequence(QStringLiteral("Ctrl+C")));
    EXPECT_EQ(main->mnu축군_다른_이름으로_저장->text(), "축군 다른 이름으로 저장(&A)");
    EXPECT_EQ(main->mnuHELP->text(), "Ruvanta 사용설명서");
    EXPECT_EQ(main->mnuRuvanta_정보->text(), "Ruvanta 정보(&A)");
    // With an empty list, the separator and all recent actions stay hidden.
    EXPECT_FALSE(main->sp최근->isVisible());
    for (QAction* a : main->mnu최근) EXPECT_FALSE(a->isVisible());
}

TEST_F(MainWindowTest, StartWithEmptyListOpensNothing) {
    start();
    EXPECT_FALSE(farm.isOpen());
    EXPECT_EQ(main->windowTitle(), "Ruvanta(열린 농장 자료파일 없음)");
    EXPECT_FALSE(main->mnu농장자료_닫기->isEnabled());
    EXPECT_FALSE(main->mnu배합비_계산->isEnabled());
    EXPECT_EQ(recentCombo()->count(), 0);
    // An empty list is not an error: starting up logs no message at all.
    EXPECT_TRUE(messages.log.empty());
}

TEST_F(MainWindowTest, StartOpensEntryZeroAndChecksIt) {
    const auto farms = makeFarms(3);
    storeRecent(farms);
    start();
    ASSERT_TRUE(farm.isOpen()) << messages.lastText();
    EXPECT_EQ(farm.path, farms[0]);
    EXPECT_EQ(main->windowTitle().toStdString(), "Ruvanta(" + farms[0] + ")");
    EXPECT_TRUE(main->mnu최근[0]->isVisible());
    EXPECT_TRUE(main->mnu최근[0]->isChecked());
    EXPECT_FALSE(main->mnu최근[1]->isChecked());
    EXPECT_TRUE(main->sp최근->isVisible());
    EXPECT_TRUE(main->mnu농장자료_다른_이름으로_저장->isEnabled());
    EXPECT_EQ(comboItems(), farms);
    EXPECT_EQ(recentCombo()->currentIndex(), 0);
    // Start-up opens entry 0, checks its menu action, and selects index 0 in the combo.
    EXPECT_TRUE(main->pictureMenu()->ready());
}

TEST_F(MainWindowTest, CloseRefillsThePictureMenuWithoutReopening) {
    const auto farms = makeFarms(2);
    storeRecent(farms);
    start();
    ASSERT_TRUE(farm.isOpen());
    main->mnu농장자료_닫기->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(farm.isOpen());
    EXPECT_EQ(main->windowTitle(), "Ruvanta(열린 농장 자료파일 없음)");
    EXPECT_EQ(comboItems(), farms);
    EXPECT_EQ(recentCombo()->currentIndex(), -1);
    EXPECT_FALSE(main->mnu최근[0]->isChecked());
    // The list survives the close unchanged; padded gives the form in which the settings hold a
    // list of fewer than ten files.
    EXPECT_EQ(storedRecent(), padded(farms));
}

TEST_F(MainWindowTest, ChoosingAFileInThePictureMenuOpensIt) {
    const auto farms = makeFarms(2);
    storeRecent(farms);
    start();
    // Choosing index 1 opens that farm and moves it to the front, so afterwards the combo points
    // at index 0.
    main->pictureMenu()->cmb자료파일_Click(1);
    EXPECT_EQ(farm.path, farms[1]);
    EXPECT_EQ(storedRecent(), padded({farms[1], farms[0]}));
    EXPECT_EQ(recentCombo()->currentIndex(), 0);
}

TEST_F(MainWindowTest, OpeningEntryThreeMovesItToTheFront) {
    const auto farms = makeFarms(5);
    storeRecent(farms);
    start();
    main->mnu최근[3]->trigger();
    EXPECT_EQ(farm.path, farms[3]);
    // Entry 3 moves to the front and the entries before it shift down one place, giving 3, 0, 1,
    // 2, 4; entry 4 keeps its position.
    EXPECT_EQ(storedRecent(), padded({farms[3], farms[0], farms[1], farms[2], farms[4]}));
    EXPECT_TRUE(main->mnu최근[0]->isChecked());
    EXPECT_EQ(main->mnu최근[0]->text().toStdString(), farms[3]);
    for (int i = 1; i < 5; ++i) EXPECT_FALSE(main->mnu최근[static_cast<size_t>(i)]->isChecked());
}

// The list is already full with ten files; opening an eleventh puts it first and drops farms[9],
// the last entry.
TEST_F(MainWindowTest, AnEleventhFilePushesTheOldestOut) {
    const auto farms = makeFarms(11);
    storeRecent({farms.begin(), farms.begin() + 10});
    start();
    main->Open_File(farms[10]);
    ASSERT_EQ(farm.path, farms[10]);
    std::vector<std::string> want{farms[10]};
    for (int i = 0; i < 9; ++i) want.push_back(farms[static_cast<size_t>(i)]);
    // A full list takes up every slot, so no padded is needed in the comparison.
    EXPECT_EQ(storedRecent(), want);
}

TEST_F(MainWindowTest, ADeletedFileDropsOut) {
    const auto farms = makeFarms(3);
    storeRecent(farms);
    // The file is removed before start, so the missing entry is dropped from the menu, the combo
    // and the stored list alike.
    std::filesystem::remove(farms[1]);
    start();
    EXPECT_EQ(farm.path, farms[0]);
    std::vector<std::string> shown;
    for (QAction* a : main->mnu최근)
        if (a->isVisible()) shown.push_back(a->text().toStdString());
    EXPECT_EQ(shown, (std::vector<std::string>{farms[0], farms[2]}));
    EXPECT_EQ(comboItems(), (std::vector<std::string>{farms[0], farms[2]}));
    EXPECT_EQ(storedRecent(), padded({farms[0], farms[2]}));
}

TEST_F(MainWindowTest, ARecentEntryThatIsNoFarmFileIsRemovedWhenChosen) {
    auto farms = makeFarms(2);
    const std::string bogus = dataFolder() + "/메모.mdb";
    { std::ofstream(bogus) << "not a database"; }
    storeRecent({farms[0], bogus, farms[1]});
    start();
    main->mnu최근[1]->trigger();
    EXPECT_EQ(farm.path, farms[0]);
    EXPECT_EQ(storedRecent(), padded({farms[0], farms[1]}));
    // Choosing it logs a message and removes it from the list, and the farm that was open stays
    // open.
    EXPECT_FALSE(messages.log.empty());
}

TEST_F(MainWindowTest, WorkWindowNeedsAnOpenFile) {
    start();
    // With no farm open the action is disabled, so trigger does nothing; the direct call that
    // follows reports the problem with exactly one message and no icon.
    main->mnu배합비_계산->trigger();  // disabled: nothing happens
    main->openWorkWindow(WorkWindowKind::Ration);
    ASSERT_EQ(messages.log.size(), 1u);
    EXPECT_EQ(messages.log[0].text, "열려있는 자료파일이 없습니다.");
    EXPECT_EQ(messages.log[0].icon, Icon::None);
    EXPECT_EQ(main->activeWorkWindow(), nullptr);
    // The check comes before the factory, so no window is built.
    EXPECT_EQ(made, 0);
}

TEST_F(MainWindowTest, AWorkWindowNotInThisBuildIsAnnouncedAndTheOpenOneStays) {
    storeRecent({makeFarm("a")});
    start();
    main->openWorkWindow(WorkWindowKind::Ration);
    QWidget* open = main->activeWorkWindow();
    ASSERT_NE(open, nullptr);
    messages.clear();
    // FeedingStages has no factory here, so clicking its picture button only announces
    // kWindowNotReadyMessage.
    main->pictureMenu()->pic_사양단계_등록->click();  // no window registered for it
    ASSERT_EQ(messages.log.size(), 1u);
    EXPECT_EQ(messages.log[0].text, kWindowNotReadyMessage);
    EXPECT_EQ(main->activeWorkWindow(), open);
    // The open window was never asked to close, so the missing factory is noticed before the
    // current window is disturbed.
    EXPECT_TRUE(asked.empty());
}

TEST_F(MainWindowTest, WorkWindowsAreExclusiveAndARefusalKeepsTheOpenOne) {
    storeRecent({makeFarm("a")});
    start();
    main->openWorkWindow(WorkWindowKind::Ration);
    QWidget* first = main->activeWorkWindow();
    ASSERT_NE(first, nullptr);

    refuse = true;
    main->openWorkWindow(WorkWindowKind::Ingredients);
    EXPECT_EQ(main->activeWorkWindow(), first);
    // A refusal stops the switch before the factory runs, so made stays 1 and the first window
    // stays active.
    EXPECT_EQ(made, 1);
    // The window being replaced is asked with CloseReason::Program.
    EXPECT_EQ(asked, (std::vector<CloseReason>{CloseReason::Program}));

    refuse = false;
    main->openWorkWindow(WorkWindowKind::Ingredients);
    EXPECT_EQ(made, 2);
    EXPECT_NE(main->activeWorkWindow(), nullptr);
    EXPECT_NE(main->activeWorkWindow(), first);
    int workFrames = 0;
    // Counts the shown MDI frames other than the picture menu; the replaced window must not linger
    // as a second frame.
    for (QMdiSubWindow* s : main->mdiArea()->subWindowList())
        if (s->widget() != main->pictureMenu() && !s->testAttribute(Qt::WA_WState_Hidden) && s->isVisible())
            ++workFrames;
    EXPECT_EQ(workFrames, 1);
}

TEST_F(MainWindowTest, ARefusingWorkWindowKeepsTheFileOpenAndTheProgramRunning) {
    storeRecent({makeFarm("a")});
    start();
    main->openWorkWindow(WorkWindowKind::Ration);
    refuse = true;
    main->mnu농장자료_닫기->trigger();
    EXPECT_TRUE(farm.isOpen());
    // A refusing work window also blocks closing the program: close() returns false and the main
    // window stays shown.
    EXPECT_FALSE(main->close());
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(farm.isOpen());
    refuse = false;
    EXPECT_TRUE(main->close());
    EXPECT_FALSE(farm.isOpen());
}

TEST_F(MainWindowTest, AtTheSessionsEndTheWorkWindowIsToldSoAndTheFileClosesWhateverItAnswers) {
    storeRecent({makeFarm("a")});
    start();
    main->openWorkWindow(WorkWindowKind::Ration);
    refuse = true;
    // After sessionEnding, the close goes through even though the window refuses.
    main->sessionEnding();
    EXPECT_TRUE(main->close());
    // The single close request carries CloseReason::System.
    EXPECT_EQ(asked, (std::vector<CloseReason>{CloseReason::System}));
    EXPECT_FALSE(farm.isOpen());
}

TEST_F(MainWindowTest, MenuCommandsAreForwardedToTheWorkWindow) {
    storeRecent({makeFarm("a")});
    start();
    // With no work window open, the command is dropped.
    main->mnu원료_추가->trigger();  // no work window: nothing
    EXPECT_TRUE(commands.empty());
    main->openWorkWindow(WorkWindowKind::Ingredients);
    // Print is enabled by hand here, because it starts out disabled.
    main->mnu인쇄->setEnabled(true);
    main->mnu인쇄->trigger();
    main->mnu원료_복제->trigger();
    main->mnu원료_삭제->trigger();
    // FakeWork does not implement this command's interface, so it is not recorded.
    main->mnu축군_추가->trigger();  // not served by this window
    EXPECT_EQ(commands, (std::vector<std::string>{"인쇄", "원료 복제", "원료 삭제"}));
}

TEST_F(MainWindowTest, ClosingTheWorkWindowBringsBackThePictureMenuAndTheMenuBar) {
    storeRecent({makeFarm("a")});
    start();
    main->openWorkWindow(WorkWindowKind::Ingredients);
    // What the composition table window changes while it is open.
    main->mnu원료_등록->setEnabled(false);
    main->mnu인쇄->setEnabled(true);
    main->showIngredientMenu(true);
    // mdiClose must undo each change made above: the picture menu shows again, the combo reselects
    // the open farm at index 0, and the menu states return to their defaults.
    ASSERT_TRUE(main->mdiClose());
    EXPECT_EQ(main->activeWorkWindow(), nullptr);
    EXPECT_TRUE(main->pictureMenu()->isVisible());
    EXPECT_EQ(recentCombo()->currentIndex(), 0);
    EXPECT_TRUE(main->mnu원료_등록->isEnabled());
    EXPECT_FALSE(main->mnu인쇄->isEnabled());
    EXPECT_FALSE(main->mnu원료->menuAction()->isVisible());
}

TEST_F(MainWindowTest, PrinterSetUpWithoutPrintersWarns) {
    // The warning path can only be seen when no printer is installed, so the test is skipped
    // otherwise.
    if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "a printer is installed";
    start();
    main->mnu프린터_설정->trigger();
    ASSERT_EQ(messages.log.size(), 1u);
    EXPECT_EQ(messages.log[0].text, "설치된 프린터가 없습니다.\n프린터를 설치하십시오.");
    EXPECT_EQ(messages.log[0].icon, Icon::Warning);
}

TEST_F(MainWindowTest, PrinterSetUpDialogOnlyConfirmsTheChoice) {
    QPrinter printer;
    QPrintDialog dialog(&printer);
    // Called on a dialog that is never shown, so only its title, options and buttons are
    // inspected.
    frm_Main::preparePrinterSetup(dialog);
    EXPECT_EQ(dialog.windowTitle(), "프린터 설정");
    EXPECT_FALSE(dialog.testOption(QAbstractPrintDialog::PrintPageRange));
    EXPECT_FALSE(dialog.testOption(QAbstractPrintDialog::PrintCollateCopies));
    QStringList captions;
    for (QPushButton* b : dialog.findChildren<QPushButton*>()) captions << b->text();
    EXPECT_TRUE(captions.contains(QStringLiteral("확인"))) << captions.join(u'|').toStdString();
    // No button may offer to print, only to confirm the printer choice.
    for (const QString& c : captions)
        EXPECT_FALSE(c.contains(QStringLiteral("Print")) || c.contains(QStringLiteral("인쇄")))
            << c.toStdString();
}

TEST_F(MainWindowTest, F1OpensTheManual) {
    start();
    // The window must be active, or the F1 key press does not reach its shortcut.
    QApplication::setActiveWindow(main.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    QTest::keyClick(main.get(), Qt::Key_F1);
    QApplication::processEvents();
    // Looks for the visible top-level window named helpWindow and takes its text browser.
    auto* browser = []() -> QTextBrowser* {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "helpWindow" && w->isVisible()) return w->findChild<QTextBrowser*>();
        return nullptr;
    }();
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("배합비 계산")));
    EXPECT_TRUE(browser->documentTitle().contains(QStringLiteral("사용설명서")));
    // It opens over the main window, not in a corner of the screen.
    const QPoint offset = browser->window()->geometry().center() - main->geometry().center();
    // The manual's centre must be within 40 pixels (horizontal plus vertical) of the main window's
    // centre.
    EXPECT_LT(offset.manhattanLength(), 40);
    browser->window()->close();
}

TEST_F(MainWindowTest, AboutShowsTheVersion) {
    frm_About about;
    EXPECT_EQ(about.windowTitle(), "Ruvanta 정보");
    EXPECT_TRUE(about.lblVer->text().startsWith(QStringLiteral("Ver. ")));
    // Three dots, counting the one in "Ver.".
    EXPECT_EQ(about.lblVer->text().count(QLatin1Char('.')), 3);
    // A fixed dialog: a title and a close box, no minimise or maximise buttons.
    const Qt::WindowFlags flags = about.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
}

TEST_F(MainWindowTest, PlacementIsRestoredClampedAndSavedInNormalState) {
    // These stored values are in units of 1/1440 inch and are converted with the screen DPI; a
    // left edge of -15 is clamped to 0.
    settings->write(kMainWindowName, "왼쪽", "-15");
    settings->write(kMainWindowName, "위쪽", "1500");
    settings->write(kMainWindowName, "너비", "9000");
    settings->write(kMainWindowName, "높이", "6000");
    start();
    const double dpi = main->logicalDpiX();
    EXPECT_LE(main->normalGeometry().x(), 4);                         // 0, give or take the window frame
    // At 96 DPI, 1500 becomes 100 pixels and the width of 9000 becomes 600 pixels.
    EXPECT_NEAR(main->normalGeometry().y(), 1500 * dpi / 1440.0, 4);  // the frame's top edge goes there
    EXPECT_NEAR(main->normalGeometry().width(), 9000 * dpi / 1440.0, 1);
    main->showMaximized();
    QApplication::processEvents();
    main->close();
    // Even when the window is closed maximised, the normal-state geometry is saved, so the values
    // return close to what was read in; the 20-unit tolerance covers pixel rounding.
    EXPECT_NEAR(std::stoi(settings->text(kMainWindowName, "너비")), 9000, 20);
    EXPECT_NEAR(std::stoi(settings->text(kMainWindowName, "위쪽")), 1500, 20);
    main.reset();
}

TEST_F(MainWindowTest, FileCommandsFromThePictureMenu) {
    start();
    const std::string created = dataFolder() + "/새 농장.mdb";
    // Each queued file answers the next file dialog, in order.
    messages.files.push_back(created);
    main->pictureMenu()->pic_새_농장_등록->click();
    ASSERT_EQ(farm.path, created) << messages.lastText();
    ASSERT_FALSE(messages.fileRequests.empty());
    EXPECT_EQ(messages.fileRequests.back().title, "새농장 등록");
    EXPECT_EQ(messages.fileRequests.back().filter, "Ruvanta 농장 자료(*.mdb)");
    EXPECT_EQ(main->windowTitle().toStdString(), "Ruvanta(" + created + ")");

    const std::string copy = dataFolder() + "/사본.mdb";
    messages.files.push_back(copy);
    main->pictureMenu()->pic_다른이름으로_저장->click();
    EXPECT_EQ(farm.path, copy);
    // Save As makes the copy the open farm and puts it ahead of the file it was copied from.
    EXPECT_EQ(storedRecent(), padded({copy, created}));

    messages.files.push_back(created);
    main->pictureMenu()->pic_농장자료_열기->click();
    EXPECT_EQ(farm.path, created);
    // Reopening created brings it back to the front of both the stored list and the combo.
    EXPECT_EQ(storedRecent(), padded({created, copy}));
    EXPECT_EQ(comboItems(), (std::vector<std::string>{created, copy}));
}

TEST_F(MainWindowTest, CopyShortcutActsOnlyWhileTheIngredientMenuIsShown) {
    storeRecent({makeFarm("a")});
    start();
    main->openWorkWindow(WorkWindowKind::Ingredients);
    QApplication::setActiveWindow(main.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    // Ctrl+C must not reach the work window while the ingredient menu is hidden.
    QTest::keyClick(main.get(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(commands.empty());
    main->showIngredientMenu(true);
    EXPECT_TRUE(main->mnu원료->menuAction()->isVisible());
    EXPECT_TRUE(main->mnu원료_복제->isVisible());
    EXPECT_TRUE(main->mnu원료명_수정->isVisible());
    EXPECT_TRUE(main->mnu원료_삭제->isVisible());
    // The shown menu offers copy, rename and delete, but not add.
    EXPECT_FALSE(main->mnu원료_추가->isVisible());
    QTest::keyClick(main.get(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(commands, (std::vector<std::string>{"원료 복제"}));
}

// A handler of the work window that waits in a message box is still on the stack: a close
// that arrives meanwhile (the frame's close box, another command of the main window) is
// refused, so the window is not deleted under the handler, and succeeds once it returns.
TEST_F(MainWindowTest, AWorkWindowStaysWhileItsHandlerWaitsInAMessageBox) {
    storeRecent({makeFarm("a")});
    start();
    main->openWorkWindow(WorkWindowKind::Ration);
    // The QPointer becomes null once the window is deleted, which is what the final check relies
    // on.
    QPointer<QWidget> work = main->activeWorkWindow();
    ASSERT_TRUE(work);
    bool closedMeanwhile = true;
    bool answered = false;
    QTimer poll;
    poll.setInterval(10);
    // The timer fires inside the message box's own event loop; on the first visible box it tries
    // to close the work window, then clicks the box's first button, and answered keeps this from
    // happening twice.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || answered) return;
        answered = true;
        closedMeanwhile = main->mdiClose();
        box->buttons().front()->click();
    });
    poll.start();
    // A message box owned by the work window stands for one of its handlers waiting for an answer.
    QtMessages handlerMessages(work);
    handlerMessages.show("계산 중에 멈춘 처리", Icon::Information);
    poll.stop();
    ASSERT_TRUE(answered);
    EXPECT_FALSE(closedMeanwhile);
    EXPECT_TRUE(work);
    // The refused close never reached queryClose.
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(main->mdiClose());
    // The successful close deletes the window through deleteLater, so the deferred deletes must be
    // processed before the pointer reads null.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(work);
}
