/*
 * Fixes the behaviour of the number helpers with tables of cases, printing the input on each
 * failure. R rounds, numberText writes plain text, and formatNumber applies the tables' display
 * patterns. parseNumber and isNumeric accept only a whole text that is one number, and decimalsOf
 * and numberPattern derive a pattern from typed text. enteredNumber reads what a user types or
 * pastes into a numeric cell.
 */
#include "shell/numbers.h"

#include <gtest/gtest.h>

using namespace ruvanta;

// Ties go to the even digit: 2.5 gives 2, 3.5 gives 4, and 0.125 at two places gives 0.12 but
// 0.135 gives 0.14. 0.285 is also treated as a tie and gives 0.28. 999.995 carries all the way up
// to 1000.
TEST(Rounding, TiesGoToEvenAtFifteenDigits) {
    struct Case {
        double x;
        int n;
        double want;
    } cases[] = {
        {2.5, 0, 2},      {3.5, 0, 4},        {-2.5, 0, -2},       {0.125, 2, 0.12}, {0.135, 2, 0.14},
        {0.285, 2, 0.28}, {1.2345, 3, 1.234}, {0.499, 0, 0},       {0.4999, 2, 0.5}, {12.5, -1, 12},
        {1e-7, 2, 0},     {999.995, 2, 1000}, {0.1 + 0.2, 1, 0.3},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(R(c.x, c.n), c.want) << c.x << " at " << c.n;
}

// -0.0 prints as "0"; 1/3 is cut at fifteen significant digits; 1e20 does get an exponent despite
// the test's name.
TEST(NumberText, PlainFifteenDigitsWithoutExponent) {
    struct Case {
        double x;
        const char* want;
    } cases[] = {
        {0.1 + 0.2, "0.3"},
        {8.1, "8.1"},
        {900, "900"},
        {0, "0"},
        {-0.0, "0"},
        {-12.25, "-12.25"},
        {0.00001, "0.00001"},
        {123456789012345.0, "123456789012345"},
        {1.0 / 3.0, "0.333333333333333"},
        {1e20, "1e+20"},
    };
    for (const auto& c : cases) EXPECT_EQ(numberText(c.x), c.want);
}

// "#" shows zero as nothing, while "#0.0" keeps a digit. With ";" the sections serve positive,
// negative and zero values; the negative section writes its own sign, and an empty zero section
// shows 0 as "". -0.004 rounds to "0.00" without its minus. An empty pattern falls back to plain
// number text.
TEST(DisplayPattern, FormatsLikeTheTables) {
    struct Case {
        double x;
        const char* pattern;
        const char* want;
    } cases[] = {
        {1234.5, "#,##0", "1,235"},
        {1234.5, "#,##0.0", "1,234.5"},
        {0.125, "#,##0.00", "0.13"},
        {1234567.8915, "#,##0.000", "1,234,567.892"},
        {0, "#", ""},
        {12, "#", "12"},
        {0, "#0.0", "0.0"},
        {3.14159, "#0.0", "3.1"},
        {1234.5, "#,0.00", "1,234.50"},
        {1234.5, "#####0.000", "1234.500"},
        {-1234.5, "#,##0.0", "-1,234.5"},
        {0.4, "#,##0", "0"},
        {-0.004, "#,##0.00", "0.00"},
        {999.95, "#,##0.0", "1,000.0"},
        {7.5, "", "7.5"},
        // Texts around the placeholders, and sections for positive, negative and zero.
        {1234.5, "+#,0.00 ;-#,0.00 ;", "+1,234.50 "},
        {-0.25, "+#,0.00 ;-#,0.00 ;", "-0.25 "},
        {0, "+#,0.00 ;-#,0.00 ;", ""},
        {-3, "#,##0;(#,##0)", "(3)"},
        {0, "#,##0;(#,##0)", "0"},
        {12.5, "#,##0.0 kg", "12.5 kg"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatNumber(c.x, c.pattern), c.want) << c.x << " " << c.pattern;
}

// Surrounding spaces, a sign, a leading point and an exponent are accepted. Grouping commas,
// units, hex, a lone sign and an overflowing "1e999" all give no number.
TEST(ParseNumber, TheWholeTextIsOneNumberOrNothing) {
    struct Case {
        const char* text;
        std::optional<double> want;
    } cases[] = {
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"  12.5 ", 12.5},
        {"-3", -3},
        {".5", 0.5},
        {"1e3", 1000},
        {"1e", std::nullopt},
        {"62.5 %건물", std::nullopt},
        {"1,200", std::nullopt},
        {"+7", 7},
        {"-", std::nullopt},
        {"12.5kg", std::nullopt},
        {"1e999", std::nullopt},
        {"0x10", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parseNumber(c.text), c.want) << c.text;
    EXPECT_TRUE(isNumeric(" 12.5 "));
    EXPECT_TRUE(isNumeric("-0.5"));
    EXPECT_FALSE(isNumeric("12a"));
    EXPECT_FALSE(isNumeric(""));
    EXPECT_FALSE(isNumeric("."));
}

// decimalsOf counts the digits after the point without trailing zeros, so "1.50" gives 1; the
// "0.12345" case shows a cap of three. numberPattern appends that many zeros to "#,##0".
TEST(Decimals, FewestThatShowTheText) {
    struct Case {
        const char* text;
        int want;
    } cases[] = {
        {"100", 0}, {"1.0", 0}, {"", 0}, {"1.50", 1}, {"0.12345", 3}, {" 2.25 ", 2},
    };
    for (const auto& c : cases) EXPECT_EQ(decimalsOf(c.text), c.want) << c.text;
    EXPECT_EQ(numberPattern(0), "#,##0");
    EXPECT_EQ(numberPattern(3), "#,##0.000");
}

// Text typed or pasted into a numeric cell is read whole: a number as the tables show it
// (grouped in threes) counts, anything else is refused instead of read as its first digits.
TEST(EnteredNumber, ReadsWholeNumbersOrNothing) {
    // Unlike parseNumber, commas are allowed, but only between groups of exactly three digits.
    // Blank text and "." read as 0, and leading zeros are fine. Signs, exponents, inner spaces,
    // and tabs or line breaks from several pasted cells are all refused.
    struct Case {
        const char* text;
        std::optional<double> want;
    } cases[] = {
        {"1,300", 1300},
        {"1,234.5", 1234.5},
        {"1,234,567", 1234567},
        {" 412.37 ", 412.37},
        {"350", 350},
        {".5", 0.5},
        {"5.", 5},
        {"", 0},
        {".", 0},
        {"0012", 12},
        {"약 350원", {}},
        {"350원", {}},
        {"1,30", {}},
        {"1300,000", {}},
        {",300", {}},
        {"1,,300", {}},
        {"1,300.5,0", {}},
        {"-5", {}},
        {"+5", {}},
        {"1e3", {}},
        {"350\n420", {}},
        {"350\t420", {}},
        {"1.2.3", {}},
        {"1 300", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(enteredNumber(c.text), c.want) << '"' << c.text << '"';
}
