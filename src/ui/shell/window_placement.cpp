#include "ui/shell/window_placement.h"

#include <QGuiApplication>
#include <QScreen>

#include "shell/numbers.h"
#include "shell/startup.h"

namespace ruvanta::ui {
namespace {

const char* const kKeys[4] = {"왼쪽", "위쪽", "너비", "높이"};

double dpiOf(const QWidget& w) {
    const int dpi = w.logicalDpiX();
    return dpi > 0 ? dpi : 96.0;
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
        if (stored && isNumeric(*stored)) values[i] = static_cast<int>(valueOf(*stored));
    }
    Placement p{values[0], values[1], values[2], values[3]};
    if (QScreen* screen = screenOf(window)) {
        const QSize size = screen->geometry().size();
        p = clampPlacement(p, pixelsToTwips(size.width(), dpi), pixelsToTwips(size.height(), dpi));
    }
    window.setGeometry(twipsToPixels(p.left, dpi), twipsToPixels(p.top, dpi), twipsToPixels(p.width, dpi),
                       twipsToPixels(p.height, dpi));
}

void SaveWindowPlacement(QWidget& window, SettingsStore& store, const std::string& name) {
    const double dpi = dpiOf(window);
    const QRect r = (window.isMaximized() || window.isMinimized() || window.isFullScreen())
                        ? window.normalGeometry()
                        : window.geometry();
    const int values[4] = {pixelsToTwips(r.x(), dpi), pixelsToTwips(r.y(), dpi),
                           pixelsToTwips(r.width(), dpi), pixelsToTwips(r.height(), dpi)};
    for (int i = 0; i < 4; ++i) store.write(name, kKeys[i], std::to_string(values[i]));
}

}  // namespace ruvanta::ui
