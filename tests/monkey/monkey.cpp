#include "monkey/monkey.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QEventLoop>
#include <QFileDialog>
#include <QGraphicsView>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>

namespace ruvanta::ui::test {
namespace {

// Nested turns beyond this only keep the chain going: the window's own loop below them has
// not returned yet.
constexpr int kMaxDepth = 12;
constexpr size_t kRecentEvents = 40;

struct Key {
    int key;
    Qt::KeyboardModifiers mods;
    const char* name;
    int weight;
};

// The keys other than characters, with how often each is pressed.
const Key kKeys[] = {
    {Qt::Key_Return, Qt::NoModifier, "Enter", 8},
    {Qt::Key_Enter, Qt::KeypadModifier, "keypad Enter", 1},
    {Qt::Key_Tab, Qt::NoModifier, "Tab", 4},
    {Qt::Key_Backtab, Qt::ShiftModifier, "Shift+Tab", 1},
    {Qt::Key_Up, Qt::NoModifier, "Up", 3},
    {Qt::Key_Down, Qt::NoModifier, "Down", 4},
    {Qt::Key_Left, Qt::NoModifier, "Left", 3},
    {Qt::Key_Right, Qt::NoModifier, "Right", 4},
    {Qt::Key_Delete, Qt::NoModifier, "Delete", 3},
    {Qt::Key_Backspace, Qt::NoModifier, "Backspace", 3},
    {Qt::Key_Escape, Qt::NoModifier, "Esc", 2},
    {Qt::Key_F5, Qt::NoModifier, "F5", 3},
    {Qt::Key_Insert, Qt::NoModifier, "Insert", 2},
    {Qt::Key_Home, Qt::NoModifier, "Home", 1},
    {Qt::Key_End, Qt::NoModifier, "End", 1},
    {Qt::Key_PageUp, Qt::NoModifier, "PageUp", 1},
    {Qt::Key_PageDown, Qt::NoModifier, "PageDown", 1},
    {Qt::Key_F2, Qt::NoModifier, "F2", 1},
    {Qt::Key_Space, Qt::NoModifier, "Space", 1},
    {Qt::Key_C, Qt::ControlModifier, "Ctrl+C", 2},
    {Qt::Key_V, Qt::ControlModifier, "Ctrl+V", 2},
    {Qt::Key_A, Qt::ControlModifier, "Ctrl+A", 1},
    {Qt::Key_Z, Qt::ControlModifier, "Ctrl+Z", 1},
};

bool endsAnEdit(int key) {
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_F5:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            return true;
        default:
            return false;
    }
}

// A cell editor: a line edit (or combo box) on an item view's viewport.
bool isCellEditor(const QWidget* w) {
    for (const QWidget* p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(p)) return true;
    return false;
}

std::string describe(const QWidget* w) {
    if (!w) return "(none)";
    std::string out = w->metaObject()->className();
    if (!w->objectName().isEmpty()) out += " #" + w->objectName().toStdString();
    if (const auto* b = qobject_cast<const QAbstractButton*>(w))
        if (!b->text().isEmpty()) out += " \"" + b->text().toStdString() + "\"";
    // The window it belongs to, by the program's name for it.
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (p->objectName().startsWith(QStringLiteral("frm_"))) {
            out += " in " + p->objectName().toStdString();
            break;
        }
    return out;
}

QPoint pointIn(const QRect& r, int rx, int ry) {
    return {r.left() + (r.width() > 1 ? rx % r.width() : 0),
            r.top() + (r.height() > 1 ? ry % r.height() : 0)};
}

bool usable(const QWidget* w) { return w->isVisible() && w->isEnabled() && !w->visibleRegion().isEmpty(); }

}  // namespace

Monkey::Monkey(MonkeyOptions options, std::function<QWidget*(bool open)> base)
    : options_(std::move(options)), base_(std::move(base)), rng_(options_.seed) {
    if (!options_.tracePath.empty()) trace_ = std::fopen(options_.tracePath.c_str(), "a");
    if (trace_) std::fprintf(trace_, "--- seed %llu\n", static_cast<unsigned long long>(options_.seed));
}

Monkey::~Monkey() {
    ++chain_;
    if (trace_) std::fclose(trace_);
}

int Monkey::pick(int n) { return n <= 1 ? 0 : static_cast<int>(rng_() % static_cast<std::uint64_t>(n)); }
bool Monkey::chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }

void Monkey::note(const std::string& what) {
    // A turn inside the program's own event loop (a dialog's, or one the program runs while
    // busy) is marked with its depth.
    const std::string line =
        std::to_string(sent_) + (depth_ > 1 ? " [" + std::to_string(depth_) + "]" : "") + ": " + what;
    recent_.push_back(line);
    if (recent_.size() > kRecentEvents) recent_.pop_front();
    if (trace_) {
        std::fprintf(trace_, "%s\n", line.c_str());
        std::fflush(trace_);
    }
}

void Monkey::escaped(const std::string& what) {
    // The program ends here (Qt lets no exception through its event loop, and the windows are
    // left half-way through whatever they were doing): so does the test program.
    note("exception escaped: " + what);
    std::fprintf(stderr,
                 "monkey: an exception escaped through the event loop: %s\nseed %llu, last events:\n%s",
                 what.c_str(), static_cast<unsigned long long>(options_.seed), recent().c_str());
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
}

std::string Monkey::recent() const {
    std::string out;
    for (const std::string& line : recent_) out += line + "\n";
    return out;
}

void Monkey::start(Mode mode) {
    mode_ = mode;
    ++chain_;  // a turn of an earlier chain still pending finds itself outdated
    schedule();
}

void Monkey::schedule() {
    const unsigned chain = chain_;
    // A timer (not a posted event): it fires once per pass of the loop, as a user's input
    // arrives, and never within the pass the program is in.
    QTimer::singleShot(mode_ == Mode::Answering ? 5 : 1, Qt::PreciseTimer, &context_,
                       [this, chain] { tick(chain); });
}

void Monkey::run() {
    QEventLoop loop;
    loop_ = &loop;
    closingTurns_ = 0;
    quietClosingTurns_ = 0;
    start(Mode::Events);
    loop.exec();
    loop_ = nullptr;
}

void Monkey::answering(const std::function<void()>& action) {
    answered_ = 0;
    start(Mode::Answering);
    action();
    mode_ = Mode::Idle;
    ++chain_;
}

void Monkey::tick(unsigned chain) {
    if (chain != chain_ || mode_ == Mode::Idle) return;
    // The next turn first: whatever this one opens runs its own loop, and the events go on there.
    schedule();
    if (depth_ >= kMaxDepth) return;
    // A user's next event comes after the loop has deleted what the last one closed; these
    // turns come sooner (posted in the same pass), so the deletions go first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ++depth_;
    try {
        turn();
    } catch (const std::exception& e) {
        escaped(e.what());
    } catch (...) {
        escaped("(not a std::exception)");
    }
    --depth_;
}

void Monkey::turn() {
    if (mode_ == Mode::Events) {
        if (sent_ < options_.events) {
            // A turn with nothing to do counts only when there is nothing to do for long.
            if (act() || ++idle_ > 200) {
                ++sent_;
                idle_ = 0;
            }
            return;
        }
        mode_ = Mode::Closing;
    }
    // Closing ends after some turns in a row found nothing to close: a turn may come while
    // a command lets events through just before it opens its dialog (a busy pointer, a
    // redraw); the dialog's loop then brings the next turn, which closes it.
    if (mode_ == Mode::Closing) {
        if (closeOne()) {
            quietClosingTurns_ = 0;
        } else if (++quietClosingTurns_ >= 10) {
            mode_ = Mode::Idle;
            if (loop_) loop_->quit();
        }
    }
    if (mode_ == Mode::Answering) {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            answerBox(box, answered_ < 3);
            ++answered_;
        } else if (QWidget* other = QApplication::activeModalWidget()) {
            note("close " + describe(other));
            other->close();
        }
    }
}

bool Monkey::closeOne() {
    ++closingTurns_;
    if (QWidget* popup = QApplication::activePopupWidget()) {
        note("close pop-up " + describe(popup));
        popup->close();
        return true;
    }
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) {
        // A dialog still running its own loop, though Qt no longer names it the active modal
        // widget: closing stops only when none is left.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QDialog*>(top);
                dialog && dialog->isVisible() && dialog->isModal()) {
                note("reject " + describe(dialog));
                dialog->reject();
                return true;
            }
        return false;
    }
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        answerBox(box, closingTurns_ < 20);
    } else if (auto* dialog = qobject_cast<QDialog*>(modal); dialog && closingTurns_ > 60) {
        note("reject " + describe(modal));
        dialog->reject();
    } else {
        note("close " + describe(modal));
        modal->close();
    }
    return true;
}

bool Monkey::act() {
    if (QWidget* popup = QApplication::activePopupWidget()) {
        onPopup(popup);
        return true;
    }
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        answerBox(box, true);
        return true;
    }
    if (auto* files = qobject_cast<QFileDialog*>(modal)) {
        answerFileDialog(files);
        return true;
    }
    if (!modal && opening_) return false;  // the window is still opening (see below)
    QPointer<QWidget> top = modal;
    if (!top) {
        // Opening a window again may run the program's own event loop (a window lets paints
        // through while it loads); a user's next event comes after the window is up, so the
        // turns in there only answer what the opening asks (or drive the modal window it opens).
        opening_ = depth_ == 1;
        top = base_(depth_ == 1);
        opening_ = false;
    }
    if (top != lastTop_) {
        char id[32];
        std::snprintf(id, sizeof id, " (%p)", static_cast<void*>(top.data()));
        note("now on " + describe(top) + id);
        lastTop_ = top;
    }
    if (!top || !top->isVisible()) {
        return false;
    }
    if (chance(0.62))
        sendKey(top);
    else
        click(top);
    return true;
}

void Monkey::sendKey(QWidget* top) {
    QWidget* target = QApplication::focusWidget();
    if (!target || (target != top && !top->isAncestorOf(target))) target = top;
    const bool editing = isCellEditor(target);
    const std::string where = " -> " + describe(target);

    const int roll = pick(100);
    if (roll < 34) {  // a digit or a character of a number
        static const char chars[] = "0123456789012345678901234567890123456789..,-";
        const char c = chars[pick(static_cast<int>(sizeof chars) - 1)];
        note(std::string("key '") + c + "'" + where);
        QTest::keyClick(target, c);
        return;
    }
    if (roll < 44) {  // a letter
        const char c = static_cast<char>('a' + pick(26));
        note(std::string("key '") + c + "'" + where);
        QTest::keyClick(target, c);
        return;
    }
    if (options_.altKeys && roll < 48) {
        const char c = static_cast<char>('a' + pick(26));
        note(std::string("key Alt+") + static_cast<char>(c - 'a' + 'A') + where);
        QTest::keyClick(target, c, Qt::AltModifier);
        return;
    }
    int total = 0;
    for (const Key& k : kKeys) total += k.weight;
    int at = pick(total);
    const Key* key = &kKeys[0];
    for (const Key& k : kKeys) {
        if (at < k.weight) {
            key = &k;
            break;
        }
        at -= k.weight;
    }
    static const Key escape{Qt::Key_Escape, Qt::NoModifier, "Esc", 0};
    if (options_.spareEditEnds && editing && endsAnEdit(key->key) && chance(0.9)) key = &escape;
    note(std::string("key ") + key->name + where);
    QTest::keyClick(target, static_cast<Qt::Key>(key->key), key->mods);
}

void Monkey::click(QWidget* top) {
    // What a user clicks: buttons, lists, boxes, tables (their cells), headers, scroll bars,
    // the menu bar and the frame of a window inside the main window.
    std::vector<QWidget*> candidates;
    const QList<QWidget*> all = top->findChildren<QWidget*>();
    for (QWidget* w : all) {
        if (!usable(w)) continue;
        if (isCellEditor(w) && !w->hasFocus()) continue;
        if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
            if (qobject_cast<QHeaderView*>(w)) {
                candidates.push_back(w);
            } else {
                for (int i = 0; i < 4; ++i) candidates.push_back(view->viewport());  // the cells
            }
        } else if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) ||
                   qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
                   qobject_cast<QTabBar*>(w) || qobject_cast<QMenuBar*>(w) || qobject_cast<QScrollBar*>(w) ||
                   qobject_cast<QMdiSubWindow*>(w)) {
            candidates.push_back(w);
        } else if (auto* graphics = qobject_cast<QGraphicsView*>(w)) {
            candidates.push_back(graphics->viewport());
        }
    }
    if (candidates.empty()) {
        note("no place to click in " + describe(top));
        return;
    }
    QPointer<QWidget> w = candidates[static_cast<size_t>(pick(static_cast<int>(candidates.size())))];
    if (!w->window()->isActiveWindow()) w->window()->activateWindow();
    const bool centred = qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w);
    const QPoint at = centred ? w->rect().center() : pointIn(w->rect(), pick(100000), pick(100000));
    const bool twice = !centred && chance(0.2);
    note(std::string(twice ? "double-click " : "click ") + describe(w) + " at " + std::to_string(at.x()) +
         "," + std::to_string(at.y()));
    if (twice)
        QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, at);
    else
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at);
}

void Monkey::onPopup(QWidget* popup) {
    if (auto* menu = qobject_cast<QMenu*>(popup); menu && chance(0.5)) {
        std::vector<QAction*> actions;
        for (QAction* a : menu->actions())
            if (a->isVisible() && a->isEnabled() && !a->isSeparator()) actions.push_back(a);
        if (!actions.empty()) {
            QAction* a = actions[static_cast<size_t>(pick(static_cast<int>(actions.size())))];
            note("menu item \"" + a->text().toStdString() + "\"");
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(a).center());
            return;
        }
    }
    if (chance(0.4)) {
        if (auto* view = popup->findChild<QAbstractItemView*>(); view && usable(view->viewport())) {
            const QPoint at = pointIn(view->viewport()->rect(), pick(100000), pick(100000));
            note("click pop-up list " + describe(popup));
            QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
            return;
        }
    }
    static const Key keys[] = {{Qt::Key_Down, Qt::NoModifier, "Down", 0},
                               {Qt::Key_Up, Qt::NoModifier, "Up", 0},
                               {Qt::Key_Return, Qt::NoModifier, "Enter", 0},
                               {Qt::Key_Escape, Qt::NoModifier, "Esc", 0},
                               {Qt::Key_Right, Qt::NoModifier, "Right", 0}};
    const Key& k = keys[pick(5)];
    QWidget* target = popup->focusWidget() ? popup->focusWidget() : popup;
    note(std::string("key ") + k.name + " -> pop-up " + describe(popup));
    QTest::keyClick(target, static_cast<Qt::Key>(k.key), k.mods);
}

void Monkey::answerBox(QMessageBox* box, bool random) {
    const std::string text = box->text().toStdString();
    const QList<QAbstractButton*> buttons = box->buttons();
    QAbstractButton* button = nullptr;
    if (random && chance(0.15)) {
        static const Key keys[] = {{Qt::Key_Return, Qt::NoModifier, "Enter", 0},
                                   {Qt::Key_Escape, Qt::NoModifier, "Esc", 0},
                                   {Qt::Key_Space, Qt::NoModifier, "Space", 0},
                                   {Qt::Key_Tab, Qt::NoModifier, "Tab", 0}};
        const Key& k = keys[pick(4)];
        QWidget* target = QApplication::focusWidget() && box->isAncestorOf(QApplication::focusWidget())
                              ? QApplication::focusWidget()
                              : box;
        note(std::string("box \"") + text + "\": key " + k.name);
        QTest::keyClick(target, static_cast<Qt::Key>(k.key), k.mods);
        return;
    }
    if (random && !buttons.isEmpty()) {
        button = buttons[pick(static_cast<int>(buttons.size()))];
    } else {
        for (QAbstractButton* b : buttons)
            if (b->text() == QStringLiteral("아니요")) button = b;
        if (!button) button = box->escapeButton();
        if (!button) button = box->defaultButton();
        if (!button && !buttons.isEmpty()) button = buttons.front();
    }
    if (!button) {
        note(std::string("box \"") + text + "\": closed");
        box->close();
        return;
    }
    note(std::string("box \"") + text + "\": " + button->text().toStdString());
    button->click();
}

void Monkey::answerFileDialog(QFileDialog* dialog) {
    const std::string title = dialog->windowTitle().toStdString();
    const bool save = dialog->acceptMode() == QFileDialog::AcceptSave;
    if (chance(0.4)) {
        note("file dialog \"" + title + "\": cancelled");
        dialog->reject();
        return;
    }
    std::string path;
    if (save && (options_.openFiles.empty() || chance(0.7))) {
        std::string suffix = dialog->defaultSuffix().toStdString();
        path = (std::filesystem::path(options_.saveFolder) /
                ("저장 " + std::to_string(++saved_) + (suffix.empty() ? "" : "." + suffix)))
                   .string();
    } else if (!options_.openFiles.empty()) {
        path = options_.openFiles[static_cast<size_t>(pick(static_cast<int>(options_.openFiles.size())))];
    } else {
        path = (std::filesystem::path(options_.saveFolder) / "없는 파일.mdb").string();
    }
    note("file dialog \"" + title + "\": " + path);
    dialog->selectFile(QString::fromStdString(path));
    static_cast<QDialog*>(dialog)->accept();  // QFileDialog's own accept(): checks as OK does
}

}  // namespace ruvanta::ui::test
