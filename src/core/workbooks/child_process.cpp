#include "workbooks/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <thread>

// Provided by the sanitizer runtimes only (weak: null in a plain build).
extern "C" void __sanitizer_set_death_callback(void (*)(void)) __attribute__((weak));

namespace ruvanta::workbooks {
namespace {

using Clock = std::chrono::steady_clock;

bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

int millisecondsLeft(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, INT_MAX));
}

}  // namespace

ChildOutcome runInChild(const std::function<std::string()>& work, std::size_t maxBytes, int maxMilliseconds,
                        std::string& reply) {
    reply.clear();
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return ChildOutcome::NotStarted;
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return ChildOutcome::NotStarted;
    }
    if (pid == 0) {
        close(fds[0]);
        // A crash ends the child where it happens: no crash handler of the parent (a
        // desktop's crash reporter, a fuzzer's report of its own input) runs in it.
        for (int sig : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT}) signal(sig, SIG_DFL);
        if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(nullptr);
        int status = 0;
        try {
            if (!writeAll(fds[1], work())) status = 3;
        } catch (...) {
            status = 2;
        }
        _exit(status);
    }
    close(fds[1]);

    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(maxMilliseconds, 0));
    ChildOutcome outcome = ChildOutcome::Finished;
    std::string chunk(std::size_t{1} << 16, '\0');
    for (;;) {
        const int left = millisecondsLeft(deadline);
        if (left == 0) {
            outcome = ChildOutcome::TimedOut;
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        const int ready = poll(&p, 1, left);
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) {
            outcome = ChildOutcome::Crashed;
            break;
        }
        if (ready == 0) continue;
        const ssize_t got = read(fds[0], chunk.data(), chunk.size());
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (got < 0) {
            outcome = ChildOutcome::Crashed;
            break;
        }
        if (got == 0) break;  // the child closed its end: it is done
        if (reply.size() + static_cast<std::size_t>(got) > maxBytes) {
            outcome = ChildOutcome::TooLarge;
            break;
        }
        reply.append(chunk.data(), static_cast<std::size_t>(got));
    }
    close(fds[0]);
    if (outcome != ChildOutcome::Finished) kill(pid, SIGKILL);

    // Reap the child. After a complete reply it exits at once; should it hang on anyway,
    // it is stopped at the deadline.
    int status = 0;
    for (;;) {
        const pid_t r = waitpid(pid, &status, outcome == ChildOutcome::Finished ? WNOHANG : 0);
        if (r == pid) break;
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return outcome;  // already reaped elsewhere (SIGCHLD ignored): the reply decides
        if (millisecondsLeft(deadline) == 0) {
            kill(pid, SIGKILL);
            outcome = ChildOutcome::TimedOut;
            continue;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (outcome != ChildOutcome::Finished) return outcome;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ChildOutcome::Finished : ChildOutcome::Crashed;
}

}  // namespace ruvanta::workbooks
