/*
 * The ration window's group list commands: add, rename, delete and save under another name. Each
 * holds a ChangeNotice::Operation for its whole run, refuses without a chosen group or settles
 * unsaved edits first as it needs, asks for a name through the dialog, and calls the group_manage
 * function on the farm's database. An exception is shown with engineErrorText and ends the
 * command; on success the group list is filled again with the new or renamed group chosen, or none
 * after a delete.
 */
#include "formulation/group_commands.h"

#include <exception>

#include "farmfile/engine_errors.h"
#include "formulation/group_manage.h"
#include "shell/messages.h"

namespace ruvanta {

namespace {

// The title every "no group" message of a command bears; false when the command may go on.
bool refuseWithoutGroup(RationWindowModel& w, const char* title) {
    // An empty list and no choice get different messages; either refuses (returns true).
    if (w.groups.empty()) {
        w.messages().show("등록된 축군이 없습니다.", Icon::Warning, title);
        return true;
    }
    if (w.chosenGroup().empty()) {
        w.messages().show("먼저 축군을 선택하십시오.", Icon::Warning, title);
        return true;
    }
    return false;
}

// The save question of add and save-as; false when cancelled or when the save failed.
bool settleUnsaved(RationWindowModel& w) {
    // Yes saves and passes on the save's result; No clears the unsaved flag and goes on without
    // saving.
    if (!w.ws.unsaved) return true;
    Answer a = w.askSave("현재축군의 변경된 자료를 저장할까요?");
    if (a == Answer::Cancel) return false;
    if (a == Answer::Yes) return w.cmd저장_Click();  // a failed save stops the command
    w.ws.unsaved = false;
    return true;
}

}  // namespace

void cmd축군_추가_Click(RationWindowModel& w, const GroupNameDialog& dialog) {
    const ChangeNotice::Operation operation(w.changed);
    if (!settleUnsaved(w)) return;
    auto name = dialog("축군 추가", "");
    if (!name) return;
    try {
        addGroup(w.farm().db(), *name);
    } catch (const std::exception& e) {
        w.messages().show(std::string("축군 추가:") + engineErrorText(e), Icon::Error);
        return;
    }
    // Pending events are processed before the group list is filled again.
    w.messages().processEvents();
    w.fill축군목록(*name);
    // A new group starts in the parameter table.
    w.focus = RationControl::ParamTable;
}

void cmd축군명_수정_Click(RationWindowModel& w, const GroupNameDialog& dialog) {
    const ChangeNotice::Operation operation(w.changed);
    if (refuseWithoutGroup(w, "축군명 수정")) return;
    std::string old = w.chosenGroup();
    auto name = dialog("축군명 수정", old);
    // A cancelled dialog or the unchanged name does nothing.
    if (!name || *name == old) return;
    try {
        renameGroup(w.farm().db(), old, *name);
    } catch (const std::exception& e) {
        w.messages().show(std::string("축군명 수정:") + engineErrorText(e), Icon::Error);
        return;
    }
    w.fill축군목록(*name);
}

void cmd축군_삭제_Click(RationWindowModel& w) {
    const ChangeNotice::Operation operation(w.changed);
    if (refuseWithoutGroup(w, "축군명 삭제")) return;
    std::string name = w.chosenGroup();
    if (w.messages().ask("축군(" + name + ")을 삭제하시겠습니까?", Buttons::YesNo, Answer::No, Icon::None,
                         "축군 삭제") != Answer::Yes)
        return;
    // Cleared before the delete, and it stays cleared even when deleteGroup throws.
    w.ws.unsaved = false;
    try {
        deleteGroup(w.farm().db(), name);
    } catch (const std::exception& e) {
        w.messages().show(std::string("축군 삭제:") + engineErrorText(e), Icon::Error);
        return;
    }
    // Filled again with no group chosen, as the deleted one is gone.
    w.fill축군목록("");
}

void cmd축군_다른_이름으로_저장_Click(RationWindowModel& w, const GroupNameDialog& dialog) {
    const ChangeNotice::Operation operation(w.changed);
    if (refuseWithoutGroup(w, "축군 다른이름으로 저장")) return;
    if (!settleUnsaved(w)) return;
    std::string old = w.chosenGroup();
    auto name = dialog("축군 다른이름으로 저장", old);
    // Asks again, with an empty default, until a different name is given or the dialog is
    // cancelled.
    while (true) {
        if (!name) return;
        if (*name != old) break;
        w.messages().show("현재축군과 다른 축군명을 입력하세요.", Icon::Warning);
        name = dialog("축군명 입력", "");
    }
    try {
        copyGroup(w.farm().db(), old, *name);
    } catch (const std::exception& e) {
        w.messages().show(std::string("축군 다른이름으로 저장:") + engineErrorText(e), Icon::Error);
        return;
    }
    w.fill축군목록(*name);
}

}  // namespace ruvanta
