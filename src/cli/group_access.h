#pragma once
// How solve and report come to one group: as the ration window does, and for reading without
// choosing it in the group list, so the farm's recent group stays as it is.
#include <string>

#include "formulation/ration_window_model.h"

namespace ruvanta::cli {

// What the window does on its first activation, without choosing a group: the kinds, the
// requirement items and the group list, with `group` as the list's entry. False, after
// telling `w`'s messages, when the farm has no group of that name.
bool findGroup(RationWindowModel& w, const std::string& group);

// Loads the group findGroup found, writing nothing (not even the recent group).
void loadGroupForReading(RationWindowModel& w);

}  // namespace ruvanta::cli
