#include "farmfile/farm_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace ruvanta {
namespace {

// The byte of the farm file that marks its writer: far past the engine's own lock bytes
// (around 1 GiB) and past any size a farm file reaches.
constexpr off_t kWriterByte = off_t{1} << 46;

std::string hostName() {
    char buf[256] = {};
    if (gethostname(buf, sizeof buf - 1) != 0) return {};
    return buf;
}

// The full name of the farm file, so that two spellings of one path share one lock file.
std::string canonicalFarmPath(const std::string& farmPath) {
    std::error_code ec;
    std::filesystem::path p =
        std::filesystem::weakly_canonical(std::filesystem::absolute(std::filesystem::path(farmPath), ec), ec);
    if (ec) return farmPath;
    return p.string();
}

// "pid 1234 @ host" from a lock file's first two lines; "?" when they say nothing.
std::string ownerOf(const std::string& lockPath) {
    std::ifstream in(lockPath);
    std::string pid, host;
    if (!in || !std::getline(in, pid) || pid.empty()) return "?";
    std::getline(in, host);
    return "pid " + pid + (host.empty() ? std::string() : " @ " + host);
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether `fd` still is the file at `path` (not one unlinked or replaced meanwhile).
bool stillAt(int fd, const std::string& path) {
    struct stat open {
    }, named{};
    return fstat(fd, &open) == 0 && stat(path.c_str(), &named) == 0 && sameFile(open, named);
}

void closeFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

}  // namespace

std::string FarmLock::lockPathOf(const std::string& farmPath) {
    return canonicalFarmPath(farmPath) + ".lock";
}

FarmLock::Result FarmLock::lockFarmFile(const std::string& farmPath) {
    // A farm file replaced since it was locked (a new farm over an old one) is locked anew.
    if (farmFd_ >= 0 && stillAt(farmFd_, farmPath)) return Result::Acquired;
    closeFd(farmFd_);
    // O_NONBLOCK: a FIFO under the farm's name must not stop us here.
    const int fd = ::open(farmPath.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return Result::Failed;  // missing (not created yet) or not writable: nothing to mark
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return Result::Failed;
    }
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = kWriterByte;
    fl.l_len = 1;
    if (fcntl(fd, F_OFD_SETLK, &fl) != 0) {
        const int err = errno;
        ::close(fd);
        if (err == EAGAIN || err == EACCES) return Result::HeldByOther;
        return Result::Failed;
    }
    farmFd_ = fd;
    return Result::Acquired;
}

FarmLock::Result FarmLock::acquire(const std::string& farmPath) {
    const std::string wanted = lockPathOf(farmPath);
    if (held() && lockPath_ == wanted) {
        if (lockFarmFile(farmPath) == Result::HeldByOther) {
            owner_ = "?";
            return Result::HeldByOther;
        }
        return Result::Acquired;
    }
    release();
    owner_.clear();
    error_.clear();

    // The lock file. A holder removes it while still holding it, so a lock taken on a file
    // that is no longer the one under the name is let go and the name tried again.
    int fd = -1;
    for (int attempt = 0; attempt < 8; ++attempt) {
        fd = ::open(wanted.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd < 0) break;
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int err = errno;
            ::close(fd);
            fd = -1;
            if (err == EWOULDBLOCK) {
                owner_ = ownerOf(wanted);
                return Result::HeldByOther;
            }
            errno = err;
            break;
        }
        if (stillAt(fd, wanted)) break;
        ::close(fd);
        fd = -1;
        errno = EAGAIN;
    }
    if (fd < 0) error_ = std::strerror(errno);

    lockFd_ = fd;
    lockPath_ = wanted;
    farmPath_ = farmPath;
    const Result farmFile = lockFarmFile(farmPath);
    if (farmFile == Result::HeldByOther) {
        release();
        owner_ = ownerOf(wanted);
        return Result::HeldByOther;
    }
    if (lockFd_ < 0 && farmFd_ < 0) {
        release();
        return Result::Failed;
    }
    if (lockFd_ >= 0) {
        // Who holds it, for the in-use message of the next one who tries.
        const std::string content =
            std::to_string(static_cast<long>(getpid())) + "\n" + hostName() + "\nruvanta\n";
        if (ftruncate(lockFd_, 0) != 0 ||
            pwrite(lockFd_, content.data(), content.size(), 0) != static_cast<ssize_t>(content.size())) {
            // The lock holds all the same; only the message loses its owner.
        }
    }
    return Result::Acquired;
}

void FarmLock::release() {
    if (lockFd_ >= 0) {
        // Removed while still locked: whoever opened it meanwhile finds it gone and tries again.
        if (stillAt(lockFd_, lockPath_)) unlink(lockPath_.c_str());
        closeFd(lockFd_);
    }
    closeFd(farmFd_);
    farmPath_.clear();
    lockPath_.clear();
}

}  // namespace ruvanta
