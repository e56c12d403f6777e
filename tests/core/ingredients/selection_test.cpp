// Choosing a group's candidate ingredients: the lists and their marks, toggling, the save
// into 원료선택 and the group's composition copy, the close question, and the search.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "core/formulation/group_store_support.h"
#include "farmfile/engine_errors.h"
#include "ingredients/search_model.h"
#include "ingredients/selection_model.h"
#include "shell/numbers.h"

using namespace ruvanta;
using ruvanta::test::FarmFixture;

namespace {

class SelectionTest : public FarmFixture {
protected:
    void SetUp() override {
        FarmFixture::SetUp();
        sel = std::make_unique<SelectionWindowModel>(farm, msgs);
    }
    void TearDown() override {
        sel.reset();
        FarmFixture::TearDown();
    }
    // The names of the selected list, in order.
    std::vector<std::string> chosen() const {
        std::vector<std::string> out;
        for (int r = 1; r < sel->selected.rows(); ++r) out.push_back(sel->selected.text(r, scol::원료명));
        return out;
    }
    int chosenRow(const std::string& name) const {
        for (int r = 1; r < sel->selected.rows(); ++r)
            if (sel->selected.text(r, scol::원료명) == name) return r;
        return -1;
    }
    std::string libraryText(const std::string& name, const std::string& nutrient) {
        const ListRow at = sel->seek_I_원료명(name);
        return sel->lists[static_cast<size_t>(at.list)].text(
            at.row, lcol::firstNutrient + sel->seek영양소명(nutrient));
    }
    std::string chosenText(const std::string& name, const std::string& nutrient) {
        return sel->selected.text(chosenRow(name), scol::firstNutrient + sel->seek영양소명(nutrient));
    }
    void toggle(const std::string& name) {
        const ListRow at = sel->seek_I_원료명(name);
        ASSERT_GE(at.row, 0) << name;
        sel->toggle선택원료(at.list, at.row);
    }
    void copyValue(const std::string& group, const std::string& category, const std::string& name,
                   const std::string& nutrient, double v) {
        SQLite::Statement q(
            db(),
            "insert into 축군원료성분표(축군명, 원료구분, 원료명, 영양소명, 함량) values (?, ?, ?, ?, ?)");
        q.bind(1, group);
        q.bind(2, category);
        q.bind(3, name);
        q.bind(4, nutrient);
        q.bind(5, v);
        q.exec();
    }
    std::unique_ptr<SelectionWindowModel> sel;
};

}  // namespace

TEST_F(SelectionTest, ListsAndBaseFeeds) {
    addGroupRow("A");
    addGroupRow("B");  // a saved ration: 볏짚 alone
    chooseIngredient("B", "조사료", "볏짚");
    exec("update 원료선택 set 원물배합량 = 8, 원물배합비 = 100 where 축군명 = 'B'");
    copyValue("B", "조사료", "볏짚", "건물", 90);
    copyValue("B", "조사료", "볏짚", "단가", 150);
    addGroupRow("C");  // uses B as a base feed, so it is never offered itself
    chooseIngredient("C", k밑사료, "B");
    sel->load선택원료("A");

    // The four categories in display order, each list by name with its library values.
    const char* heads[] = {"농후사료", "농산부산물", "조사료", "보충사료"};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(sel->lists[static_cast<size_t>(k)].text(0, lcol::원료명), heads[k]);
    EXPECT_EQ(sel->lists[0].rows(), 1 + 26);
    EXPECT_TRUE(sel->lists[0].column(lcol::원료구분).hidden);
    EXPECT_EQ(sel->seek_I_원료명("볏짚").list, 2);
    EXPECT_EQ(sel->seek_I_원료명("없는 원료").row, -1);
    EXPECT_EQ(sel->nutrients.front().name, "단가");
    EXPECT_EQ(sel->lists[0].text(0, lcol::firstNutrient), "단가\n(원/kg)");
    EXPECT_FALSE(libraryText("옥수수", "TDN").empty());

    // Base feeds: neither the group itself nor a group that holds a base feed; B's values
    // come from its saved ration (100 % 볏짚), rounded to 2 decimals, 0 shown empty.
    const Grid& bases = sel->lists[kBaseFeedList];
    ASSERT_EQ(bases.rows(), 2);
    EXPECT_EQ(bases.text(1, lcol::원료명), "B");
    EXPECT_EQ(bases.text(1, lcol::원료구분), k밑사료);
    EXPECT_EQ(libraryText("B", "건물"), "90");
    EXPECT_EQ(libraryText("B", "수분"), "10");
    EXPECT_EQ(libraryText("B", "단가"), "150");
    EXPECT_EQ(libraryText("B", "TDN"), "");
    // The nutrient columns show at most two decimals.
    for (int c = lcol::firstNutrient; c < sel->lists[0].cols(); ++c)
        EXPECT_TRUE(sel->lists[0].column(c).pattern == "#,##0" ||
                    sel->lists[0].column(c).pattern == "#,##0.0" ||
                    sel->lists[0].column(c).pattern == "#,##0.00")
            << sel->lists[0].column(c).pattern;
}

TEST_F(SelectionTest, NewGroupStartsWithStandardMineralsAndAsksOnClose) {
    addGroupRow("A");
    sel->load선택원료("A");
    EXPECT_EQ(chosen(), (std::vector<std::string>{"물", "석회석", "인산칼슘(DCP)"}));
    EXPECT_TRUE(sel->saveEnabled);
    const ListRow dcp = sel->seek_I_원료명("인산칼슘(DCP)");
    EXPECT_TRUE(sel->isSelected(dcp.list, dcp.row));
    EXPECT_EQ(sel->lists[3].cell(dcp.row, lcol::원료명).fore, clrEditFore);

    // Cancel keeps the window, No closes without writing.
    msgs.answers = {Answer::Cancel, Answer::No};
    EXPECT_FALSE(sel->queryClose(CloseReason::User));
    EXPECT_EQ(msgs.lastText(), kAskSaveSelection);
    EXPECT_TRUE(sel->queryClose(CloseReason::Program));
    EXPECT_EQ(count("select count(*) from 원료선택"), 0);

    // The end of the program saves without a question.
    msgs.clear();
    EXPECT_TRUE(sel->queryClose(CloseReason::System));
    EXPECT_TRUE(msgs.log.empty());
    EXPECT_EQ(count("select count(*) from 원료선택 where 축군명 = 'A' and 배합량상한 = 999"), 3);
    EXPECT_TRUE(sel->saved);
}

TEST_F(SelectionTest, ToggleDoubleClickRulesAndSave) {
    addGroupRow("A");
    chooseIngredient("A", "농후사료", "옥수수", 4, 1);
    exec("update 원료선택 set 원물배합량 = 3.5 where 원료명 = '옥수수'");
    chooseIngredient("A", "보충사료", "물");
    copyValue("A", "농후사료", "옥수수", "TDN", 80);
    sel->load선택원료("A");
    EXPECT_FALSE(sel->saveEnabled);  // a group with a choice gets no minerals added
    EXPECT_EQ(chosen(), (std::vector<std::string>{"옥수수", "물"}));
    EXPECT_EQ(sel->selected.text(chosenRow("옥수수"), scol::배합량), "3.5");
    EXPECT_EQ(sel->selected.text(chosenRow("물"), scol::배합량), "");

    // The header row is no data row; toggling it does nothing.
    sel->toggle선택원료(0, 0);
    EXPECT_FALSE(sel->saveEnabled);

    // Select 보리 (appended with the library's values), deselect 물 from the selected list.
    toggle("보리");
    EXPECT_EQ(chosen().back(), "보리");
    EXPECT_EQ(sel->selected.row(), chosenRow("보리"));
    EXPECT_EQ(chosenText("보리", "TDN"), libraryText("보리", "TDN"));
    sel->deselect(chosenRow("물"));
    const ListRow water = sel->seek_I_원료명("물");
    EXPECT_FALSE(sel->isSelected(water.list, water.row));
    EXPECT_TRUE(sel->saveEnabled);

    ASSERT_TRUE(sel->cmd저장_Click());
    EXPECT_FALSE(sel->saveEnabled);
    // 옥수수 stays chosen with its amount and limits; 보리 is new with 999; 물 is gone.
    EXPECT_EQ(strings("select 원료명 from 원료선택 where 축군명 = 'A' order by 원료명"),
              (std::vector<std::string>{"보리", "옥수수"}));
    EXPECT_EQ(scalar("select 배합량상한 from 원료선택 where 원료명 = '옥수수'"), 4);
    EXPECT_EQ(scalar("select 배합량하한 from 원료선택 where 원료명 = '옥수수'"), 1);
    EXPECT_EQ(scalar("select 원물배합량 from 원료선택 where 원료명 = '옥수수'"), 3.5);
    EXPECT_EQ(scalar("select 배합량상한 from 원료선택 where 원료명 = '보리'"), 999);
    // The copy holds exactly the selected list's non-zero values: 옥수수 keeps its old copy.
    EXPECT_EQ(count("select count(*) from 축군원료성분표 where 원료명 = '옥수수'"), 1);
    EXPECT_EQ(scalar("select 함량 from 축군원료성분표 where 원료명 = '옥수수' and 영양소명 = 'TDN'"), 80);
    EXPECT_GT(count("select count(*) from 축군원료성분표 where 원료명 = '보리'"), 5);
    EXPECT_EQ(count("select count(*) from 축군원료성분표 where 원료명 = '물'"), 0);
}

TEST_F(SelectionTest, YellowMarksAndReselectTakesLibraryValues) {
    addGroupRow("A");
    chooseIngredient("A", "농후사료", "옥수수");
    chooseIngredient("A", "농후사료", "보리");
    // 옥수수's copy differs from the library in TDN; 보리's copy equals the library.
    SQLite::Statement lib(db(), "select 영양소명, 함량 from 원료성분표 where 원료명 = ? and 함량 <> 0");
    for (const char* name : {"옥수수", "보리"}) {
        lib.reset();
        lib.bind(1, name);
        while (lib.executeStep()) {
            const std::string n = lib.getColumn(0).getString();
            copyValue("A", "농후사료", name, n,
                      n == "TDN" && std::string(name) == "옥수수" ? 70 : lib.getColumn(1).getDouble());
        }
    }
    sel->load선택원료("A");
    const int tdn = sel->seek영양소명("TDN");
    const int corn = chosenRow("옥수수"), barley = chosenRow("보리");
    const ListRow src = sel->seek_I_원료명("옥수수");
    const Grid& list = sel->lists[static_cast<size_t>(src.list)];
    EXPECT_EQ(sel->selected.cell(corn, scol::firstNutrient + tdn).back, clrDiffBack);
    EXPECT_EQ(sel->selected.cell(corn, scol::원료명).back, clrDiffBack);
    EXPECT_EQ(list.cell(src.row, lcol::firstNutrient + tdn).back, clrDiffBack);
    EXPECT_EQ(list.cell(src.row, lcol::원료명).back, clrDiffBack);
    EXPECT_NE(sel->selected.cell(corn, scol::firstNutrient + sel->seek영양소명("건물")).back, clrDiffBack);
    EXPECT_NE(sel->selected.cell(barley, scol::원료명).back, clrDiffBack);

    // Saving without a change keeps the old copy (70); deselecting and selecting again
    // clears the marks and takes the library's value.
    ASSERT_TRUE(sel->save선택원료());
    EXPECT_EQ(scalar("select 함량 from 축군원료성분표 where 원료명 = '옥수수' and 영양소명 = 'TDN'"), 70);
    toggle("옥수수");
    EXPECT_EQ(list.cell(src.row, lcol::원료명).back, clrEditBack);
    toggle("옥수수");
    ASSERT_TRUE(sel->save선택원료());
    EXPECT_EQ(
        numberText(scalar("select 함량 from 축군원료성분표 where 원료명 = '옥수수' and 영양소명 = 'TDN'")),
        libraryText("옥수수", "TDN"));
}

TEST_F(SelectionTest, FailedSaveRollsBackAndKeepsTheLists) {
    addGroupRow("A");
    chooseIngredient("A", "농후사료", "옥수수");
    copyValue("A", "농후사료", "옥수수", "TDN", 80);
    sel->load선택원료("A");
    toggle("옥수수");
    toggle("보리");
    exec(
        "create trigger full before insert on 축군원료성분표 begin select raise(abort, 'database or disk is "
        "full'); end");
    msgs.clear();
    EXPECT_FALSE(sel->cmd저장_Click());
    EXPECT_EQ(msgs.log.size(), 1u);
    EXPECT_EQ(msgs.lastText(),
              "원료선택 저장:" + engineErrorText(SQLITE_CONSTRAINT_TRIGGER, "database or disk is full"));
    EXPECT_EQ(msgs.log.back().icon, Icon::Error);
    EXPECT_TRUE(sel->saveEnabled);
    EXPECT_FALSE(sel->saved);
    EXPECT_EQ(chosen(), (std::vector<std::string>{"보리"}));
    // Nothing half-written: the old choice and copy are there as before.
    EXPECT_EQ(strings("select 원료명 from 원료선택"), (std::vector<std::string>{"옥수수"}));
    EXPECT_EQ(count("select count(*) from 축군원료성분표"), 1);
    // Yes at the close question saves again; it fails, so the window stays open.
    msgs.answers = {Answer::Yes};
    EXPECT_FALSE(sel->queryClose(CloseReason::User));
}

TEST_F(SelectionTest, ChosenIngredientGoneFromTheLibrary) {
    addGroupRow("A");
    chooseIngredient("A", "농후사료", "옛 사료");
    copyValue("A", "농후사료", "옛 사료", "TDN", 60);
    sel->load선택원료("A");
    EXPECT_TRUE(msgs.log.empty());
    ASSERT_EQ(chosen(), (std::vector<std::string>{"옛 사료"}));
    EXPECT_EQ(chosenText("옛 사료", "TDN"), "60");
    sel->deselect(chosenRow("옛 사료"));
    ASSERT_TRUE(sel->save선택원료());
    EXPECT_EQ(count("select count(*) from 원료선택"), 0);
    EXPECT_EQ(count("select count(*) from 축군원료성분표"), 0);
}

TEST_F(SelectionTest, SearchMatchesTheTextLiterally) {
    addGroupRow("A");
    chooseIngredient("A", "농후사료", "보리");
    exec("insert into 원료명(원료명, 원료구분) values ('50%_당밀', '농산부산물')");
    sel->load선택원료("A");
    IngredientSearchModel search(*sel);
    auto found = [&] {
        std::vector<std::string> names;
        for (const auto& f : search.results) names.push_back(f.name);
        std::sort(names.begin(), names.end());
        return names;
    };
    struct Case {
        const char* text;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"보리", {"보리", "보리 후레이크", "보리짚", "총체보리 사일리지"}},
        {"  보리짚 ", {"보리짚"}},
        {"%", {"50%_당밀"}},
        {"_", {"50%_당밀"}},
        {"0%_", {"50%_당밀"}},
        {"*", {}},
        {"ddgs", {"DDGS"}},
        {"dCp", {"인산칼슘(DCP)"}},
        {"A", {}},  // groups are no ingredients
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(search.search(c.text)) << c.text;
        EXPECT_EQ(found(), c.names) << c.text;
        EXPECT_EQ(search.fGrid.rows(), 1 + static_cast<int>(c.names.size())) << c.text;
    }
    EXPECT_EQ(containsPattern("a%b_c\\"), "%a\\%b\\_c\\\\%");

    // An empty text warns and leaves the list as it was.
    ASSERT_TRUE(search.search("보리"));
    msgs.clear();
    EXPECT_FALSE(search.search("   "));
    EXPECT_EQ(msgs.lastText(), kMsgEmptySearch);
    EXPECT_EQ(msgs.log.back().icon, Icon::Warning);
    EXPECT_EQ(search.results.size(), 4u);

    // The chosen 보리 is marked; toggling it there deselects it in the selection window too.
    const int barley = 1 + search.seek_F_원료명("보리");
    EXPECT_TRUE(search.isSelected(barley));
    EXPECT_FALSE(search.fGrid.text(barley, fcol::firstNutrient + sel->seek영양소명("TDN")).empty());
    search.toggle(barley);
    EXPECT_FALSE(search.isSelected(barley));
    EXPECT_TRUE(chosen().empty());
    const ListRow src = sel->seek_I_원료명("보리");
    EXPECT_FALSE(sel->isSelected(src.list, src.row));
    // Selecting a found row appends it as a double-click in its list would.
    const int straw = 1 + search.seek_F_원료명("보리짚");
    search.toggle(straw);
    EXPECT_EQ(chosen(), (std::vector<std::string>{"보리짚"}));
    EXPECT_EQ(sel->selected.text(1, scol::원료구분), "조사료");
    EXPECT_EQ(chosenText("보리짚", "TDN"), libraryText("보리짚", "TDN"));
    const ListRow strawSrc = sel->seek_I_원료명("보리짚");
    EXPECT_TRUE(sel->isSelected(strawSrc.list, strawSrc.row));
    EXPECT_TRUE(sel->saveEnabled);
}
