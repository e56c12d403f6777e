#pragma once
// The save of a work window's pending changes, in one way for every window: when the engine
// refuses the commit (another program holds the file past the busy timeout, the disk is
// full), the reason is shown in Korean and the caller learns that nothing was saved. The
// window then stays open with its changes pending, so the user can try again.
#include <functional>

#include "shell/messages.h"

namespace ruvanta {

// The first line of the message shown when a save of pending changes fails.
inline constexpr const char* kMsgSaveFailed = "변경된 자료를 저장하지 못했습니다.";

// Runs `commit`; true when it returned. An exception is reported as described above and
// gives false.
bool commitOrReport(const std::function<void()>& commit, Messages& messages);

}  // namespace ruvanta
