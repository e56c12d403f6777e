#pragma once
// What the main window asks of a work window (feeding stages, composition table, ration
// calculation): whether it may close, and the commands the main menu forwards to it.
// A work window is a QWidget that also derives from WorkWindow and from the command
// interfaces it serves; the main window finds them with dynamic_cast.
#include "shell/close_reason.h"

namespace ruvanta::ui {

class WorkWindow {
public:
    virtual ~WorkWindow() = default;
    // Asked before the window closes; true lets it close, false keeps it open (for example
    // when the user answers Cancel to the question about unsaved changes). The window's
    // core model answers the same question with the same polarity.
    virtual bool queryClose(CloseReason reason) = 0;
};

// 인쇄 of the File menu.
class PrintCommand {
public:
    virtual ~PrintCommand() = default;
    virtual void cmd인쇄_Click() = 0;
};

// 배합 지시서 of the File menu (beside 인쇄).
class MixingSheetCommand {
public:
    virtual ~MixingSheetCommand() = default;
    virtual void cmd배합_지시서_Click() = 0;
};

// The 원료 menu, shown while the composition table window is open.
class IngredientCommands {
public:
    virtual ~IngredientCommands() = default;
    virtual void cmd원료_추가_Click() = 0;
    virtual void cmd원료_복제_Click() = 0;
    virtual void cmd원료명_수정_Click() = 0;
    virtual void cmd원료_삭제_Click() = 0;
};

// The 축군 menu, used as a pop-up menu by the ration window.
class GroupCommands {
public:
    virtual ~GroupCommands() = default;
    virtual void cmd축군_추가_Click() = 0;
    virtual void cmd축군_다른_이름으로_저장_Click() = 0;
    virtual void cmd축군명_수정_Click() = 0;
    virtual void cmd축군_삭제_Click() = 0;
};

}  // namespace ruvanta::ui
