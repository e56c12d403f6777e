#pragma once
// The group menu of the ration window: the group operations wrapped with the name dialog,
// the save question and the refill of the group list.
#include <functional>
#include <optional>
#include <string>

#include "formulation/ration_window_model.h"

namespace ruvanta {

// The group name dialog: shown with a caption and a starting name; gives the accepted
// name, or nothing when cancelled. The dialog itself refuses empty, too long and taken names.
using GroupNameDialog =
    std::function<std::optional<std::string>(const std::string& caption, const std::string& name)>;

// The commands of the group menu.
void cmd축군_추가_Click(RationWindowModel& w, const GroupNameDialog& dialog);
void cmd축군명_수정_Click(RationWindowModel& w, const GroupNameDialog& dialog);
void cmd축군_삭제_Click(RationWindowModel& w);
void cmd축군_다른_이름으로_저장_Click(RationWindowModel& w, const GroupNameDialog& dialog);

}  // namespace ruvanta
