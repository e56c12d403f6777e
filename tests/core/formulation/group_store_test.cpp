// Storing a group's ration work: prices written to the composition table and to the other
// groups' copies, zero contents deleted, statuses coded, the save transactions, and the
// whole road on a real farm file: add, choose, solve, save, reopen.
#include "formulation/group_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>

#include "farmfile/engine_errors.h"
#include "formulation/group_commands.h"
#include "formulation/group_manage.h"
#include "formulation/group_params.h"
#include "formulation/requirement_writers.h"
#include "group_store_support.h"

using namespace ruvanta;
using ruvanta::test::FarmFixture;

namespace {

// A failure raised by a trigger of the test, as a save shows it after its label.
std::string raised(const std::string& text) { return engineErrorText(SQLITE_CONSTRAINT_TRIGGER, text); }

class GroupStoreTest : public FarmFixture {
protected:
    void copyRow(const std::string& g, const std::string& cat, const std::string& name,
                 const std::string& nutrient, double v) {
        SQLite::Statement q(db(), "insert into 축군원료성분표 values (?, ?, ?, ?, ?)");
        q.bind(1, g);
        q.bind(2, cat);
        q.bind(3, name);
        q.bind(4, nutrient);
        q.bind(5, v);
        q.exec();
    }
    double copyPrice(const std::string& g) {
        return scalar("select 함량 from 축군원료성분표 where 축군명 = '" + g +
                      "' and 원료명 = '옥수수' and 영양소명 = '단가'");
    }
    double libPrice() {
        return scalar("select 함량 from 원료성분표 where 원료명 = '옥수수' and 영양소명 = '단가'");
    }
    RationWindowModel& w() { return *model; }
    int row(const std::string& ingredient) { return w().ws.ingRow(w().ws.find원료(ingredient)); }

    // Groups A (on display), B and C; each has 옥수수 in its copy, C without a 단가 row.
    void threeGroups() {
        addGroupRow("A", true);
        addGroupRow("B");
        addGroupRow("C");
        chooseIngredient("A", "농후사료", "옥수수");
        chooseIngredient("A", "밑사료", "B");
        copyRow("A", "농후사료", "옥수수", "단가", 229.16);
        copyRow("B", "농후사료", "옥수수", "단가", 229.16);
        copyRow("C", "농후사료", "옥수수", "건물", 87.22);
        copyRow("B", "농후사료", "대두박", "조지방", 0);
        openWindow();
        w().paramTable.chooseKind("거세우 육성 및 비육");
        msgs.clear();
    }
};

}  // namespace

TEST_F(GroupStoreTest, PriceSaveReachesTheLibraryAndTheCopiesThatHaveIt) {
    threeGroups();
    ASSERT_TRUE(w().ingredientTable.edit(row("옥수수"), icol::단가, "250"));
    w().cmd저장_Click();
    EXPECT_TRUE(msgs.log.empty()) << msgs.lastText();
    EXPECT_FALSE(w().ws.unsaved);
    EXPECT_EQ(libPrice(), 250);
    EXPECT_EQ(copyPrice("A"), 250);
    EXPECT_EQ(copyPrice("B"), 250);
    EXPECT_EQ(copyPrice("C"), -1);  // a copy without the row is not given one
    // The base feed row never writes a price.
    EXPECT_EQ(count("select count(*) from 원료성분표 where 원료명 = 'B'"), 0);
    EXPECT_EQ(count("select count(*) from 축군원료성분표 where 원료명 = 'B' and 영양소명 = '단가'"), 0);
    // Zero contents anywhere are gone.
    EXPECT_EQ(count("select count(*) from 축군원료성분표 where 함량 = 0"), 0);
}

TEST_F(GroupStoreTest, AnEmptiedPriceIsDeletedEverywhere) {
    threeGroups();
    w().ingredientTable.deleteKey(row("옥수수"), icol::단가);
    w().cmd저장_Click();
    EXPECT_EQ(libPrice(), -1);
    EXPECT_EQ(copyPrice("A"), -1);
    EXPECT_EQ(copyPrice("B"), -1);
    EXPECT_EQ(count("select count(*) from 원료성분표 where 함량 = 0"), 0);
}

// A fresh group takes over every library value at its first load, 단가 included, so the
// marked composition cells are saved after the prices: they must carry the typed prices.
TEST_F(GroupStoreTest, TypedAndDeletedPricesOfAFreshGroupComeBackAsTyped) {
    addGroupRow("A", true);
    chooseIngredient("A", "농후사료", "옥수수");
    chooseIngredient("A", "농후사료", "대두박");
    openWindow();
    ASSERT_GT(w().ws.compChanges, 0);
    w().paramTable.chooseKind("거세우 육성 및 비육");
    ASSERT_TRUE(w().ingredientTable.edit(row("옥수수"), icol::단가, "250"));
    w().ingredientTable.deleteKey(row("대두박"), icol::단가);
    w().cmd저장_Click();
    EXPECT_EQ(copyPrice("A"), 250);
    EXPECT_EQ(libPrice(), 250);
    EXPECT_EQ(count("select count(*) from 축군원료성분표 where 원료명 = '대두박' and 영양소명 = '단가' and "
                    "함량 <> 0"),
              0);

    msgs.clear();
    openWindow();
    EXPECT_TRUE(msgs.log.empty()) << msgs.lastText();  // no "원료성분표가 변경되었습니다."
    EXPECT_EQ(w().ws.compChanges, 0);
    EXPECT_EQ(w().ws.iGrid.text(row("옥수수"), icol::단가), "250");
    EXPECT_EQ(w().ws.iGrid.text(row("대두박"), icol::단가), "");
}

// A library feed without a price: the price typed for it in a fresh group reaches the
// group's own copy with the first save, so reopening finds the two in step.
TEST_F(GroupStoreTest, PriceTypedForAFeedWithoutOneIsInStepAfterTheFirstSave) {
    addGroupRow("A", true);
    chooseIngredient("A", "농후사료", "옥수수 후레이크");
    // The library prices every feed: this farm's copy has lost the price.
    exec("delete from 원료성분표 where 원료명 = '옥수수 후레이크' and 영양소명 = '단가'");
    openWindow();
    w().paramTable.chooseKind("거세우 육성 및 비육");
    ASSERT_TRUE(w().ingredientTable.edit(row("옥수수 후레이크"), icol::단가, "300"));
    w().cmd저장_Click();
    msgs.clear();
    openWindow();
    EXPECT_TRUE(msgs.log.empty()) << msgs.lastText();
    EXPECT_EQ(w().ws.iGrid.text(row("옥수수 후레이크"), icol::단가), "300");
}

TEST_F(GroupStoreTest, StatusTextsAndCodes) {
    struct Case {
        const char* text;
        bool known;
        int code;
    } cases[] = {{"하한", true, -1}, {"", true, 0}, {"상한", true, 1}, {"기타", false, 0}};
    for (const auto& c : cases) {
        int code = 99;
        EXPECT_EQ(statusCode(c.text, code), c.known) << c.text;
        if (c.known) {
            EXPECT_EQ(code, c.code);
            EXPECT_EQ(statusTextOf(c.code), c.text);
        }
    }
    threeGroups();
    exec("update 원료선택 set 상태 = 5");
    w().ws.iGrid.setText(row("옥수수"), icol::상태, "상한");
    w().ws.iGrid.setText(row("B"), icol::상태, "기타");  // untouched
    w().ws.unsaved = true;
    w().cmd저장_Click();
    EXPECT_EQ(scalar("select 상태 from 원료선택 where 원료명 = '옥수수'"), 1);
    EXPECT_EQ(scalar("select 상태 from 원료선택 where 원료명 = 'B'"), 5);
}

TEST_F(GroupStoreTest, EveryRequirementItemIsStoredAndLargeValuesReadBackWhole) {
    threeGroups();
    Grid& r = w().ws.rGrid;
    const int tdn = w().ws.reqRow(w().ws.posTDN);
    r.setText(tdn, rcol::잠재가, "1234.5");
    r.setText(tdn, rcol::요구량, "2");
    r.setText(tdn, rcol::공급량, "1236.5");
    set편차(w().ws, tdn);
    ASSERT_EQ(r.text(tdn, rcol::편차), "+1,234.50 ");
    w().cmd저장_Click();
    EXPECT_EQ(count("select count(*) from 요구항목 where 축군명 = 'A'"), 8);
    EXPECT_EQ(scalar("select 잠재가 from 요구항목 where 요구항목 = 'TDN'"), 1234.5);
    EXPECT_EQ(scalar("select 편차 from 요구항목 where 요구항목 = 'TDN'"), 1234.5);
    // Loaded again and saved again, the shadow price keeps its value.
    openWindow();
    EXPECT_EQ(w().ws.rGrid.text(tdn, rcol::잠재가), "1234.50");
    w().cmd저장_Click();
    EXPECT_EQ(scalar("select 잠재가 from 요구항목 where 요구항목 = 'TDN'"), 1234.5);
}

TEST_F(GroupStoreTest, FailedSaveStepsRollBackAndKeepTheWindowUnsaved) {
    threeGroups();
    ASSERT_TRUE(w().ingredientTable.edit(row("옥수수"), icol::단가, "250"));
    exec("create trigger no_lib before update on 원료성분표 begin select raise(abort, 'locked'); end");
    exec("create trigger no_req before insert on 요구항목 begin select raise(abort, 'full'); end");
    w().cmd저장_Click();
    // The first failure ends the save: the requirement rows are not even tried.
    EXPECT_EQ(msgs.texts(), std::vector<std::string>{"원료가격 저장 오류\n" + raised("locked")});
    EXPECT_EQ(msgs.log[0].icon, Icon::Error);
    EXPECT_EQ(copyPrice("B"), 229.16);  // the copies were rolled back with the library
    EXPECT_EQ(count("select count(*) from 요구항목"), 0);
    EXPECT_TRUE(w().ws.unsaved);
    // The save is one change: the parts written before the failures went with them.
    EXPECT_EQ(scalar("select 축종 from 축군 where 축군명 = 'A'"), 0);
}

// A price save that fails leaves the group's own composition copy as it was, like the
// library and the other groups' copies.
TEST_F(GroupStoreTest, AFailedPriceSaveLeavesTheGroupsOwnCopy) {
    threeGroups();
    ASSERT_TRUE(w().ingredientTable.edit(row("옥수수"), icol::단가, "250"));
    exec("create trigger no_lib before update on 원료성분표 begin select raise(abort, 'locked'); end");
    w().cmd저장_Click();
    EXPECT_EQ(msgs.texts(), std::vector<std::string>{"원료가격 저장 오류\n" + raised("locked")});
    EXPECT_EQ(copyPrice("A"), 229.16);
    EXPECT_EQ(copyPrice("B"), 229.16);
    EXPECT_TRUE(w().ws.unsaved);
    // Once the library can be written, the price typed reaches the library and every copy.
    exec("drop trigger no_lib");
    w().cmd저장_Click();
    EXPECT_EQ(copyPrice("A"), 250);
    EXPECT_EQ(copyPrice("B"), 250);
    EXPECT_EQ(libPrice(), 250);
}

TEST_F(GroupStoreTest, IngredientRowsAreWrittenAllOrNone) {
    threeGroups();
    exec("update 원료선택 set 상태 = 5");
    exec(
        "create trigger no_corn before update on 원료선택 when new.원료명 = '옥수수' "
        "begin select raise(abort, 'busy'); end");
    w().cmd저장_Click();
    EXPECT_EQ(msgs.texts(), std::vector<std::string>{"원료선택 저장 오류\n" + raised("busy")});
    // The base feed's row, written before the failing one, was rolled back with it.
    EXPECT_EQ(scalar("select 상태 from 원료선택 where 원료명 = 'B'"), 5);
    EXPECT_TRUE(w().ws.unsaved);
}

TEST_F(GroupStoreTest, UnknownStoredRequirementItemStopsTheReading) {
    addGroupRow("A", true);
    exec("insert into 요구항목(축군명, 요구항목, 요구량) values ('A', 'TDN', 5), ('A', '비타민', 1)");
    openWindow();
    // The group cannot be read whole: it is neither calculated nor saved.
    EXPECT_EQ(msgs.lastText(),
              "축군 자료 읽기오류: 축군 「A」의 요구항목 「비타민」 행, 요구항목명에 없는 항목입니다.\n"
              "이 축군은 계산하거나 저장할 수 없습니다.");
    EXPECT_TRUE(w().unusable);
}

// The whole road on a real farm file.
TEST_F(GroupStoreTest, AddChooseSolveSaveReopen) {
    openWindow();
    msgs.clear();
    cmd축군_추가_Click(w(),
                       [](const std::string&, const std::string&) { return std::string("거세우 비육"); });
    EXPECT_EQ(w().cur축군명, "거세우 비육");
    EXPECT_EQ(msgs.texts(), std::vector<std::string>{kMsgChooseKind});  // no requirement rows yet
    w().paramTable.chooseKind("거세우 육성 및 비육");
    w().paramTable.chooseStage("비육 전기");
    EXPECT_FALSE(w().ws.rGrid.text(w().ws.reqRow(w().ws.posTDN), rcol::요구량).empty());
    for (const char* n : {"옥수수", "대두박", "소맥피", "미강"})
        chooseIngredient("거세우 비육", "농후사료", n);
    for (const char* n : {"티모시", "알팔파"}) chooseIngredient("거세우 비육", "조사료", n);
    for (const char* n : {"석회석", "인산칼슘(DCP)", "물"}) chooseIngredient("거세우 비육", "보충사료", n);
    w().flush원료();
    msgs.clear();
    w().calc배합비();
    ASSERT_EQ(w().ws.status, CalcStatus::Done) << (msgs.log.empty() ? "" : msgs.lastText());

    // Every requirement within its limits; the cost per kg is Σ price × amount ÷ total.
    Grid& r = w().ws.rGrid;
    for (int p = 0; p < static_cast<int>(w().ws.items.size()); ++p) {
        int row = w().ws.reqRow(p);
        double req = r.value(row, rcol::요구량), supply = r.value(row, rcol::공급량);
        if (p == w().ws.pos원물섭취량 || req == 0) continue;
        double lo = req * r.value(row, rcol::하한) / 100, hi = req * r.value(row, rcol::상한) / 100;
        if (p == w().ws.pos조사료비율) {  // a share of dry matter
            double dm = r.value(w().ws.reqRow(w().ws.pos건물섭취량), rcol::공급량);
            double dmReq = r.value(w().ws.reqRow(w().ws.pos건물섭취량), rcol::요구량);
            supply = supply * dm / dmReq;
        }
        EXPECT_GE(supply, lo - 0.02) << w().ws.items[static_cast<size_t>(p)].name;
        EXPECT_LE(supply, hi + 0.02) << w().ws.items[static_cast<size_t>(p)].name;
    }
    Grid& g = w().ws.iGrid;
    double total = 0, spend = 0;
    for (int i = 0; i < w().ws.ingredientCount(); ++i) {
        total += g.value(w().ws.ingRow(i), icol::배합량);
        spend += g.value(w().ws.ingRow(i), icol::단가) * g.value(w().ws.ingRow(i), icol::배합량);
    }
    ASSERT_GT(total, 0);
    EXPECT_NEAR(g.value(kTotalsRow, icol::금액), spend / total, 0.05 * w().ws.ingredientCount());
    EXPECT_NEAR(g.value(kTotalsRow, icol::배합량), total, 0.01);

    w().cmd저장_Click();
    EXPECT_FALSE(w().ws.unsaved);
    auto snapshot = [](const Grid& grid, int fromRow) {
        std::vector<std::string> cells;
        for (int row = fromRow; row < grid.rows(); ++row)
            for (int c = 0; c < grid.cols(); ++c) cells.push_back(grid.displayText(row, c));
        return cells;
    };
    auto before = std::vector{snapshot(w().ws.pGrid, kParamRow), snapshot(w().ws.rGrid, kReqFirstRow),
                              snapshot(w().ws.sGrid, 1), snapshot(w().ws.iGrid, kTotalsRow)};

    // Reopened on the file: the same worksheet comes back. One writer per farm: the first
    // connection lets go of the file first (the rest of this test needs no database).
    ASSERT_TRUE(CloseFarmFile(farm, msgs));
    FarmDb other;
    ASSERT_TRUE(OpenFarmFile(other, farmPath, msgs));
    RationWindowModel again(other, msgs);
    msgs.clear();
    again.open();
    EXPECT_TRUE(msgs.log.empty()) << msgs.lastText();
    EXPECT_EQ(again.cur축군명, "거세우 비육");
    auto after = std::vector{snapshot(again.ws.pGrid, kParamRow), snapshot(again.ws.rGrid, kReqFirstRow),
                             snapshot(again.ws.sGrid, 1), snapshot(again.ws.iGrid, kTotalsRow)};
    for (size_t t = 0; t < before.size(); ++t) EXPECT_EQ(after[t], before[t]) << "table " << t;
    EXPECT_EQ(again.ws.status, CalcStatus::Saved);

    // An impossible limit: the window shows "허용범위 초과" and the final point.
    const int tdn = w().ws.reqRow(w().ws.posTDN);
    ASSERT_TRUE(w().requirementTable.edit(tdn, rcol::상한, "400"));
    ASSERT_TRUE(w().requirementTable.edit(tdn, rcol::하한, "300"));
    w().calc배합비();
    EXPECT_EQ(w().ws.status, CalcStatus::Infeasible);
    EXPECT_EQ(statusText(w().ws.status), "허용범위 초과");
    EXPECT_GT(g.value(kTotalsRow, icol::배합량), 0);
}
