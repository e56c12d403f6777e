// The desktop program: everything it does lives in the libraries; this only starts it.
#include <QApplication>
#include <cstdlib>

#include "farmfile/farm_db.h"
#include "ui/shell/frm_main.h"
#include "ui/shell/program.h"
#include "ui/shell/qt_messages.h"
#include "ui/shell/qt_settings.h"
#include "ui/work_windows.h"

namespace {

// The whole start-up; returns the program's exit status.
int Main(QApplication& app) {
    ruvanta::ui::setupApplication(app);
    ruvanta::FarmDb farm;  // no farm file open
    // QApplication has set the process locale from the environment.
    if (!ruvanta::ui::checkNumberFormatOrRefuse()) return EXIT_FAILURE;

    ruvanta::ui::QtSettingsStore settings;
    ruvanta::ui::prepareUserFolder(settings);
    ruvanta::ui::QtMessages messages;
    ruvanta::ui::frm_Main main(farm, messages, settings);
    messages.setParent(&main);
    ruvanta::ui::registerWorkWindows(main);
    main.showMaximized();
    const int status = app.exec();
    settings.sync();
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return Main(app);
}
