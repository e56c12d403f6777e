#pragma once
// Runs a piece of reading work in a child process, so that a library that crashes on a
// hostile file takes down only the child. The child hands its result back as bytes over
// a pipe; the parent caps how much it accepts and how long it waits, and reaps the child
// in every case.
#include <cstddef>
#include <functional>
#include <string>

namespace ruvanta::workbooks {

enum class ChildOutcome {
    Finished,    // the child wrote its reply and exited with status 0
    Crashed,     // the child was killed by a signal or exited with another status
    TimedOut,    // still running after the time allowed: stopped
    TooLarge,    // wrote more than the bytes allowed: stopped
    NotStarted,  // no pipe or no process could be made
};

// Forks; the child runs `work` and writes what it returns to the pipe, then ends with
// _exit (none of the parent's exit handlers run in it). `reply` holds what the child wrote
// (only complete when the outcome is Finished).
ChildOutcome runInChild(const std::function<std::string()>& work, std::size_t maxBytes, int maxMilliseconds,
                        std::string& reply);

}  // namespace ruvanta::workbooks
