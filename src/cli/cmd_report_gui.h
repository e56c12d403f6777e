#pragma once
// What the two report commands share: a windowless Qt application for the faces and the
// PDF writer, and the farm file's full path for the footer.
#include <QGuiApplication>
#include <filesystem>
#include <memory>
#include <string>

#include "ui/shell/look.h"

namespace ruvanta::cli {

// Starts Qt without a display (the reports are only written to files) and maps "굴림" to
// an installed Korean face.
inline std::unique_ptr<QGuiApplication> startReportGui() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "ruvanta-cli";
    static char* argv[] = {name, nullptr};
    auto app = std::make_unique<QGuiApplication>(argc, argv);
    ui::installFontSubstitution();
    return app;
}

inline std::string fullPath(const std::string& path) {
    std::error_code ec;
    auto p = std::filesystem::absolute(path, ec);
    return ec ? path : p.lexically_normal().string();
}

}  // namespace ruvanta::cli
