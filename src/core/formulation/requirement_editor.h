#pragma once
// The requirement table of the ration window: edits of 요구량, 하한 and 상한 with their
// checks, the Delete key, and Enter moving down the editable rows.
#include "formulation/ration_edit_context.h"
#include "shell/table_editor.h"

namespace ruvanta {

inline constexpr const char* kMsgReqLowerAboveUpper = "영양소 요구량 하한은 상한보다 작거나 같아야 합니다.";
inline constexpr const char* kMsgReqUpperBelowLower = "영양소 요구량 상한은 하한보다 크거나 같아야 합니다.";

class RequirementEditor : public TableEditor {
public:
    explicit RequirementEditor(RationEditContext context);

    // A new 요구량 is rounded to 2 decimals and brings back the row's default limits (a
    // new 건물섭취량 also the as-fed requirement); a 하한 above the 상한, or the reverse, is
    // refused with its message. A changed cell marks the worksheet unsaved and the ration
    // as needing recalculation.
    bool edit(int row, int col, const std::string& text) override;
    // 요구량: empties the row's requirement and limits; 하한/상한: back to the default.
    void deleteKey(int row, int col) override;
    KeyResult key(TableKey key, bool editing, const std::string& editText = "") override;

private:
    RationEditContext c_;
};

}  // namespace ruvanta
