#include "shell/process_pool.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>

namespace ruvanta {

namespace {

constexpr std::uint64_t kQuit = ~std::uint64_t{0};

bool writeAll(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Exactly `size` bytes; false at the end of the stream or on an error.
bool readAll(int fd, void* data, size_t size) {
    char* p = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = ::read(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// A file in memory for one stream of a process (a scratch file taken off its folder where
// the system has no memory files).
int captureFile() {
    const int fd = memfd_create("ruvanta-task", MFD_CLOEXEC);
    if (fd >= 0) return fd;
    char pattern[] = "/tmp/ruvanta-task-XXXXXX";
    const int tmp = mkostemp(pattern, O_CLOEXEC);
    if (tmp >= 0) unlink(pattern);
    return tmp;
}

std::string contents(int fd) {
    std::string text;
    struct stat st {};
    if (fstat(fd, &st) != 0 || st.st_size <= 0) return text;
    text.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    while (got < text.size()) {
        const ssize_t n = pread(fd, text.data() + got, text.size() - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    text.resize(got);
    return text;
}

void closeFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

struct Worker {
    pid_t pid = -1;
    int task = -1;  // the parent hands out task numbers here
    int done = -1;  // and reads each task's status here
    int out = -1;   // the process's standard output and error, shared with it
    int err = -1;
    std::optional<size_t> current;  // the task it runs

    void closeAll() {
        closeFd(task);
        closeFd(done);
        closeFd(out);
        closeFd(err);
    }
};

int exitStatus(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return 128;
}

// The process's loop: a task number, the task, its status; until told to stop.
[[noreturn]] void serve(const Worker& w, const std::function<int(size_t)>& task, int failed) {
    signal(SIGPIPE, SIG_DFL);
    if (dup2(w.out, STDOUT_FILENO) < 0 || dup2(w.err, STDERR_FILENO) < 0) _exit(failed);
    for (;;) {
        std::uint64_t index = kQuit;
        if (!readAll(w.task, &index, sizeof index) || index == kQuit) _exit(0);
        // The parent has read what the task before wrote.
        if (ftruncate(STDOUT_FILENO, 0) != 0 || ftruncate(STDERR_FILENO, 0) != 0 ||
            lseek(STDOUT_FILENO, 0, SEEK_SET) < 0 || lseek(STDERR_FILENO, 0, SEEK_SET) < 0)
            _exit(failed);
        std::int32_t status = failed;
        try {
            status = task(static_cast<size_t>(index));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
        } catch (...) {
        }
        if (std::fflush(nullptr) != 0) status = failed;
        if (!writeAll(w.done, &status, sizeof status)) _exit(failed);
    }
}

class Pool {
public:
    Pool(size_t count, const std::function<int(size_t)>& task, int failed)
        : task_(task), failed_(failed), outcomes_(count) {}

    std::vector<TaskOutcome> run(int processes) {
        // A process that ended leaves its pipe: writing to it must fail, not end this one.
        struct sigaction ignore = {};
        struct sigaction before = {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGPIPE, &ignore, &before);
        processes_ = std::min(outcomes_.size(), static_cast<size_t>(std::max(processes, 1)));
        refill();
        while (busy() > 0) {
            wait();
            refill();
        }
        for (Worker& w : workers_) stop(w);
        sigaction(SIGPIPE, &before, nullptr);
        return std::move(outcomes_);  // those never handed out keep started = false
    }

private:
    const std::function<int(size_t)>& task_;
    int failed_;
    std::vector<TaskOutcome> outcomes_;
    std::vector<Worker> workers_;
    size_t processes_ = 1;
    size_t next_ = 0;

    size_t busy() const {
        size_t n = 0;
        for (const Worker& w : workers_)
            if (w.current) ++n;
        return n;
    }

    // Up to `processes_` processes, each with a task, while tasks remain; ended ones dropped.
    void refill() {
        std::erase_if(workers_, [](const Worker& w) { return w.pid < 0; });
        for (Worker& w : workers_)
            if (!w.current) handOut(w);
        std::erase_if(workers_, [](const Worker& w) { return w.pid < 0; });
        while (next_ < outcomes_.size() && workers_.size() < processes_ && start()) {
            handOut(workers_.back());
            if (workers_.back().pid < 0) workers_.pop_back();
        }
    }

    bool start() {
        Worker w;
        int task[2] = {-1, -1}, done[2] = {-1, -1};
        w.out = captureFile();
        w.err = captureFile();
        if (w.out < 0 || w.err < 0 || pipe2(task, O_CLOEXEC) != 0) {
            w.closeAll();
            return false;
        }
        if (pipe2(done, O_CLOEXEC) != 0) {
            ::close(task[0]);
            ::close(task[1]);
            w.closeAll();
            return false;
        }
        std::fflush(nullptr);  // nothing buffered here is written twice
        const pid_t pid = fork();
        if (pid < 0) {
            for (int fd : {task[0], task[1], done[0], done[1]}) ::close(fd);
            w.closeAll();
            return false;
        }
        if (pid == 0) {
            // Only its own ends: a process holding another's would keep that one's pipe open.
            for (Worker& other : workers_) other.closeAll();
            ::close(task[1]);
            ::close(done[0]);
            w.task = task[0];
            w.done = done[1];
            serve(w, task_, failed_);
        }
        ::close(task[0]);
        ::close(done[1]);
        w.pid = pid;
        w.task = task[1];
        w.done = done[0];
        workers_.push_back(w);
        return true;
    }

    // Gives `w` the next task, or tells it to stop when there is none. A process that can no
    // longer be given one has ended: it is reaped.
    void handOut(Worker& w) {
        if (next_ >= outcomes_.size()) return stop(w);
        const std::uint64_t index = next_;
        if (!writeAll(w.task, &index, sizeof index)) {
            reap(w);
            return;
        }
        w.current = next_++;
        outcomes_[*w.current].started = true;
    }

    // The exit status of the ended process `w`; its pipes and files closed.
    int reap(Worker& w) {
        int raw = 0;
        while (waitpid(w.pid, &raw, 0) < 0 && errno == EINTR) {
        }
        w.pid = -1;
        w.closeAll();
        return exitStatus(raw);
    }

    void stop(Worker& w) {
        if (w.pid < 0) return;
        const std::uint64_t quit = kQuit;
        writeAll(w.task, &quit, sizeof quit);
        closeFd(w.task);
        reap(w);
    }

    // Waits until a task ends and takes its outcome (a process that ended with its task is
    // reaped), then gives that process its next task.
    void wait() {
        std::vector<pollfd> fds;
        std::vector<Worker*> of;
        for (Worker& w : workers_)
            if (w.current) {
                fds.push_back({w.done, POLLIN, 0});
                of.push_back(&w);
            }
        if (poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) return;
            // Polling itself failed: wait on the first busy process alone.
            fds.resize(1);
            fds[0].revents = POLLIN;
        }
        for (size_t k = 0; k < fds.size(); ++k) {
            if (fds[k].revents == 0) continue;
            Worker& w = *of[k];
            TaskOutcome& o = outcomes_[*w.current];
            std::int32_t status = 0;
            const bool ended = !readAll(w.done, &status, sizeof status);
            o.out = contents(w.out);
            o.err = contents(w.err);
            o.status = ended ? reap(w) : status;
            w.current.reset();
        }
    }
};

}  // namespace

std::vector<TaskOutcome> runInProcesses(size_t count, int processes, const std::function<int(size_t)>& task,
                                        int failed) {
    if (count == 0) return {};
    return Pool(count, task, failed).run(processes);
}

}  // namespace ruvanta
