/*
 * Main window of the program: an MDI area holding a frameless picture menu and, opened one at a
 * time, a work window tracked in work_. Work windows are made by factories registered per kind.
 * Opening one first closes the current one through mdiClose, and its frame asks it with queryClose
 * before closing. On an accepted close the frame calls workWindowClosed, which resets the menu bar
 * and brings back the picture menu. File commands are handed to shared functions with a context
 * holding the farm, the messages and mdiClose. The farm's change callback keeps the recent list
 * and caption current; the destructor clears it.
 */
#include "ui/shell/frm_main.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <QShortcut>

#include "farmfile/farm_commands.h"
#include "farmfile/farm_file.h"
#include "shell/main_window_model.h"
#include "ui/document_windows.h"
#include "ui/shell/frm_about.h"
#include "ui/shell/frm_menu.h"
#include "ui/shell/help_window.h"
#include "ui/shell/look.h"
#include "ui/shell/nested_events.h"
#include "ui/shell/picture_art.h"
#include "ui/shell/window_placement.h"

namespace ruvanta::ui {

// The frame of a work window inside the main window. Its close asks the work window
// first, with the reason the main window gives (the user's close box otherwise).
class WorkSubWindow : public QMdiSubWindow {
public:
    // The main window must outlive the frame, which calls back into it after every accepted close.
    explicit WorkSubWindow(frm_Main& main) : main_(main) {}
    // Read and reset to User at each close, so a reason set by closeWorkWindow applies to that one
    // close only.
    CloseReason reason = CloseReason::User;
    std::string error;  // why the last close failed, when it failed by an error

protected:
    void closeEvent(QCloseEvent* event) override {
        const CloseReason why = std::exchange(reason, CloseReason::User);
        // Cleared first, so a message from an earlier failed close is never reported again.
        error.clear();
        // A handler of the window waits in a message box or lets events run: closing now
        // would delete the window under it. The user closes it once the handler is done.
        if (NestedEvents::running()) {
            QApplication::beep();
            event->ignore();
            return;
        }
        try {
            // A widget that is not a WorkWindow closes without being asked; queryClose returning
            // false keeps it open.
            if (auto* work = dynamic_cast<WorkWindow*>(widget()); work && !work->queryClose(why)) {
                event->ignore();
                return;
            }
        } catch (const std::exception& e) {
            // The text is kept for closeWorkWindow, which shows it with a "mdiClose:" prefix.
            error = e.what();
            event->ignore();
            return;
        }
        QMdiSubWindow::closeEvent(event);
        // The base handler can still refuse; the main window hears only of closes that went
        // through.
        if (event->isAccepted()) main_.workWindowClosed(this);
    }

private:
    frm_Main& main_;
};

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// A path as a menu caption: "&" would otherwise mark an access key.
QString menuText(const std::string& path) { return q(path).replace(QLatin1Char('&'), QStringLiteral("&&")); }

// Returns the same action, so it can be named and stored in one assignment.
QAction* named(QAction* action, const char* name) {
    action->setObjectName(QString::fromUtf8(name));
    return action;
}

}  // namespace

frm_Main::frm_Main(FarmDb& farm, Messages& messages, SettingsStore& settings, QWidget* parent)
    : QMainWindow(parent), farm_(farm), messages_(messages), settings_(settings) {
    setObjectName(QString::fromUtf8(kMainWindowName));
    setWindowTitle(q(mainCaption(farm_.path)));
    setWindowIcon(QIcon(emblemIcon()));
    resize(1024, 740);

    // The menus are built before the picture menu is made, and dispCaption at the end relies on
    // menu_ existing.
    mdi_ = new QMdiArea(this);
    mdi_->setObjectName(QStringLiteral("mdiArea"));
    mdi_->setBackground(QColor(226, 234, 228));
    setCentralWidget(mdi_);
    buildMenus();

    PictureMenuActions actions;
    // The picture menu reaches the same handlers as the menu bar through these callbacks.
    actions.openFarm = [this] { mnu농장자료_열기_Click(); };
    actions.newFarm = [this] { mnu새_농장_등록_Click(); };
    actions.saveAs = [this] { mnu농장자료_다른_이름으로_저장_Click(); };
    actions.feedingStages = [this] { openWorkWindow(WorkWindowKind::FeedingStages); };
    actions.ingredients = [this] { openWorkWindow(WorkWindowKind::Ingredients); };
    actions.ration = [this] { openWorkWindow(WorkWindowKind::Ration); };
    actions.feedPlan = [this] {
        // The feed plan button warns when no farm is open instead of opening the plan.
        if (!farm_.isOpen()) {
            messages_.show("열려있는 자료파일이 없습니다.", Icon::Warning);
            return;
        }
        openFeedPlan(*this);
    };
    actions.help = [this] { mnuHELP_Click(); };
    actions.exit = [this] { mnu종료_Click(); };
    actions.openFile = [this](const std::string& path) { Open_File(path); };
    actions.closeFarm = [this] { mnu농장자료_닫기_Click(); };
    menu_ = new frm_Menu(recent_, std::move(actions));
    menuSub_ = mdi_->addSubWindow(menu_, Qt::FramelessWindowHint);
    menuSub_->setObjectName(QStringLiteral("menuSubWindow"));
    // Hidden until showEvent first shows the main window.
    menuSub_->hide();

    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    QObject::connect(help, &QShortcut::activated, this, [this] { mnuHELP_Click(); });
#ifndef QT_NO_SESSIONMANAGER
    // The session manager's request to save calls sessionEnding, before the window is closed.
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, this, [this] { sessionEnding(); });
#endif

    // Each farm change saves the recent list and refreshes the caption; a close passes justClosed
    // on to the picture menu.
    farm_.changed = [this](FarmChange change) {
        SaveList();
        dispCaption(change == FarmChange::Closed);
    };

    // Placement and recent list are restored before dispCaption sets the caption and the file menu
    // state.
    RestoreWindowPlacement(*this, settings_, kMainWindowName);
    LoadList();
    mnu인쇄->setEnabled(false);
    dispCaption();
}

// Clearing the callback keeps the farm from calling into a destroyed window.
frm_Main::~frm_Main() { farm_.changed = nullptr; }

QPixmap frm_Main::emblemIcon() { return emblem(64); }

void frm_Main::buildMenus() {
    QMenuBar* bar = menuBar();
    bar->setFont(screenFont());

    mnu파일 = bar->addMenu(QStringLiteral("파일(&F)"));
    mnu파일->setObjectName(QStringLiteral("mnu파일"));
    mnu새_농장_등록 = named(mnu파일->addAction(QStringLiteral("새 농장 등록(&N)")), "mnu새_농장_등록");
    mnu농장자료_열기 = named(mnu파일->addAction(QStringLiteral("농장자료 열기(&O)")), "mnu농장자료_열기");
    mnu농장자료_닫기 = named(mnu파일->addAction(QStringLiteral("농장자료 닫기(&C)")), "mnu농장자료_닫기");
    mnu농장자료_다른_이름으로_저장 =
        named(mnu파일->addAction(QStringLiteral("농장자료 다른 이름으로 저장(&A)")),
              "mnu농장자료_다른_이름으로_저장");
    // These start disabled; a work window turns the print commands on, and workWindowClosed turns
    // them off again.
    mnu농장자료_다른_이름으로_저장->setEnabled(false);
    mnu파일->addSeparator();
    mnu인쇄 = named(mnu파일->addAction(QStringLiteral("인쇄(&P)")), "mnu인쇄");
    mnu인쇄->setEnabled(false);
    mnu배합_지시서 = named(mnu파일->addAction(QStringLiteral("배합 지시서(&M)")), "mnu배합_지시서");
    mnu배합_지시서->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    mnu배합_지시서->setEnabled(false);
    mnu프린터_설정 = named(mnu파일->addAction(QStringLiteral("프린터 설정")), "mnu프린터_설정");
    mnu파일->addSeparator();
    // kRecentCount hidden slots are made once; showRecentEntries fills and shows them. Each
    // captures its own index.
    for (int i = 0; i < kRecentCount; ++i) {
        QAction* a = mnu파일->addAction(QString());
        a->setObjectName(QStringLiteral("mnu최근%1").arg(i));
        a->setVisible(false);
        QObject::connect(a, &QAction::triggered, this, [this, i] { mnu최근_Click(i); });
        mnu최근[static_cast<size_t>(i)] = a;
    }
    // The separator stays hidden until recent_.separatorVisible says otherwise.
    sp최근 = named(mnu파일->addSeparator(), "sp최근");
    sp최근->setVisible(false);
    mnu종료 = named(mnu파일->addAction(QStringLiteral("종료(&X)")), "mnu종료");

    // These four are actions on the bar itself, with no drop-down.
    mnu_사양단계_등록 = named(bar->addAction(QStringLiteral("사양단계 등록(&F)")), "mnu_사양단계_등록");
    mnu원료_등록 = named(bar->addAction(QStringLiteral("원료 등록(&I)")), "mnu원료_등록");
    mnu배합비_계산 = named(bar->addAction(QStringLiteral("배합비 계산(&C)")), "mnu배합비_계산");
    mnu사료_수급_계획 = named(bar->addAction(QStringLiteral("사료 수급 계획(&P)")), "mnu사료_수급_계획");

    mnu원료 = bar->addMenu(QStringLiteral("원료(&I)"));
    mnu원료->setObjectName(QStringLiteral("mnu원료"));
    mnu원료_추가 = named(mnu원료->addAction(QStringLiteral("원료 추가(&A)")), "mnu원료_추가");
    mnu원료_복제 = named(mnu원료->addAction(QStringLiteral("원료 복제(&C)")), "mnu원료_복제");
    mnu원료_복제->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    mnu원료명_수정 = named(mnu원료->addAction(QStringLiteral("원료명 수정(&E)")), "mnu원료명_수정");
    mnu원료_삭제 = named(mnu원료->addAction(QStringLiteral("원료 삭제(&D)")), "mnu원료_삭제");
    // The ingredient menu stays hidden until a work window shows it.
    showIngredientMenu(false);

    mnu축군 = bar->addMenu(QStringLiteral("축군(&H)"));
    mnu축군->setObjectName(QStringLiteral("mnu축군"));
    mnu축군_추가 = named(mnu축군->addAction(QStringLiteral("축군 추가(&A)")), "mnu축군_추가");
    mnu축군_다른_이름으로_저장 = named(mnu축군->addAction(QStringLiteral("축군 다른 이름으로 저장(&A)")),
                                       "mnu축군_다른_이름으로_저장");
    mnu축군명_수정 = named(mnu축군->addAction(QStringLiteral("축군명 수정(&E)")), "mnu축군명_수정");
    mnu축군_삭제 = named(mnu축군->addAction(QStringLiteral("축군 삭제(&D)")), "mnu축군_삭제");
    // The group menu starts hidden.
    mnu축군->menuAction()->setVisible(false);

    mnu도움말 = bar->addMenu(QStringLiteral("도움말(&H)"));
    mnu도움말->setObjectName(QStringLiteral("mnu도움말"));
    mnuHELP = named(mnu도움말->addAction(QStringLiteral("Ruvanta 사용설명서")), "mnuHELP");
    mnuRuvanta_정보 = named(mnu도움말->addAction(QStringLiteral("Ruvanta 정보(&A)")), "mnuRuvanta_정보");

    for (QMenu* m : {mnu파일, mnu원료, mnu축군, mnu도움말}) m->setFont(screenFont());

    // Connects an action to a parameterless member handler.
    auto on = [this](QAction* a, void (frm_Main::*slot)()) {
        QObject::connect(a, &QAction::triggered, this, [this, slot] { (this->*slot)(); });
    };
    on(mnu새_농장_등록, &frm_Main::mnu새_농장_등록_Click);
    on(mnu농장자료_열기, &frm_Main::mnu농장자료_열기_Click);
    on(mnu농장자료_닫기, &frm_Main::mnu농장자료_닫기_Click);
    on(mnu농장자료_다른_이름으로_저장, &frm_Main::mnu농장자료_다른_이름으로_저장_Click);
    on(mnu프린터_설정, &frm_Main::mnu프린터_설정_Click);
    on(mnu종료, &frm_Main::mnu종료_Click);
    on(mnuHELP, &frm_Main::mnuHELP_Click);
    on(mnuRuvanta_정보, &frm_Main::mnuRuvanta_정보_Click);
    QObject::connect(mnu_사양단계_등록, &QAction::triggered, this,
                     [this] { openWorkWindow(WorkWindowKind::FeedingStages); });
    QObject::connect(mnu원료_등록, &QAction::triggered, this,
                     [this] { openWorkWindow(WorkWindowKind::Ingredients); });
    QObject::connect(mnu배합비_계산, &QAction::triggered, this,
                     [this] { openWorkWindow(WorkWindowKind::Ration); });

    // Commands of the work windows go through forward, so they reach only a window that implements
    // them.
    QObject::connect(mnu인쇄, &QAction::triggered, this, [this] { forward(&PrintCommand::cmd인쇄_Click); });
    QObject::connect(mnu배합_지시서, &QAction::triggered, this,
                     [this] { forward(&MixingSheetCommand::cmd배합_지시서_Click); });
    QObject::connect(mnu사료_수급_계획, &QAction::triggered, this, [this] { openFeedPlan(*this); });
    QObject::connect(mnu원료_추가, &QAction::triggered, this,
                     [this] { forward(&IngredientCommands::cmd원료_추가_Click); });
    QObject::connect(mnu원료_복제, &QAction::triggered, this,
                     [this] { forward(&IngredientCommands::cmd원료_복제_Click); });
    QObject::connect(mnu원료명_수정, &QAction::triggered, this,
                     [this] { forward(&IngredientCommands::cmd원료명_수정_Click); });
    QObject::connect(mnu원료_삭제, &QAction::triggered, this,
                     [this] { forward(&IngredientCommands::cmd원료_삭제_Click); });
    QObject::connect(mnu축군_추가, &QAction::triggered, this,
                     [this] { forward(&GroupCommands::cmd축군_추가_Click); });
    QObject::connect(mnu축군_다른_이름으로_저장, &QAction::triggered, this,
                     [this] { forward(&GroupCommands::cmd축군_다른_이름으로_저장_Click); });
    QObject::connect(mnu축군명_수정, &QAction::triggered, this,
                     [this] { forward(&GroupCommands::cmd축군명_수정_Click); });
    QObject::connect(mnu축군_삭제, &QAction::triggered, this,
                     [this] { forward(&GroupCommands::cmd축군_삭제_Click); });
}

template <class Commands>
void frm_Main::forward(void (Commands::*command)()) {
    // With no work window, or one of another type, the command does nothing.
    if (auto* target = dynamic_cast<Commands*>(activeWorkWindow())) (target->*command)();
}

void frm_Main::setWorkWindowFactory(WorkWindowKind kind, WorkWindowFactory factory) {
    // A later factory for the same kind replaces the earlier one; an empty one counts as not ready
    // in openWorkWindow.
    factories_[kind] = std::move(factory);
}

// Null when no work window is open.
QWidget* frm_Main::activeWorkWindow() const { return work_ ? work_->widget() : nullptr; }

void frm_Main::dispCaption(bool justClosed) {
    setWindowTitle(q(mainCaption(farm_.path)));
    applyFileMenuState();
    // justClosed goes on to the picture menu, which is reset with it.
    menu_->init_form(true, justClosed);
}

void frm_Main::applyFileMenuState() {
    // All of these enabled states are derived from the farm's path alone.
    const FileMenuState state = fileMenuState(farm_.path);
    mnu농장자료_닫기->setEnabled(state.close);
    mnu농장자료_다른_이름으로_저장->setEnabled(state.saveAs);
    mnu원료_등록->setEnabled(state.ingredients);
    mnu배합비_계산->setEnabled(state.ration);
    // The feed plan follows the ration flag.
    mnu사료_수급_계획->setEnabled(state.ration);
}

void frm_Main::showRecentEntries() {
    for (int i = 0; i < kRecentCount; ++i) {
        // Assumes recent_.entries has at least kRecentCount entries.
        const RecentEntry& e = recent_.entries[static_cast<size_t>(i)];
        QAction* a = mnu최근[static_cast<size_t>(i)];
        a->setText(menuText(e.caption));
        a->setCheckable(e.checked);  // only the open file's entry shows a mark
        a->setChecked(e.checked);
        // An entry with an empty caption stays hidden even when marked visible.
        a->setVisible(e.visible && !e.caption.empty());
    }
    sp최근->setVisible(recent_.separatorVisible);
}

void frm_Main::LoadList() {
    // The shared LoadList fills recent_ from the settings; the slots are then shown.
    ruvanta::LoadList(recent_, settings_, farm_.path);
    showRecentEntries();
}

void frm_Main::SaveList() {
    ruvanta::SaveList(recent_, settings_, farm_.path);
    showRecentEntries();
}

// The close step handed to file commands, counted as a program close.
bool frm_Main::mdiClose() { return closeWorkWindow(CloseReason::Program); }

bool frm_Main::closeWorkWindow(CloseReason reason) {
    // No work window counts as closed; the picture menu is brought back if the main window shows
    // but the menu is hidden.
    if (!work_) {
        if (isVisible() && menuSub_->isHidden()) {
            menuSub_->showMaximized();
            menu_->init_form();
        }
        return true;
    }
    WorkSubWindow* sub = work_;
    sub->reason = reason;
    // close() returns false when the close event was ignored.
    const bool closed = sub->close();
    if (!closed) {
        // A close that failed by an error is reported here; a refusal by the window is not.
        if (!sub->error.empty()) {
            messages_.show("mdiClose:" + sub->error, Icon::Error);
            return false;
        }
        // A refused window is brought forward with focus, so the user sees why.
        mdi_->setActiveSubWindow(sub);
        if (sub->widget()) sub->widget()->setFocus();
        return false;
    }
    // Cleared here as well as in workWindowClosed, so work_ is null on every successful path.
    work_ = nullptr;
    menu_->init_form();
    return true;
}

void frm_Main::workWindowClosed(WorkSubWindow* sub) {
    // Only the tracked window clears work_.
    if (work_ == sub) work_ = nullptr;
    // Undo what a work window changes in the menu bar while it is open.
    mnu인쇄->setEnabled(false);
    mnu배합_지시서->setEnabled(false);
    showIngredientMenu(false);
    applyFileMenuState();
    // The picture menu comes back only while the main window is visible.
    if (isVisible()) {
        menuSub_->showMaximized();
        mdi_->setActiveSubWindow(menuSub_);
    }
}

void frm_Main::showIngredientMenu(bool on) {
    mnu원료->menuAction()->setVisible(on);
    // Every ingredient action follows on, then adding is hidden again.
    for (QAction* a : mnu원료->actions()) a->setVisible(on);
    // Adding runs from the window's own button and the Insert key; the menu bar leaves it out.
    mnu원료_추가->setVisible(false);
}

void frm_Main::openWorkWindow(WorkWindowKind kind) {
    // No farm open: a message and nothing else.
    if (farm_.path.empty()) {
        messages_.show(kNoFileOpenMessage, Icon::None);
        return;
    }
    auto it = factories_.find(kind);
    // A missing or empty factory gets the not-ready message.
    if (it == factories_.end() || !it->second) {
        // A window this build does not have yet: say so rather than do nothing.
        messages_.show(kWindowNotReadyMessage, Icon::Information);
        return;
    }
    // The current work window must close first; its refusal cancels the open.
    if (!mdiClose()) return;
    QWidget* window = it->second(*this);
    // A null window opens nothing, though the previous work window is already closed.
    if (!window) return;
    auto* sub = new WorkSubWindow(*this);
    sub->setWidget(window);
    // The frame and its window are deleted once closed.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowTitle(window->windowTitle());
    sub->setWindowIcon(windowIcon());
    mdi_->addSubWindow(sub);
    // From here forward and the print commands target this window.
    work_ = sub;
    sub->showMaximized();
    mdi_->setActiveSubWindow(sub);
    sub->raise();
    // The control the window chose while it opened (the table of the composition window,
    // the control the ration window starts in) keeps the focus; the window itself only
    // when it chose none.
    if (QWidget* chosen = window->focusWidget(); chosen && chosen != window)
        chosen->setFocus();
    else
        window->setFocus();
}

// --- File commands ---------------------------------------------------------------

void frm_Main::Open_File(const std::string& path) {
    // Each file command builds a context whose close callback lets the shared command close the
    // work window first.
    FarmCommandContext ctx{farm_, messages_, [this] { return mdiClose(); }};
    ruvanta::Open_File(ctx, path);
}

void frm_Main::mnu새_농장_등록_Click() {
    FarmCommandContext ctx{farm_, messages_, [this] { return mdiClose(); }};
    ruvanta::mnu새_농장_등록_Click(ctx);
}

void frm_Main::mnu농장자료_열기_Click() {
    FarmCommandContext ctx{farm_, messages_, [this] { return mdiClose(); }};
    ruvanta::mnu농장자료_열기_Click(ctx);
}

void frm_Main::mnu농장자료_닫기_Click() {
    FarmCommandContext ctx{farm_, messages_, [this] { return mdiClose(); }};
    ruvanta::mnu농장자료_닫기_Click(ctx);
}

void frm_Main::mnu농장자료_다른_이름으로_저장_Click() {
    FarmCommandContext ctx{farm_, messages_, [this] { return mdiClose(); }};
    ruvanta::mnu농장자료_다른_이름으로_저장_Click(ctx);
}

void frm_Main::mnu최근_Click(int index) {
    // An index out of range is ignored.
    if (index < 0 || index >= kRecentCount) return;
    // Copied, because the entry may be cleared below.
    const std::string caption = recent_.entries[static_cast<size_t>(index)].caption;
    FarmCommandContext ctx{farm_, messages_, [this] { return mdiClose(); }};
    const RecentEntryResult result = ruvanta::mnu최근_Click(ctx, caption);
    // When the file of the entry could not be opened, the shared command asks to drop it: the
    // caption is cleared, the list saved, and the picture menu refreshed with init_form(false).
    if (result.action == RecentEntryAction::RemoveEntry) {
        recent_.entries[static_cast<size_t>(index)].caption.clear();
        SaveList();
        menu_->init_form(false);
        return;
    }
    // The check mark belongs to the open file's entry, whatever the open did.
    for (auto& e : recent_.entries) e.checked = !farm_.path.empty() && e.caption == farm_.path;
    showRecentEntries();
}

void frm_Main::mnu프린터_설정_Click() {
    // With no printer installed only a warning is shown.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        messages_.show(kNoPrinterMessage, Icon::Warning);
        return;
    }
    // The dialog edits printer_, so the choice is kept for later printing.
    QPrintDialog dialog(&printer_, this);
    preparePrinterSetup(dialog);
    dialog.exec();
    // Brings the main window forward again after the dialog.
    raise();
    activateWindow();
}

void frm_Main::preparePrinterSetup(QPrintDialog& dialog) {
    dialog.setWindowTitle(QStringLiteral("프린터 설정"));
    // Set-up only: printer and paper are chosen here, pages and copies when printing.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    // The dialog's accept button reads "Print"; here it only confirms the choice.
    for (QDialogButtonBox* box : dialog.findChildren<QDialogButtonBox*>())
        if (QPushButton* ok = box->button(QDialogButtonBox::Ok)) ok->setText(QStringLiteral("확인"));
}

void frm_Main::mnuHELP_Click() { openHelp(); }

void frm_Main::mnuRuvanta_정보_Click() {
    // Modal; exec returns once the dialog closes.
    frm_About about(this);
    about.exec();
}

// Goes through closeEvent, which can still cancel.
void frm_Main::mnu종료_Click() { close(); }

// --- Window events ----------------------------------------------------------------

void frm_Main::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Only the first show opens the picture menu; later shows leave the MDI area as it is.
    if (activated_) return;
    activated_ = true;
    menuSub_->showMaximized();
}

void frm_Main::closeEvent(QCloseEvent* event) {
    if (sessionEnding_) {
        // The session ends whatever the answers: both steps run.
        closeWorkWindow(CloseReason::System);
        CloseFarmFile(farm_, messages_);
    } else if (!mdiClose() || !CloseFarmFile(farm_, messages_)) {
        event->ignore();
        return;
    }
    // Placement is saved only when the close goes ahead.
    SaveWindowPlacement(*this, settings_, kMainWindowName);
    closeHelp();
    event->accept();
}

}  // namespace ruvanta::ui
