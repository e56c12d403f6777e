#pragma once
// Messages that let a window draw itself before anything is shown over it: a message box,
// a question or a file dialog then never stands over a half-drawn window, or over tables
// that still show what was there before. Everything else goes straight through.
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "shell/messages.h"

namespace ruvanta::ui {

class PaintFirstMessages : public Messages {
public:
    PaintFirstMessages(Messages& to, std::function<void()> paint) : to_(to), paint_(std::move(paint)) {}
    void setPaint(std::function<void()> paint) { paint_ = std::move(paint); }

    void show(const std::string& text, Icon icon, const std::string& title = kAppTitle) override {
        paint();
        to_.show(text, icon, title);
    }
    Answer ask(const std::string& text, Buttons buttons, Answer defaultAnswer, Icon icon = Icon::Question,
               const std::string& title = kAppTitle) override {
        paint();
        return to_.ask(text, buttons, defaultAnswer, icon, title);
    }
    std::optional<std::string> chooseOpenFile(const FileRequest& request) override {
        paint();
        return to_.chooseOpenFile(request);
    }
    std::optional<std::string> chooseSaveFile(const FileRequest& request) override {
        paint();
        return to_.chooseSaveFile(request);
    }
    void beep() override { to_.beep(); }
    void setBusy(bool on) override { to_.setBusy(on); }
    void processEvents() override { to_.processEvents(); }

private:
    void paint() {
        if (painting_ || !paint_) return;  // a message shown while painting goes straight through
        painting_ = true;
        paint_();
        painting_ = false;
    }
    Messages& to_;
    std::function<void()> paint_;
    bool painting_ = false;
};

}  // namespace ruvanta::ui
