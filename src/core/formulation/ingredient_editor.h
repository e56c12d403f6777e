#pragma once
// The ingredient table of the ration window: edits of 단가, 배합량, 하한 and 상한 with their
// checks, the Delete key, Enter moving down and the arrows staying among the editable
// columns.
#include "formulation/ration_edit_context.h"
#include "shell/table_editor.h"

namespace ruvanta {

inline constexpr const char* kMsgIngLowerAboveUpper =
    "배합량 제한 하한은 배합량 제한 상한보다 작거나 같아야 합니다.";
inline constexpr const char* kMsgIngUpperBelowLower =
    "배합량 제한 상한은 배합량 제한 하한보다 크거나 같아야 합니다.";

class IngredientEditor : public TableEditor {
public:
    explicit IngredientEditor(RationEditContext context);

    // Prices keep 1 decimal, amounts and limits 3; a 하한 above the 상한, or the reverse,
    // is refused with its message. A changed cell re-evaluates the ration at once and marks
    // the ration edited; a changed amount or limit also marks it as needing recalculation.
    bool edit(int row, int col, const std::string& text) override;
    // 단가/하한: emptied; 상한: back to 999; 배합량: the amount and its share emptied.
    void deleteKey(int row, int col) override;
    KeyResult key(TableKey key, bool editing, const std::string& editText = "") override;

private:
    // Keeps the row's 단가 in comp equal to its price cell and marks it when changed, so the
    // composition cells saved after the prices carry the price as typed (base feeds keep
    // their computed price).
    void keepCompPrice(int row);
    RationEditContext c_;
};

}  // namespace ruvanta
