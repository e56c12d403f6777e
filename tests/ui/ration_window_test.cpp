// The ration window driven as a user drives it: keys and clicks on the real widgets of a
// window opened from the main menu on the example farm.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <functional>

#include "formulation/demo_farm.h"
#include "formulation/group_manage.h"
#include "formulation/group_params.h"
#include "formulation/model_assembly.h"
#include "lp/simplex.h"
#include "shell/numbers.h"
#include "ui/formulation/edit_grid_view.h"
#include "ui/formulation/frm_ration.h"
#include "ui/formulation/repair_dialog.h"
#include "ui/ingredients/selection_window.h"
#include "ui/shell/frm_main.h"
#include "ui/shell/grid_view.h"
#include "ui/shell/look.h"
#include "ui/shell/name_dialogs.h"
#include "ui/work_windows.h"
#include "ui_fixture.h"

using namespace ruvanta;
using namespace ruvanta::ui;
using namespace ruvanta::ui::test;

namespace {

struct RationWindowTest : UiFixture {
    std::unique_ptr<frm_Main> main;
    std::string path;

    void SetUp() override {
        UiFixture::SetUp();
        path = dataFolder() + "/예제 농장.mdb";
        ScriptedMessages quiet;
        ASSERT_TRUE(createDemoFarm(path, quiet)) << quiet.lastText();
        storeRecent({path});
        main = std::make_unique<frm_Main>(farm, messages, *settings);
        registerWorkWindows(*main);
        main->resize(1280, 960);
        main->show();
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
        ASSERT_TRUE(farm.isOpen()) << messages.lastText();
        messages.clear();
    }
    void TearDown() override {
        messages.answers.assign(8, Answer::No);
        if (main) main->close();
        main.reset();
        UiFixture::TearDown();
    }

    // Alt+C, as a user opens the window.
    frm_배합비_계산* open() {
        QTest::keyClick(main.get(), Qt::Key_C, Qt::AltModifier);
        QApplication::processEvents();
        return dynamic_cast<frm_배합비_계산*>(main->activeWorkWindow());
    }
    int ingRow(frm_배합비_계산* w, const std::string& name) {
        return w->model.ws.ingRow(w->model.ws.find원료(name));
    }
    int reqRow(frm_배합비_계산* w, int pos) { return w->model.ws.reqRow(pos); }

    // Puts the view's cursor on a cell and gives the view the focus.
    static void go(EditGridView* v, int row, int col) {
        if (!v->window()->isActiveWindow()) {
            v->window()->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(v->window()));
        }
        v->setFocus();
        v->grid().setCursor(row, col);
        v->syncCursor();
        QApplication::processEvents();
    }
    // Types `text` into the cell under the cursor: the first key opens the editor.
    static void type(EditGridView* v, const QString& text) {
        for (QChar ch : text) {
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : v;
            QTest::keyClicks(target, QString(ch));
        }
    }
    static void key(int k) { QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(k)); }
    static void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // Runs `answer` once the next modal dialog is up.
    static void whenModal(std::function<void(QWidget*)> answer) {
        QTimer::singleShot(0, [answer] {
            (void)QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }, 3000);
            if (QWidget* w = QApplication::activeModalWidget()) answer(w);
        });
    }
};

}  // namespace

TEST_F(RationWindowTest, PriceLimitF5SaveReopen) {
    frm_배합비_계산* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(main->mnu배합비_계산->isEnabled());
    EXPECT_EQ(w->cmb축군_선택->currentText(), "거세우 비육 전기");
    EXPECT_EQ(w->pic계산->text(), "저장된 자료");
    EXPECT_FALSE(w->cmd저장->isEnabled());
    EXPECT_TRUE(main->mnu인쇄->isEnabled());
    Grid& ig = w->model.ws.iGrid;

    // A new price: the cost follows at once, the indicator stays.
    const int corn = ingRow(w, "옥수수");
    go(w->iGrid, corn, icol::단가);
    type(w->iGrid, QStringLiteral("412.37"));
    key(Qt::Key_Return);
    EXPECT_EQ(ig.text(corn, icol::단가), "412.4");
    EXPECT_EQ(w->pic계산->text(), "저장된 자료");
    EXPECT_TRUE(w->cmd저장->isEnabled());
    EXPECT_FALSE(w->iGrid->isEditing());
    EXPECT_EQ(ig.row(), ingRow(w, "옥수수") + 1);  // Enter went one ingredient down

    // A lower limit above the upper one, with F5 while the edit is open: the check refuses
    // it, the edit stays open and nothing is calculated.
    const int soy = ingRow(w, "대두박");
    go(w->iGrid, soy, icol::하한);
    type(w->iGrid, QStringLiteral("5"));
    key(Qt::Key_F5);
    EXPECT_EQ(messages.lastText(), kMsgIngLowerAboveUpper);
    EXPECT_TRUE(w->iGrid->isEditing());
    EXPECT_EQ(w->pic계산->text(), "저장된 자료");
    key(Qt::Key_Escape);
    EXPECT_FALSE(w->iGrid->isEditing());

    // An upper limit typed and F5 pressed at once: the edit is taken, then calculated.
    go(w->iGrid, soy, icol::상한);
    type(w->iGrid, QStringLiteral("0.8"));
    ASSERT_TRUE(w->iGrid->isEditing());
    key(Qt::Key_F5);
    EXPECT_FALSE(w->iGrid->isEditing());
    EXPECT_EQ(ig.text(soy, icol::상한), "0.8");
    EXPECT_EQ(w->pic계산->text(), "계산 완료");
    EXPECT_EQ(w->pic계산->palette().color(QPalette::Window), toQColor(statusColor(CalcStatus::Done)));
    EXPECT_LE(ig.value(soy, icol::배합량), 0.8 + 1e-9);
    EXPECT_TRUE(w->cmd배합비_계산->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), w->iGrid);  // back where it was
    const std::string amount = ig.text(corn, icol::배합량);

    // Save, close without a question, open again: the same values.
    click(w->cmd저장);
    EXPECT_FALSE(w->cmd저장->isEnabled());
    messages.clear();
    click(w->cmd닫기);
    EXPECT_EQ(main->activeWorkWindow(), nullptr);
    EXPECT_TRUE(messages.log.empty()) << messages.lastText();
    EXPECT_TRUE(main->mnu배합비_계산->isEnabled());
    EXPECT_FALSE(main->mnu인쇄->isEnabled());
    w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->model.ws.iGrid.text(ingRow(w, "대두박"), icol::상한), "0.8");
    EXPECT_EQ(w->model.ws.iGrid.text(ingRow(w, "옥수수"), icol::단가), "412.4");
    EXPECT_EQ(w->model.ws.iGrid.text(ingRow(w, "옥수수"), icol::배합량), amount);
}

TEST_F(RationWindowTest, InfeasibleGroupTurnsRedAndFillsTheTables) {
    frm_배합비_계산* w = open();
    ASSERT_NE(w, nullptr);
    const int tdn = reqRow(w, w->model.ws.posTDN);
    go(w->rGrid, tdn, rcol::상한);
    type(w->rGrid, QStringLiteral("400"));
    key(Qt::Key_Return);
    EXPECT_EQ(w->pic계산->text(), "재계산 필요");
    go(w->rGrid, tdn, rcol::하한);
    type(w->rGrid, QStringLiteral("300"));
    key(Qt::Key_F5);
    EXPECT_EQ(w->pic계산->text(), "허용범위 초과");
    EXPECT_EQ(w->pic계산->palette().color(QPalette::Window), toQColor(statusColor(CalcStatus::Infeasible)));
    EXPECT_FALSE(w->model.ws.rGrid.text(tdn, rcol::공급량).empty());
    EXPECT_FALSE(w->model.ws.iGrid.text(w->model.ws.ingRow(0), icol::배합비).empty());
    EXPECT_TRUE(w->cmd배합비_계산->isEnabled());
}

TEST_F(RationWindowTest, TableKeys) {
    frm_배합비_계산* w = open();
    ASSERT_NE(w, nullptr);
    Grid& rg = w->model.ws.rGrid;
    const int cp = reqRow(w, w->model.ws.pos조단백);
    go(w->rGrid, cp, rcol::하한);
    const std::string before = rg.text(cp, rcol::하한);
    messages.clear();
    // Letters beep and change nothing; a second "." beeps while editing.
    key(Qt::Key_A);
    EXPECT_EQ(messages.beeps, 1);
    EXPECT_FALSE(w->rGrid->isEditing());
    type(w->rGrid, QStringLiteral("9.5"));
    key(Qt::Key_Period);
    key(Qt::Key_X);
    EXPECT_EQ(messages.beeps, 3);
    EXPECT_EQ(w->rGrid->editorText(), "9.5");
    // Enter commits and moves one row down; Up from the first editable row stays there.
    key(Qt::Key_Return);
    EXPECT_EQ(rg.text(cp, rcol::하한), "9.5");
    EXPECT_EQ(rg.row(), cp + 1);
    EXPECT_NE(before, "9.5");
    // Delete brings the default lower limit back.
    go(w->rGrid, cp, rcol::하한);
    key(Qt::Key_Delete);
    EXPECT_EQ(rg.text(cp, rcol::하한), numberText(w->model.ws.defaultLower(w->model.ws.pos조단백)));
    // The arrows never land on a computed cell: 공급량 is right of 상한.
    go(w->rGrid, cp, rcol::상한);
    key(Qt::Key_Right);
    EXPECT_EQ(rg.col(), rcol::상한);

    // Ingredient table: Delete on an upper limit sets 999, Right skips to the next
    // editable column, a typed amount keeps three decimals.
    Grid& ig = w->model.ws.iGrid;
    const int soy = ingRow(w, "대두박");
    go(w->iGrid, soy, icol::상한);
    key(Qt::Key_Delete);
    EXPECT_EQ(ig.text(soy, icol::상한), "999");
    EXPECT_EQ(w->pic계산->text(), "재계산 필요");
    go(w->iGrid, soy, icol::단가);
    key(Qt::Key_Right);
    EXPECT_EQ(ig.col(), icol::배합량);
    type(w->iGrid, QStringLiteral("0.12345"));
    key(Qt::Key_Return);
    EXPECT_EQ(ig.text(soy, icol::배합량), "0.123");

    // Parameter table: a weight outside the stage is refused and stays open.
    go(w->pGrid, kParamRow, pcol::체중);
    type(w->pGrid, QStringLiteral("999"));
    key(Qt::Key_Return);
    EXPECT_TRUE(w->pGrid->isEditing());
    EXPECT_NE(messages.lastText().find("체중은"), std::string::npos);
    key(Qt::Key_Escape);
}

TEST_F(RationWindowTest, GroupSwitchQuestionAndCloseQuestion) {
    frm_배합비_계산* w = open();
    ASSERT_NE(w, nullptr);
    const QString first = w->cmb축군_선택->currentText();
    const int corn = ingRow(w, "옥수수");
    go(w->iGrid, corn, icol::하한);
    type(w->iGrid, QStringLiteral("1"));
    key(Qt::Key_Return);
    ASSERT_TRUE(w->cmd저장->isEnabled());

    // Another group chosen in the list: cancel keeps the current one on display.
    w->cmb축군_선택->setFocus();
    messages.clear();
    messages.answers = {Answer::Cancel};
    QTest::keyClick(w->cmb축군_선택, Qt::Key_Down);
    EXPECT_EQ(messages.lastText(), kAskSaveSwitch);
    EXPECT_EQ(w->cmb축군_선택->currentText(), first);
    EXPECT_EQ(w->model.cur축군명, first.toStdString());
    EXPECT_TRUE(w->cmd저장->isEnabled());

    // Closing: cancel keeps the window, no discards the change.
    messages.answers = {Answer::Cancel};
    click(w->cmd닫기);
    EXPECT_EQ(messages.lastText(), kAskSave);
    ASSERT_EQ(main->activeWorkWindow(), w);
    messages.answers = {Answer::No};
    click(w->cmd닫기);
    EXPECT_EQ(main->activeWorkWindow(), nullptr);
    w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->model.ws.iGrid.text(ingRow(w, "옥수수"), icol::하한), "");
}

TEST_F(RationWindowTest, GroupMenuAddsAGroupThroughTheNameDialog) {
    frm_배합비_계산* w = open();
    ASSERT_NE(w, nullptr);
    const int before = w->cmb축군_선택->count();
    whenModal([](QWidget* dialog) {
        auto* d = dynamic_cast<frm_축군_입력*>(dialog);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), "축군 추가");
        d->txt축군명->setText(QStringLiteral("새 축군"));
        QTest::mouseClick(d->cmdOk, Qt::LeftButton);
    });
    main->mnu축군_추가->trigger();
    EXPECT_EQ(w->cmb축군_선택->count(), before + 1);
    EXPECT_EQ(w->cmb축군_선택->currentText(), "새 축군");
    EXPECT_EQ(messages.lastText(), kMsgChooseKind);
    // Only the kind column shows; the kind-dependent commands wait for a kind.
    EXPECT_TRUE(w->model.ws.pGrid.column(pcol::체중).hidden);
    EXPECT_FALSE(w->cmd배합비_계산->isEnabled());
    EXPECT_FALSE(w->cmd원료_선택->isEnabled());
    EXPECT_FALSE(w->rGrid->isEnabled());
    EXPECT_TRUE(w->pGrid->isEnabled());

    // Choosing a kind from the cell's list fills the stage and the requirements.
    go(w->pGrid, kParamRow, pcol::축종);
    key(Qt::Key_Space);
    auto* combo = qobject_cast<QComboBox*>(w->pGrid->indexWidget(w->pGrid->currentIndex()));
    ASSERT_NE(combo, nullptr);
    combo->setCurrentIndex(combo->findText(QStringLiteral("거세우 육성 및 비육")));
    emit combo->activated(combo->currentIndex());
    QApplication::processEvents();
    EXPECT_EQ(w->model.ws.pGrid.text(kParamRow, pcol::축종), "거세우 육성 및 비육");
    EXPECT_FALSE(w->model.ws.pGrid.text(kParamRow, pcol::사양단계).empty());
    EXPECT_TRUE(w->cmd배합비_계산->isEnabled());
    EXPECT_TRUE(w->cmd저장->isEnabled());
    EXPECT_EQ(w->pic계산->text(), "재계산 필요");

    // F5 without ingredients: the message, and the button comes back.
    key(Qt::Key_F5);
    EXPECT_EQ(messages.lastText(), kMsgChooseIngredients);
    EXPECT_TRUE(w->cmd배합비_계산->isEnabled());
}

TEST_F(RationWindowTest, SelectionWindowChangesTheIngredientRows) {
    frm_배합비_계산* w = open();
    ASSERT_NE(w, nullptr);
    std::string added;
    whenModal([&added](QWidget* dialog) {
        auto* s = dynamic_cast<frm_원료_선택*>(dialog);
        ASSERT_NE(s, nullptr);
        // The first feed of the first list that the group does not have yet.
        GridView* list = s->lists[0];
        int row = 1;
        while (row < s->model.lists[0].rows() && s->model.isSelected(0, row)) ++row;
        ASSERT_LT(row, s->model.lists[0].rows());
        added = s->model.lists[0].text(row, lcol::원료명);
        const QRect cell = list->visualRect(list->gridModel()->indexOfCell(row, lcol::원료명));
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
        EXPECT_TRUE(s->model.isSelected(0, row));
        QTest::mouseClick(s->cmd저장, Qt::LeftButton);
    });
    click(w->cmd원료_선택);
    ASSERT_FALSE(added.empty());
    EXPECT_GE(w->model.ws.find원료(added), 0);
    EXPECT_EQ(w->pic계산->text(), "저장된 자료");
    EXPECT_EQ(main->activeWorkWindow(), w);
}

namespace {

// The tooltip the view shows when the pointer rests on a cell.
QString hoverTip(EditGridView* v, int row, int col) {
    QToolTip::hideText();
    const QModelIndex index = v->gridModel()->indexOfCell(row, col);
    v->scrollTo(index);
    const QPoint at = v->visualRect(index).center();
    QHelpEvent help(QEvent::ToolTip, at, v->viewport()->mapToGlobal(at));
    QApplication::sendEvent(v->viewport(), &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

}  // namespace

TEST_F(RationWindowTest, RepairPlanFromTheToolbarThenF5TurnsGreen) {
    frm_배합비_계산* w = open();
    ASSERT_NE(w, nullptr);
    w->model.select축군("거세우 비육 후기");
    // The plan for a requirement limit: the group's extra limits, which a plan may relax
    // instead, are set aside.
    w->model.ws.extraLimits.clear();
    w->refresh();
    EXPECT_FALSE(w->cmd조정안_보기->isEnabled());
    // The TDN lower limit raised until no ration fits.
    const int tdn = reqRow(w, w->model.ws.posTDN);
    ASSERT_TRUE(w->model.requirementTable.edit(tdn, rcol::상한, "300"));
    int lower = static_cast<int>(w->model.ws.rGrid.value(tdn, rcol::하한));
    while (w->model.ws.status != CalcStatus::Infeasible && lower < 300) {
        ASSERT_TRUE(w->model.requirementTable.edit(tdn, rcol::하한, std::to_string(++lower)));
        w->calc배합비();
    }
    EXPECT_EQ(w->pic계산->text(), "허용범위 초과");
    ASSERT_TRUE(w->cmd조정안_보기->isEnabled());

    // Esc closes the plan without a change.
    whenModal([](QWidget* dialog) {
        EXPECT_NE(dynamic_cast<RepairPlanDialog*>(dialog), nullptr);
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    click(w->cmd조정안_보기);
    EXPECT_EQ(w->model.ws.rGrid.value(tdn, rcol::하한), lower);
    EXPECT_EQ(w->pic계산->text(), "허용범위 초과");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);  // the busy pointer is back to normal

    // Enter applies it: one line, TDN 하한, from the raised limit to just below it.
    QString item, side, from, to, cost;
    bool ingredientsShown = true;
    whenModal([&](QWidget* dialog) {
        auto* d = dynamic_cast<RepairPlanDialog*>(dialog);
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(d->tbl요구항목->rowCount(), 1);
        item = d->tbl요구항목->item(0, 0)->text();
        side = d->tbl요구항목->item(0, 1)->text();
        from = d->tbl요구항목->item(0, 2)->text();
        to = d->tbl요구항목->item(0, 3)->text();
        ingredientsShown = d->tbl원료->isVisibleTo(d);
        cost = d->lbl배합비용->text();
        EXPECT_TRUE(QTest::qWaitForWindowActive(d));
        EXPECT_EQ(QApplication::focusWidget(), d->cmd적용);
        QTest::keyClick(d, Qt::Key_Return);
    });
    click(w->cmd조정안_보기);
    EXPECT_EQ(item, "TDN");
    EXPECT_EQ(side, "하한");
    EXPECT_EQ(from, QString::number(lower) + ".00");
    EXPECT_FALSE(ingredientsShown);
    const double applied = w->model.ws.rGrid.value(tdn, rcol::하한);
    EXPECT_EQ(to, QString::fromStdString(formatNumber(applied, "#,##0.00")));
    EXPECT_LT(applied, lower);
    EXPECT_GE(applied, lower - 1);
    EXPECT_EQ(w->pic계산->text(), "재계산 필요");
    EXPECT_TRUE(w->cmd저장->isEnabled());
    EXPECT_FALSE(w->cmd조정안_보기->isEnabled());
    main->activateWindow();  // the desktop gives the window back its activation
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    EXPECT_EQ(QApplication::focusWidget(), w->cmd배합비_계산);

    // F5: green, at the cost the plan named.
    key(Qt::Key_F5);
    EXPECT_EQ(w->pic계산->text(), "계산 완료");
    LpProblem p;
    buildLp(w->model.ws, p);
    const LpSolution x = runSimplex(p, {});
    ASSERT_EQ(x.status, SimplexStatus::Solved);
    double ration = 0;
    for (int j = 0; j < p.n; ++j) ration += p.C[static_cast<size_t>(j)] * x.value[static_cast<size_t>(j)];
    EXPECT_EQ(cost, QStringLiteral("조정 후 배합비용: %1 원/두/일")
                        .arg(QString::fromStdString(formatNumber(ration, "#,##0.00"))));

    // The ranges of the new ration rest on the price and 잠재가 cells.
    EXPECT_TRUE(hoverTip(w->iGrid, ingRow(w, "옥수수"), icol::단가).startsWith("단가 범위: "));
    EXPECT_TRUE(hoverTip(w->rGrid, tdn, rcol::잠재가).startsWith("제한 범위(하한): "));
    const QModelIndex amount = w->iGrid->gridModel()->indexOfCell(ingRow(w, "옥수수"), icol::배합량);
    EXPECT_FALSE(amount.data(Qt::ToolTipRole).isValid());
}

// The extra limits on their tab: typed as the other tables are, a refused value shows one
// message and keeps its editor, an accepted one asks for a new calculation, and F5 fills
// supply and status.
TEST_F(RationWindowTest, ExtraLimitTable) {
    frm_배합비_계산* w = open();
    ASSERT_NE(w, nullptr);
    ASSERT_FALSE(w->model.ws.extraLimits.empty());
    w->reqTabs->setCurrentWidget(w->xGrid);
    QApplication::processEvents();
    const Grid& x = w->model.extraTable.table();
    const int caP = kExtraFirstRow;
    ASSERT_EQ(x.text(caP, xcol::제한명), "칼슘:인");
    EXPECT_FALSE(x.text(caP, xcol::공급량).empty()) << "the saved ration is measured at once";

    messages.clear();
    go(w->xGrid, caP, xcol::하한);
    type(w->xGrid, QStringLiteral("3"));
    key(Qt::Key_Return);
    ASSERT_EQ(messages.log.size(), 1u);
    EXPECT_EQ(messages.lastText(), kMsgExtraLowerAboveUpper);
    EXPECT_TRUE(w->xGrid->isEditing());
    EXPECT_EQ(w->xGrid->editorText(), "3");
    key(Qt::Key_Escape);
    EXPECT_EQ(w->model.ws.extraLimits[0].lower, 1.5);

    go(w->xGrid, caP, xcol::하한);
    type(w->xGrid, QStringLiteral("1.6"));
    key(Qt::Key_Return);
    EXPECT_EQ(w->model.ws.extraLimits[0].lower, 1.6);
    EXPECT_EQ(w->model.ws.status, CalcStatus::NeedsRecalc);
    EXPECT_TRUE(w->cmd저장->isEnabled());

    QTest::keyClick(w->cmd배합비_계산, Qt::Key_F5);
    EXPECT_EQ(w->model.ws.status, CalcStatus::Done);
    EXPECT_GE(x.value(caP, xcol::공급량), 1.6 - 0.005);
}
