#pragma once
// One writer per farm. Two kernel locks, both released by the kernel when their holder ends
// (however it ends), so no lock is ever judged stale or deleted under somebody else:
// - the lock file beside the farm file ("<farm>.lock"), locked with flock; it also holds the
//   owner's process id and host name, read only for the in-use message;
// - the farm file itself, locked (an open-file-description lock) on one byte far beyond
//   anything the database engine locks: this names the farm by its device and inode, so a
//   hard link or another spelling of a held farm is refused as well.
// The desktop program holds the lock while a farm is open; ruvanta-cli while a command
// writes. Release it only after this process's connections to the farm are closed: closing
// a descriptor of the farm file drops the engine's own record locks of this process.
#include <string>

namespace ruvanta {

class FarmLock {
public:
    enum class Result {
        Acquired,     // this object holds the lock now (also when it already held it)
        HeldByOther,  // another holder has it; `owner` tells which, when it can be read
        Failed,       // no lock could be made (e.g. a read-only folder and file); see `error`
    };

    FarmLock() = default;
    ~FarmLock() { release(); }
    FarmLock(const FarmLock&) = delete;
    FarmLock& operator=(const FarmLock&) = delete;

    // The lock file of a farm file.
    static std::string lockPathOf(const std::string& farmPath);

    // Takes the lock of `farmPath` (releasing any other lock this object holds). Called
    // again for the farm it holds, it also locks a farm file created since.
    Result acquire(const std::string& farmPath);
    // Lets go of the lock and removes the lock file.
    void release();
    bool held() const { return !farmPath_.empty(); }
    const std::string& lockPath() const { return lockPath_; }

    // After HeldByOther: "pid 1234 @ host" as read from the lock file ("?" when it says
    // nothing); after Failed: the system's description.
    const std::string& owner() const { return owner_; }
    const std::string& error() const { return error_; }

private:
    Result lockFarmFile(const std::string& farmPath);

    std::string farmPath_;  // empty when not held
    std::string lockPath_;
    int lockFd_ = -1;  // the lock file, flock-ed; -1 when it could not be made
    int farmFd_ = -1;  // the farm file, locked on its far byte; -1 before the file exists
    std::string owner_;
    std::string error_;
};

}  // namespace ruvanta
