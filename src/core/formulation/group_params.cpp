/*
 * Moves a group's parameters between a GroupParams value and the single data row of the
 * worksheet's parameter grid, and checks each cell of that row. showParams writes a set into the
 * row and paramsOf reads it back. loadParams and saveParams join these to the group's stored 축군
 * row. The stage list loaded by load사양단계 supplies both the stage defaults and the age and weight
 * ranges, and checkParam uses whatever list was loaded last. A failed check shows a warning and
 * moves the cursor to the failing cell.
 */
#include "formulation/group_params.h"

#include <cmath>

#include "farmfile/pending_changes.h"
#include "shell/messages.h"
#include "shell/numbers.h"

namespace ruvanta {

namespace {

// A value is whole when truncating it leaves it unchanged. So 0 and -3 are whole, while 2.5 is
// not.
bool isWhole(double v) { return v == std::trunc(v); }

// The function always returns false, so a check can return its result directly. In the moisture
// checks it may run twice, which shows two warnings.
bool fail(FormulationWorksheet& ws, int col, const std::string& text, Messages& messages) {
    messages.show(text, Icon::Warning);
    ws.pGrid.setCursor(kParamRow, col);
    return false;
}

}  // namespace

double paramValue(const FormulationWorksheet& ws, int col) { return ws.pGrid.value(kParamRow, col); }

int paramKind(const FormulationWorksheet& ws) {
    return ws.species.get축종코드(ws.pGrid.text(kParamRow, pcol::축종));
}

int paramStage(const FormulationWorksheet& ws) {
    return ws.stages.seek사양단계(ws.pGrid.text(kParamRow, pcol::사양단계));
}

void showParams(FormulationWorksheet& ws, const GroupParams& p) {
    Grid& g = ws.pGrid;
    // A kind code below 1 leaves the kind cell empty.
    g.setText(kParamRow, pcol::축종, p.kind < 1 ? std::string() : ws.species.get축종명(p.kind));
    g.setText(kParamRow, pcol::사양단계, p.stage);
    g.setNonZero(kParamRow, pcol::월령, plainValue(p.age));
    g.setNonZero(kParamRow, pcol::체중, plainValue(p.weight));
    g.setNonZero(kParamRow, pcol::일당증체, plainValue(p.gain));
    g.setNonZero(kParamRow, pcol::임신일수, plainValue(p.daysPregnant));
    g.setNonZero(kParamRow, pcol::분만후일수, plainValue(p.daysAfterCalving));
    g.setNonZero(kParamRow, pcol::산유량, plainValue(p.milk));
    g.setNonZero(kParamRow, pcol::수분하한, plainValue(p.moistureLow));
    g.setNonZero(kParamRow, pcol::수분상한, plainValue(p.moistureHigh));
    g.setNonZero(kParamRow, pcol::급여두수, plainValue(p.headCount));
    g.setNonZero(kParamRow, pcol::배합기용량, plainValue(p.mixerCapacity));
    // This reveals the kind's columns after the row is filled. The visibility matters because
    // checkParam treats a hidden column as valid.
    ws.showParamCols(p.kind);
}

GroupParams paramsOf(const FormulationWorksheet& ws) {
    GroupParams p;
    // The kind is read back through the name shown in its cell, not from a stored code.
    p.kind = paramKind(ws);
    p.stage = ws.pGrid.text(kParamRow, pcol::사양단계);
    p.age = paramValue(ws, pcol::월령);
    p.weight = paramValue(ws, pcol::체중);
    p.gain = paramValue(ws, pcol::일당증체);
    p.daysPregnant = paramValue(ws, pcol::임신일수);
    p.daysAfterCalving = paramValue(ws, pcol::분만후일수);
    p.milk = paramValue(ws, pcol::산유량);
    p.moistureLow = paramValue(ws, pcol::수분하한);
    p.moistureHigh = paramValue(ws, pcol::수분상한);
    p.headCount = paramValue(ws, pcol::급여두수);
    p.mixerCapacity = paramValue(ws, pcol::배합기용량);
    return p;
}

bool loadParams(FormulationWorksheet& ws, SQLite::Database& db, const std::string& group) {
    auto p = readGroupParams(db, group);
    if (!p) return false;
    showParams(ws, *p);
    return true;
}

void saveParams(const FormulationWorksheet& ws, SQLite::Database& db, const std::string& group) {
    NestedChange tx(db);  // the row is inserted and filled together
    writeGroupParams(db, group, paramsOf(ws));
    tx.commit();
}

void load사양단계(FormulationWorksheet& ws, SQLite::Database& db, int kind) {
    ws.stages.load(db, kind);
    ws.pGrid.column(pcol::사양단계).comboList = ws.stages.names();
}

// The age is rewritten as ageDefault returns it, together with the weight and gain for that age.
void setAgeDefault(FormulationWorksheet& ws, int s, int age) {
    if (s < 0 || s >= ws.stages.size()) return;
    StageDefaults d = ageDefault(ws.stages.entries[static_cast<size_t>(s)], age);
    ws.pGrid.setNonZero(kParamRow, pcol::월령, plainValue(d.age));
    ws.pGrid.setNonZero(kParamRow, pcol::체중, plainValue(d.weight));
    ws.pGrid.setNonZero(kParamRow, pcol::일당증체, plainValue(d.gain));
}

void setStageDefault(FormulationWorksheet& ws, int s) {
    if (s < 0 || s >= ws.stages.size()) return;
    StageDefaults d = stageDefault(ws.stages.entries[static_cast<size_t>(s)]);
    // The stage's default age goes through setAgeDefault, so the weight and gain shown match that
    // age.
    setAgeDefault(ws, s, d.age);
}

bool checkParam(FormulationWorksheet& ws, int col, double value, Messages& messages) {
    // A column index outside the table, or a hidden column, passes. This lets checkAllParams skip
    // columns that do not belong to the kind.
    if (col < 0 || col >= pcol::count || ws.pGrid.column(col).hidden) return true;
    const Stage* stage = nullptr;
    // The stage is found by the name in the stage cell. When paramStage gives -1, there is no
    // stage and no age or weight range from it.
    if (int s = paramStage(ws); s >= 0) stage = &ws.stages.entries[static_cast<size_t>(s)];
    switch (col) {
        case pcol::축종:
            if (!ws.species.contains(ws.pGrid.text(kParamRow, pcol::축종)))
                return fail(ws, col, kMsgChooseKind, messages);
            return true;
        case pcol::사양단계:
            return true;
        case pcol::월령:
            if (stage) {
                // With a stage whose ages run from 6 to 12, the values 5, 13 and 7.5 fail, while 6
                // and 12 pass.
                if (!isWhole(value) || value < stage->startAge || value > stage->endAge)
                    return fail(ws, col,
                                "월령은 " + numberText(stage->startAge) + "~" + numberText(stage->endAge) +
                                    " 범위의 정수이어야 합니다.",
                                messages);
            } else if (!isWhole(value) || value <= 0) {
                // Without a stage there is no range: any positive whole age.
                return fail(ws, col, "월령은 0보다 큰 정수이어야 합니다.", messages);
            }
            return true;
        case pcol::체중: {
            // The stage gives the range. A kind that has stages but none named falls back to
            // the kind's range; a kind without any stage (the cows) takes any positive whole
            // weight, so a 650 kg pregnant cow can be calculated.
            double lo = 0, hi = 0;
            bool ranged = false;
            if (stage) {
                lo = stage->startWeight;
                hi = stage->endWeight;
                ranged = true;
            } else if (ws.stages.size() > 0) {
                for (const auto& sp : ws.species.entries)
                    if (sp.code == paramKind(ws) && sp.maxWeight > 0) {
                        lo = sp.minWeight;
                        hi = sp.maxWeight;
                        ranged = true;
                    }
            }
            // With a range of 100 to 300, a weight of 650 fails. With no range, any positive whole
            // weight such as 650 passes.
            if (ranged) {
                if (!isWhole(value) || value < lo || value > hi)
                    return fail(ws, col,
                                "체중은 " + numberText(lo) + "~" + numberText(hi) + " 범위이어야 합니다.",
                                messages);
            } else if (!isWhole(value) || value <= 0) {
                return fail(ws, col, "체중은 0보다 큰 정수이어야 합니다.", messages);
            }
            return true;
        }
        case pcol::일당증체:
            // The gain need not be whole, and both 0.5 and 1.5 are accepted.
            if (value < 0.5 || value > 1.5) return fail(ws, col, kMsgGain, messages);
            return true;
        case pcol::임신일수:
            // Both 0 and 285 are accepted.
            if (!isWhole(value) || value < 0 || value > 285) return fail(ws, col, kMsgPregnant, messages);
            return true;
        case pcol::분만후일수:
            if (!isWhole(value) || value < 0 || value > 180) return fail(ws, col, kMsgAfterCalving, messages);
            return true;
        case pcol::산유량:
            if (value < 0 || value > 5) return fail(ws, col, kMsgMilk, messages);
            return true;
        case pcol::수분하한: {
            bool ok = true;
            // Both checks run even after the first one fails, so one value can show two warnings.
            // The order check compares against the current upper cell, where an empty cell counts
            // as 0. For example, a lower limit of 20 entered while the upper cell is still empty
            // fails the order check.
            if (value < 10 || value > 70) ok = fail(ws, col, kMsgMoistLowRange, messages);
            if (value > paramValue(ws, pcol::수분상한)) ok = fail(ws, col, kMsgMoistLowOrder, messages);
            return ok;
        }
        case pcol::수분상한: {
            bool ok = true;
            if (value < 10 || value > 70) ok = fail(ws, col, kMsgMoistHighRange, messages);
            // The upper limit is compared with the lower cell as it stands now.
            if (value < paramValue(ws, pcol::수분하한)) ok = fail(ws, col, kMsgMoistHighOrder, messages);
            return ok;
        }
        case pcol::급여두수:
            if (!isWhole(value) || value < 1) return fail(ws, col, kMsgHeadCount, messages);
            return true;
        case pcol::배합기용량:
            // Both 10 and 10000 are accepted.
            if (!isWhole(value) || value < 10 || value > 10000) return fail(ws, col, kMsgMixer, messages);
            return true;
    }
    // A column inside the table that has no case here passes.
    return true;
}

bool checkAllParams(FormulationWorksheet& ws, Messages& messages) {
    for (int c = pcol::축종; c <= pcol::배합기용량; ++c)
        if (!checkParam(ws, c, c == pcol::축종 ? 0.0 : paramValue(ws, c), messages)) return false;
    return true;
}

}  // namespace ruvanta
