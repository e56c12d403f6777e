#pragma once
// Runs a piece of reading work in a separate program, so that a library that crashes on a
// hostile file takes down only that program. The program is started afresh (posix_spawn:
// nothing of this process's threads, locks or handlers carries over) and hands its result
// back as bytes on its standard output; the caller caps how much it accepts and how long
// it waits, and reaps the program in every case.
#include <cstddef>
#include <string>
#include <vector>

namespace ruvanta::workbooks {

enum class ChildOutcome {
    Finished,    // the program wrote its reply and exited with status 0
    Crashed,     // the program was killed by a signal or exited with another status
    TimedOut,    // still running after the time allowed: stopped
    TooLarge,    // wrote more than the bytes allowed: stopped
    NotStarted,  // no pipe or no process could be made, or the program is missing
};

// Starts `program` with the arguments `args` (after its own name), its standard input
// and error on /dev/null and its standard output on a pipe. `reply` holds what it wrote
// (only complete when the outcome is Finished).
ChildOutcome runProgram(const std::string& program, const std::vector<std::string>& args,
                        std::size_t maxBytes, int maxMilliseconds, std::string& reply);

// The folder of the running executable (empty when it cannot be told).
std::string ownExecutableFolder();

}  // namespace ruvanta::workbooks
