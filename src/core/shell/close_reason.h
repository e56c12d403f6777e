#pragma once
// Why a window is being closed, and the one answer every window gives: `queryClose`
// returns true when the window may close, false to keep it open (for example when the
// user answers Cancel to the question about unsaved changes). Window models and the Qt
// windows over them use this type and this polarity alike.

namespace ruvanta {

enum class CloseReason {
    User,     // the window's own close button or its frame's close box
    Program,  // the main window needs it gone (another window, a file command, the end)
    System,   // the session is ending: no question may stop it
};

}  // namespace ruvanta
