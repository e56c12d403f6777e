#pragma once
// One writer per farm: a lock file beside the farm file ("<farm>.lock") that holds the
// owner's process id and host name. A lock whose owner no longer runs on this host is stale
// and is taken over; so is a lock file nobody could have finished writing (empty or
// unreadable) once it is older than kStaleUnreadableLockSeconds. The desktop program holds
// the lock while a farm is open; ruvanta-cli holds it while a command writes.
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

}  // namespace ruvanta
