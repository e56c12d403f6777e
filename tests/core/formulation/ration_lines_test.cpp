// Reading a ration back from its tables: every reader (save, linear programme, command-line
// output, report) gets the numbers the cells hold, whatever grouping or sign they show.
#include "formulation/ration_lines.h"

#include <gtest/gtest.h>

#include "assembly_fixture.h"
#include "formulation/model_assembly.h"

using namespace ruvanta;
using namespace ruvanta::test;

TEST(RationLines, LinesCarryEveryFigureAndStatusOfTheirRows) {
    FormulationWorksheet ws;
    setupWorksheet(ws);
    putFeeds(ws, {{"농후사료", "옥수수", 0, 0, 999, 0, {}}, {"조사료", "볏짚", 0, 0, 0, 0, {}}});
    const int corn = ws.ingRow(0);
    ws.iGrid.setValue(corn, icol::단가, 1250.5);
    ws.iGrid.setValue(corn, icol::배합량, 6.125);
    ws.iGrid.setText(corn, icol::상태, "상한");
    ws.iGrid.setValue(corn, icol::할인가, -12.5);
    ws.iGrid.setValue(kTotalsRow, icol::금액, 1100.2);
    const int tdn = ws.reqRow(ws.posTDN);
    ws.rGrid.setValue(tdn, rcol::요구량, 5);
    ws.rGrid.setValue(tdn, rcol::공급량, 1239.5);
    ws.rGrid.setValue(tdn, rcol::편차, 1234.5);
    ws.rGrid.setText(tdn, rcol::함량, "70.5 %건물");
    ws.rGrid.setText(tdn, rcol::상태, "하한");
    ws.rGrid.setValue(tdn, rcol::잠재가, 1200);

    const auto ings = ingredientLines(ws);
    ASSERT_EQ(ings.size(), 2u);
    EXPECT_EQ(ings[0].name, "옥수수");
    EXPECT_EQ(ings[0].price, 1250.5);
    EXPECT_EQ(ings[0].amount, 6.125);
    EXPECT_EQ(ings[0].upper, 999.0);
    EXPECT_EQ(ings[0].lower, std::nullopt);
    EXPECT_EQ(ings[0].status, "상한");
    EXPECT_EQ(ings[0].reducedCost, -12.5);
    EXPECT_EQ(ings[1].category, "조사료");
    EXPECT_EQ(rationTotals(ws).cost, 1100.2);

    const auto reqs = requirementLines(ws);
    ASSERT_EQ(reqs.size(), ws.items.size());
    const RequirementLine& l = reqs[static_cast<size_t>(ws.posTDN)];
    EXPECT_EQ(l.item, "TDN");
    EXPECT_EQ(l.requirement, 5.0);
    EXPECT_EQ(l.supply, 1239.5);
    EXPECT_EQ(l.deviation, 1234.5);
    EXPECT_EQ(l.content, "70.5 %건물");
    EXPECT_EQ(l.status, "하한");
    EXPECT_EQ(l.shadowPrice, 1200.0);

    // The linear programme reads the same figures: a grouped price is not cut at the comma.
    LpProblem p;
    buildLp(ws, p);
    EXPECT_EQ(p.C[0], 1250.5);
}
