#include "ui/shell/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <vector>

#include "shell/numbers.h"
#include "shell/startup.h"

namespace ruvanta::ui {
namespace {

const char* const kKeys[4] = {"왼쪽", "위쪽", "너비", "높이"};

double dpiOf(const QWidget& w) {
    const int dpi = w.logicalDpiX();
    return dpi > 0 ? dpi : 96.0;
}

// A title bar's height when the window system has not told us yet (before the first show).
constexpr int kAssumedTitleHeight = 32;

// The window system's frame around the window (zero before the window is shown).
QMargins frameMargins(const QWidget& w) {
    const QRect inner = w.geometry(), outer = w.frameGeometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

QScreen* screenOf(const QWidget& w) {
    if (QScreen* s = w.screen()) return s;
    return QGuiApplication::primaryScreen();
}

}  // namespace

void RestoreWindowPlacement(QWidget& window, const SettingsStore& store, const std::string& name) {
    const double dpi = dpiOf(window);
    const QRect now = window.geometry();
    int values[4] = {pixelsToTwips(now.x(), dpi), pixelsToTwips(now.y(), dpi),
                     pixelsToTwips(now.width(), dpi), pixelsToTwips(now.height(), dpi)};
    for (int i = 0; i < 4; ++i) {
        const auto stored = store.read(name, kKeys[i]);
        if (const std::optional<double> v = stored ? parseNumber(*stored) : std::nullopt)
            values[i] = static_cast<int>(*v);
    }
    Placement p{values[0], values[1], values[2], values[3]};
    if (QScreen* screen = screenOf(window)) {
        const QSize size = screen->geometry().size();
        p = clampPlacement(p, pixelsToTwips(size.width(), dpi), pixelsToTwips(size.height(), dpi));
    }
    // Left and top place the window's frame, title bar included; the title bar must end up
    // where the user can grab it, whatever the screens' arrangement and panels.
    const QMargins frame = frameMargins(window);
    Placement px{twipsToPixels(p.left, dpi), twipsToPixels(p.top, dpi), twipsToPixels(p.width, dpi),
                 twipsToPixels(p.height, dpi)};
    std::vector<Placement> screens;
    for (QScreen* s : QGuiApplication::screens()) {
        const QRect a = s->availableGeometry();
        screens.push_back({a.x(), a.y(), a.width(), a.height()});
    }
    const int titleHeight = std::max(frame.top(), kAssumedTitleHeight);
    const Placement outer = keepTitleBarReachable(
        {px.left, px.top, px.width + frame.left() + frame.right(), px.height + frame.top() + frame.bottom()},
        screens, titleHeight);
    window.move(outer.left, outer.top);
    window.resize(px.width, px.height);
}

void SaveWindowPlacement(QWidget& window, SettingsStore& store, const std::string& name) {
    const double dpi = dpiOf(window);
    const bool normal = !(window.isMaximized() || window.isMinimized() || window.isFullScreen());
    const QRect r = normal ? window.geometry() : window.normalGeometry();
    // The frame's position: the inner area less the frame around it.
    const QMargins frame = frameMargins(window);
    const int values[4] = {pixelsToTwips(r.x() - frame.left(), dpi), pixelsToTwips(r.y() - frame.top(), dpi),
                           pixelsToTwips(r.width(), dpi), pixelsToTwips(r.height(), dpi)};
    for (int i = 0; i < 4; ++i) store.write(name, kKeys[i], std::to_string(values[i]));
}

}  // namespace ruvanta::ui
