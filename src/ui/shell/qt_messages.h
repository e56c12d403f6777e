#pragma once
// Messages shown with Qt: message boxes with Korean buttons, file dialogs, the busy
// pointer.
#include <QPointer>
#include <QWidget>

#include "shell/messages.h"

namespace ruvanta::ui {

class QtMessages : public Messages {
public:
    explicit QtMessages(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }

    void show(const std::string& text, Icon icon, const std::string& title = kAppTitle) override;
    Answer ask(const std::string& text, Buttons buttons, Answer defaultAnswer, Icon icon = Icon::Question,
               const std::string& title = kAppTitle) override;
    std::optional<std::string> chooseOpenFile(const FileRequest& request) override;
    std::optional<std::string> chooseSaveFile(const FileRequest& request) override;
    void beep() override;
    void setBusy(bool on) override;
    void processEvents() override;

private:
    // The window a dialog belongs to: an open modal dialog, else the given parent.
    QWidget* owner() const;
    std::optional<std::string> chooseFile(const FileRequest& request, bool save);
    QPointer<QWidget> parent_;
    int busyDepth_ = 0;
};

}  // namespace ruvanta::ui
