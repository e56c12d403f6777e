#include "ui/shell/program.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QTranslator>
#include <cstdlib>

#include "farmfile/farm_db.h"
#include "farmfile/standard_library.h"
#include "shell/paths.h"
#include "shell/startup.h"
#include "ui/shell/frm_main.h"
#include "ui/shell/look.h"
#include "ui/shell/picture_art.h"
#include "ui/shell/qt_messages.h"
#include "ui/shell/qt_settings.h"
#include "ui/work_windows.h"

namespace ruvanta::ui {

void setupApplication(QApplication& app) {
    QCoreApplication::setApplicationName(QString::fromUtf8(kAppTitle));
    installFontSubstitution();
    app.setFont(screenFont());
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) icon.addPixmap(emblem(size));
    QApplication::setWindowIcon(icon);

    // Qt's own dialog texts (file dialogs, print set-up) in Korean when installed.
    auto* qtText = new QTranslator(&app);
    if (qtText->load(QLocale(QLocale::Korean, QLocale::SouthKorea), QStringLiteral("qtbase"),
                     QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qtText);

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

int Main(QApplication& app) {
    setupApplication(app);
    FarmDb farm;  // no farm file open
    // QApplication has set the process locale from the environment.
    if (!checkNumberFormatOrRefuse()) return EXIT_FAILURE;

    // The shipped standard library goes into the user's Data folder on first start.
    installStandardLibrary();

    QtSettingsStore settings;
    QtMessages messages;
    frm_Main main(farm, messages, settings);
    messages.setParent(&main);
    registerWorkWindows(main);
    main.showMaximized();
    const int status = app.exec();
    settings.sync();
    return status;
}

}  // namespace ruvanta::ui
