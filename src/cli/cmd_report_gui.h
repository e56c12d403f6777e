#pragma once
// What the two report commands share: a windowless Qt application for the faces and the
// PDF writer, the farm file's full path for the footer, and writing the PDF.
#include <QGuiApplication>
#include <QString>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "command.h"
#include "reports/report_document.h"
#include "shell/messages.h"
#include "ui/reports/report_painter.h"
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

// Writes `doc` to `out` and prints the file and its page count; kExitDone when written,
// kExitFailed after saying why it could not be.
inline int writeReportPdf(const ReportDocument& doc, const std::string& out, Messages& messages) {
    QString error;
    if (!ui::writePdf(doc, QString::fromStdString(out), &error)) {
        messages.show("PDF 파일을 저장할 수 없습니다.\n" + out + "\n" + error.toStdString(), Icon::Error);
        return kExitFailed;
    }
    std::printf("%s\t%d쪽\n", terminalText(out).c_str(), doc.pageCount());
    return kExitDone;
}

}  // namespace ruvanta::cli
