#pragma once
// The one way the core talks to the user: messages, questions, file choices, the
// busy pointer. The desktop program answers with dialogs, the tests with a script,
// the command-line tool from its flags.
#include <optional>
#include <string>

namespace ruvanta {

inline constexpr const char* kAppTitle = "Ruvanta";

enum class Icon { None, Information, Warning, Error, Question };
enum class Buttons { Ok, YesNo, YesNoCancel };
enum class Answer { Ok, Yes, No, Cancel };

struct FileRequest {
    std::string title;              // dialog title
    std::string initialFolder;      // folder shown first
    std::string initialName;        // file name proposed
    std::string filter;             // e.g. "Ruvanta 농장 자료(*.mdb)"
    std::string defaultExt;         // e.g. "mdb"
    bool mustExist = false;         // open: the file must exist
    bool confirmOverwrite = false;  // save: ask before replacing
};

class Messages {
public:
    virtual ~Messages() = default;
    // A message box with one OK button.
    virtual void show(const std::string& text, Icon icon, const std::string& title = kAppTitle) = 0;
    // A question; returns the answer chosen (the default on Enter).
    virtual Answer ask(const std::string& text, Buttons buttons, Answer defaultAnswer,
                       Icon icon = Icon::Question, const std::string& title = kAppTitle) = 0;
    // File dialogs: the chosen full path, or nothing when cancelled.
    virtual std::optional<std::string> chooseOpenFile(const FileRequest& request) = 0;
    virtual std::optional<std::string> chooseSaveFile(const FileRequest& request) = 0;
    virtual void beep() = 0;
    virtual void setBusy(bool on) = 0;
    // Let pending window messages run (repaint) during long work.
    virtual void processEvents() = 0;
};

// Shows the busy pointer for the lifetime of the guard.
class BusyGuard {
public:
    explicit BusyGuard(Messages& messages) : messages_(messages) { messages_.setBusy(true); }
    ~BusyGuard() { messages_.setBusy(false); }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

private:
    Messages& messages_;
};

}  // namespace ruvanta
