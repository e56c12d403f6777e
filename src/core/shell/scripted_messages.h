#pragma once
// A Messages implementation driven by a script: it records everything shown or asked
// and answers questions and file dialogs from queues. Used by the tests and by the
// command-line tool (which fills the queues from its flags).
#include <deque>
#include <string>
#include <vector>

#include "shell/messages.h"

namespace ruvanta {

struct RecordedMessage {
    std::string text;
    Icon icon = Icon::None;
    std::string title;
    bool question = false;
    Buttons buttons = Buttons::Ok;
    Answer defaultAnswer = Answer::Ok;
};

class ScriptedMessages : public Messages {
public:
    void show(const std::string& text, Icon icon, const std::string& title = kAppTitle) override;
    Answer ask(const std::string& text, Buttons buttons, Answer defaultAnswer, Icon icon = Icon::Question,
               const std::string& title = kAppTitle) override;
    std::optional<std::string> chooseOpenFile(const FileRequest& request) override;
    std::optional<std::string> chooseSaveFile(const FileRequest& request) override;
    void beep() override { ++beeps; }
    void setBusy(bool on) override {
        busy = on;
        if (on) ++busyCount;
    }
    void processEvents() override { ++eventPumps; }

    // Script: answers taken in order; an empty queue answers with the question's default
    // and cancels file dialogs.
    std::deque<Answer> answers;
    std::deque<std::optional<std::string>> files;

    // Record.
    std::vector<RecordedMessage> log;
    std::vector<FileRequest> fileRequests;
    int beeps = 0;
    int busyCount = 0;
    int eventPumps = 0;
    bool busy = false;

    // The texts shown or asked, in order.
    std::vector<std::string> texts() const;
    const std::string& lastText() const;
    void clear();
};

}  // namespace ruvanta
