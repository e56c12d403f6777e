#pragma once
// A limit of a group beyond its requirement items, as a nutritionist writes it: a nutrient's
// content of the dry matter, the ratio of two nutrients' supplies or of two categories' dry
// matter, or the share of a category or an ingredient in the ration. Each bound of a limit
// is one row of the linear programme, added after the requirement rows.
#include <optional>
#include <string>

namespace ruvanta {

enum class ExtraKind {
    Nutrient,       // 영양소: content of `first` in the ration's dry matter, in its own unit
    Ratio,          // 영양소 비율: supply of `first` ÷ supply of `second`
    CategoryRatio,  // 원료구분 비율: amount of category `first` ÷ amount of category `second`
    Share,          // 원료구분: amount of category `first`, % of the ration
    Ingredient,     // 원료: amount of ingredient `first`, % of the ration
};

struct ExtraLimit {
    std::string name;  // 제한명, unique within the group
    ExtraKind kind = ExtraKind::Nutrient;
    std::string first;   // nutrient, category or ingredient
    std::string second;  // the ratio's denominator (Ratio, CategoryRatio); empty otherwise
    bool asFed = false;  // CategoryRatio, Share, Ingredient: on the as-fed amounts, not dry matter
    std::optional<double> lower, upper;  // at least one of them

    // The outcome, as the requirement rows keep theirs: the measure of the ration as it
    // stands (evaluation), and the binding side and its shadow price (last solve).
    std::optional<double> supply;
    std::string status;                 // "하한", "상한" or ""
    std::optional<double> shadowPrice;  // won per head and day per unit of the limit

    bool operator==(const ExtraLimit&) const = default;
};

}  // namespace ruvanta
