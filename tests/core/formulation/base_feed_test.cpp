// Base feeds: another group's saved ration as one ingredient of the current group.
#include "formulation/base_feed.h"

#include <gtest/gtest.h>

#include "assembly_fixture.h"
#include "formulation/model_assembly.h"

using namespace ruvanta;
using namespace ruvanta::test;

namespace {

struct BaseFeedTest : ::testing::Test {
    FormulationWorksheet ws;
    MemoryFarm farm;
    ScriptedMessages msgs;
    void SetUp() override {
        setupWorksheet(ws);
        // Group "프리믹스": 6 kg of a feed with 90 % DM, 20 % CP, 300 won (60 %) and 4 kg of
        // one with 40 % DM, 10 % CP, 100 won (40 %).
        farm.chosen("프리믹스", "농후사료", "사료갑", 6, 60);
        farm.chosen("프리믹스", "조사료", "사료을", 4, 40);
        const std::pair<const char*, double> a[] = {{"단가", 300}, {"건물", 90}, {"조단백", 20}, {"TDN", 80}};
        const std::pair<const char*, double> b[] = {{"단가", 100}, {"건물", 40}, {"조단백", 10}, {"TDN", 50}};
        for (const auto& [n, v] : a) farm.stored("프리믹스", "농후사료", "사료갑", n, v);
        for (const auto& [n, v] : b) farm.stored("프리믹스", "조사료", "사료을", n, v);
    }
    double comp(const char* nutrient) { return ws.comp(ws.ingRow(0), ws.find영양소(nutrient)); }
};

}  // namespace

TEST_F(BaseFeedTest, PriceDryMatterAndContentAreWeightedMeans) {
    const BaseFeedValues v = baseFeedValues(ws, farm.db, "프리믹스");
    EXPECT_DOUBLE_EQ(v.price, 220);
    EXPECT_DOUBLE_EQ(v.건물, 70);
    EXPECT_DOUBLE_EQ(v.수분, 30);
    EXPECT_DOUBLE_EQ(v.조단백, 17.71);  // (6 x 90 x 20 + 4 x 40 x 10) / 10 / 70
    EXPECT_DOUBLE_EQ(v.tdn, 73.14);     // (6 x 90 x 80 + 4 x 40 x 50) / 10 / 70 = 73.143
    EXPECT_DOUBLE_EQ(v.칼슘, 0);

    // Into the library matrix: only the base feed's own nutrients are touched.
    putFeeds(ws, {{"밑사료", "프리믹스", 0, 0, 5, 0, {}}, {"농후사료", "옥수수", 0, 0, 5, 0, {}}});
    Matrix<double> lib;
    lib.resize(ws.comp.rows(), ws.comp.cols(), -1.0);
    calc밑사료(ws, farm.db, ws.ingRow(0), lib);
    EXPECT_DOUBLE_EQ(lib(ws.ingRow(0), ws.find영양소("단가")), 220);
    EXPECT_DOUBLE_EQ(lib(ws.ingRow(0), ws.find영양소("조단백")), 17.71);
    EXPECT_DOUBLE_EQ(lib(ws.ingRow(0), ws.find영양소("칼슘")), 0);
    EXPECT_DOUBLE_EQ(lib(ws.ingRow(1), ws.find영양소("단가")), -1);  // other rows untouched
}

TEST_F(BaseFeedTest, GroupWithoutSavedIngredients) {
    const BaseFeedValues v = baseFeedValues(ws, farm.db, "빈축군");
    EXPECT_DOUBLE_EQ(v.price, 0);
    EXPECT_DOUBLE_EQ(v.건물, 0);
    EXPECT_DOUBLE_EQ(v.수분, 100);
    EXPECT_DOUBLE_EQ(v.조단백, 0);
}

TEST_F(BaseFeedTest, LoadingRefreshesTheBaseFeedFromTheSavedRation) {
    putFeeds(ws, {{"밑사료", "프리믹스", 0, 0, 5, 0, {}}});
    // The current group's copy already holds the base feed as computed: nothing changes.
    const std::pair<const char*, double> same[] = {
        {"단가", 220}, {"건물", 70}, {"수분", 30}, {"조단백", 17.71}, {"TDN", 73.14}};
    for (const auto& [n, v] : same) farm.stored("비육", "밑사료", "프리믹스", n, v);
    ASSERT_TRUE(loadComposition(ws, farm.db, "비육", msgs));
    EXPECT_EQ(ws.compChanges, 0);
    EXPECT_TRUE(msgs.log.empty());
    EXPECT_EQ(ws.iGrid.text(ws.ingRow(0), icol::단가), "220");

    // The base group's ration is changed and saved: 5 kg and 5 kg at 50 % each.
    farm.chosen("프리믹스", "농후사료", "사료갑", 5, 50);
    farm.chosen("프리믹스", "조사료", "사료을", 5, 50);
    ASSERT_TRUE(loadComposition(ws, farm.db, "비육", msgs));
    EXPECT_DOUBLE_EQ(comp("단가"), 200);
    EXPECT_DOUBLE_EQ(comp("건물"), 65);
    EXPECT_DOUBLE_EQ(comp("수분"), 35);
    EXPECT_DOUBLE_EQ(comp("조단백"), 16.92);  // (5 x 90 x 20 + 5 x 40 x 10) / 10 / 65 = 16.923
    EXPECT_EQ(ws.compChanges, 5);
    EXPECT_EQ(msgs.texts(),
              std::vector<std::string>{"원료성분표가 변경되었습니다.\n다시 배합비계산을 하십시오."});
    EXPECT_EQ(ws.iGrid.text(ws.ingRow(0), icol::단가), "200");
}
