/*
 * Writes a file's new content into a temporary file beside it and renames that file over the
 * target only after the data is synced and closed. A ReplacingFile is used in order: open, then
 * write (or a library filling temporaryPath()), then commit. Any failed step removes the temporary
 * file, and so does the destructor when commit never succeeded. fileErrorText turns errno values
 * into messages that end with the system text.
 */
#include "shell/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace ruvanta {
namespace {

std::string withError(const std::string& what, int errorNumber) {
    return what + "\n" + fileErrorText(errorNumber);
}

}  // namespace

std::string fileErrorText(int errorNumber) {
    std::string why;
    switch (errorNumber) {
        case ENOSPC:
            why = "디스크에 남은 공간이 없습니다.";
            break;
        case EDQUOT:
            why = "디스크 사용 할당량을 넘었습니다.";
            break;
        case EFBIG:
            why = "파일이 허용된 크기를 넘습니다.";
            break;
        case EACCES:
        case EPERM:
            why = "쓰기 권한이 없습니다.";
            break;
        case EROFS:
            why = "읽기 전용 장치입니다.";
            break;
        case ENOENT:
        case ENOTDIR:
            why = "폴더가 없습니다.";
            break;
        case EISDIR:
            why = "같은 이름의 폴더가 있습니다.";
            break;
        case EIO:
            why = "장치에서 입출력 오류가 났습니다.";
            break;
        default:
            why = "파일을 쓸 수 없습니다.";
            break;
    }
    // Every message, including the general one for unlisted numbers, carries the system's own text
    // in brackets.
    return why + " (" + std::strerror(errorNumber) + ")";
}

ReplacingFile::ReplacingFile(std::string target) : target_(std::move(target)) {}

ReplacingFile::~ReplacingFile() {
    // Without a successful commit the temporary file is removed, so an abandoned or failed
    // replacement leaves only the old file.
    if (!committed_) discard();
}

void ReplacingFile::discard() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    if (!temp_.empty()) unlink(temp_.c_str());
    temp_.clear();
}

bool ReplacingFile::open(std::string& error) {
    // Calling open again drops any temporary file from an earlier open.
    discard();
    committed_ = false;
    struct stat st {};
    mode_t mode = 0666;  // narrowed by the umask, as any new file is
    if (lstat(target_.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode)) {
            // A link stays a link: what it points to is replaced.
            std::error_code ec;
            const fs::path resolved = fs::weakly_canonical(target_, ec);
            // The link's destination becomes the target, so the rename replaces that file and
            // keeps the link. If resolution fails, target_ keeps the link's own path.
            if (!ec) target_ = resolved.string();
            // A dangling link is treated as a regular file with default permissions.
            if (stat(target_.c_str(), &st) != 0) st.st_mode = S_IFREG | 0666;
        }
        if (!S_ISREG(st.st_mode)) {
            error = "같은 이름으로 일반 파일이 아닌 것(폴더, 장치 등)이 있어 저장할 수 없습니다.";
            return false;
        }
        // An existing file's permission bits, including the special bits, are taken for the new
        // file.
        mode = st.st_mode & 07777;
    }
    const fs::path target(target_);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    static std::atomic<unsigned> counter{0};
    // O_EXCL makes an existing name fail with EEXIST. The loop then tries a new name (a new
    // counter value and tick) up to 100 times, and any other error stops at once.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto tick = std::chrono::steady_clock::now().time_since_epoch().count();
        const std::string name = "." + target.filename().string() + "." + std::to_string(getpid()) + "-" +
                                 std::to_string(counter++) + "-" + std::to_string(tick % 100000) + ".tmp";
        // The temporary file sits in the target's own folder, so the rename stays on one file
        // system.
        const std::string path = (folder / name).string();
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) {
            fd_ = fd;
            temp_ = path;
            // An existing file keeps its permissions (the umask may have narrowed them).
            if (mode != 0666) fchmod(fd_, mode);
            return true;
        }
        if (errno != EEXIST) {
            error = withError("파일을 만들 수 없습니다.", errno);
            return false;
        }
    }
    error = withError("파일을 만들 수 없습니다.", EEXIST);
    return false;
}

bool ReplacingFile::write(std::string_view bytes, std::string& error) {
    if (fd_ < 0) {
        error = withError("파일을 쓸 수 없습니다.", EBADF);
        return false;
    }
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        // An interrupted write is retried. A partial write removes the bytes already written and
        // loops for the rest.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that returns 0 is reported as a full disk.
            error = withError("파일을 쓰는 도중 오류가 났습니다.", n < 0 ? errno : ENOSPC);
            discard();
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool ReplacingFile::commit(std::string& error) {
    if (fd_ < 0) {
        error = withError("파일을 쓸 수 없습니다.", EBADF);
        return false;
    }
    // Data that the kernel could not write back shows up here at the latest.
    if (fsync(fd_) != 0) {
        error = withError("파일을 쓰는 도중 오류가 났습니다.", errno);
        discard();
        return false;
    }
    const int fd = fd_;
    // fd_ is cleared before close, so discard() after a failed close does not close the descriptor
    // a second time.
    fd_ = -1;
    if (close(fd) != 0) {
        error = withError("파일을 쓰는 도중 오류가 났습니다.", errno);
        discard();
        return false;
    }
    // The rename replaces the target in one step. Until then the old file is unchanged.
    if (rename(temp_.c_str(), target_.c_str()) != 0) {
        error = withError("파일을 저장할 수 없습니다.", errno);
        discard();
        return false;
    }
    // committed_ is set as soon as the rename succeeds, so a later failure cannot remove the saved
    // file. The folder sync that follows is not checked.
    committed_ = true;
    // The rename itself reaches the disk with the folder.
    const fs::path target(target_);
    const std::string folder = target.has_parent_path() ? target.parent_path().string() : ".";
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    temp_.clear();
    return true;
}

bool replaceFileContents(const std::string& path, std::string_view bytes, std::string& error) {
    ReplacingFile file(path);
    // Each step runs only if the one before it succeeded. After a failure, `error` holds the first
    // reason and the destructor cleans up.
    return file.open(error) && file.write(bytes, error) && file.commit(error);
}

}  // namespace ruvanta
