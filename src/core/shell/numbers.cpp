/*
 * Every conversion starts from a double's 15-significant-digit scientific text, which toDigits
 * splits into digits and a point position; toFixed rounds that digit string at a chosen decimal,
 * ties to even or away from zero. R, roundAway and plainValue read such text back as a double,
 * while numberText and formatNumber lay the digits out as text. parseNumber and enteredNumber read
 * text the other way, the latter also accepting commas grouped in threes.
 */
#include "shell/numbers.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace ruvanta {
namespace {

// `x` with 15 significant digits, as "%.14e" writes it ("-1.23450000000000e+02"), ended by a
// null; `buf` holds at least 32 characters.
void writeScientific(double x, char* buf, size_t size) {
    // Stops one short of the buffer's end so the null always has room; the longest form, such as
    // "-1.23450000000000e+308", fits in 40.
    const std::to_chars_result r = std::to_chars(buf, buf + size - 1, x, std::chars_format::scientific, 14);
    *r.ptr = '\0';
}

// The value of a decimal text, as strtod reads it.
double decimalValue(std::string_view text) {
    double v = 0;
    const std::from_chars_result r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (r.ec == std::errc{} && r.ptr == text.data() + text.size()) return v;
    // Beyond the range of a double, or a form of its own.
    return std::strtod(std::string(text).c_str(), nullptr);
}

// A finite value as decimal digits: value = 0.d1d2d3... × 10^point, sign apart.
struct DecimalDigits {
    bool negative = false;
    std::string digits;  // no leading zeros unless the value is 0 ("0")
    int point = 0;       // position of the decimal point relative to digits[0]
};

DecimalDigits toDigits(double x) {
    DecimalDigits d;
    // Zero, infinity and NaN all become the digits "0" with point 1, so the layouts below read a
    // non-finite value as 0.
    if (x == 0 || !std::isfinite(x)) {
        d.digits.assign(1, '0');
        d.point = 1;
        return d;
    }
    char buf[40];
    writeScientific(x, buf, sizeof buf);  // 15 significant digits
    const char* p = buf;
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') d.digits.push_back(*p);
    int exp10 = (*p == 'e') ? std::atoi(p + 1) : 0;
    // Trace: -123.45 is written "-1.23450000000000e+02", giving digits "123450000000000", exponent
    // 2 and point 3; dropping trailing zeros leaves "12345", that is 0.12345 × 10^3.
    d.point = exp10 + 1;
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
    return d;
}

enum class Tie { Even, AwayFromZero };

// Fixed text with exactly n decimals (n >= 0), rounded at the n-th decimal.
// Returns sign apart; the integer part has at least one digit.
struct FixedText {
    bool negative = false;
    std::string integer;
    std::string fraction;
    bool isZero() const {
        return integer.find_first_not_of('0') == std::string::npos &&
               fraction.find_first_not_of('0') == std::string::npos;
    }
};

FixedText toFixed(double x, int n, Tie tie) {
    DecimalDigits d = toDigits(x);
    // Digits aligned so that all[i] is the digit at position i - lead relative to the point.
    int lead = d.point > 0 ? 0 : 1 - d.point;  // zeros to prepend so the point is inside
    std::string all(static_cast<size_t>(lead), '0');
    all += d.digits;
    int pointPos = d.point + lead;  // digits before the point in `all`
    if (static_cast<int>(all.size()) < pointPos) all.append(static_cast<size_t>(pointPos) - all.size(), '0');
    // Trace with ties to even: 0.125 to 2 decimals gives all "0125", keep 3, kept "012", rest "5";
    // the last kept digit 2 is even, so the result is 0.12.
    int keep = pointPos + n;  // digits kept
    std::string kept = all.substr(0, static_cast<size_t>(std::min<int>(keep, static_cast<int>(all.size()))));
    if (static_cast<int>(kept.size()) < keep) kept.append(static_cast<size_t>(keep) - kept.size(), '0');
    std::string rest = keep < static_cast<int>(all.size()) ? all.substr(static_cast<size_t>(keep)) : "";
    bool roundUp = false;
    if (!rest.empty()) {
        char first = rest[0];
        bool beyond = rest.find_first_not_of('0', 1) != std::string::npos;
        if (first > '5' || (first == '5' && beyond)) {
            roundUp = true;
        } else if (first == '5') {
            if (tie == Tie::AwayFromZero) {
                roundUp = true;
            } else {
                int last = kept.empty() ? 0 : kept.back() - '0';
                roundUp = (last % 2) == 1;
            }
        }
    }
    if (kept.empty()) kept.assign(1, '0');
    // The carry runs left over nines: 9.995 to 2 decimals away from zero has kept "999", which
    // becomes "1000", read below as integer "10" and fraction "00".
    if (roundUp) {
        int i = static_cast<int>(kept.size()) - 1;
        while (i >= 0 && kept[static_cast<size_t>(i)] == '9') kept[static_cast<size_t>(i--)] = '0';
        if (i >= 0)
            ++kept[static_cast<size_t>(i)];
        else {
            kept.insert(kept.begin(), '1');
            ++pointPos;
        }
    }
    FixedText f;
    f.negative = d.negative;
    int intDigits = static_cast<int>(kept.size()) - n;
    f.integer = intDigits > 0 ? kept.substr(0, static_cast<size_t>(intDigits)) : "0";
    f.fraction = kept.substr(static_cast<size_t>(std::max(intDigits, 0)));
    size_t nz = f.integer.find_first_not_of('0');
    f.integer = nz == std::string::npos ? "0" : f.integer.substr(nz);
    // -0.001 to 2 decimals is all zeros and loses its sign, so no "-0.00" appears.
    if (f.isZero()) f.negative = false;
    return f;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

// Rounds through decimal text and reads it back; a negative n means 0 decimals. R(0.285, 2) rounds
// the digits "285", not the binary value just below 0.285.
double R(double x, int n) {
    if (!std::isfinite(x)) return x;
    if (n < 0) n = 0;
    FixedText f = toFixed(x, n, Tie::Even);
    std::string s = (f.negative ? "-" : "") + f.integer + (n > 0 ? "." + f.fraction : "");
    return decimalValue(s);
}

// The sign stays apart from the digits, so ties go outward on both sides: roundAway(2.5, 0) is 3
// and roundAway(-2.5, 0) is -3.
double roundAway(double x, int n) {
    if (!std::isfinite(x)) return x;
    if (n < 0) n = 0;
    FixedText f = toFixed(x, n, Tie::AwayFromZero);
    std::string s = (f.negative ? "-" : "") + f.integer + (n > 0 ? "." + f.fraction : "");
    return decimalValue(s);
}

// Zero is returned as it is and a non-finite value as 0; any other value goes through its 15-digit
// text, so 0.1 + 0.2 comes back as the double for 0.3.
double plainValue(double x) {
    if (!std::isfinite(x) || x == 0) return std::isfinite(x) ? x : 0;
    char buf[40];
    writeScientific(x, buf, sizeof buf);
    return decimalValue(buf);
}

std::string numberText(double x) {
    if (!std::isfinite(x)) return "0";
    DecimalDigits d = toDigits(x);
    if (d.digits == "0") return "0";
    // Beyond these points %.15g chooses the form and may write an exponent: 1e20 has point 21 and
    // comes out as "1e+20".
    if (d.point > 15 || d.point < -14) {
        char buf[40];
        std::snprintf(buf, sizeof buf, "%.15g", x);
        return buf;
    }
    std::string out = d.negative ? "-" : "";
    // Three layouts: 0.05 (digits "5", point -1) gives "0.05", 1200 (digits "12", point 4) gives
    // "1200", and 123.45 gives "123.45".
    if (d.point <= 0) {
        out += "0.";
        out.append(static_cast<size_t>(-d.point), '0');
        out += d.digits;
    } else if (static_cast<int>(d.digits.size()) <= d.point) {
        out += d.digits;
        out.append(static_cast<size_t>(d.point) - d.digits.size(), '0');
    } else {
        out += d.digits.substr(0, static_cast<size_t>(d.point));
        out += '.';
        out += d.digits.substr(static_cast<size_t>(d.point));
    }
    return out;
}

namespace {

bool isPlaceholder(char c) { return c == '#' || c == '0' || c == ',' || c == '.'; }

// One section of a pattern: placeholders with literal texts before and after them.
std::string formatSection(double x, std::string_view section) {
    size_t b = 0, e = section.size();
    while (b < e && !isPlaceholder(section[b])) ++b;
    while (e > b && !isPlaceholder(section[e - 1])) --e;
    return std::string(section.substr(0, b)) + formatNumber(x, section.substr(b, e - b)) +
           std::string(section.substr(e));
}

}  // namespace

std::string formatNumber(double x, std::string_view pattern) {
    if (pattern.empty()) return numberText(x);
    if (const size_t semi = pattern.find(';'); semi != std::string_view::npos) {
        const std::string_view positive = pattern.substr(0, semi);
        std::string_view negative = pattern.substr(semi + 1), zero;
        const size_t semi2 = negative.find(';');
        const bool hasZero = semi2 != std::string_view::npos;
        if (hasZero) {
            zero = negative.substr(semi2 + 1);
            negative = negative.substr(0, semi2);
        }
        // The negative section gets -x, so its literals alone carry the sign: "#,##0;(#,##0)"
        // shows -1234 as "(1,234)". Without a third section zero uses the first.
        if (x < 0) return formatSection(-x, negative);
        if (x == 0 && hasZero) return zero.empty() ? std::string() : formatSection(x, zero);
        return formatSection(x, positive);
    }
    if (!pattern.empty() && (!isPlaceholder(pattern.front()) || !isPlaceholder(pattern.back())))
        return formatSection(x, pattern);
    size_t dot = pattern.find('.');
    std::string_view intPart = pattern.substr(0, dot);
    std::string_view fracPart = dot == std::string_view::npos ? std::string_view{} : pattern.substr(dot + 1);
    bool grouping = intPart.find(',') != std::string_view::npos;
    int minInt = 0;
    for (char c : intPart)
        if (c == '0') ++minInt;
    int minFrac = 0, maxFrac = 0;
    for (char c : fracPart) {
        if (c == '0') {
            ++minFrac;
            ++maxFrac;
        } else if (c == '#')
            ++maxFrac;
    }
    // Rounds at the most decimals the pattern allows, then drops trailing zeros down to its '0'
    // count: "#,##0.0#" shows 2.5 as "2.5" and 2.456 as "2.46".
    FixedText f = toFixed(x, maxFrac, Tie::AwayFromZero);
    std::string frac = f.fraction;
    while (static_cast<int>(frac.size()) > minFrac && !frac.empty() && frac.back() == '0') frac.pop_back();
    // A zero integer part shows only the pattern's '0' digits: 0.5 with "#.##" gives ".5", and 0
    // with "#" gives the empty text.
    std::string integer = f.integer == "0" ? "" : f.integer;
    while (static_cast<int>(integer.size()) < minInt) integer.insert(integer.begin(), '0');
    if (grouping && integer.size() > 3) {
        std::string g;
        int count = 0;
        for (auto it = integer.rbegin(); it != integer.rend(); ++it) {
            if (count && count % 3 == 0) g.insert(g.begin(), ',');
            g.insert(g.begin(), *it);
            ++count;
        }
        integer = g;
    }
    std::string out = f.negative ? "-" : "";
    out += integer;
    if (!frac.empty() || (dot != std::string_view::npos && minFrac > 0)) out += "." + frac;
    return out;
}

// Checks the whole shape before strtod converts it: "1.", ".5" and "+3e2" pass, while ".", "1e",
// "1,000" and "12abc" give nothing, as does an overflowing "1e999".
std::optional<double> parseNumber(std::string_view text) {
    const std::string t = trim(text);
    if (t.empty()) return std::nullopt;
    size_t i = 0;
    if (t[i] == '-' || t[i] == '+') ++i;
    bool digits = false;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
        ++i;
        digits = true;
    }
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
            ++i;
            digits = true;
        }
    }
    if (!digits) return std::nullopt;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
        bool expDigits = false;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
            ++i;
            expDigits = true;
        }
        if (!expDigits) return std::nullopt;
    }
    if (i != t.size()) return std::nullopt;
    const double v = std::strtod(t.c_str(), nullptr);
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

bool isNumeric(std::string_view text) { return parseNumber(text).has_value(); }

// Strips the commas while checking their spacing, then hands the plain digits to parseNumber:
// "1,234.5" reads as 1234.5, while "12,34", "1234,567", ",5" and "-5" give nothing.
std::optional<double> enteredNumber(std::string_view text) {
    const std::string t = trim(text);
    if (t.empty()) return 0.0;
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    // The whole part: digits, or groups of three after a first group of one to three.
    std::string plain;
    size_t i = 0;
    int group = 0;  // digits in the current group
    bool grouped = false;
    while (i < t.size() && (digit(t[i]) || t[i] == ',')) {
        if (t[i] == ',') {
            if (group == 0 || (grouped && group != 3) || (!grouped && group > 3)) return std::nullopt;
            grouped = true;
            group = 0;
        } else {
            plain.push_back(t[i]);
            ++group;
        }
        ++i;
    }
    if (grouped && group != 3) return std::nullopt;
    if (i < t.size() && t[i] == '.') {
        plain.push_back(t[i++]);
        while (i < t.size() && digit(t[i])) plain.push_back(t[i++]);
    }
    if (i != t.size()) return std::nullopt;
    if (plain == ".") return 0.0;  // a lone point, as it can be typed, is no number: 0
    return parseNumber(plain);
}

int decimalsOf(double x) { return decimalsOf(numberText(x)); }

int decimalsOf(std::string_view text) {
    std::string t = trim(text);
    while (!t.empty() && t.back() == '0') t.pop_back();
    size_t dot = t.find('.');
    if (t.empty() || dot == std::string::npos) return 0;
    int n = static_cast<int>(t.size() - dot - 1);
    return n > 3 ? 3 : n;
}

std::string numberPattern(int n) {
    if (n <= 0) return "#,##0";
    return "#,##0." + std::string(static_cast<size_t>(n), '0');
}

std::string trim(std::string_view text) {
    size_t b = 0, e = text.size();
    while (b < e && isBlank(text[b])) ++b;
    while (e > b && isBlank(text[e - 1])) --e;
    return std::string(text.substr(b, e - b));
}

}  // namespace ruvanta
