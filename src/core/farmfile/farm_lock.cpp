#include "farmfile/farm_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace ruvanta {
namespace {

std::string hostName() {
    char buf[256] = {};
    if (gethostname(buf, sizeof buf - 1) != 0) return {};
    return buf;
}

// The full name of the farm file, so that two spellings of one path share one lock.
std::string canonicalFarmPath(const std::string& farmPath) {
    std::error_code ec;
    fs::path p = fs::weakly_canonical(fs::absolute(fs::path(farmPath), ec), ec);
    if (ec) return farmPath;
    return p.string();
}

struct LockContent {
    bool readable = false;
    long pid = 0;
    std::string host;
};

LockContent readLock(const std::string& path) {
    LockContent c;
    std::ifstream in(path);
    if (!in) return c;
    std::string pidLine;
    if (!std::getline(in, pidLine)) return c;
    std::getline(in, c.host);
    char* end = nullptr;
    errno = 0;
    const long pid = std::strtol(pidLine.c_str(), &end, 10);
    if (errno != 0 || end == pidLine.c_str() || pid <= 0) return c;
    c.pid = pid;
    c.readable = true;
    return c;
}

bool processRuns(long pid) {
    if (kill(static_cast<pid_t>(pid), 0) == 0) return true;
    return errno == EPERM;  // it runs, under another user
}

// Whether the lock file at `path` was left behind by a process that is gone.
bool isStale(const std::string& path, std::string& owner) {
    const LockContent c = readLock(path);
    if (!c.readable) {
        struct stat st {};
        if (stat(path.c_str(), &st) != 0) return true;  // gone meanwhile
        owner = "?";
        return std::difftime(std::time(nullptr), st.st_mtime) > kStaleUnreadableLockSeconds;
    }
    owner = "pid " + std::to_string(c.pid) + (c.host.empty() ? std::string() : " @ " + c.host);
    // A lock of another host cannot be judged from here: it counts as held.
    if (!c.host.empty() && c.host != hostName()) return false;
    return !processRuns(c.pid);
}

}  // namespace

std::string FarmLock::lockPathOf(const std::string& farmPath) {
    return canonicalFarmPath(farmPath) + ".lock";
}

FarmLock::Result FarmLock::acquire(const std::string& farmPath) {
    const std::string wanted = lockPathOf(farmPath);
    if (held() && lockPath_ == wanted) return Result::Acquired;
    release();
    owner_.clear();
    error_.clear();
    const std::string content =
        std::to_string(static_cast<long>(getpid())) + "\n" + hostName() + "\nruvanta\n";
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd = open(wanted.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            const bool written =
                write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size());
            close(fd);
            if (!written) {
                error_ = std::strerror(errno);
                unlink(wanted.c_str());
                return Result::Failed;
            }
            lockPath_ = wanted;
            return Result::Acquired;
        }
        if (errno != EEXIST) {
            error_ = std::strerror(errno);
            return Result::Failed;
        }
        if (!isStale(wanted, owner_)) return Result::HeldByOther;
        // Left by a process that is gone: take it over (once; a second loser reports held).
        unlink(wanted.c_str());
    }
    return Result::HeldByOther;
}

void FarmLock::release() {
    if (lockPath_.empty()) return;
    // Only our own lock is removed: a file someone else has put there meanwhile stays.
    const LockContent c = readLock(lockPath_);
    if (!c.readable || c.pid == static_cast<long>(getpid())) unlink(lockPath_.c_str());
    lockPath_.clear();
}

}  // namespace ruvanta
