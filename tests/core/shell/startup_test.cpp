#include "shell/startup.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>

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
