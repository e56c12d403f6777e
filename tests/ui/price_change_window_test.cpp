// 단가 일괄 변경 from the composition table window on the example farm: a percentage for
// corn, the re-solve table, 저장 keeping the prices and every group at once, and 취소 with the
// composition window's 닫기 → 아니요 leaving the file byte for byte as it was.
#include <SQLiteCpp/Statement.h>

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>

#include "example_farm_fixture.h"
#include "ingredients/resolve_all.h"
#include "shell/numbers.h"
#include "shell/scripted_messages.h"
#include "ui/ingredients/composition_window.h"
#include "ui/ingredients/price_change_dialog.h"
#include "ui/shell/grid_view.h"
#include "ui/work_windows.h"

using namespace ruvanta;
using namespace ruvanta::ui;
using namespace ruvanta::ui::test;

namespace {

std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs `act` on the price change dialog once it is up (it waits in its own event loop).
void onDialog(std::function<void(frm_단가_일괄_변경&)> act, int tries = 300) {
    QTimer::singleShot(10, [act = std::move(act), tries]() mutable {
        if (auto* d = dynamic_cast<frm_단가_일괄_변경*>(QApplication::activeModalWidget())) return act(*d);
        if (tries > 0) onDialog(std::move(act), tries - 1);
    });
}

struct PriceChangeWindowTest : ExampleFarmFixture {
    frm_원료_등록* window = nullptr;
    void open() {
        registerWorkWindows(*main);
        main->resize(1200, 800);
        main->show();
        main->openWorkWindow(WorkWindowKind::Ingredients);
        QApplication::processEvents();
        window = dynamic_cast<frm_원료_등록*>(main->activeWorkWindow());
        ASSERT_NE(window, nullptr);
        messages.clear();
    }
    double price(const std::string& name) {
        SQLite::Statement q(farm.db(), "select 함량 from 원료성분표 where 원료명 = ? and 영양소명 = '단가'");
        q.bind(1, name);
        return q.executeStep() ? q.getColumn(0).getDouble() : 0;
    }
    // Corn +15 % typed into the dialog and applied.
    static void cornUp(frm_단가_일괄_변경& d) {
        d.opt비율->setChecked(true);
        d.txt비율->setText(QStringLiteral("15"));
        for (int i = 0; i < d.lst원료->count(); ++i)
            if (d.lst원료->item(i)->text().startsWith(QStringLiteral("옥수수  ")))
                d.lst원료->item(i)->setCheckState(Qt::Checked);
        QTest::mouseClick(d.cmd미리보기, Qt::LeftButton);
        QTest::mouseClick(d.cmd적용, Qt::LeftButton);
    }
};

}  // namespace

TEST_F(PriceChangeWindowTest, CornUpSavesThePricesAndEveryGroupAtOnce) {
    open();
    const double corn = price("옥수수");
    int previewRows = -1, groupRows = -1, page = -1;
    onDialog([&](frm_단가_일괄_변경& d) {
        cornUp(d);
        previewRows = d.tbl단가->rowCount();
        page = d.pages->currentIndex();
        groupRows = d.tbl축군->rowCount();
        QTest::mouseClick(d.cmd저장, Qt::LeftButton);
    });
    // The menu item and the button open the same dialog.
    QAction* item =
        main->mnu원료->findChild<QAction*>(QStringLiteral("mnu단가_변경"), Qt::FindDirectChildrenOnly);
    if (!item)
        for (QAction* a : main->mnu원료->actions())
            if (a->objectName() == QStringLiteral("mnu단가_변경")) item = a;
    ASSERT_NE(item, nullptr);
    item->trigger();
    EXPECT_EQ(previewRows, 1);
    EXPECT_EQ(page, 1);
    EXPECT_EQ(groupRows, 7);  // six groups and the totals row
    EXPECT_EQ(price("옥수수"), R(corn * 1.15, 2));
    EXPECT_FALSE(window->cmd저장->isEnabled());  // saved with the groups
    const int col = kCompFirstNutrientCol + window->model.seek영양소명("단가");
    for (int r = kCompFirstRow; r < window->model.grid.rows(); ++r) {
        if (window->model.nameOf(r) == "옥수수") {
            EXPECT_EQ(window->model.grid.text(r, col), numberText(R(corn * 1.15, 2)));
        }
    }

    // Every saved ration is the one a fresh calculation gives.
    ResolveRun check(farm);
    ScriptedMessages quiet;
    ASSERT_TRUE(check.start({}, quiet));
    ASSERT_EQ(check.groups().size(), 6u);
    for (const GroupResolve& g : check.groups()) EXPECT_EQ(g.status, ResolveStatus::Unchanged) << g.group;
    check.discard();
}

// Whole prices that gain decimals (grain +15 %: 750 → 862.50) are shown in full: the price
// column widens for them instead of cutting them off.
TEST_F(PriceChangeWindowTest, PricesThatGainDecimalsWidenTheColumn) {
    open();
    const int col = kCompFirstNutrientCol + window->model.seek영양소명("단가");
    const int section = col - window->model.grid.fixedCols();
    const int before = window->fGrid->columnWidth(section);
    onDialog([&](frm_단가_일괄_변경& d) {
        d.opt비율->setChecked(true);
        d.txt비율->setText(QStringLiteral("15"));
        d.lst원료구분->item(0)->setCheckState(Qt::Checked);  // 농후사료
        QTest::mouseClick(d.cmd미리보기, Qt::LeftButton);
        QTest::mouseClick(d.cmd적용, Qt::LeftButton);
        QTest::mouseClick(d.cmd취소, Qt::LeftButton);  // the prices stay, pending in the window
    });
    QTest::mouseClick(window->cmd단가_변경, Qt::LeftButton);
    const QFontMetrics metrics(window->fGrid->font());
    int widest = 0;
    for (int r = kCompFirstRow; r < window->model.grid.rows(); ++r)
        widest = std::max(widest, metrics.horizontalAdvance(
                                      QString::fromStdString(window->model.grid.displayText(r, col))));
    ASSERT_EQ(window->model.grid.displayText(kCompFirstRow, col), "460.00");  // 귀리 400 → 460
    EXPECT_GT(window->fGrid->columnWidth(section), before);
    EXPECT_GT(window->fGrid->columnWidth(section), widest);
}

TEST_F(PriceChangeWindowTest, CancelThenNoAtTheCloseLeavesTheFileAsItWas) {
    const std::string path = farm.path;
    const std::string before = bytesOf(path);
    open();
    const double corn = price("옥수수");
    onDialog([&](frm_단가_일괄_변경& d) {
        cornUp(d);
        QTest::mouseClick(d.cmd취소, Qt::LeftButton);
    });
    QTest::mouseClick(window->cmd단가_변경, Qt::LeftButton);
    // The groups are undone; the price is a pending edit of the window.
    EXPECT_EQ(price("옥수수"), R(corn * 1.15, 2));
    EXPECT_TRUE(window->cmd저장->isEnabled());
    messages.answers = {Answer::No};
    QTest::mouseClick(window->cmd닫기, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(main->activeWorkWindow(), nullptr);
    EXPECT_EQ(price("옥수수"), corn);
    ASSERT_TRUE(CloseFarmFile(farm, messages));
    EXPECT_EQ(bytesOf(path), before);
}
