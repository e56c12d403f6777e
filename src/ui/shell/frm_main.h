#pragma once
// The main window: the frame in which every other window opens, with the menu bar, the
// recent-file list, the picture menu and at most one work window.
#include <QMainWindow>
#include <QPointer>
#include <QPrinter>
#include <array>
#include <functional>
#include <map>
#include <memory>

#include "farmfile/farm_db.h"
#include "shell/messages.h"
#include "shell/recent_files.h"
#include "shell/settings_store.h"
#include "ui/shell/work_window.h"

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QPrintDialog;

namespace ruvanta::ui {

class frm_Menu;
class WorkSubWindow;

// The work windows the main window opens, one at a time.
enum class WorkWindowKind { FeedingStages, Ingredients, Ration };

// Shown for a work window that is not part of this build yet.
inline constexpr const char* kWindowNotReadyMessage =
    "이 기능은 아직 준비 중입니다.\n다음 판에서 제공됩니다.";

class frm_Main : public QMainWindow {
public:
    using WorkWindowFactory = std::function<QWidget*(frm_Main&)>;

    // Loads the window: restores its placement, reads the recent-file list and refreshes
    // the caption, which through the picture menu opens the most recent farm file.
    frm_Main(FarmDb& farm, Messages& messages, SettingsStore& settings, QWidget* parent = nullptr);
    ~frm_Main() override;

    FarmDb& farm() { return farm_; }
    Messages& messages() { return messages_; }
    SettingsStore& settings() { return settings_; }
    QPrinter& printer() { return printer_; }
    QMdiArea* mdiArea() { return mdi_; }
    frm_Menu* pictureMenu() { return menu_; }
    const RecentList& recentList() const { return recent_; }

    // Registers how a work window is made; the main window owns what the factory returns.
    void setWorkWindowFactory(WorkWindowKind kind, WorkWindowFactory factory);
    // The open work window, or nullptr.
    QWidget* activeWorkWindow() const;

    // Caption, file-dependent menu items and the picture menu's list (left unselected right
    // after a close).
    void dispCaption(bool justClosed = false);
    void LoadList();
    void SaveList();
    // Closes the open work window; false when it refuses.
    bool mdiClose();
    // The desktop session is ending: the next close of the main window asks the work window
    // with the session's reason, closes the farm file and ends whatever their answers.
    void sessionEnding() { sessionEnding_ = true; }
    // Opens a work window (after closing the open one); refused without an open file, and
    // announced as coming when no window of that kind is registered.
    void openWorkWindow(WorkWindowKind kind);
    // Shows or hides the 원료 menu (the composition table window shows it while open) with
    // 원료 복제, 원료명 수정 and 원료 삭제; 원료 추가 stays out of the menu bar. The shortcut
    // (Ctrl+C for 원료 복제) works only while the menu is shown.
    void showIngredientMenu(bool on);

    // The commands of the menus and the picture menu.
    void Open_File(const std::string& path);
    void mnu새_농장_등록_Click();
    void mnu농장자료_열기_Click();
    void mnu농장자료_닫기_Click();
    void mnu농장자료_다른_이름으로_저장_Click();
    void mnu최근_Click(int index);
    void mnu프린터_설정_Click();
    // The printer set-up dialog of 프린터 설정: its title, set-up options and buttons.
    static void preparePrinterSetup(QPrintDialog& dialog);
    void mnuHELP_Click();
    void mnuRuvanta_정보_Click();
    void mnu종료_Click();

    // Menu bar, by the names the program gives its menu items.
    QMenu* mnu파일;
    QAction* mnu새_농장_등록;
    QAction* mnu농장자료_열기;
    QAction* mnu농장자료_닫기;
    QAction* mnu농장자료_다른_이름으로_저장;
    QAction* mnu인쇄;
    QAction* mnu배합_지시서;  // the mixing sheet of the ration window's group
    QAction* mnu프린터_설정;
    std::array<QAction*, kRecentCount> mnu최근{};
    QAction* sp최근;
    QAction* mnu종료;
    QAction* mnu_사양단계_등록;
    QAction* mnu원료_등록;
    QAction* mnu배합비_계산;
    QAction* mnu사료_수급_계획;  // the farm's feed plan
    QMenu* mnu원료;
    QAction* mnu원료_추가;
    QAction* mnu원료_복제;
    QAction* mnu원료명_수정;
    QAction* mnu원료_삭제;
    QMenu* mnu축군;
    QAction* mnu축군_추가;
    QAction* mnu축군_다른_이름으로_저장;
    QAction* mnu축군명_수정;
    QAction* mnu축군_삭제;
    QMenu* mnu도움말;
    QAction* mnuHELP;
    QAction* mnuRuvanta_정보;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    friend class WorkSubWindow;
    static QPixmap emblemIcon();
    void buildMenus();
    void showRecentEntries();
    void workWindowClosed(WorkSubWindow* sub);
    bool closeWorkWindow(CloseReason reason);
    // The file-dependent menu items, enabled exactly when a farm file is open.
    void applyFileMenuState();
    // Calls a forwarded command on the open work window when it serves that command.
    template <class Commands>
    void forward(void (Commands::*command)());

    FarmDb& farm_;
    Messages& messages_;
    SettingsStore& settings_;
    QPrinter printer_;
    QMdiArea* mdi_;
    frm_Menu* menu_;
    QMdiSubWindow* menuSub_;
    QPointer<WorkSubWindow> work_;
    RecentList recent_;
    std::map<WorkWindowKind, WorkWindowFactory> factories_;
    bool activated_ = false;
    bool sessionEnding_ = false;
};

}  // namespace ruvanta::ui
