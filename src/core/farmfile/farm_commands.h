#pragma once
// The File-menu commands that change which farm file is open: new farm, open, close,
// save as, and a recent-file entry. Headless: file dialogs are questions through
// Messages::chooseOpenFile / chooseSaveFile, and closing the open work window is the
// caller's callback.
#include <functional>
#include <string>

#include "farmfile/farm_db.h"
#include "shell/messages.h"

namespace ruvanta {

struct FarmCommandContext {
    FarmDb& farm;
    Messages& messages;
    // Asks the open work window to close (mdiClose); returns false when it refuses.
    // Empty: no work window is open.
    std::function<bool()> mdiClose;
};

enum class FarmCommandStatus {
    Done,       // the command ran to its end
    Cancelled,  // the user cancelled a dialog or answered No, or a work window refused
    Failed,     // a step failed after showing its message
};

struct FarmCommandResult {
    FarmCommandStatus status = FarmCommandStatus::Done;
    // The farm file this command left open (for the recent-file list and the caption);
    // empty when the command opened none.
    std::string openedPath;
};

// The dialogs' file type.
inline constexpr const char* kFarmFileFilter = "Ruvanta 농장 자료(*.mdb)";

// Open_File: closes the work window and the open file, checks `path` and opens it.
FarmCommandResult Open_File(FarmCommandContext& ctx, const std::string& path);

// 새 농장 등록: asks for a file name, keeps an existing file as its .dbk backup, creates the
// new farm file and opens it.
FarmCommandResult mnu새_농장_등록_Click(FarmCommandContext& ctx);

// 농장자료 열기: asks for a farm file and opens it with Open_File.
FarmCommandResult mnu농장자료_열기_Click(FarmCommandContext& ctx);

// 농장자료 닫기: closes the work window, then the farm file.
FarmCommandResult mnu농장자료_닫기_Click(FarmCommandContext& ctx);

// 농장자료 다른 이름으로 저장: copies the open file to a new name and opens the copy.
FarmCommandResult mnu농장자료_다른_이름으로_저장_Click(FarmCommandContext& ctx);

// A recent-file entry whose caption is `caption`.
enum class RecentEntryAction {
    Nothing,      // the entry is the open file: nothing happened
    CheckEntry,   // the file passed the check: give this entry the check mark (Open_File ran)
    RemoveEntry,  // the file failed the check: empty the entry's caption and save the list
};
struct RecentEntryResult {
    RecentEntryAction action = RecentEntryAction::Nothing;
    FarmCommandResult open;  // the outcome of Open_File when it ran
};
RecentEntryResult mnu최근_Click(FarmCommandContext& ctx, const std::string& caption);

}  // namespace ruvanta
