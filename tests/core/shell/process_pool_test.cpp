#include "shell/process_pool.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <stdexcept>
#include <string>

using namespace ruvanta;

namespace {

// Task i prints its number (and its process), and ends as its number says: 3 crashes its
// process, 5 throws, 6 exits its process with 7, the others return i.
int task(size_t i) {
    std::printf("task %zu in %d\n", i, static_cast<int>(getpid()));
    std::fprintf(stderr, "note %zu\n", i);
    if (i == 3) {
        std::fflush(stdout);
        std::abort();
    }
    if (i == 5) throw std::runtime_error("task five failed");
    if (i == 6) {
        std::fflush(stdout);
        std::_Exit(7);
    }
    return static_cast<int>(i);
}

}  // namespace

TEST(ProcessPool, EachTaskKeepsItsOwnOutputAndEndsOnlyItself) {
    for (int processes : {1, 2, 20}) {
        SCOPED_TRACE(processes);
        const std::vector<TaskOutcome> outcomes = runInProcesses(9, processes, task, 99);
        ASSERT_EQ(outcomes.size(), 9u);
        std::set<std::string> pids;
        for (size_t i = 0; i < outcomes.size(); ++i) {
            SCOPED_TRACE(i);
            const TaskOutcome& o = outcomes[i];
            EXPECT_TRUE(o.started);
            const std::string head = "task " + std::to_string(i) + " in ";
            ASSERT_EQ(o.out.rfind(head, 0), 0u) << o.out;
            EXPECT_EQ(o.out.find('\n'), o.out.size() - 1) << "another task's output: " << o.out;
            pids.insert(o.out.substr(head.size()));
            EXPECT_EQ(o.err.rfind("note " + std::to_string(i) + "\n", 0), 0u) << o.err;
            const int expected = i == 3 ? 128 + SIGABRT : i == 5 ? 99 : i == 6 ? 7 : static_cast<int>(i);
            EXPECT_EQ(o.status, expected);
            if (i == 5) {
                EXPECT_NE(o.err.find("task five failed"), std::string::npos);
            }
        }
        // A process runs task after task; the two that ended their process were replaced.
        if (processes == 1) {
            EXPECT_EQ(pids.size(), 3u);
        }
    }
}

TEST(ProcessPool, NoTasksStartNoProcess) { EXPECT_TRUE(runInProcesses(0, 2, task).empty()); }
