#pragma once
// A monkey for the windows: a seeded stream of random keys and clicks sent where a user's
// would land — the open pop-up list or menu, else the modal dialog on top, else the window
// under test. Message boxes get a random button, file dialogs a random answer (cancelled, a
// file offered by the test, or a new name in a scratch folder), other dialogs are driven
// like windows until a random Esc or button closes them.
//
// The events are sent from a chain of zero-time timers, each scheduling the next before it
// acts, so the chain goes on inside every dialog's own event loop (exec()) exactly as a
// user's events do. The same seed gives the same events.
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <random>
#include <string>
#include <vector>

class QEventLoop;
class QFileDialog;
class QMessageBox;

namespace ruvanta::ui::test {

struct MonkeyOptions {
    std::uint64_t seed = 1;
    int events = 1000;
    // Alt with a letter: the main window's menus and shortcuts, which leave the window under
    // test; on only where the main window itself is under test.
    bool altKeys = false;
    // Fewer keys that end an edit while a cell editor is open, so that a long run reaches
    // past a fault already known there. Off in the tests the test command runs.
    bool spareEditEnds = false;
    // Each event is appended to this file as it is sent (empty: none).
    std::string tracePath;
    // Offered to open-file dialogs.
    std::vector<std::string> openFiles;
    // Save-file dialogs save here, under a new name with the dialog's suffix.
    std::string saveFolder;
};

class Monkey {
public:
    // `base` gives the window to drive when no modal dialog is up. With `open` it may open the
    // window again (the monkey closed it), possibly as a modal dialog, which then runs inside
    // the call; `open` is false while the program's own code is running an event loop below
    // (a user cannot open a window from the outside there). nullptr skips the turn.
    Monkey(MonkeyOptions options, std::function<QWidget*(bool open)> base);
    ~Monkey();
    Monkey(const Monkey&) = delete;
    Monkey& operator=(const Monkey&) = delete;

    // Sends the events, then closes every pop-up and dialog still open.
    void run();
    // Runs `action` (closing the window, say) with its message boxes answered: the first
    // few at random, then 아니요 (or the box's escape button), so that it ends.
    void answering(const std::function<void()>& action);

    int sent() const { return sent_; }
    // The last events sent, oldest first, one a line.
    std::string recent() const;

private:
    enum class Mode { Idle, Events, Closing, Answering };
    void start(Mode mode);
    void schedule();
    void tick(unsigned chain);
    void turn();
    bool act();  // false: nothing was sent
    bool closeOne();
    void note(const std::string& what);
    void escaped(const std::string& what);

    void sendKey(QWidget* top);
    void click(QWidget* top);
    void onPopup(QWidget* popup);
    void answerBox(QMessageBox* box, bool random);
    void answerFileDialog(QFileDialog* dialog);

    int pick(int n);
    bool chance(double p);

    MonkeyOptions options_;
    std::function<QWidget*(bool open)> base_;
    std::mt19937_64 rng_;
    QObject context_;
    QEventLoop* loop_ = nullptr;
    Mode mode_ = Mode::Idle;
    unsigned chain_ = 0;
    int sent_ = 0;
    int depth_ = 0;
    int idle_ = 0;
    bool opening_ = false;
    int closingTurns_ = 0;
    int quietClosingTurns_ = 0;  // closing turns in a row that found nothing to close
    int answered_ = 0;
    int saved_ = 0;
    QPointer<QWidget> lastTop_;
    std::deque<std::string> recent_;
    std::FILE* trace_ = nullptr;
};

}  // namespace ruvanta::ui::test
