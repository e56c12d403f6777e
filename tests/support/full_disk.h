#pragma once
// A disk that fills up, for the tests: while `f` runs, a write that would make a file
// larger than `bytes` fails (EFBIG, the file-size limit of this process) as it would on a
// full disk, at whatever write of the file that happens.
#include <signal.h>
#include <sys/resource.h>

namespace ruvanta::test {

template <class F>
auto withFileSizeLimit(rlim_t bytes, F&& f) {
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    struct sigaction ignore {
    }, previous{};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &previous);
    const rlimit cap{bytes, old.rlim_max};
    setrlimit(RLIMIT_FSIZE, &cap);
    struct Restore {
        rlimit old;
        struct sigaction previous;
        ~Restore() {
            setrlimit(RLIMIT_FSIZE, &old);
            sigaction(SIGXFSZ, &previous, nullptr);
        }
    } restore{old, previous};
    return f();
}

}  // namespace ruvanta::test
