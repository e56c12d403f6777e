#pragma once
// Counts the event loops that the program's own handlers run: a message box, a file dialog,
// pending events let run during long work. While one runs, the handler that started it is
// still on the stack, waiting for it to return, so the window of that handler must not be
// closed and deleted under it.

namespace ruvanta::ui {

class NestedEvents {
public:
    NestedEvents() { ++depth(); }
    ~NestedEvents() { --depth(); }
    NestedEvents(const NestedEvents&) = delete;
    NestedEvents& operator=(const NestedEvents&) = delete;

    // True while any such loop runs.
    static bool running() { return depth() > 0; }

private:
    static int& depth() {
        static int value = 0;
        return value;
    }
};

}  // namespace ruvanta::ui
