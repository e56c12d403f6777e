#pragma once
// The parameter table of the ration window (its one data row): the kind and stage lists,
// typed edits of 평균월령 to 배합기용량 with their checks and the standard requirements
// they bring, the Delete key's resets, and the cursor moving over the shown columns.
#include <functional>

#include "animals/requirements.h"
#include "farmfile/farm_db.h"
#include "formulation/ration_edit_context.h"
#include "shell/table_editor.h"

namespace ruvanta {

class ParamEditor : public TableEditor {
public:
    // `farm` gives the stages of a chosen kind; `requirements` are the window's requirement
    // figures, computed again whenever a parameter they depend on changes;
    // `kindChosen` is called when a known kind is chosen (the window enables the commands
    // and tables that need one).
    ParamEditor(RationEditContext context, FarmDb& farm, RequirementResult& requirements,
                std::function<void()> kindChosen);

    // A typed edit of 평균월령 to 배합기용량 is checked and committed; columns 축종 and
    // 사양단계 are passed on to chooseKind / chooseStage.
    bool edit(int row, int col, const std::string& text) override;
    void chooseKind(const std::string& name);   // the kind list closed on `name`
    void chooseStage(const std::string& name);  // the stage list closed on `name`
    // Each column back to its default (월령/체중/일당증체 from the stage, 분만후일수 45,
    // 산유량 from the days, 수분 25/40, 급여두수 1, 배합기용량 1000).
    void deleteKey(int row, int col) override;
    // Enter and Right move to the next shown editable column, Left to the previous one,
    // Up/Down beep (one data row); Space and Enter open a list cell.
    KeyResult key(TableKey key, bool editing, const std::string& editText = "") override;

    // Writes the standard requirements of the parameters (kind `kind`) into the
    // requirement table with the window's figures.
    void putStandard(int kind);

private:
    RationEditContext c_;
    FarmDb& farm_;
    RequirementResult& requirements_;
    std::function<void()> kindChosen_;
};

}  // namespace ruvanta
