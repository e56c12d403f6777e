// The ingredient selection window and the search dialog with real clicks and keys.
#include "ui/ingredients/selection_window.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "formulation/group_manage.h"
#include "ui/ingredients/search_dialog.h"
#include "ui/shell/frm_main.h"
#include "ui/shell/grid_view.h"
#include "ui/shell/look.h"
#include "ui_fixture.h"

using namespace ruvanta;
using namespace ruvanta::ui;
using namespace ruvanta::ui::test;

namespace {

// Each test gets a main window over a new farm that holds group A, and opens the selection window
// through open().
struct SelectionWindowTest : UiFixture {
    std::unique_ptr<frm_Main> main;
    std::unique_ptr<frm_원료_선택> window;

    void SetUp() override {
        UiFixture::SetUp();
        storeRecent({makeFarm("선택 농장")});
        main = std::make_unique<frm_Main>(farm, messages, *settings);
        main->show();
        // The main window is expected to open the farm stored as the most recent one; this
        // assertion checks that it did.
        ASSERT_TRUE(farm.isOpen()) << messages.lastText();
        addGroup(farm.db(), "A");
        messages.clear();
    }
    void TearDown() override {
        // Four No answers are queued so that any save question asked while the windows close is
        // declined rather than left waiting.
        messages.answers.assign(4, Answer::No);
        window.reset();
        if (main) main->close();
        main.reset();
        UiFixture::TearDown();
    }
    // The test waits until the window is active so that later keys and clicks reach it.
    void open(const std::string& group = "A") {
        window = std::make_unique<frm_원료_선택>(*main, group, main.get());
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    void choose(const std::string& group, const std::string& category, const std::string& name) {
        // The values are bound in column order: group, ingredient name, category.
        SQLite::Statement q(farm.db(), "insert into 원료선택(축군명, 원료명, 원료구분) values (?, ?, ?)");
        q.bind(1, group);
        q.bind(2, name);
        q.bind(3, category);
        q.exec();
    }
    // indexOfCell maps a grid cell to the view's model index, and visualRect turns that index into
    // pixels.
    static QRect cellRect(GridView* v, int row, int col) {
        return v->visualRect(v->gridModel()->indexOfCell(row, col));
    }
    static void doubleClick(GridView* v, int row, int col) {
        QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, cellRect(v, row, col).center());
    }
    GridView* listOf(const std::string& name) {
        // seek_I_원료명 gives both the list an ingredient sits in and its row there. listOf and rowOf
        // each use one half.
        return window->lists[static_cast<size_t>(window->model.seek_I_원료명(name).list)];
    }
    int rowOf(const std::string& name) { return window->model.seek_I_원료명(name).row; }
    std::vector<std::string> chosen() {
        std::vector<std::string> out;
        // Row 0 of the selected grid is its header, so chosen ingredients start at row 1.
        for (int r = 1; r < window->model.selected.rows(); ++r)
            out.push_back(window->model.selected.text(r, scol::원료명));
        return out;
    }
    static void whenModal(std::function<void(QWidget*)> answer) {
        // A zero-delay timer runs once the modal loop is spinning. It waits up to 3 s for a modal
        // widget and answers it if one appeared. An ASSERT inside answer only leaves that lambda.
        QTimer::singleShot(0, [answer] {
            (void)QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }, 3000);
            if (QWidget* w = QApplication::activeModalWidget()) answer(w);
        });
    }
};

}  // namespace

TEST_F(SelectionWindowTest, DoubleClickSpaceSaveAndClose) {
    open();
    // A new group starts with the standard minerals chosen and the save button on.
    EXPECT_EQ(chosen(), (std::vector<std::string>{"물", "석회석", "인산칼슘(DCP)"}));
    EXPECT_TRUE(window->cmd저장->isEnabled());
    // Model rows here are one less than grid rows, hence rowOf minus 1.
    EXPECT_EQ(window->lists[3]
                  ->gridModel()
                  ->index(rowOf("물") - 1, lcol::원료명)
                  .data(Qt::ForegroundRole)
                  .value<QColor>(),
              toQColor(clrEditFore));
    EXPECT_EQ(window->selectedList->toolTip().toStdString(), kTipDeselect);
    EXPECT_EQ(window->lists[0]->columnPixelWidth(lcol::원료명),
              window->lists[4]->columnPixelWidth(lcol::원료명));

    // Double-click chooses 옥수수; Space on 볏짚 chooses it; double-click in the selected list
    // drops 물; a double-click on a header does nothing.
    doubleClick(listOf("옥수수"), rowOf("옥수수"), lcol::원료명);
    GridView* straw = listOf("볏짚");
    // The click makes 볏짚 the current cell, so the Space that follows toggles it.
    QTest::mouseClick(straw->viewport(), Qt::LeftButton, {},
                      cellRect(straw, rowOf("볏짚"), lcol::원료명).center());
    QTest::keyClick(straw, Qt::Key_Space);
    // Row 1 of the selected list is 물, the first standard mineral.
    doubleClick(window->selectedList, 1, scol::원료명);
    // Clicking a header must leave the choice unchanged; the expected list below shows this.
    QTest::mouseDClick(window->lists[0]->horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(chosen(), (std::vector<std::string>{"석회석", "인산칼슘(DCP)", "옥수수", "볏짚"}));
    EXPECT_FALSE(window->model.isSelected(window->model.seek_I_원료명("물").list, rowOf("물")));

    // Closing asks; cancel keeps the window open.
    messages.answers = {Answer::Cancel};
    // A Cancel answer has to leave the window open after the question.
    QTest::mouseClick(window->cmd닫기, Qt::LeftButton);
    EXPECT_EQ(messages.lastText(), kAskSaveSelection);
    EXPECT_TRUE(window->isVisible());

    // Save writes the choice and closes.
    QTest::mouseClick(window->cmd저장, Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(window->model.saved);
    SQLite::Statement q(
        farm.db(), "select 원료명 from 원료선택 where 축군명 = 'A' and 배합량상한 = 999 order by 원료명");
    std::vector<std::string> stored;
    while (q.executeStep()) stored.push_back(q.getColumn(0).getString());
    EXPECT_EQ(stored, (std::vector<std::string>{"볏짚", "석회석", "옥수수", "인산칼슘(DCP)"}));
}

TEST_F(SelectionWindowTest, YellowMarksWhereTheCopyDiffers) {
    // Group A already holds 옥수수, and its copy has a TDN value of 1, so the copy differs from the
    // ingredient table.
    choose("A", "농후사료", "옥수수");
    SQLite::Statement c(farm.db(),
                        "insert into 축군원료성분표(축군명, 원료구분, 원료명, 영양소명, 함량) values ('A', "
                        "'농후사료', '옥수수', 'TDN', 1)");
    c.exec();
    open();
    // The window opens over the stored choice with the save button off.
    EXPECT_FALSE(window->cmd저장->isEnabled());
    const int tdn = window->model.seek영양소명("TDN");
    auto back = [](GridView* v, int row, int col) {
        return v->gridModel()->indexOfCell(row, col).data(Qt::BackgroundRole).value<QColor>();
    };
    // The differing TDN cell is marked in the selected list and in the candidate list. The
    // ingredient's name cell is marked too.
    EXPECT_EQ(back(window->selectedList, 1, scol::firstNutrient + tdn), toQColor(clrDiffBack));
    EXPECT_EQ(back(listOf("옥수수"), rowOf("옥수수"), lcol::firstNutrient + tdn), toQColor(clrDiffBack));
    EXPECT_EQ(back(listOf("옥수수"), rowOf("옥수수"), lcol::원료명), toQColor(clrDiffBack));
}

TEST_F(SelectionWindowTest, SearchDialog) {
    open();
    // An empty text warns and opens nothing.
    window->txt검색->setFocus();
    QTest::keyClick(window->txt검색, Qt::Key_Return);
    EXPECT_EQ(messages.lastText(), kMsgEmptySearch);

    std::vector<std::string> seen;
    // The answer is registered before Return because Return opens the search dialog modally and
    // blocks until it closes.
    whenModal([&](QWidget* dialog) {
        auto* d = dynamic_cast<frm_원료_검색*>(dialog);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->txt검색->text(), "보리");
        for (const auto& f : d->model.results) seen.push_back(f.name);
        EXPECT_EQ(d->fGrid->toolTip().toStdString(), kTipToggleFound);
        // Double-click chooses a found ingredient in the selection window.
        doubleClick(d->fGrid, 1 + d->model.seek_F_원료명("보리짚"), fcol::원료명);
        // "%" is matched as it stands, Latin letters without case.
        d->txt검색->setText(QStringLiteral("%"));
        QTest::mouseClick(d->cmd검색, Qt::LeftButton);
        EXPECT_TRUE(d->model.results.empty());
        d->txt검색->setText(QStringLiteral("dcp"));
        QTest::keyClick(d->txt검색, Qt::Key_Return);
        ASSERT_EQ(d->model.results.size(), 1u);
        // Row 1 is the single result's row.
        EXPECT_TRUE(d->model.isSelected(1));  // 인산칼슘(DCP) is chosen already
        d->fGrid->setFocus();
        QTest::keyClick(d->fGrid, Qt::Key_Space);
        EXPECT_FALSE(d->model.isSelected(1));
        QTest::mouseClick(d->cmd닫기, Qt::LeftButton);
    });
    window->txt검색->setText(QStringLiteral("보리"));
    QTest::keyClick(window->txt검색, Qt::Key_Return);
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::string>{"보리", "보리 후레이크", "보리짚", "총체보리 사일리지"}));
    EXPECT_EQ(chosen(), (std::vector<std::string>{"물", "석회석", "보리짚"}));
    EXPECT_TRUE(window->model.isSelected(window->model.seek_I_원료명("보리짚").list, rowOf("보리짚")));
    // Space in the search dialog dropped 인산칼슘(DCP) from the selection window's choice too.
    EXPECT_FALSE(window->model.isSelected(3, rowOf("인산칼슘(DCP)")));
}
