// The extra limit table of the ration window: a limit is begun in the empty row by its kind,
// completed cell by cell with the drop-down lists of its kind, refused values show one
// message and leave the limit as it was, and the Delete key empties a bound or removes the
// limit after asking.
#include "formulation/extra_limit_editor.h"

#include <gtest/gtest.h>

#include "assembly_fixture.h"
#include "shell/table_edit.h"

using namespace ruvanta;
using namespace ruvanta::test;

namespace {

class ExtraLimitEditorTest : public ::testing::Test {
protected:
    ExtraLimitEditorTest() {
        setupWorksheet(ws);
        putFeeds(ws, {{"조사료", "볏짚", 200, 0, 5, 0, {{"건물", 90}, {"칼슘", 0.3}, {"인", 0.1}}},
                      {"농후사료", "옥수수", 400, 0, 8, 0, {{"건물", 88}, {"칼슘", 0.03}, {"인", 0.3}}}});
        ExtraNames names;
        for (const NutrientEntry& n : ws.nutrients) names.nutrients.emplace_back(n.name, n.unit);
        names.categories = {"조사료", "농후사료"};
        editor.setNames(names);
        editor.refresh();
        x().enabled = true;
    }
    Grid& x() { return editor.table(); }
    int row(int i) const { return kExtraFirstRow + i; }

    FormulationWorksheet ws;
    ScriptedMessages msgs;
    RationControl focus = RationControl::None;
    ExtraLimitEditor editor{{ws, msgs, focus}};
};

}  // namespace

TEST_F(ExtraLimitEditorTest, ALimitIsBegunByItsKindAndCompletedCellByCell) {
    ASSERT_EQ(x().rows(), kExtraFirstRow + 1);  // only the empty row
    EXPECT_FALSE(editor.canEdit(row(0), xcol::제한명)) << "a new limit starts with its kind";
    ASSERT_TRUE(editor.canEdit(row(0), xcol::종류));
    EXPECT_EQ(x().column(xcol::종류).comboList.size(), 5u);
    ASSERT_TRUE(editor.edit(row(0), xcol::종류, "영양소 비율"));
    ASSERT_EQ(ws.extraLimits.size(), 1u);
    EXPECT_EQ(ws.extraLimits[0].name, "제한 1");
    EXPECT_EQ(x().rows(), kExtraFirstRow + 2);
    EXPECT_EQ(x().text(row(0), xcol::단위), "비");
    EXPECT_TRUE(ws.unsaved);
    EXPECT_EQ(ws.status, CalcStatus::NeedsRecalc);

    // The names offered are the nutrients on dry matter (not the price, dry matter or moisture).
    ASSERT_TRUE(editor.canEdit(row(0), xcol::대상));
    const auto& offered = x().column(xcol::대상).comboList;
    EXPECT_NE(std::find(offered.begin(), offered.end(), "칼슘"), offered.end());
    EXPECT_EQ(std::find(offered.begin(), offered.end(), "건물"), offered.end());

    EXPECT_TRUE(editor.edit(row(0), xcol::제한명, " Ca:P "));
    EXPECT_TRUE(editor.edit(row(0), xcol::대상, "칼슘"));
    EXPECT_TRUE(editor.edit(row(0), xcol::분모, "인"));
    EXPECT_TRUE(editor.edit(row(0), xcol::하한, "1.5"));
    EXPECT_TRUE(editor.edit(row(0), xcol::상한, "2.5"));
    const ExtraLimit& l = ws.extraLimits[0];
    EXPECT_EQ(l.name, "Ca:P");
    EXPECT_EQ(l.kind, ExtraKind::Ratio);
    EXPECT_EQ(l.first, "칼슘");
    EXPECT_EQ(l.second, "인");
    EXPECT_EQ(l.lower, 1.5);
    EXPECT_EQ(l.upper, 2.5);
    EXPECT_EQ(x().text(row(0), xcol::하한), "1.5");
    EXPECT_EQ(x().displayText(row(0), xcol::하한), "1.50");  // a number, in the column's pattern

    // A second limit of another kind: a share of the ration, on dry matter or as fed.
    ASSERT_TRUE(editor.edit(row(1), xcol::종류, "원료구분"));
    EXPECT_EQ(ws.extraLimits[1].name, "제한 1");  // the first one's own name is free again
    ASSERT_TRUE(editor.canEdit(row(1), xcol::대상));
    EXPECT_EQ(x().column(xcol::대상).comboList, (std::vector<std::string>{"농후사료", "조사료"}));
    EXPECT_TRUE(editor.edit(row(1), xcol::대상, "조사료"));
    EXPECT_TRUE(editor.edit(row(1), xcol::기준, "원물"));
    EXPECT_TRUE(ws.extraLimits[1].asFed);
    EXPECT_EQ(x().text(row(1), xcol::단위), "%원물");
}

TEST_F(ExtraLimitEditorTest, RefusedValuesShowOneMessageAndLeaveTheLimitAsItWas) {
    ExtraLimit l;
    l.name = "Ca:P";
    l.kind = ExtraKind::Ratio;
    l.first = "칼슘";
    l.second = "인";
    l.lower = 1.5;
    l.upper = 2.5;
    ExtraLimit share;
    share.name = "볏짚";
    share.kind = ExtraKind::Ingredient;
    share.first = "볏짚";
    share.upper = 30;
    ws.extraLimits = {l, share};
    editor.refresh();
    struct Case {
        int limit, col;
        const char* text;
        const char* message;
    };
    const std::vector<Case> cases = {
        {0, xcol::하한, "3", kMsgExtraLowerAboveUpper},   {0, xcol::상한, "1", kMsgExtraUpperBelowLower},
        {0, xcol::하한, "abc", kMsgNumberOnly},           {0, xcol::하한, "-1", kMsgNumberOnly},
        {1, xcol::상한, "130", kMsgExtraShareOver100},    {1, xcol::제한명, "Ca:P", kMsgExtraNameTaken},
        {1, xcol::제한명, " ", "제한명을 입력하십시오."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto before = ws.extraLimits;
        msgs.log.clear();
        ws.unsaved = false;
        EXPECT_FALSE(editor.edit(row(c.limit), c.col, c.text));
        ASSERT_EQ(msgs.log.size(), 1u);
        EXPECT_EQ(msgs.lastText(), c.message);
        EXPECT_EQ(focus, RationControl::ExtraLimitTable);
        EXPECT_EQ(ws.extraLimits, before);
        EXPECT_FALSE(ws.unsaved);
    }
}

TEST_F(ExtraLimitEditorTest, DeleteEmptiesABoundOrRemovesTheLimitAfterAsking) {
    ExtraLimit l;
    l.name = "NDF";
    l.kind = ExtraKind::Nutrient;
    l.first = "NDF";
    l.lower = 20;
    l.upper = 40;
    ws.extraLimits = {l};
    editor.refresh();
    editor.deleteKey(row(0), xcol::상한);
    EXPECT_FALSE(ws.extraLimits[0].upper);
    EXPECT_EQ(ws.extraLimits[0].lower, 20.0);

    msgs.answers = {Answer::No};
    editor.deleteKey(row(0), xcol::제한명);
    EXPECT_EQ(ws.extraLimits.size(), 1u);
    msgs.answers = {Answer::Yes};
    editor.deleteKey(row(0), xcol::제한명);
    EXPECT_TRUE(ws.extraLimits.empty());
    EXPECT_EQ(x().rows(), kExtraFirstRow + 1);
}
