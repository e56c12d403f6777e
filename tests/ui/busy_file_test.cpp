// Saving while another program holds the farm file, as a user meets it: a second connection
// keeps a read transaction open (a database browser, the sqlite3 shell), the windows save
// through their buttons and their close questions, and real message boxes are answered
// through the event loop. A save that cannot be written is reported in Korean and leaves
// the window open with its changes, so it can be tried again once the file is free.
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <filesystem>
#include <memory>
#include <optional>

#include "farmfile/window_commit.h"
#include "formulation/demo_farm.h"
#include "formulation/group_params.h"
#include "modal_boxes.h"
#include "ui/formulation/edit_grid_view.h"
#include "ui/formulation/frm_ration.h"
#include "ui/ingredients/composition_window.h"
#include "ui/shell/frm_main.h"
#include "ui/shell/grid_view.h"
#include "ui/shell/qt_messages.h"
#include "ui/work_windows.h"
#include "ui_fixture.h"

using namespace ruvanta;
using namespace ruvanta::ui;
using namespace ruvanta::ui::test;

namespace {

// Another program reading the farm: its open read transaction keeps every commit waiting.
class Reader {
public:
    explicit Reader(const std::string& path) : db_(path, SQLite::OPEN_READONLY) {
        db_.exec("BEGIN");
        SQLite::Statement count(db_, "SELECT count(*) FROM 원료명");
        count.executeStep();
    }
    ~Reader() { release(); }
    void release() {
        if (open_) db_.exec("COMMIT");
        open_ = false;
    }

private:
    SQLite::Database db_;
    bool open_ = true;
};

struct BusyFileTest : UiFixture {
    QtMessages boxes;  // real message boxes
    std::unique_ptr<ModalBoxes> answers;
    std::unique_ptr<frm_Main> main;
    std::string path;

    void SetUp() override {
        UiFixture::SetUp();
        path = dataFolder() + "/예제농장.mdb";
        ScriptedMessages quiet;
        ASSERT_TRUE(createDemoFarm(path, quiet)) << quiet.lastText();
        main = std::make_unique<frm_Main>(farm, boxes, *settings);
        boxes.setParent(main.get());
        registerWorkWindows(*main);
        main->resize(1280, 900);
        main->show();
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
        farm.busyTimeoutMs = 100;
        ASSERT_TRUE(OpenFarmFile(farm, path, quiet)) << quiet.lastText();
        answers = std::make_unique<ModalBoxes>();
        // A dialog other than a message box would wait for ever: it is closed, and noted.
        QObject::connect(&guard_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && !qobject_cast<QMessageBox*>(modal)) {
                ++otherDialogs;
                if (auto* d = qobject_cast<QDialog*>(modal)) d->reject();
            }
        });
        guard_.start(500);
    }
    void TearDown() override {
        guard_.stop();
        for (int i = 0; i < 4; ++i) answers->answer("아니요");
        if (main) main->close();
        main.reset();
        answers.reset();
        UiFixture::TearDown();
    }

    double storedValue(const std::string& ingredient, const std::string& nutrient) {
        SQLite::Database db(path, SQLite::OPEN_READONLY);
        SQLite::Statement q(db, "SELECT 함량 FROM 원료성분표 WHERE 원료명 = ? AND 영양소명 = ?");
        q.bind(1, ingredient);
        q.bind(2, nutrient);
        return q.executeStep() ? q.getColumn(0).getDouble() : 0;
    }

    frm_원료_등록* openComposition() {
        main->openWorkWindow(WorkWindowKind::Ingredients);  // what 원료 등록 (Alt+I) runs
        QApplication::processEvents();
        return dynamic_cast<frm_원료_등록*>(main->activeWorkWindow());
    }

    // Types a value into the cell under the cursor of the composition table and ends the
    // edit with Enter; returns the ingredient and nutrient of that cell.
    std::pair<std::string, std::string> typeValue(frm_원료_등록* w, const QString& value) {
        const int row = w->model.grid.row(), col = w->model.grid.col();
        for (QChar ch : value)
            QTest::keyClicks(QApplication::focusWidget() ? QApplication::focusWidget() : w->fGrid,
                             QString(ch));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        return {w->model.nameOf(row),
                w->model.nutrients[static_cast<size_t>(col - kCompFirstNutrientCol)].name};
    }

    static bool reportsBusy(const std::string& text) {
        return text.rfind(kMsgSaveFailed, 0) == 0 &&
               text.find("다른 프로그램이 자료파일을 사용하고") != std::string::npos;
    }

    int otherDialogs = 0;

private:
    QTimer guard_;
};

}  // namespace

// The table has the keyboard at once (no click): digits and Enter change the first cell.
// Saved with the toolbar while the file is held: one message, the edit still pending; saved
// again once the file is free: written.
TEST_F(BusyFileTest, CompositionToolbarSaveWaitsForTheFile) {
    frm_원료_등록* w = openComposition();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), w->fGrid);
    const auto [name, nutrient] = typeValue(w, QStringLiteral("77"));
    ASSERT_TRUE(w->cmd저장->isEnabled());

    auto reader = std::make_unique<Reader>(path);
    QTest::mouseClick(w->cmd저장, Qt::LeftButton);
    ASSERT_EQ(answers->seen().size(), 1u);
    EXPECT_TRUE(reportsBusy(answers->seen()[0])) << answers->seen()[0];
    EXPECT_EQ(main->activeWorkWindow(), w);
    EXPECT_TRUE(w->cmd저장->isEnabled());
    EXPECT_TRUE(w->model.f_Update);

    reader->release();
    answers->clear();
    QTest::mouseClick(w->cmd저장, Qt::LeftButton);
    EXPECT_TRUE(answers->seen().empty());
    EXPECT_FALSE(w->cmd저장->isEnabled());
    EXPECT_EQ(storedValue(name, nutrient), 77);
}

// 예 at the close question while the file is held keeps the window open and its edit; the
// import does not open over edits it could not save. Once free, 예 saves and closes.
TEST_F(BusyFileTest, CompositionCloseAndImportKeepTheWindow) {
    frm_원료_등록* w = openComposition();
    ASSERT_NE(w, nullptr);
    const auto [name, nutrient] = typeValue(w, QStringLiteral("55"));
    auto reader = std::make_unique<Reader>(path);

    answers->answer("예");
    QTest::mouseClick(w->cmd닫기, Qt::LeftButton);
    ASSERT_EQ(answers->seen().size(), 2u);  // the question, then the failure
    EXPECT_TRUE(reportsBusy(answers->seen()[1])) << answers->seen()[1];
    EXPECT_EQ(main->activeWorkWindow(), w);
    EXPECT_TRUE(w->model.f_Update);

    answers->clear();
    QTest::mouseClick(w->cmd가져오기, Qt::LeftButton);
    ASSERT_EQ(answers->seen().size(), 1u);
    EXPECT_TRUE(reportsBusy(answers->seen()[0])) << answers->seen()[0];
    EXPECT_EQ(otherDialogs, 0);  // the import window did not open
    EXPECT_EQ(main->activeWorkWindow(), w);
    EXPECT_TRUE(w->model.f_Update);

    reader->release();
    answers->clear();
    answers->answer("예");
    QTest::mouseClick(w->cmd닫기, Qt::LeftButton);
    EXPECT_EQ(answers->seen().size(), 1u);
    EXPECT_EQ(main->activeWorkWindow(), nullptr);
    EXPECT_EQ(storedValue(name, nutrient), 55);
    EXPECT_FALSE(std::filesystem::exists(path + "-journal"));
}

// A ration whose save fails keeps its window, its group and its edits, whatever asked for
// the save: closing, another group, the ingredient selection, printing. Every question is
// answered with its default (예, save).
TEST_F(BusyFileTest, FailedRationSaveStopsWhatAskedForIt) {
    QTest::keyClick(main.get(), Qt::Key_C, Qt::AltModifier);
    QApplication::processEvents();
    auto* w = dynamic_cast<frm_배합비_계산*>(main->activeWorkWindow());
    ASSERT_NE(w, nullptr);
    const std::string group = w->cmb축군_선택->currentText().toStdString();
    // A new price, then F5: the group has an edit and a new ration, neither saved.
    const int corn = w->model.ws.ingRow(w->model.ws.find원료("옥수수"));
    w->iGrid->setFocus();
    w->iGrid->grid().setCursor(corn, icol::단가);
    w->iGrid->syncCursor();
    for (QChar ch : QStringLiteral("412"))
        QTest::keyClicks(QApplication::focusWidget() ? QApplication::focusWidget() : w->iGrid, QString(ch));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    ASSERT_EQ(w->model.ws.iGrid.text(corn, icol::단가), "412");
    ASSERT_TRUE(w->model.ws.unsaved);
    ASSERT_EQ(w->pic계산->text(), QStringLiteral("계산 완료"));
    const std::string amount = w->model.ws.iGrid.text(corn, icol::배합량);
    answers->clear();
    auto reader = std::make_unique<Reader>(path);

    auto failedOnce = [&](const std::string& what) {
        ASSERT_EQ(answers->seen().size(), 2u) << what;  // the question, then the failure
        EXPECT_NE(answers->seen()[1].find("저장 오류"), std::string::npos) << what << answers->seen()[1];
        EXPECT_EQ(main->activeWorkWindow(), w) << what;
        EXPECT_EQ(w->model.cur축군명, group) << what;
        EXPECT_TRUE(w->model.ws.unsaved) << what;
        EXPECT_EQ(w->model.ws.iGrid.text(corn, icol::단가), "412") << what;
        EXPECT_EQ(w->model.ws.iGrid.text(corn, icol::배합량), amount) << what;
        EXPECT_EQ(otherDialogs, 0) << what;
        answers->clear();
    };
    QTest::mouseClick(w->cmd닫기, Qt::LeftButton);
    failedOnce("닫기");

    const int other = w->cmb축군_선택->currentIndex() == 0 ? 1 : 0;
    w->cmb축군_선택->setCurrentIndex(other);
    emit w->cmb축군_선택->activated(other);
    QApplication::processEvents();
    failedOnce("축군 선택");
    EXPECT_EQ(w->cmb축군_선택->currentText().toStdString(), group);

    QTest::mouseClick(w->cmd원료_선택, Qt::LeftButton);
    failedOnce("원료 선택");
    QTest::mouseClick(w->cmd인쇄, Qt::LeftButton);
    failedOnce("인쇄");

    // Once the file is free the same close saves and closes.
    reader->release();
    QTest::mouseClick(w->cmd닫기, Qt::LeftButton);
    EXPECT_EQ(answers->seen().size(), 1u);
    EXPECT_EQ(main->activeWorkWindow(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(path + "-journal"));
}
