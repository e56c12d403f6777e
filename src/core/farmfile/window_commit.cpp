/*
 * Runs a commit callback and turns any std::exception it throws into a Korean error message,
 * returning only success or failure.
 */
#include "farmfile/window_commit.h"

#include <exception>
#include <string>

#include "farmfile/engine_errors.h"

namespace ruvanta {

bool commitOrReport(const std::function<void()>& commit, Messages& messages) {
    try {
        commit();
        return true;
    } catch (const std::exception& e) {
        messages.show(std::string(kMsgSaveFailed) + "\n" + engineErrorText(e), Icon::Error);
    }
    return false;
}

}  // namespace ruvanta
