/*
 * Carries out the File-menu commands as chains of steps over the one FarmDb in the context; each
 * step shows its own message, and the first that is refused or fails ends the command as Cancelled
 * or Failed. A command that changes the open file first asks the work window to close, then closes
 * the open file, and only then checks and opens the new one. opened() reads the outcome from
 * whether a farm is open afterwards. keepAsBackup handles a target that already exists: it refuses
 * non-regular files, asks, clears the old backup, checks the one-writer lock and moves the target
 * to its backup name.
 */
#include "farmfile/farm_commands.h"

#include <filesystem>
#include <system_error>

#include "farmfile/engine_errors.h"
#include "farmfile/farm_file.h"
#include "farmfile/farm_lock.h"
#include "shell/paths.h"

namespace fs = std::filesystem;

namespace ruvanta {
namespace {

bool exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::path(path), ec);
}

// The same file: the same text, or two names of one existing file.
bool samePath(const std::string& a, const std::string& b) {
    if (a == b) return true;
    std::error_code ec;
    // equivalent reports an error when either file is missing; together with && !ec, that counts
    // as different, so a new name that does not exist yet is never taken for the source.
    return fs::equivalent(fs::path(a), fs::path(b), ec) && !ec;
}

// An empty callback means no work window is open, which counts as closed.
bool askWorkWindowToClose(FarmCommandContext& ctx) { return !ctx.mdiClose || ctx.mdiClose(); }

FarmCommandResult result(FarmCommandStatus status) { return {status, {}}; }

FarmCommandResult opened(FarmCommandContext& ctx) {
    FarmCommandResult r;
    // The status comes from the farm's state rather than from OpenFarmFile's return, so openedPath
    // is filled exactly when a file is open.
    r.status = ctx.farm.isOpen() ? FarmCommandStatus::Done : FarmCommandStatus::Failed;
    if (ctx.farm.isOpen()) r.openedPath = ctx.farm.path;
    return r;
}

FileRequest farmFileRequest(const std::string& title) {
    FileRequest r;
    r.title = title;
    r.filter = kFarmFileFilter;
    r.defaultExt = kFarmFileExtension;
    return r;
}

enum class Replace { Proceed, Stop };

// An existing target: asks to overwrite, then keeps the old file under its backup name.
// With closeFirst the work window and the open farm file are closed before the move.
Replace keepAsBackup(FarmCommandContext& ctx, const std::string& path, bool closeFirst,
                     FarmCommandStatus& stopStatus) {
    Messages& m = ctx.messages;
    // Only a regular file is backed up and replaced: a folder, a device or a pipe is refused.
    if (const std::string problem = replaceableFileProblem(path); !problem.empty()) {
        m.show(problem, Icon::Warning);
        stopStatus = FarmCommandStatus::Failed;
        return Replace::Stop;
    }
    // Yes is this question's default button (CreateFarmFile's own question defaults to No).
    if (m.ask("자료파일(" + path + ")이 이미 있습니다.  덮어 쓸까요?", Buttons::YesNo, Answer::Yes,
              Icon::None) != Answer::Yes) {
        stopStatus = FarmCommandStatus::Cancelled;
        return Replace::Stop;
    }
    const std::string backup = backupPathOf(path);
    std::error_code ec;
    fs::remove(fs::path(backup), ec);
    // A backup that cannot be removed only warns. Proceed is returned with stopStatus untouched
    // and the target not renamed, so the caller goes on to overwrite or replace the file itself.
    if (exists(backup)) {
        m.show("기존 자료파일 백업(" + backup + ")을 삭제할 수 없습니다.", Icon::Warning);
        return Replace::Proceed;
    }
    if (closeFirst) {
        if (!askWorkWindowToClose(ctx)) {
            stopStatus = FarmCommandStatus::Cancelled;
            return Replace::Stop;
        }
        if (!CloseFarmFile(ctx.farm, m)) {
            stopStatus = FarmCommandStatus::Failed;
            return Replace::Stop;
        }
    }
    // A farm another Ruvanta has open for writing is not moved away under it.
    FarmLock probe;
    if (probe.acquire(path) == FarmLock::Result::HeldByOther) {
        m.show(farmInUseMessage(path), Icon::Warning, "자료파일 열기");
        stopStatus = FarmCommandStatus::Failed;
        return Replace::Stop;
    }
    // If the rename fails, the command stops with the system's explanation and the target stays
    // where it was.
    fs::rename(fs::path(path), fs::path(backup), ec);
    if (ec) {
        m.show(systemErrorText(ec), Icon::Warning);
        stopStatus = FarmCommandStatus::Failed;
        return Replace::Stop;
    }
    m.show("기존 자료파일은 " + backup + "로 보관됩니다.", Icon::Information);
    return Replace::Proceed;
}

}  // namespace

FarmCommandResult Open_File(FarmCommandContext& ctx, const std::string& path) {
    if (!askWorkWindowToClose(ctx)) return result(FarmCommandStatus::Cancelled);
    if (!CloseFarmFile(ctx.farm, ctx.messages)) return result(FarmCommandStatus::Failed);
    if (!CheckFarmFile(ctx.farm, path, ctx.messages)) return result(FarmCommandStatus::Failed);
    OpenFarmFile(ctx.farm, path, ctx.messages);
    return opened(ctx);
}

FarmCommandResult mnu새_농장_등록_Click(FarmCommandContext& ctx) {
    FileRequest request = farmFileRequest("새농장 등록");
    request.initialFolder = dataFolder();
    request.initialName = "새 농장";
    const auto chosen = ctx.messages.chooseSaveFile(request);
    if (!chosen) return result(FarmCommandStatus::Cancelled);
    const std::string path = *chosen;

    if (exists(path)) {
        // Done is only a starting value: keepAsBackup sets stop on every path that returns Stop.
        FarmCommandStatus stop = FarmCommandStatus::Done;
        if (keepAsBackup(ctx, path, true, stop) == Replace::Stop) return result(stop);
    }
    // These steps repeat what keepAsBackup may already have done. CloseFarmFile returns true when
    // nothing is open, and the steps are needed when no file stood at the target.
    if (!askWorkWindowToClose(ctx)) return result(FarmCommandStatus::Cancelled);
    if (!CloseFarmFile(ctx.farm, ctx.messages)) return result(FarmCommandStatus::Failed);
    // CreateFarmFile asks about overwriting only when a file still stands at path, which happens
    // after the backup warning.
    if (!CreateFarmFile(ctx.farm, path, ctx.messages)) return result(FarmCommandStatus::Failed);
    // CreateFarmFile opens the new file itself on success. Both calls here then return at once,
    // and they try again when that open failed.
    if (!CheckFarmFile(ctx.farm, path, ctx.messages)) return result(FarmCommandStatus::Failed);
    OpenFarmFile(ctx.farm, path, ctx.messages);
    return opened(ctx);
}

FarmCommandResult mnu농장자료_열기_Click(FarmCommandContext& ctx) {
    FileRequest request = farmFileRequest("농장 자료 열기");
    const std::string folder = dataFolder();
    // With a file open, the dialog starts at its full path; otherwise it starts in the data
    // folder.
    if (ctx.farm.isOpen()) {
        request.initialName = ctx.farm.path;
    } else {
        request.initialFolder = folder;
    }
    request.mustExist = true;
    const auto chosen = ctx.messages.chooseOpenFile(request);
    if (!chosen) return result(FarmCommandStatus::Cancelled);
    return Open_File(ctx, *chosen);
}

FarmCommandResult mnu농장자료_닫기_Click(FarmCommandContext& ctx) {
    if (!askWorkWindowToClose(ctx)) return result(FarmCommandStatus::Cancelled);
    if (!CloseFarmFile(ctx.farm, ctx.messages)) return result(FarmCommandStatus::Failed);
    return result(FarmCommandStatus::Done);
}

FarmCommandResult mnu농장자료_다른_이름으로_저장_Click(FarmCommandContext& ctx) {
    Messages& m = ctx.messages;
    if (!ctx.farm.isOpen()) {
        m.show("열려있는 자료파일이 없습니다.", Icon::None);
        return result(FarmCommandStatus::Failed);
    }
    (void)dataFolder();
    const std::string source = ctx.farm.path;

    std::string path;
    // The loop repeats until the user cancels or picks a name that is not the open file; picking
    // the source again shows a warning and asks once more.
    for (;;) {
        FileRequest request = farmFileRequest("다른 이름으로 저장");
        request.initialName = source;
        const auto chosen = m.chooseSaveFile(request);
        if (!chosen) return result(FarmCommandStatus::Cancelled);
        if (!samePath(*chosen, source)) {
            path = *chosen;
            break;
        }
        m.show("자료파일(" + *chosen + ")의 이름을 원본과 다르게 입력하세요.", Icon::Warning);
    }

    if (exists(path)) {
        FarmCommandStatus stop = FarmCommandStatus::Done;
        if (keepAsBackup(ctx, path, false, stop) == Replace::Stop) return result(stop);
    }
    if (!askWorkWindowToClose(ctx)) return result(FarmCommandStatus::Cancelled);
    // The source is closed before copying, so no connection of this program is on it during the
    // copy.
    if (!CloseFarmFile(ctx.farm, m)) return result(FarmCommandStatus::Failed);
    m.processEvents();

    std::error_code ec;
    // overwrite_existing covers a target that is still there after a backup that could not be
    // removed.
    fs::copy_file(fs::path(source), fs::path(path), fs::copy_options::overwrite_existing, ec);
    if (ec) {
        m.show(systemErrorText(ec), Icon::Warning);
        return result(FarmCommandStatus::Failed);
    }
    // A copy that fails the check is not opened and the farm stays closed. The message below is
    // still shown, and opened() then reports Failed.
    if (CheckFarmFile(ctx.farm, path, m)) OpenFarmFile(ctx.farm, path, m);
    m.show("자료파일을 " + path + "으로 복사하여 저장하였습니다.", Icon::Warning);
    return opened(ctx);
}

RecentEntryResult mnu최근_Click(FarmCommandContext& ctx, const std::string& caption) {
    RecentEntryResult r;
    // Clicking the entry of the open file does nothing: action stays Nothing, and open keeps its
    // default of Done with an empty path.
    if (ctx.farm.isOpen() && caption == ctx.farm.path) return r;
    // The check runs before anything is closed, so a missing or foreign file leaves the open farm
    // as it is and only asks for the entry's removal.
    if (CheckFarmFile(ctx.farm, caption, ctx.messages)) {
        r.action = RecentEntryAction::CheckEntry;
        r.open = Open_File(ctx, caption);
    } else {
        r.action = RecentEntryAction::RemoveEntry;
    }
    return r;
}

}  // namespace ruvanta
