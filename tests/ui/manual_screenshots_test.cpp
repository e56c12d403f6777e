// Pictures of the windows the manual shows, taken from the example farm. The ui_screenshots
// tool takes them when RUVANTA_SCREENSHOT_DIR names a folder; scripts/manual_pictures.sh runs
// it under Xvfb with the other screenshots and copies the pictures into docs/manual/.
//   picture_menu     the main window with its picture menu, the example farm open
//   stage_window     사양단계 등록
//   composition_window, import_window      원료 등록, and 원료 가져오기(엑셀) after an import
//   report_preview   the ration report's preview window
//   printer_setup, about                   프린터 설정 and the program information
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "farmfile/composition_export.h"
#include "formulation/demo_farm.h"
#include "formulation/ration_window_model.h"
#include "screenshot_fixture.h"
#include "ui/farmfile/frm_import.h"
#include "ui/reports/frm_report.h"
#include "ui/shell/frm_about.h"
#include "ui/shell/frm_main.h"
#include "ui/work_windows.h"

using namespace ruvanta;
using namespace ruvanta::ui;
using namespace ruvanta::ui::test;

namespace {

struct ManualShots : ScreenshotFixture {
    ScriptedMessages quiet;
    std::unique_ptr<frm_Main> main;
    void TearDown() override {
        main.reset();
        ScreenshotFixture::TearDown();
    }
    // The example farm, opened at start-up as the user's last farm.
    void openExample() {
        const std::string path = dataFolder() + "/예제 농장.mdb";
        ASSERT_TRUE(createDemoFarm(path, messages)) << messages.lastText();
        storeRecent({path});
        main = std::make_unique<frm_Main>(farm, quiet, *settings);
        registerWorkWindows(*main);
        main->resize(1280, 900);
        main->show();
        ASSERT_TRUE(farm.isOpen());
    }
    // Photographs the modal window that `open` shows, then closes it.
    void saveModal(const char* name, const std::function<void()>& open) {
        QTimer::singleShot(400, [this, name] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                save(w, name);
                if (auto* d = qobject_cast<QDialog*>(w))
                    d->reject();
                else
                    w->close();
            }
        });
        open();
    }
};

}  // namespace

TEST_F(ManualShots, Windows) {
    openExample();
    save(main.get(), "picture_menu");

    main->openWorkWindow(WorkWindowKind::FeedingStages);
    save(main.get(), "stage_window");
    ASSERT_TRUE(main->mdiClose());

    main->openWorkWindow(WorkWindowKind::Ingredients);
    save(main.get(), "composition_window");
    ASSERT_TRUE(main->mdiClose());

    {
        RationWindowModel ration(farm, quiet);
        ration.open();
        frm_배합비_인쇄 preview(*main, main.get(), ration.ws, ration.cur축군명);
        preview.setWindowState(Qt::WindowNoState);
        preview.resize(1100, 860);
        preview.show();
        save(&preview, "report_preview");
        preview.close();
    }

    saveModal("printer_setup", [&] {
        QPrintDialog dialog(&main->printer(), main.get());
        frm_Main::preparePrinterSetup(dialog);
        dialog.exec();
    });
    saveModal("about", [&] { main->mnuRuvanta_정보_Click(); });

    // The import window after reading back the example farm's own composition table.
    const std::string book = temp.path("원료성분표.xlsx");
    quiet.files.push_back(book);
    quiet.answers.push_back(Answer::No);  // do not open the workbook
    ASSERT_TRUE(export원료성분표(farm, quiet, {}));
    frm_원료성분표_가져오기 window(farm, quiet, main.get());
    window.resize(1100, 700);
    window.show();
    window.txt자료파일->setText(QString::fromStdString(book));
    quiet.answers.push_back(Answer::No);  // no new library
    QTest::mouseClick(window.cmd가져오기, Qt::LeftButton);
    save(&window, "import_window");
    window.close();
}
