#include "ui/shell/program.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QTranslator>
#include <cstdlib>
#include <cstring>

#include "farmfile/standard_library.h"
#include "formulation/demo_farm.h"
#include "shell/first_start.h"
#include "shell/paths.h"
#include "shell/scripted_messages.h"
#include "shell/startup.h"
#include "ui/shell/look.h"
#include "ui/shell/picture_art.h"
#include "ui/shell/qt_messages.h"

namespace ruvanta::ui {
namespace {

// Texts of Qt's own dialogs that its Korean translation does not cover; every other text
// falls through to Qt's translation.
class QtTextsSupplement : public QTranslator {
public:
    using QTranslator::QTranslator;
    QString translate(const char* context, const char* source, const char*, int) const override {
        struct Text {
            const char* context;
            const char* source;
            const char* korean;
        };
        static const Text texts[] = {
            {"QAbstractFileIconProvider", "Folder", "폴더"},
            {"QAbstractFileIconProvider", "Drive", "드라이브"},
            {"QAbstractFileIconProvider", "File", "파일"},
            {"QAbstractFileIconProvider", "Shortcut", "바로 가기"},
            {"QAbstractFileIconProvider", "Unknown", "알 수 없음"},
        };
        for (const Text& t : texts)
            if (std::strcmp(context, t.context) == 0 && std::strcmp(source, t.source) == 0)
                return QString::fromUtf8(t.korean);
        return {};
    }
    bool isEmpty() const override { return false; }
};

}  // namespace

void setupApplication(QApplication& app) {
    QCoreApplication::setApplicationName(QString::fromUtf8(kAppTitle));
    installFontSubstitution();
    app.setFont(screenFont());
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) icon.addPixmap(emblem(size));
    QApplication::setWindowIcon(icon);

    // Qt's own dialog texts (file dialogs, print set-up) in Korean when installed, with the
    // few texts Qt's Korean translation lacks, and Korean dates and file kinds in them.
    const QLocale korean(QLocale::Korean, QLocale::SouthKorea);
    QLocale::setDefault(korean);
    auto* qtText = new QTranslator(&app);
    if (qtText->load(korean, QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qtText);
    QCoreApplication::installTranslator(new QtTextsSupplement(&app));

    // The per-user folder (RUVANTA_HOME overrides it) and the installed program's folder.
    const QString home = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (!home.isEmpty()) setUserHome(QDir::toNativeSeparators(home).toStdString());
    setInstallDataFolder(QDir::toNativeSeparators(QCoreApplication::applicationDirPath()).toStdString());
}

bool checkNumberFormatOrRefuse() {
    const NumberSeparators separators = currentNumberSeparators();
    if (CheckNumberFormat(separators.decimalPoint, separators.groupSeparator)) return true;
    QtMessages messages;
    messages.show(kNumberFormatMessage, Icon::Error, kNumberFormatTitle);
    return false;
}

void prepareUserFolder(SettingsStore& settings) {
    installStandardLibrary();
    prepareFirstStart(settings, dataFolder(), [](const std::string& path) {
        ScriptedMessages quiet;  // made in silence; a failure leaves the start as it was
        return createDemoFarm(path, quiet);
    });
}

}  // namespace ruvanta::ui
