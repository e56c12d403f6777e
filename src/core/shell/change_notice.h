#pragma once
// How a window's model tells its view that what it shows has changed. The view listens
// once (and shows the model again when told); the model's operations announce their end.
// An operation that runs others announces once, at its own end, so that the view is
// drawn once per command however many steps it took.
#include <functional>
#include <utility>

namespace ruvanta {

class ChangeNotice {
public:
    // The view's listener; nothing listens by default (a model without a window).
    void listen(std::function<void()> listener) { listener_ = std::move(listener); }

    // One operation of the model: the listener is told when the outermost one ends,
    // however it ends (a refused command may have changed what is shown too).
    class Operation {
    public:
        explicit Operation(ChangeNotice& notice) : notice_(notice) { ++notice_.depth_; }
        ~Operation() {
            if (--notice_.depth_ == 0 && notice_.listener_) notice_.listener_();
        }
        Operation(const Operation&) = delete;
        Operation& operator=(const Operation&) = delete;

    private:
        ChangeNotice& notice_;
    };

private:
    std::function<void()> listener_;
    int depth_ = 0;
};

}  // namespace ruvanta
