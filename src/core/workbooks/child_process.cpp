/*
 * Runs another program with posix_spawn and collects its standard output through a pipe, polling
 * against one deadline and a byte cap. The read loop ends at end of file, timeout, oversize or a
 * read error, and any outcome but Finished kills the program. The reap loop then waits for it,
 * killing it at the same deadline if it lingers, and the exit status finally tells a clean exit
 * from a crash or a program that could not be run.
 */
#include "workbooks/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <filesystem>
#include <system_error>
#include <thread>

// The spawned program receives this process's environment.
extern char** environ;

namespace ruvanta::workbooks {
namespace {

using Clock = std::chrono::steady_clock;

int millisecondsLeft(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // Clamped to poll's int timeout; a deadline already passed gives 0, which both loops read as
    // time up.
    return static_cast<int>(std::clamp<long long>(left, 0, INT_MAX));
}

// posix_spawn's file actions and attributes, released at the end of a scope.
struct SpawnSetup {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    SpawnSetup() {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
};

}  // namespace

std::string ownExecutableFolder() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

ChildOutcome runProgram(const std::string& program, const std::vector<std::string>& args,
                        std::size_t maxBytes, int maxMilliseconds, std::string& reply) {
    reply.clear();
    int fds[2];
    // Both ends close on exec; the dup2 onto descriptor 1 in the child makes a copy without that
    // flag, so only standard output stays open in the program.
    if (pipe2(fds, O_CLOEXEC) != 0) return ChildOutcome::NotStarted;

    SpawnSetup setup;
    posix_spawn_file_actions_addopen(&setup.actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&setup.actions, fds[1], 1);
    posix_spawn_file_actions_addopen(&setup.actions, 2, "/dev/null", O_WRONLY, 0);
    // The program starts with the default signal handling and an empty signal mask, whatever
    // this process (a desktop's crash reporter, a fuzzer) has set up.
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&setup.attributes, &all);
    posix_spawnattr_setsigmask(&setup.attributes, &none);
    posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    std::vector<std::string> words;
    words.push_back(program);
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    pid_t pid = -1;
    const int rc =
        posix_spawn(&pid, program.c_str(), &setup.actions, &setup.attributes, argv.data(), environ);
    // The parent drops its write end at once; while it held it, read would never see end of file
    // after the program exits.
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return ChildOutcome::NotStarted;
    }

    // A negative limit counts as 0, which reports TimedOut before the first read.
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
        // No data before the timeout: the loop goes round and the deadline check reports TimedOut.
        if (ready == 0) continue;
        const ssize_t got = read(fds[0], chunk.data(), chunk.size());
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (got < 0) {
            outcome = ChildOutcome::Crashed;
            break;
        }
        if (got == 0) break;  // the program closed its output: it is done
        // Checked before appending, so reply never exceeds maxBytes: with 100 allowed, 90 held and
        // 20 arriving, the outcome is TooLarge and reply keeps its 90 bytes.
        if (reply.size() + static_cast<std::size_t>(got) > maxBytes) {
            outcome = ChildOutcome::TooLarge;
            break;
        }
        reply.append(chunk.data(), static_cast<std::size_t>(got));
    }
    close(fds[0]);
    if (outcome != ChildOutcome::Finished) kill(pid, SIGKILL);

    // Reap the program. After a complete reply it exits at once; should it hang on anyway,
    // it is stopped at the deadline.
    int status = 0;
    for (;;) {
        // After a Finished read the wait polls with WNOHANG so the deadline still applies; after a
        // kill it blocks, since the program is already being stopped.
        const pid_t r = waitpid(pid, &status, outcome == ChildOutcome::Finished ? WNOHANG : 0);
        if (r == pid) break;
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return outcome;  // already reaped elsewhere (SIGCHLD ignored): the reply decides
        if (millisecondsLeft(deadline) == 0) {
            kill(pid, SIGKILL);
            outcome = ChildOutcome::TimedOut;
            // The outcome is now TimedOut, so the next wait blocks until the killed program is
            // reaped.
            continue;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (outcome != ChildOutcome::Finished) return outcome;
    // 127: the program could not be executed after all.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127 && reply.empty()) return ChildOutcome::NotStarted;
    // Death by a signal, or any nonzero status other than the 127 case above, is Crashed.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ChildOutcome::Finished : ChildOutcome::Crashed;
}

}  // namespace ruvanta::workbooks
