#pragma once
// The ingredient search dialog without its widgets: the ingredients whose name contains a
// text, with their library values, marked when the selection window has them chosen; a
// result row selects or deselects its ingredient in the selection window.
#include <string>
#include <vector>

#include "ingredients/selection_model.h"

namespace ruvanta {

inline constexpr const char* kTipToggleFound =
    "원료를 선택 또는 선택을 취소하려면 원료명을 더블클릭 하십시오";

// Columns of the result list: category, name, then the nutrients.
namespace fcol {
inline constexpr int 원료구분 = 0;
inline constexpr int 원료명 = 1;
inline constexpr int firstNutrient = 2;
}  // namespace fcol

struct FoundIngredient {
    std::string category;
    std::string name;
};

// The LIKE pattern that finds names containing `text` literally: "%", "_" and the escape
// character itself are escaped with "\" (the statement says `escape '\'`).
std::string containsPattern(const std::string& text);

class IngredientSearchModel {
public:
    explicit IngredientSearchModel(SelectionWindowModel& selection);

    Grid fGrid;                            // the result list
    std::vector<FoundIngredient> results;  // in result order

    // First activation: sets up the list and searches for `text`.
    void open(const std::string& text);
    // 검색: false (after the warning, list unchanged) when the trimmed text is empty.
    bool search(const std::string& text);
    // Selects or deselects the ingredient of a result row in the selection window.
    void toggle(int row);
    bool isSelected(int row) const;
    // Index of a name among the results, or -1.
    int seek_F_원료명(const std::string& name) const;

private:
    void setup();
    SelectionWindowModel& sel_;
};

}  // namespace ruvanta
