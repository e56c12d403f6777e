#pragma once
// Daily nutrient requirements of one animal of a livestock group, and the default limits of
// the requirement items.
//
// calc요구량 is pure arithmetic: it needs no database and no window. The ration window keeps
// one RequirementResult for as long as the program runs and hands it to every call, because
// a call that computes nothing leaves the previous figures in place.
#include <array>
#include <cstddef>

namespace ruvanta {

// The six requirement figures of one animal. Starts with every field 0.
struct RequirementResult {
    double dmi = 0;       // 건물섭취량: dry-matter intake, kg per day, 1 decimal
    double roughage = 0;  // 조사료비율: roughage share, % of dry matter, whole number
    double tdn = 0;       // TDN: kg per day, 2 decimals
    double cp = 0;        // 조단백: crude protein, g per day, whole number
    double ca = 0;        // 칼슘: calcium, g per day, whole number
    double p = 0;         // 인: phosphorus, g per day, whole number
};

// Inputs of the model, as read from the data row of the parameter table.
struct RequirementInput {
    int kind = 0;             // 축종 code 1 to 6 (already resolved from the kind name)
    double weight = 0;        // 평균체중 W, kg
    double gain = 0;          // 일당증체 G, kg/day (kinds 1 to 3)
    double daysPregnant = 0;  // 임신일수 D, days (kind 5)
    double milk = 0;          // 산유량 Y, kg/day (kind 6)
    double headCount = 0;     // 급여두수: only a guard, with 0 nothing is computed
};

// Computes the requirements of one animal into `result`.
// Returns false and leaves `result` exactly as it was when nothing is computed: the kind is
// 0 or any code other than 1 to 6, the body weight is 0 or negative (W^0.75 has no value
// below 0), or the head count is 0. Returns true when `result` holds the new figures.
bool calc요구량(const RequirementInput& input, RequirementResult& result);

// One default limit pair, in % of the requirement.
struct DefaultLimit {
    double lower = 0;  // 하한 %
    double upper = 0;  // 상한 %
};

// Default lower and upper limit of each requirement item, indexed by the item's position in
// the requirement item list (seed order: 수분함량, 원물섭취량, 건물섭취량, 조사료비율, TDN,
// 조단백, 칼슘, 인).
struct DefaultLimitTable {
    std::array<DefaultLimit, 8> limits{{
        {100, 100},  // 0 수분함량
        {100, 125},  // 1 원물섭취량
        {100, 110},  // 2 건물섭취량
        {100, 180},  // 3 조사료비율
        {100, 120},  // 4 TDN
        {100, 150},  // 5 조단백
        {100, 150},  // 6 칼슘
        {100, 150},  // 7 인
    }};

    // Number of positions the table holds.
    static constexpr int size() { return 8; }
    // Lower and upper limit at a position; 0 for a position outside the table.
    double lower(int position) const {
        return inside(position) ? limits[static_cast<std::size_t>(position)].lower : 0;
    }
    double upper(int position) const {
        return inside(position) ? limits[static_cast<std::size_t>(position)].upper : 0;
    }
    static constexpr bool inside(int position) { return position >= 0 && position < size(); }
};

// The lookups between kind codes and kind names (get축종코드, get축종명) are members of
// SpeciesList, animals/species.h.

}  // namespace ruvanta
