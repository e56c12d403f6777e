#pragma once
// The extra limit table of the ration window: one row per extra limit of the group and an
// empty row below them for a new one. The table is made from the worksheet's list
// (refresh) and every accepted edit goes back into the list; the keys are those of the
// requirement table, with drop-down lists for the kind, the names and the basis.
//
// A new limit starts in the empty row: choosing its kind gives it a name ("제한 1", ...);
// it takes part in the calculation once it has its names and a bound. The Delete key on
// its name removes a limit, on another cell empties that cell.
#include <string>
#include <vector>

#include "formulation/extra_limits.h"
#include "formulation/ration_edit_context.h"
#include "shell/table_editor.h"

namespace ruvanta {

// Columns of the extra limit table (xGrid); header row 0, limit i in row 1 + i.
namespace xcol {
inline constexpr int 제한명 = 0;
inline constexpr int 종류 = 1;
inline constexpr int 대상 = 2;
inline constexpr int 분모 = 3;  // the ratio's denominator
inline constexpr int 기준 = 4;  // "건물" or "원물"
inline constexpr int 하한 = 5;
inline constexpr int 상한 = 6;
inline constexpr int 단위 = 7;
inline constexpr int 공급량 = 8;
inline constexpr int 편차 = 9;
inline constexpr int 상태 = 10;
inline constexpr int 잠재가 = 11;
inline constexpr int count = 12;
}  // namespace xcol
inline constexpr int kExtraFirstRow = 1;

inline constexpr const char* kMsgExtraNameTaken = "같은 이름의 추가 제한이 있습니다.";
inline constexpr const char* kMsgExtraLowerAboveUpper = "추가 제한의 하한은 상한보다 작거나 같아야 합니다.";
inline constexpr const char* kMsgExtraUpperBelowLower = "추가 제한의 상한은 하한보다 크거나 같아야 합니다.";
inline constexpr const char* kMsgExtraShareOver100 = "비중은 100 %를 넘을 수 없습니다.";

// The table itself, apart from its editor, so that the editor can be given it.
struct ExtraLimitGrid {
    Grid xGrid;
};

class ExtraLimitEditor : private ExtraLimitGrid, public TableEditor {
public:
    explicit ExtraLimitEditor(RationEditContext context);

    // The table (as the view shows it).
    Grid& table() { return xGrid; }
    const Grid& table() const { return xGrid; }
    // The names the drop-down lists offer: the nutrients of the worksheet's nutrient list on
    // dry matter, and the categories and ingredients of the farm (set when a group loads).
    void setNames(ExtraNames names);
    // Makes the table from the worksheet's extra limits, keeping the cursor where it was.
    void refresh();

    // Sets the drop-down list of the cell's column for the row's kind before an edit starts.
    bool canEdit(int row, int col) const override;
    bool edit(int row, int col, const std::string& text) override;
    void deleteKey(int row, int col) override;
    KeyResult key(TableKey key, bool editing, const std::string& editText = "") override;

private:
    void changed();
    int limitOf(int row) const { return row - kExtraFirstRow; }
    RationEditContext c_;
    ExtraNames names_;
};

}  // namespace ruvanta
