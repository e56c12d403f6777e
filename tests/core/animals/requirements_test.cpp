#include "animals/requirements.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace ruvanta {
namespace {

RequirementInput input(int kind, double W, double G = 0, double D = 0, double Y = 0) {
    RequirementInput in;
    in.kind = kind;
    in.weight = W;
    in.gain = G;
    in.daysPregnant = D;
    in.milk = Y;
    in.headCount = 1;
    return in;
}

RequirementResult solve(const RequirementInput& in) {
    RequirementResult r;
    EXPECT_TRUE(calc요구량(in, r));
    return r;
}

struct Worked {
    RequirementInput in;
    double dmi, tdn, cp, ca, p, roughage;
};

TEST(Requirements, WorkedResultsOfEveryKind) {
    const Worked cases[] = {
        {input(1, 300, 1.0), 6.5, 4.39, 718, 48, 26, 25},
        {input(2, 400, 0.8), 8.1, 5.72, 900, 40, 27, 25},
        {input(3, 250, 0.6), 5.9, 3.67, 522, 30, 18, 45},
        {input(4, 450), 6.7, 3.36, 543, 21, 22, 60},
        {input(5, 450, 0, 230), 8.2, 4.11, 709, 41, 29, 50},
        {input(6, 450, 0, 0, 4), 9.6, 4.81, 805, 36, 29, 45},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.in.kind));
        const RequirementResult r = solve(c.in);
        EXPECT_DOUBLE_EQ(r.dmi, c.dmi);
        EXPECT_DOUBLE_EQ(r.tdn, c.tdn);
        EXPECT_DOUBLE_EQ(r.cp, c.cp);
        EXPECT_DOUBLE_EQ(r.ca, c.ca);
        EXPECT_DOUBLE_EQ(r.p, c.p);
        EXPECT_DOUBLE_EQ(r.roughage, c.roughage);
    }
}

// The TDN content band of kind 1 changes at 600 kg (the band starting at 600 includes it):
// G = 1 gives T = 68 below 600 and T = 70 from 600, so DMI follows TDN / T.
TEST(Requirements, DietTdnBandIncludesItsLowerBound) {
    const RequirementResult below = solve(input(1, 599.9, 1.0));
    const RequirementResult at = solve(input(1, 600, 1.0));
    const double w75b = std::pow(599.9, 0.75), w75a = std::pow(600.0, 0.75);
    const double den = (0.0748 + 0.5304) * 0.78 + 0.006;
    const double tdnBelow = (0.130686 * w75b + 0.0429 * w75b / den) / 0.82 / 4.41;
    const double tdnAt = (0.130686 * w75a + 0.0429 * w75a / den) / 0.82 / 4.41;
    EXPECT_NEAR(below.dmi, std::round(tdnBelow / 68 * 1000) / 10, 1e-9);
    EXPECT_NEAR(at.dmi, std::round(tdnAt / 70 * 1000) / 10, 1e-9);
    EXPECT_GT(below.dmi, at.dmi);
}

TEST(Requirements, RoughageBandsIncludeTheirUpperBound) {
    const struct { double W, roughage; } cases[] = {{350, 25}, {350.5, 15}, {500, 15}, {500.5, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.W);
        EXPECT_EQ(solve(input(1, c.W, 1.0)).roughage, c.roughage);
    }
}

// Both sides of every other band edge of kinds 1 to 3 (G = 1 kg/day, figures worked out
// separately): the diet's TDN content bands start at their bound and show in DMI; the
// roughage bands end at and include theirs.
TEST(Requirements, EveryBandEdgeOfGrowingCattle) {
    const struct {
        int kind;
        double W, dmi, roughage;
    } cases[] = {
        {1, 649.9, 11.2, 7}, {1, 650, 10.7, 7},   {1, 749.9, 12.0, 7}, {1, 750, 11.5, 7},
        {1, 799.9, 12.1, 7}, {1, 800, 11.5, 7},   {2, 199.9, 6.1, 35}, {2, 200, 6.0, 35},
        {2, 249.9, 6.9, 35}, {2, 250, 6.8, 35},   {2, 300, 7.6, 35},   {2, 300.5, 7.6, 25},
        {2, 349.9, 8.4, 25}, {2, 350, 8.2, 25},   {2, 399.9, 8.9, 25}, {2, 400, 8.7, 25},
        {2, 400.5, 8.7, 15}, {2, 499.9, 9.8, 15}, {2, 500, 9.5, 15},   {2, 540, 9.8, 15},
        {2, 540.5, 9.9, 7},  {2, 549.9, 9.9, 7},  {2, 550, 9.4, 7},    {2, 599.9, 9.8, 7},
        {2, 600, 9.1, 7},    {2, 699.9, 9.6, 7},  {2, 700, 9.7, 7},    {2, 749.9, 9.9, 7},
        {2, 750, 9.5, 7},    {2, 799.9, 9.7, 7},  {2, 800, 9.5, 7},    {3, 249.9, 6.6, 45},
        {3, 250, 6.4, 45},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + ", W " + std::to_string(c.W));
        const RequirementResult r = solve(input(c.kind, c.W, 1.0));
        EXPECT_DOUBLE_EQ(r.dmi, c.dmi);
        EXPECT_EQ(r.roughage, c.roughage);
    }
}

// The diet's TDN content is rounded half to even: 62.5 % gives 62, 68.5 % gives 68 and
// 60.5 % gives 60 (rounding half up would make DMI 9.7, 6.5 and 4.8).
TEST(Requirements, DietTdnContentRoundsHalfToEven) {
    EXPECT_DOUBLE_EQ(solve(input(1, 620, 0.5)).dmi, 9.9);  // 15 x 0.5 + 55
    EXPECT_DOUBLE_EQ(solve(input(2, 450, 0.3)).dmi, 6.6);  // 5 x 0.3 + 67
    EXPECT_DOUBLE_EQ(solve(input(3, 200, 0.5)).dmi, 4.9);  // 15 x 0.5 + 53
}

TEST(Requirements, LateGestationStartsAtDay222) {
    const RequirementResult early = solve(input(5, 450, 0, 221));
    const RequirementResult late = solve(input(5, 450, 0, 222));
    const RequirementResult dry = solve(input(4, 450));
    // Day 221 is the dry cow's maintenance with the pregnant cow's roughage.
    EXPECT_EQ(early.tdn, dry.tdn);
    EXPECT_EQ(early.cp, dry.cp);
    EXPECT_EQ(early.ca, dry.ca);
    EXPECT_EQ(early.p, dry.p);
    EXPECT_EQ(early.roughage, 60);
    // Day 222 adds 2.71 Mcal, 166.437 g CP, 20.6 g Ca, 6.7 g P and lowers roughage to 50 %.
    const double w75 = std::pow(450.0, 0.75);
    EXPECT_NEAR(late.tdn, std::round((0.1244 * w75 + 2.71) / 0.82 / 4.41 * 100) / 100, 1e-12);
    EXPECT_EQ(late.cp, std::round(std::round(w75 * 5.56 * 0.51 / 0.51) + 166.437));
    EXPECT_EQ(late.ca, std::round(0.0154 * 450 / 0.5 * 1.5 + 20.6));
    EXPECT_EQ(late.p, std::round(0.028 * 450 / 0.85 * 1.5 + 6.7));
    EXPECT_EQ(late.roughage, 50);
}

// Energy and protein use the milk yield as entered; the minerals use it clamped to 2..5 kg.
TEST(Requirements, MilkClampAppliesToMineralsOnly) {
    const double w75 = std::pow(450.0, 0.75);
    const double baseCp = std::round(w75 * 5.56 * 0.51 / 0.51);
    const double baseCa = 0.0154 * 450 / 0.5 * 1.5, baseP = 0.028 * 450 / 0.85 * 1.5;
    for (double Y : {1.0, 5.0, 8.0}) {
        SCOPED_TRACE(Y);
        const double clamped = Y < 2 ? 2 : (Y > 5 ? 5 : Y);
        const RequirementResult r = solve(input(6, 450, 0, 0, Y));
        EXPECT_NEAR(r.tdn, std::round((0.81 / 0.62 * Y + 0.1244 * w75) / 0.82 / 4.41 * 100) / 100, 1e-12);
        EXPECT_EQ(r.cp, std::round(baseCp + Y * 42.6398 / 0.65));
        EXPECT_EQ(r.ca, std::round(baseCa + 3.8 * clamped));
        EXPECT_EQ(r.p, std::round(baseP + 1.7 * clamped));
    }
}

// Heavy bulls gain little protein; their crude protein is raised to 10 % of DMI
// (926 g computed, DMI 11.2 kg gives 1120 g).
TEST(Requirements, ProteinFloorForBullsAndSteersOnly) {
    const RequirementResult bull = solve(input(1, 800, 0.8));
    EXPECT_EQ(bull.dmi, 11.2);
    EXPECT_EQ(bull.cp, 1120);
    // A heifer of the same make-up keeps its own (lower) protein.
    const RequirementResult heifer = solve(input(3, 450, 0.2));
    EXPECT_LT(heifer.cp, heifer.dmi * 100);
}

TEST(Requirements, NothingComputedKeepsThePreviousResult) {
    RequirementResult r;
    ASSERT_TRUE(calc요구량(input(1, 300, 1.0), r));
    const RequirementResult before = r;
    RequirementInput noHead = input(2, 400, 0.8);
    noHead.headCount = 0;
    const RequirementInput stops[] = {input(0, 400, 0.8), input(2, 0, 0.8),    noHead,
                                      input(7, 400, 0.8), input(-1, 400, 0.8), input(2, -5, 0.8)};
    for (const auto& in : stops) {
        EXPECT_FALSE(calc요구량(in, r));
        EXPECT_EQ(r.dmi, before.dmi);
        EXPECT_EQ(r.tdn, before.tdn);
        EXPECT_EQ(r.cp, before.cp);
        EXPECT_EQ(r.ca, before.ca);
        EXPECT_EQ(r.p, before.p);
        EXPECT_EQ(r.roughage, before.roughage);
    }
}

TEST(Requirements, DefaultLimits) {
    const DefaultLimitTable t;
    EXPECT_EQ(t.lower(2), 100);
    EXPECT_EQ(t.upper(2), 110);
    EXPECT_EQ(t.upper(3), 180);
    EXPECT_EQ(t.upper(8), 0);
    EXPECT_EQ(t.lower(-1), 0);
}

}  // namespace
}  // namespace ruvanta
