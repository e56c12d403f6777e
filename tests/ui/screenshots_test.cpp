// Pictures of every shell window for a person to look at. The ui_screenshots tool takes
// them when RUVANTA_SCREENSHOT_DIR names a folder, e.g. under Xvfb:
//   RUVANTA_SCREENSHOT_DIR=/tmp/shots QT_QPA_PLATFORM=xcb
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/tests/ui_screenshots --gtest_filter='Screenshots.*'
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <functional>

#include "screenshot_fixture.h"
#include "shell/main_window_model.h"
#include "shell/name_entry.h"
#include "shell/startup.h"
#include "ui/shell/frm_about.h"
#include "ui/shell/frm_main.h"
#include "ui/shell/grid_view.h"
#include "ui/shell/help_window.h"
#include "ui/shell/name_dialogs.h"
#include "ui/shell/qt_messages.h"

using namespace ruvanta;
using namespace ruvanta::ui;
using namespace ruvanta::ui::test;

namespace {

// This fixture adds a way to photograph modal windows, whose opening call blocks until they close.
struct Screenshots : ScreenshotFixture {
    // Opens a modal window with `open`, photographs it once it is up and closes it.
    void saveModal(const char* name, const std::function<void()>& open) {
        // The timer is armed before open() runs because open() blocks inside the modal loop. The
        // timer fires in that loop after 400 ms, saves whatever modal widget is active, and closes
        // it so open() can return. If no modal widget is up by then, nothing is saved or closed.
        QTimer::singleShot(400, [this, name] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                save(w, name);
                // A QDialog is rejected so that its exec() returns. Any other kind of window is
                // simply closed.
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

TEST_F(Screenshots, ShellWindows) {
    // Two farms are stored as recent so the file menu has entries to show.
    const std::string a = makeFarm("한우농장 2024");
    const std::string b = makeFarm("번식우 농장");
    storeRecent({a, b});
    QtMessages qt;
    frm_Main main(farm, qt, *settings);
    qt.setParent(&main);
    main.resize(1280, 1000);
    main.showMaximized();
    QApplication::processEvents();
    save(&main, "main_window");

    // popup takes global coordinates, so the point just under the menu bar's left end is mapped
    // out of the bar. The menu is hidden again afterwards so it does not cover the later pictures.
    main.mnu파일->popup(main.menuBar()->mapToGlobal(QPoint(0, main.menuBar()->height())));
    QApplication::processEvents();
    save(main.mnu파일, "file_menu");
    main.mnu파일->hide();

    saveModal("about", [&] { main.mnuRuvanta_정보_Click(); });

    frm_축군_입력 group(farm, qt, &main);
    group.setWindowTitle(QStringLiteral("축군 추가"));
    // The name is filled in before exec() so the dialog opens showing it.
    group.str축군명 = "거세우 비육후기";
    saveModal("group_name_dialog", [&] { group.exec(); });

    frm_원료_입력 ingredient(farm, qt, &main);
    ingredient.setWindowTitle(QStringLiteral("원료 추가"));
    ingredient.str원료구분 = "조사료";
    ingredient.str원료명 = "볏짚";
    saveModal("ingredient_name_dialog", [&] { ingredient.exec(); });

    saveModal("message_duplicate", [&] { qt.show(kGroupNameTaken, Icon::Warning); });
    saveModal("message_number_format",
              [&] { qt.show(kNumberFormatMessage, Icon::Error, kNumberFormatTitle); });
    saveModal("message_no_printer", [&] { qt.show(kNoPrinterMessage, Icon::Warning); });
    saveModal("question_save",
              [&] { qt.ask("변경된 자료를 저장할까요?", Buttons::YesNoCancel, Answer::Yes); });
    saveModal("file_dialog", [&] {
        FileRequest r;
        r.title = "새농장 등록";
        r.initialFolder = dataFolder();
        r.initialName = "새 농장";
        r.filter = "Ruvanta 농장 자료(*.mdb)";
        r.defaultExt = "mdb";
        qt.chooseSaveFile(r);
    });

    // A work window inside the frame, as the later windows will sit there.
    main.setWorkWindowFactory(WorkWindowKind::Ration, [](frm_Main&) {
        auto* w = new QWidget;
        w->setWindowTitle(QStringLiteral("배합비 계산"));
        return w;
    });
    main.openWorkWindow(WorkWindowKind::Ration);
    save(&main, "main_window_with_work_window");
    // The work window has to close without objection before the frame and the help window are
    // photographed and closed.
    ASSERT_TRUE(main.mdiClose());

    QWidget* help = openHelp();
    help->resize(820, 700);
    save(help, "help");
    help->close();
    main.close();
}

TEST_F(Screenshots, TableView) {
    // A composition-table-like view: two header rows with merged texts, a header column,
    // computed and editable cells, a bold totals row, a hidden column.
    Grid grid;
    // The grid has 8 rows (2 header rows and 6 ingredients) and 9 columns, and the first two rows
    // and columns are fixed.
    grid.setFixedRows(2);
    grid.setFixedCols(2);
    grid.resize(8, 9);
    const char* top[] = {"원료구분", "원료명", "단가", "건물", "TDN", "조단백질", "칼슘", "인", "비고"};
    const char* second[] = {"원료구분", "원료명", "원/kg", "%", "%DM", "%DM", "%DM", "%DM", ""};
    for (int c = 0; c < 9; ++c) {
        grid.setText(0, c, top[c]);
        grid.setText(1, c, second[c]);
    }
    // The top row is overwritten with group names over columns 3–5 and 6–7, so mergeEqualHeaders
    // joins those neighbours. 원료구분 and 원료명 are the same in both header rows, so each of those
    // joins down its column.
    grid.setText(0, 3, "일반성분");
    grid.setText(0, 4, "일반성분");
    grid.setText(0, 5, "일반성분");
    grid.setText(0, 6, "광물질");
    grid.setText(0, 7, "광물질");
    grid.mergeEqualHeaders();
    const char* rows[][9] = {
        {"조사료", "볏짚", "180", "88.5", "39.6", "4.5", "0.25", "0.08", ""},
        {"조사료", "알팔파 건초", "520", "89.2", "55.8", "17.9", "1.41", "0.25", ""},
        {"조사료", "톨페스큐 건초", "430", "88", "54.1", "10.8", "0.48", "0.29", ""},
        {"농후사료", "옥수수(압편)", "410", "88.7", "88.2", "9.1", "0.03", "0.29", ""},
        {"농후사료", "대두박", "690", "89.4", "84.1", "49.9", "0.4", "0.71", ""},
        {"보충사료", "석회석", "120", "99", "", "", "37.6", "", ""},
    };
    // Ingredient r goes in grid row r + 2, below the two header rows.
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 9; ++c) grid.setText(r + 2, c, rows[r][c]);
    // These spans cover the three 조사료 rows (2–4) and the two 농후사료 rows (5–6) in column 0.
    grid.addSpan({2, 0, 3, 1});
    grid.addSpan({5, 0, 2, 1});
    for (int c = 3; c < 8; ++c) grid.column(c).pattern = "#,##0.00";
    grid.column(2).pattern = "#,##0";
    for (int c = 2; c < 8; ++c) grid.column(c).align = Align::Right;
    grid.column(8).hidden = true;
    // Column 3 is coloured as computed in every data row. Row 7 (석회석) is drawn as the totals row:
    // coloured over columns 2–7 and bold there.
    for (int r = 2; r < 8; ++r) grid.setColors(r, 3, clrCalcBack, clrCalcFore);
    grid.setRowColors(7, 2, 7, clrTotalsBack, clrCalcFore);
    for (int c = 2; c < 8; ++c) grid.cell(7, c).bold = true;
    grid.setCursor(3, 4);
    GridView view(grid);
    view.resize(720, 300);
    view.show();
    view.refresh();
    view.setFocus();
    save(&view, "table_view");
}
