#pragma once
// One writer per farm: a lock file beside the farm file ("<farm>.lock") that holds the
// owner's process id and host name. A lock whose owner no longer runs on this host is stale
// and is taken over; so is a lock file nobody could have finished writing (empty or
// unreadable) once it is older than kStaleUnreadableLockSeconds. The desktop program holds
// the lock while a farm is open; ruvanta-cli holds it while a command writes.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

namespace ruvanta {

inline constexpr int kStaleUnreadableLockSeconds = 30;

class FarmLock {
public:
    enum class Result {
        Acquired,     // this object holds the lock now (also when it already held it)
        HeldByOther,  // a live process holds it; `owner` tells which
        Failed,       // the lock file could not be made (e.g. a read-only folder); see `error`
    };

    FarmLock() = default;
    ~FarmLock() { release(); }
    FarmLock(const FarmLock&) = delete;
    FarmLock& operator=(const FarmLock&) = delete;

    // The lock file of a farm file.
    static std::string lockPathOf(const std::string& farmPath);

    // Takes the lock of `farmPath` (releasing any other lock this object holds).
    Result acquire(const std::string& farmPath);
    // Removes the lock file if this object holds it.
    void release();
    bool held() const { return !lockPath_.empty(); }
    const std::string& lockPath() const { return lockPath_; }

    // After HeldByOther: "process 1234 on host" as read from the file; after Failed: the
    // system's description.
    const std::string& owner() const { return owner_; }
    const std::string& error() const { return error_; }

private:
    std::string lockPath_;  // empty when not held
    std::string owner_;
    std::string error_;
};

// ---- Implementation (inline, so that every user of FarmDb links without the farm file
// library) ----------------------------------------------------------------------------

namespace farm_lock_detail {

inline std::string hostName() {
    char buf[256] = {};
    if (gethostname(buf, sizeof buf - 1) != 0) return {};
    return buf;
}

// The full name of the farm file, so that two spellings of one path share one lock.
inline std::string canonicalFarmPath(const std::string& farmPath) {
    std::error_code ec;
    std::filesystem::path p =
        std::filesystem::weakly_canonical(std::filesystem::absolute(std::filesystem::path(farmPath), ec), ec);
    if (ec) return farmPath;
    return p.string();
}

struct LockContent {
    bool readable = false;
    long pid = 0;
    std::string host;
};

inline LockContent readLock(const std::string& path) {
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

inline bool processRuns(long pid) {
    if (kill(static_cast<pid_t>(pid), 0) == 0) return true;
    return errno == EPERM;  // it runs, under another user
}

// Whether the lock file at `path` was left behind by a process that is gone.
inline bool isStale(const std::string& path, std::string& owner) {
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

}  // namespace farm_lock_detail

inline std::string FarmLock::lockPathOf(const std::string& farmPath) {
    return farm_lock_detail::canonicalFarmPath(farmPath) + ".lock";
}

inline FarmLock::Result FarmLock::acquire(const std::string& farmPath) {
    const std::string wanted = lockPathOf(farmPath);
    if (held() && lockPath_ == wanted) return Result::Acquired;
    release();
    owner_.clear();
    error_.clear();
    const std::string content =
        std::to_string(static_cast<long>(getpid())) + "\n" + farm_lock_detail::hostName() + "\nruvanta\n";
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd = ::open(wanted.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            const bool written =
                ::write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size());
            ::close(fd);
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
        if (!farm_lock_detail::isStale(wanted, owner_)) return Result::HeldByOther;
        // Left by a process that is gone: take it over (once; a second loser reports held).
        unlink(wanted.c_str());
    }
    return Result::HeldByOther;
}

inline void FarmLock::release() {
    if (lockPath_.empty()) return;
    // Only our own lock is removed: a file someone else has put there meanwhile stays.
    const farm_lock_detail::LockContent c = farm_lock_detail::readLock(lockPath_);
    if (!c.readable || c.pid == static_cast<long>(getpid())) unlink(lockPath_.c_str());
    lockPath_.clear();
}

}  // namespace ruvanta
