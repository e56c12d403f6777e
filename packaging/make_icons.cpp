// Build step: draws the program's emblem as the application icon in the sizes a Linux
// desktop looks for (hicolor theme), one PNG per size.
// Usage: make_icons OUT_FOLDER APP_ID SIZE...
// Writes OUT_FOLDER/SIZExSIZE/apps/APP_ID.png for every size.
#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <cstdio>
#include <cstdlib>

#include "ui/shell/picture_art.h"

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: make_icons OUT_FOLDER APP_ID SIZE...\n");
        return 2;
    }
    // No display is needed to draw into a pixmap.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString out = QString::fromLocal8Bit(argv[1]);
    const QString id = QString::fromLocal8Bit(argv[2]);
    for (int i = 3; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size <= 0) {
            std::fprintf(stderr, "make_icons: %s is not a size\n", argv[i]);
            return 2;
        }
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(out).arg(size);
        const QString file = folder + QLatin1Char('/') + id + QStringLiteral(".png");
        if (!QDir().mkpath(folder) || !ruvanta::ui::emblem(size).save(file, "PNG")) {
            std::fprintf(stderr, "make_icons: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
