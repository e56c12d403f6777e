#include "shell/startup.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

#include "shell/text.h"

using namespace ruvanta;

TEST(NumberFormatCheck, OnlyPointDecimalWithCommaGroupingPasses) {
    EXPECT_TRUE(CheckNumberFormat(".", ","));
    EXPECT_FALSE(CheckNumberFormat(",", "."));
    EXPECT_FALSE(CheckNumberFormat(".", " "));
    EXPECT_FALSE(CheckNumberFormat(",", "\u00a0"));
    EXPECT_EQ(formatWithSeparators(",", "."), "111.111,222");
}

TEST(Placement, ClampedOntoTheScreen) {
    struct Case {
        Placement in;
        Placement want;
    } cases[] = {
        {{-15, 100, 500, 400}, {0, 100, 500, 400}},
        {{1000, 100, 500, 400}, {0, 100, 500, 400}},  // left exactly the screen width
        {{900, 700, 500, 400}, {900, 0, 500, 400}},   // top past the bottom
        {{10, 10, 5000, 4000}, {10, 10, 1000, 700}},  // larger than the screen
        {{800, 10, 500, 400}, {800, 10, 500, 400}},   // may reach past the right edge
    };
    for (const auto& c : cases) {
        Placement got = clampPlacement(c.in, 1000, 700);
        EXPECT_EQ(got.left, c.want.left);
        EXPECT_EQ(got.top, c.want.top);
        EXPECT_EQ(got.width, c.want.width);
        EXPECT_EQ(got.height, c.want.height);
    }
}

TEST(AnsiByteLen, CountsCodePage949Bytes) {
    EXPECT_EQ(AnsiByteLen("가나다"), 6);
    EXPECT_EQ(AnsiByteLen("ABC 1"), 5);
    EXPECT_EQ(AnsiByteLen("가나A"), 5);
    EXPECT_EQ(AnsiByteLen(""), 0);
    EXPECT_EQ(AnsiByteLen("韓"), 2);
    EXPECT_EQ(AnsiByteLen("😀"), 1);  // no code in 949
}

TEST(SplitLines, AtCarriageReturns) {
    EXPECT_EQ(splitLines("a\rb"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(splitLines("ab"), (std::vector<std::string>{"ab"}));
    EXPECT_EQ(splitLines("a\r"), (std::vector<std::string>{"a", ""}));
}

// The process's own LC_NUMERIC, as the program reads it at start-up.
TEST(NumberFormatCheck, ReadsTheProcessLocale) {
    struct Case {
        const char* locale;
        bool accepted;
    } cases[] = {
        {"C", true},
        {"ko_KR.UTF-8", true},
        {"de_DE.UTF-8", false},
    };
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    for (const auto& c : cases) {
        if (!std::setlocale(LC_NUMERIC, c.locale)) {
            std::printf("locale %s is not installed here; case skipped\n", c.locale);
            continue;
        }
        NumberSeparators s = currentNumberSeparators();
        EXPECT_EQ(CheckNumberFormat(s.decimalPoint, s.groupSeparator), c.accepted) << c.locale;
    }
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(Placement, TitleBarStaysWhereItCanBeGrabbed) {
    // One 1920x1080 screen with a 27-pixel panel on top (its available area starts at 27),
    // and a second 1280x1024 screen to its right whose top is 200 pixels lower.
    const std::vector<Placement> screens = {{0, 27, 1920, 1053}, {1920, 200, 1280, 1024}};
    struct Case {
        const char* what;
        Placement frame;
        Placement want;
    } cases[] = {
        {"inside the first screen", {100, 100, 800, 600}, {100, 100, 800, 600}},
        {"top 0 under the panel", {100, 0, 800, 600}, {100, 27, 800, 600}},
        {"above every screen", {100, -400, 800, 600}, {100, 27, 800, 600}},
        {"below the bottom", {100, 1070, 800, 600}, {100, 27 + 1053 - 30, 800, 600}},
        {"hanging off the left with a grip left", {-600, 100, 800, 600}, {-600, 100, 800, 600}},
        {"off the left entirely", {-900, 100, 800, 600}, {-680, 100, 800, 600}},
        {"on the second screen", {2000, 300, 800, 600}, {2000, 300, 800, 600}},
        {"second screen, above its top", {2500, 100, 600, 500}, {2500, 200, 600, 500}},
        {"past the right of everything", {3300, 300, 800, 600}, {3200 - 120, 300, 800, 600}},
        // Only 70 pixels of the title bar on the first screen: onto the second, which holds most.
        {"mostly on the second screen, above its top", {1850, 150, 600, 500}, {1850, 200, 600, 500}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Placement got = keepTitleBarReachable(c.frame, screens, 30);
        EXPECT_EQ(got.left, c.want.left);
        EXPECT_EQ(got.top, c.want.top);
        EXPECT_EQ(got.width, c.want.width);
        EXPECT_EQ(got.height, c.want.height);
    }
}
