// The extra limits in the farm file: a file without their table reads as none and is not
// given one by a save without limits; a save with limits writes them, and they come back
// as they were; copying, renaming and deleting a group take its limits along, and the file
// with the table still opens as a farm file.
#include "formulation/extra_limit_store.h"

#include <gtest/gtest.h>

#include "farmfile/farm_integrity.h"
#include "formulation/group_manage.h"
#include "group_store_support.h"

using namespace ruvanta;
using namespace ruvanta::test;

namespace {

class ExtraLimitStoreTest : public FarmFixture {
protected:
    void SetUp() override {
        FarmFixture::SetUp();
        addGroupRow("A", true);
        addGroupRow("B");
        chooseIngredient("A", "조사료", "볏짚", 5);
        chooseIngredient("A", "농후사료", "옥수수", 8);
    }
    bool hasTable() { return count("select count(*) from sqlite_master where name = '추가제한'") == 1; }
    static std::vector<ExtraLimit> limits() {
        ExtraLimit caP;
        caP.name = "Ca:P";
        caP.kind = ExtraKind::Ratio;
        caP.first = "칼슘";
        caP.second = "인";
        caP.lower = 1.5;
        caP.upper = 2.5;
        ExtraLimit straw;
        straw.name = "볏짚";
        straw.kind = ExtraKind::Ingredient;
        straw.first = "볏짚";
        straw.asFed = true;
        straw.upper = 30;
        return {caP, straw};
    }
    // The definitions only (the outcome fields are not stored).
    static std::vector<ExtraLimit> definitions(std::vector<ExtraLimit> list) {
        for (ExtraLimit& l : list) {
            l.supply.reset();
            l.status.clear();
            l.shadowPrice.reset();
        }
        return list;
    }
};

}  // namespace

TEST_F(ExtraLimitStoreTest, AFarmWithoutTheTableHasNoneAndKeepsNoneUntilALimitIsSaved) {
    RationWindowModel& w = openWindow();
    ASSERT_EQ(w.cur축군명, "A");
    EXPECT_TRUE(w.ws.extraLimits.empty());
    w.paramTable.chooseKind("암소 육성");
    ASSERT_TRUE(w.cmd저장_Click());
    EXPECT_FALSE(hasTable()) << "a save without extra limits leaves the file as an older program writes it";

    w.ws.extraLimits = limits();
    w.ws.unsaved = true;
    ASSERT_TRUE(w.cmd저장_Click());
    EXPECT_TRUE(hasTable());
    EXPECT_EQ(count("select count(*) from 추가제한 where 축군명 = 'A'"), 2);

    RationWindowModel& again = openWindow();
    ASSERT_EQ(again.cur축군명, "A");
    EXPECT_EQ(definitions(again.ws.extraLimits), limits());
    // Measured on the saved ration at once (no ration yet: nothing to measure).
    EXPECT_FALSE(again.ws.extraLimits[0].supply);

    // Removing them all empties the group's rows; the table stays.
    again.ws.extraLimits.clear();
    again.ws.unsaved = true;
    ASSERT_TRUE(again.cmd저장_Click());
    EXPECT_EQ(count("select count(*) from 추가제한"), 0);
    EXPECT_TRUE(readExtraLimits(db(), "A").empty());
}

TEST_F(ExtraLimitStoreTest, CopyRenameAndDeleteTakeTheLimitsAlong) {
    writeExtraLimits(db(), "A", limits());
    writeExtraLimits(db(), "B", {limits()[1]});

    copyGroup(db(), "A", "A 사본");
    EXPECT_EQ(readExtraLimits(db(), "A 사본"), readExtraLimits(db(), "A"));
    renameGroup(db(), "A", "C");
    EXPECT_TRUE(readExtraLimits(db(), "A").empty());
    EXPECT_EQ(readExtraLimits(db(), "C"), limits());
    deleteGroup(db(), "C");
    EXPECT_TRUE(readExtraLimits(db(), "C").empty());
    EXPECT_EQ(readExtraLimits(db(), "A 사본"), limits());
    EXPECT_EQ(readExtraLimits(db(), "B").size(), 1u);

    // Copying a group of a file without the table works as before.
    exec("drop table 추가제한");
    copyGroup(db(), "B", "D");
    EXPECT_FALSE(hasTable());
}

TEST_F(ExtraLimitStoreTest, TheTableIsAPlainTableTheFileChecksAccept) {
    writeExtraLimits(db(), "A", limits());
    EXPECT_EQ(foreignObjectProblem(db()), "");
    EXPECT_EQ(integrityCheckProblem(db()), "");
    // A row of a kind this program does not know (a later version's) is passed over.
    exec(
        "insert into 추가제한(축군명, 순서, 제한명, 종류, 대상) values ('A', 3, '새 제한', 'energy', 'NEg')");
    EXPECT_EQ(readExtraLimits(db(), "A"), limits());
    writeExtraLimits(db(), "A", {limits()[0]});
    EXPECT_EQ(count("select count(*) from 추가제한 where 종류 = 'energy'"), 1);
}
