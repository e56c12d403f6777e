#pragma once
// Many independent tasks (one per farm file, say) run in a few processes at once. Each
// process is a copy of this one (fork, without starting the program anew) that runs one task
// after another as the parent hands them out, so a process's memory, once the kernel has
// given it, serves every task it runs: on these machines first touching memory costs more
// than most of a small task's own work. Each task's standard output and error are captured
// apart from the others'.
//
// A task that ends its process (a crash, an exit of its own) ends only itself: its process is
// replaced and the remaining tasks go on. What a task leaves in the process's memory can be
// seen by the tasks that process runs after it; tasks that must not share anything belong
// in processes of their own.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace ruvanta {

struct TaskOutcome {
    bool started = false;  // false: no process could be started for it
    int status = -1;       // the task's return value; for a process that ended, its exit status, 128 + signal
    std::string out, err;  // what it wrote to its standard output and error
};

// Runs task(0) … task(count − 1), in the order of their numbers, in up to `processes` processes
// at a time. `task` returns its status; an exception leaves `failed` and its text on standard
// error. The calling process waits until every task has ended.
std::vector<TaskOutcome> runInProcesses(size_t count, int processes, const std::function<int(size_t)>& task,
                                        int failed = 1);

}  // namespace ruvanta
