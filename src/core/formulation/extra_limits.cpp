/*
 * Gives each extra limit its kind texts, its measure and its rows in the linear programme. A
 * measure is the ratio of two sums over the ingredient entries, part·amount over base·amount,
 * times scale. evaluateExtraLimits applies it to the table's amounts to get the supply. extraRows
 * turns each bound into one linear row, and writeExtraResults reads those rows' binding sides and
 * shadow prices back from a solution. extraLimitProblem checks a limit against the farm's names,
 * and parseExtraLimit and extraLimitText convert between a limit and its one-line text.
 */
#include "formulation/extra_limits.h"

#include <cmath>

#include "formulation/ration_lines.h"
#include "shell/numbers.h"
#include "shell/text.h"

namespace ruvanta {

namespace {

struct KindText {
    ExtraKind kind;
    const char* code;
    const char* name;
};

// Each kind has a code, written to the file's 종류 column by the store, and a display name shown in
// the table; extraKindOf accepts either.
constexpr KindText kKinds[] = {
    {ExtraKind::Nutrient, "nutrient", "영양소"},
    {ExtraKind::Ratio, "ratio", "영양소 비율"},
    {ExtraKind::CategoryRatio, "category_ratio", "원료구분 비율"},
    {ExtraKind::Share, "share", "원료구분"},
    {ExtraKind::Ingredient, "ingredient", "원료"},
};

bool isRatio(ExtraKind k) { return k == ExtraKind::Ratio || k == ExtraKind::CategoryRatio; }
// Here "has a basis" means any kind other than Nutrient and Ratio.
bool hasBasis(ExtraKind k) { return k != ExtraKind::Nutrient && k != ExtraKind::Ratio; }

// A nutrient that is a content of the dry matter (not the price, the dry matter itself or the
// moisture, which are per kg as fed).
bool onDryMatter(const std::string& name, const std::string& unit) {
    return name != "단가" && name != "건물" && name != "수분" && unit != "%원물";
}

// Points into names, so the pointer is valid only while names lives; nullptr means the nutrient is
// not in the list.
const std::string* unitOf(const ExtraNames& names, const std::string& nutrient) {
    for (const auto& [n, u] : names.nutrients)
        if (n == nutrient) return &u;
    return nullptr;
}

}  // namespace

const char* extraKindCode(ExtraKind kind) {
    for (const KindText& k : kKinds)
        if (k.kind == kind) return k.code;
    return "";
}

const char* extraKindName(ExtraKind kind) {
    for (const KindText& k : kKinds)
        if (k.kind == kind) return k.name;
    return "";
}

std::optional<ExtraKind> extraKindOf(const std::string& codeOrName) {
    for (const KindText& k : kKinds)
        if (codeOrName == k.code || codeOrName == k.name) return k.kind;
    return std::nullopt;
}

// The same order as kKinds; it orders the 종류 drop-down list and the code list of the store's
// delete.
const std::vector<ExtraKind>& extraKinds() {
    static const std::vector<ExtraKind> kinds = {ExtraKind::Nutrient, ExtraKind::Ratio,
                                                 ExtraKind::CategoryRatio, ExtraKind::Share,
                                                 ExtraKind::Ingredient};
    return kinds;
}

std::string extraMeasureText(const ExtraLimit& l) {
    return isRatio(l.kind) ? l.first + "/" + l.second : l.first;
}

// A nutrient's unit is taken from the worksheet's list, or "%건물" when the nutrient is not found
// there.
std::string extraUnit(const FormulationWorksheet& ws, const ExtraLimit& l) {
    switch (l.kind) {
        case ExtraKind::Nutrient: {
            const int j = ws.find영양소(l.first);
            return j >= 0 ? ws.nutrients[static_cast<size_t>(j)].unit : std::string("%건물");
        }
        case ExtraKind::Ratio:
        case ExtraKind::CategoryRatio:
            return "비";
        case ExtraKind::Share:
        case ExtraKind::Ingredient:
            return l.asFed ? "%원물" : "%건물";
    }
    return "";
}

// Negative means below the lower bound, positive above the upper, and 0 within: lower 1.5 and
// supply 1.2 give -0.3. A limit without a supply has no deviation.
std::optional<double> extraDeviation(const ExtraLimit& l) {
    if (!l.supply) return std::nullopt;
    const double s = *l.supply;
    if (l.lower && s < *l.lower) return s - *l.lower;
    if (l.upper && s > *l.upper) return s - *l.upper;
    return 0.0;
}

// Sums only over indices that both vectors have. A zero base sum, such as a ratio whose
// denominator category has no amount, gives no value. For Share, 30 kg of the category out of 100
// kg gives 30 / 100 × 100 = 30.
std::optional<double> ExtraMeasure::of(const std::vector<double>& amounts) const {
    double a = 0, b = 0;
    for (size_t k = 0; k < amounts.size() && k < part.size(); ++k) {
        a += part[k] * amounts[k];
        b += base[k] * amounts[k];
    }
    if (b == 0) return std::nullopt;
    return a / b * scale;
}

// Fills part and base for each entry. Nutrient weighs the content by the dry-matter fraction h: 10
// kg each of two entries with h 0.9 and 0.5 and contents 2 and 4 give (9·2 + 5·4) / (9 + 5) ≈
// 2.71. Ratio weighs both nutrients by h. The category and ingredient kinds weigh an entry by 1 on
// the as-fed basis and by h otherwise, and Share and Ingredient scale by 100 to give a percentage.
ExtraMeasure extraMeasure(const FormulationWorksheet& ws, const ExtraLimit& l) {
    ExtraMeasure m;
    const size_t count = ws.ingredients.size();
    m.part.assign(count, 0.0);
    m.base.assign(count, 0.0);
    m.scale = (l.kind == ExtraKind::Share || l.kind == ExtraKind::Ingredient) ? 100 : 1;
    const int p건물 = ws.find영양소("건물");
    const int pFirst = isRatio(l.kind) && l.kind == ExtraKind::CategoryRatio ? -1 : ws.find영양소(l.first);
    const int pSecond = l.kind == ExtraKind::Ratio ? ws.find영양소(l.second) : -1;
    // A missing nutrient column or an out-of-range row reads as 0. A missing 건물 column therefore
    // makes every h zero, and a Nutrient limit gets no value.
    auto compAt = [&](int r, int j) {
        return (j >= 0 && r < ws.comp.rows() && j < ws.comp.cols()) ? ws.comp(r, j) : 0.0;
    };
    for (size_t i = 0; i < count; ++i) {
        const IngredientEntry& e = ws.ingredients[i];
        // Entries without a name keep a part and base of 0.
        if (e.name.empty()) continue;
        // The composition of an entry is that of the first entry of its name, as the problem's.
        const int r = ws.ingRow(ws.find원료(e.name));
        const double h = compAt(r, p건물) / 100;
        const double w = l.asFed && hasBasis(l.kind) ? 1.0 : h;
        switch (l.kind) {
            case ExtraKind::Nutrient:
                m.part[i] = h * compAt(r, pFirst);
                m.base[i] = h;
                break;
            case ExtraKind::Ratio:
                m.part[i] = h * compAt(r, pFirst);
                m.base[i] = h * compAt(r, pSecond);
                break;
            case ExtraKind::CategoryRatio:
                m.part[i] = e.category == l.first ? w : 0;
                m.base[i] = e.category == l.second ? w : 0;
                break;
            case ExtraKind::Share:
                m.part[i] = e.category == l.first ? w : 0;
                m.base[i] = w;
                break;
            case ExtraKind::Ingredient:
                m.part[i] = e.name == l.first ? w : 0;
                m.base[i] = w;
                break;
        }
    }
    return m;
}

// Each requirement item except 수분함량 counts as a row; the extra rows start at this index.
int requirementRowCount(const FormulationWorksheet& ws) {
    int m = 0;
    for (const RequirementItem& item : ws.items)
        if (item.name != "수분함량") ++m;
    return m;
}

// Only named entries get coefficients, so coefficient k belongs to the k-th named entry and
// matches columnUpper[k]. A bound L becomes the row part − L/scale·base, kept at or above 0 for a
// lower bound and at or below 0 for an upper bound, which matches measure against L while the base
// sum is positive. For a lower share of 20 %, an entry of the category gets 0.8·w and any other
// entry gets −0.2·w.
std::vector<ExtraRow> extraRows(const FormulationWorksheet& ws, const std::vector<double>& columnUpper) {
    std::vector<ExtraRow> rows;
    std::vector<int> entries;
    for (int i = 0; i < ws.ingredientCount(); ++i)
        if (!ws.ingredients[static_cast<size_t>(i)].name.empty()) entries.push_back(i);
    for (size_t li = 0; li < ws.extraLimits.size(); ++li) {
        const ExtraLimit& l = ws.extraLimits[li];
        const ExtraMeasure m = extraMeasure(ws, l);
        for (const bool upper : {false, true}) {
            const std::optional<double>& bound = upper ? l.upper : l.lower;
            if (!bound) continue;
            ExtraRow row;
            row.limit = static_cast<int>(li);
            row.upper = upper;
            row.name = l.name;
            if (l.lower && l.upper) row.name += upper ? "(상한)" : "(하한)";
            row.scale = m.scale;
            // An entry beyond columnUpper adds nothing to reach.
            double reach = 0;  // the most the row can be, either way, within the amount limits
            for (size_t k = 0; k < entries.size(); ++k) {
                const size_t e = static_cast<size_t>(entries[k]);
                const double c = m.part[e] - *bound / m.scale * m.base[e];
                row.coefficient.push_back(c);
                row.base.push_back(m.base[e]);
                if (k < columnUpper.size()) reach += std::fabs(c) * std::fabs(columnUpper[k]);
            }
            // open exceeds twice the most the row can reach within the column bounds, so the row's
            // far side is finite but never binds.
            const double open = 2 * reach + 1;
            row.lo = upper ? -open : 0;
            row.hi = upper ? 0 : open;
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

void clearExtraResults(FormulationWorksheet& ws) {
    for (ExtraLimit& l : ws.extraLimits) {
        l.status.clear();
        l.shadowPrice.reset();
    }
}

// Clears the results first, so a limit with no binding row shows none, and a solution shorter than
// n + m leaves them all cleared. The rows are rebuilt with the problem's column upper bounds so
// they line up with the problem: extra row r is problem row first + r, whose variable sits at n +
// first + r.
void writeExtraResults(FormulationWorksheet& ws, const LpProblem& p, const LpSolution& s) {
    clearExtraResults(ws);
    const size_t vars = static_cast<size_t>(p.n + p.m);
    if (s.position.size() < vars || s.value.size() < vars || s.reducedCost.size() < vars) return;
    std::vector<double> upperOf(static_cast<size_t>(p.n));
    for (int j = 0; j < p.n; ++j) upperOf[static_cast<size_t>(j)] = p.UB[static_cast<size_t>(j)];
    const std::vector<ExtraRow> rows = extraRows(ws, upperOf);
    const int first = requirementRowCount(ws);
    for (size_t r = 0; r < rows.size(); ++r) {
        const int k = first + static_cast<int>(r);
        if (k >= p.m) break;
        const ExtraRow& row = rows[r];
        ExtraLimit& l = ws.extraLimits[static_cast<size_t>(row.limit)];
        const size_t v = static_cast<size_t>(p.n + k);
        const int position = s.position[v];
        // A positive position of an upper row's variable, or a negative one of a lower row's, is
        // taken as the bound binding. If both rows of one limit bind, the upper row comes second
        // and its status is the one kept.
        const bool binding = row.upper ? position > 0 : position < 0;
        if (!binding) continue;
        l.status = row.upper ? "상한" : "하한";
        // Moving the bound by one unit moves the row's bound by base ÷ scale at this point.
        double base = 0;
        for (int j = 0; j < p.n && static_cast<size_t>(j) < row.base.size(); ++j)
            base += row.base[static_cast<size_t>(j)] * s.value[static_cast<size_t>(j)];
        // Multiplies the row's reduced cost by base·x/scale: a reduced cost of 50, a base sum of
        // 10 and a scale of 100 give 5.00. A price that rounds to zero is left empty.
        const double price = R(s.reducedCost[v] * base / row.scale, 2);
        if (price != 0) l.shadowPrice = price;
    }
}

void evaluateExtraLimits(FormulationWorksheet& ws) {
    // An amount is read from the 배합량 cell of each entry's row, with a blank cell or a row beyond
    // the grid counting as 0. Each supply is rounded to two decimals.
    std::vector<double> amounts(ws.ingredients.size(), 0.0);
    for (int i = 0; i < ws.ingredientCount(); ++i) {
        const int r = ws.ingRow(i);
        if (r < ws.iGrid.rows())
            amounts[static_cast<size_t>(i)] = orZero(cellFigure(ws.iGrid, r, icol::배합량));
    }
    for (ExtraLimit& l : ws.extraLimits) {
        const auto s = extraMeasure(ws, l).of(amounts);
        l.supply = s ? std::optional<double>(R(*s, 2)) : std::nullopt;
    }
}

// Returns the first problem found, or "" when there is none. The name is checked first, then the
// names the kind needs, then the bounds: at least one bound, both non-negative, lower not above
// upper.
std::string extraLimitProblem(const ExtraLimit& l, const ExtraNames& names) {
    const std::string name = trim(l.name);
    if (name.empty()) return "제한명을 입력하십시오.";
    if (AnsiByteLen(name) > 30) return "제한명은 30자(한글 15자)까지 쓸 수 있습니다.";
    auto nutrientProblem = [&](const std::string& n) -> std::string {
        const std::string* unit = unitOf(names, n);
        if (!unit) return "영양소명에 없는 영양소입니다: " + n;
        if (!onDryMatter(n, *unit)) return "건물 중 함량이 아닌 영양소입니다: " + n;
        return "";
    };
    auto categoryProblem = [&](const std::string& n) -> std::string {
        return names.categories.count(n) ? "" : "원료구분에 없는 구분입니다: " + n;
    };
    std::string problem;
    switch (l.kind) {
        case ExtraKind::Nutrient:
            problem = nutrientProblem(l.first);
            break;
        case ExtraKind::Ratio:
            problem = nutrientProblem(l.first);
            if (problem.empty()) problem = nutrientProblem(l.second);
            break;
        case ExtraKind::CategoryRatio:
            problem = categoryProblem(l.first);
            if (problem.empty()) problem = categoryProblem(l.second);
            if (problem.empty() && l.first == l.second) problem = "비율의 두 원료구분이 같습니다.";
            break;
        case ExtraKind::Share:
            problem = categoryProblem(l.first);
            break;
        case ExtraKind::Ingredient:
            if (!names.ingredients.count(l.first)) problem = "원료명에 없는 원료입니다: " + l.first;
            break;
    }
    if (!problem.empty()) return problem;
    if (!l.lower && !l.upper) return "하한이나 상한을 입력하십시오.";
    if ((l.lower && *l.lower < 0) || (l.upper && *l.upper < 0)) return "하한과 상한은 0 이상이어야 합니다.";
    if (l.lower && l.upper && *l.lower > *l.upper) return "하한이 상한보다 큽니다.";
    // Only Share and Ingredient reach this check, and only their upper bound is compared with 100.
    if (!isRatio(l.kind) && l.kind != ExtraKind::Nutrient && l.upper && *l.upper > 100)
        return "비중은 100 %를 넘을 수 없습니다.";
    return "";
}

// Reads "kind:target>=v,<=v". "ratio" with two names that are categories and not nutrients becomes
// a CategoryRatio. On success error is left empty; otherwise it holds the message and no limit is
// returned.
std::optional<ExtraLimit> parseExtraLimit(const std::string& ruleText, const ExtraNames& names,
                                          const std::string& name, std::string& error) {
    const std::string rule = trim(ruleText);
    const size_t colon = rule.find(':');
    if (colon == std::string::npos) {
        error = "제한은 종류:대상>=값 꼴로 씁니다(예: ratio:칼슘/인>=1.5).";
        return std::nullopt;
    }
    const std::string kindText = trim(rule.substr(0, colon));
    ExtraLimit l;
    if (kindText == "nutrient")
        l.kind = ExtraKind::Nutrient;
    else if (kindText == "ratio")
        l.kind = ExtraKind::Ratio;
    else if (kindText == "share")
        l.kind = ExtraKind::Share;
    else if (kindText == "ingredient")
        l.kind = ExtraKind::Ingredient;
    else {
        error = "제한의 종류는 nutrient, ratio, share, ingredient 가운데 하나입니다: " + kindText;
        return std::nullopt;
    }
    std::string rest = rule.substr(colon + 1);
    // The first '<' or '>' ends the target; whatever follows is the list of bounds.
    const size_t op = rest.find_first_of("<>");
    if (op == std::string::npos) {
        error = "제한에 >= 또는 <= 가 없습니다: " + rule;
        return std::nullopt;
    }
    const std::string what = trim(rest.substr(0, op));
    if (l.kind == ExtraKind::Ratio) {
        const size_t slash = what.find('/');
        if (slash == std::string::npos) {
            error = "비율은 분자/분모로 씁니다(예: 칼슘/인): " + what;
            return std::nullopt;
        }
        l.first = trim(what.substr(0, slash));
        l.second = trim(what.substr(slash + 1));
        // Two categories make a ratio of categories.
        if (!unitOf(names, l.first) && !unitOf(names, l.second) && names.categories.count(l.first) &&
            names.categories.count(l.second))
            l.kind = ExtraKind::CategoryRatio;
    } else {
        l.first = what;
    }
    // The bounds: ">=v" and/or "<=v", separated by commas, each with an optional unit.
    std::string bounds = rest.substr(op);
    bool unitSeen = false;
    size_t at = 0;
    // Each comma-separated part must start with ">=" or "<=". A later part of the same sign
    // replaces an earlier one, and a trailing comma leaves an empty part, which is refused.
    while (at <= bounds.size()) {
        size_t comma = bounds.find(',', at);
        if (comma == std::string::npos) comma = bounds.size();
        std::string part = trim(bounds.substr(at, comma - at));
        at = comma + 1;
        const bool lower = part.rfind(">=", 0) == 0;
        if (!lower && part.rfind("<=", 0) != 0) {
            error = "제한의 값은 >=값 또는 <=값으로 씁니다: " + part;
            return std::nullopt;
        }
        std::string value = trim(part.substr(2));
        // The first matching suffix is stripped, and the longer ones are tried before the bare
        // "%". A bare % sets no basis. %AF is refused for nutrient kinds, and both bounds must use
        // one basis.
        for (const auto& [suffix, asFed] : {std::pair<const char*, bool>{"%DM", false},
                                            {"%AF", true},
                                            {"%건물", false},
                                            {"%원물", true},
                                            {"%", false}}) {
            const std::string s = suffix;
            if (value.size() >= s.size() && value.compare(value.size() - s.size(), s.size(), s) == 0) {
                value = trim(value.substr(0, value.size() - s.size()));
                if (s != "%") {
                    if (asFed && !hasBasis(l.kind)) {
                        error = "원물 기준(%AF)은 원료구분과 원료의 비중에만 씁니다.";
                        return std::nullopt;
                    }
                    if (unitSeen && l.asFed != asFed) {
                        error = "한 제한의 하한과 상한은 같은 기준(%DM 또는 %AF)으로 씁니다.";
                        return std::nullopt;
                    }
                    l.asFed = asFed;
                    unitSeen = true;
                }
                break;
            }
        }
        const std::optional<double> v = enteredNumber(value);
        if (value.empty() || !v) {
            error = "제한의 값이 숫자가 아닙니다: " + part;
            return std::nullopt;
        }
        (lower ? l.lower : l.upper) = *v;
        if (comma == bounds.size()) break;
    }
    // Without a given name, a ratio is named "first:second" and any other kind is named after its
    // target.
    if (!name.empty())
        l.name = trim(name);
    else
        l.name = isRatio(l.kind) ? l.first + ":" + l.second : l.first;
    error = extraLimitProblem(l, names);
    if (!error.empty()) return std::nullopt;
    return l;
}

// The inverse of parseExtraLimit. CategoryRatio is written as "ratio", which parseExtraLimit turns
// back into a category ratio when both names are categories. Shares carry %AF or %DM, nutrients
// %DM and ratios no unit; the lower bound comes before the upper.
std::string extraLimitText(const ExtraLimit& l) {
    std::string kind = l.kind == ExtraKind::Nutrient ? "nutrient"
                       : isRatio(l.kind)             ? "ratio"
                       : l.kind == ExtraKind::Share  ? "share"
                                                     : "ingredient";
    std::string unit = hasBasis(l.kind) && !isRatio(l.kind) ? (l.asFed ? "%AF" : "%DM")
                       : l.kind == ExtraKind::Nutrient      ? "%DM"
                                                            : "";
    std::string out = kind + ":" + extraMeasureText(l);
    std::string sep;
    if (l.lower) {
        out += ">=" + numberText(*l.lower) + unit;
        sep = ",";
    }
    if (l.upper) out += sep + "<=" + numberText(*l.upper) + unit;
    return out;
}

}  // namespace ruvanta
