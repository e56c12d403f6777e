/*
 * Records each Messages call and answers it from the script queues, in the order the answers were
 * queued.
 */
#include "shell/scripted_messages.h"

namespace ruvanta {

void ScriptedMessages::show(const std::string& text, Icon icon, const std::string& title) {
    // A plain message is logged with question false, and Ok as placeholder buttons and answer.
    log.push_back({text, icon, title, false, Buttons::Ok, Answer::Ok});
}

Answer ScriptedMessages::ask(const std::string& text, Buttons buttons, Answer defaultAnswer, Icon icon,
                             const std::string& title) {
    log.push_back({text, icon, title, true, buttons, defaultAnswer});
    if (answers.empty()) return defaultAnswer;
    Answer a = answers.front();
    answers.pop_front();
    return a;
}

std::optional<std::string> ScriptedMessages::chooseOpenFile(const FileRequest& request) {
    fileRequests.push_back(request);
    // A queued nullopt also cancels, so a script can cancel one dialog and answer the next.
    if (files.empty()) return std::nullopt;
    auto f = files.front();
    files.pop_front();
    return f;
}

std::optional<std::string> ScriptedMessages::chooseSaveFile(const FileRequest& request) {
    // Save dialogs share the file queue and the request record with open dialogs.
    return chooseOpenFile(request);
}

std::vector<std::string> ScriptedMessages::texts() const {
    std::vector<std::string> out;
    out.reserve(log.size());
    for (const auto& m : log) out.push_back(m.text);
    return out;
}

const std::string& ScriptedMessages::lastText() const {
    static const std::string empty;
    // The returned reference stays valid only until the log changes.
    return log.empty() ? empty : log.back().text;
}

void ScriptedMessages::clear() {
    log.clear();
    fileRequests.clear();
    answers.clear();
    files.clear();
    beeps = busyCount = eventPumps = 0;
    busy = false;
}

}  // namespace ruvanta
