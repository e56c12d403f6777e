#pragma once
// Number text and rounding, used everywhere a value becomes text or is rounded.
// None of these depend on the process locale.
#include <optional>
#include <string>
#include <string_view>

namespace ruvanta {

// Rounds x to n decimals, ties to even, taking x at its 15 significant digits
// (so R(2.5, 0) == 2, R(0.125, 2) == 0.12, R(0.285, 2) == 0.28).
double R(double x, int n);

// Rounds x to n decimals, ties away from zero, as formatNumber shows it.
double roundAway(double x, int n);

// x at its 15 significant digits: the number its plain text (numberText) stands for.
double plainValue(double x);

// Plain text of a value as stored in cells and the database: up to 15 significant
// digits, trailing zeros dropped, no grouping, no exponent for ordinary magnitudes.
std::string numberText(double x);

// x shown with a display pattern such as "#,##0", "#,##0.00", "#", "#0.0", "#,0.00",
// "#####0.000". Ties round away from zero. An empty pattern gives numberText(x). Texts
// before and after the placeholders are kept ("+#,0.00 "); a pattern of sections
// "positive;negative;zero" shows a negative x by its second section, with -x, and 0 by
// its third (an empty third section shows nothing).
std::string formatNumber(double x, std::string_view pattern);

// The reader of numbers in text that comes from outside: the whole text, blanks around it
// trimmed, is one number (an optional sign, digits with at most one decimal point, an
// optional exponent), or nothing. Numbers that the program holds never pass through it.
std::optional<double> parseNumber(std::string_view text);

// True when the text is a complete number (parseNumber reads it).
bool isNumeric(std::string_view text);

// The number a user's text for a numeric cell stands for, typed or pasted: digits with at
// most one decimal point, the whole part optionally grouped by commas in threes ("1,300",
// "1,234.5", as the tables show numbers), blanks around it; the empty text is 0. Anything
// else (a sign, a unit, letters, two numbers) gives nothing, so that it can be refused
// rather than read as the number it begins with.
std::optional<double> enteredNumber(std::string_view text);

// Decimals a number text needs, at most 3 ("1.50" -> 1, "100" -> 0, "0.12345" -> 3).
int decimalsOf(std::string_view text);
// Decimals the plain text of a number needs, at most 3 (decimalsOf(numberText(x))).
int decimalsOf(double x);

// Display pattern with grouping and n decimals: 0 -> "#,##0", 2 -> "#,##0.00".
std::string numberPattern(int n);

// Text without surrounding blanks (spaces, tabs, CR, LF).
std::string trim(std::string_view text);

}  // namespace ruvanta
