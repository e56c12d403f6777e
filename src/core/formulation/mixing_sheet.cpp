/*
 * Turns a calculated ration into the mixer operator's sheet and holds that sheet's window state.
 * rationFeedsOf takes the ingredient lines that have an amount, mixingSheetRefusal decides whether
 * the ration may be mixed, and makeMixingSheet scales the per-head amounts to the group and splits
 * them into batches. MixingSheetEditor puts the feeds in loading order and rebuilds the whole
 * sheet after every change.
 */
#include "formulation/mixing_sheet.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "formulation/loading_order.h"
#include "formulation/model_assembly.h"
#include "formulation/ration_lines.h"
#include "lp/simplex.h"
#include "shell/numbers.h"

namespace ruvanta {

std::string kgText(double kg) { return formatNumber(kg, "#,##0.0"); }
std::string kgHeadText(double kg) { return formatNumber(kg, "#,##0.000"); }
std::string wonText(double won) { return formatNumber(won, "#,##0"); }

int fewestBatches(double dayKg, int capacity) {
    // The negated test also sends a NaN total to one batch. Example: 2,000 kg in a 1,000 kg mixer
    // is 2 × (1 − 1e-9), which rounds up to 2, and 2,500 kg gives 3.
    if (capacity <= 0 || !(dayKg > 0)) return 1;
    // A mix that fills the mixer exactly is one batch, not two: a rounding error of the
    // sum of the amounts must not call for another batch.
    constexpr double kRelativeSlack = 1e-9;
    const double batches = std::ceil(dayKg / capacity * (1 - kRelativeSlack));
    return std::max(1, static_cast<int>(batches));
}

MixingSheet makeMixingSheet(const std::string& group, const std::vector<RationFeed>& feeds, int head,
                            int capacity, int batches) {
    MixingSheet s;
    s.group = group;
    s.head = std::max(1, head);
    s.capacity = capacity;
    // Only positive amounts count here, the same ones the line loop keeps, so the total and the
    // lines agree.
    for (const RationFeed& f : feeds)
        if (f.kgHeadDay > 0) s.kgHeadDay += f.kgHeadDay;
    s.dayKg = s.kgHeadDay * s.head;
    s.fewestBatches = fewestBatches(s.dayKg, capacity);
    s.batches = std::max(batches, s.fewestBatches);
    double reading = 0;
    for (const RationFeed& f : feeds) {
        if (!(f.kgHeadDay > 0)) continue;
        MixLine l;
        l.category = f.category;
        l.name = f.name;
        l.kgHeadDay = f.kgHeadDay;
        l.dmKgHeadDay = f.kgHeadDay * f.dryMatterPct / 100;
        l.kgDay = f.kgHeadDay * s.head;
        l.kgBatch = l.kgDay / s.batches;
        reading += l.kgBatch;
        // This is the running sum of per-batch amounts in loading order, so the first line's
        // reading is its own amount.
        l.scaleAfter = reading;
        l.price = f.price;
        // This is judged per batch, so more batches can push a feed under the step. Example: 0.3
        // kg a day in 4 batches is 0.075 kg per batch, so it is marked.
        l.weighApart = l.kgBatch < kScaleStep;
        s.dmKgHeadDay += l.dmKgHeadDay;
        s.costPerHeadDay += f.price * f.kgHeadDay;
        s.lines.push_back(std::move(l));
    }
    // The batch is what the scale shows at the end, so the two always agree.
    s.batchKg = reading;
    s.dmKgBatch = s.dmKgHeadDay * s.head / s.batches;
    s.dmPercent = s.kgHeadDay > 0 ? s.dmKgHeadDay / s.kgHeadDay * 100 : 0;
    s.costPerGroupDay = s.costPerHeadDay * s.head;
    s.costPerPeriod = s.costPerGroupDay * kMixCostDays;
    return s;
}

std::vector<RationFeed> rationFeedsOf(const FormulationWorksheet& ws) {
    std::vector<RationFeed> feeds;
    const int p건물 = ws.find영양소("건물");
    for (const IngredientLine& l : ingredientLines(ws)) {
        const double amount = orZero(l.amount);
        if (l.name.empty() || !(amount > 0)) continue;
        RationFeed f;
        f.category = l.category;
        f.name = l.name;
        f.kgHeadDay = amount;
        f.price = orZero(l.price);
        // Dry matter stays 0 when there is no 건물 nutrient or the row lies outside the matrix, and
        // loadingStage then puts the feed with the liquids.
        if (p건물 >= 0 && l.row < ws.comp.rows() && p건물 < ws.comp.cols())
            f.dryMatterPct = ws.comp(l.row, p건물);
        feeds.push_back(std::move(f));
    }
    return feeds;
}

std::string mixingSheetRefusal(const FormulationWorksheet& ws) {
    if (rationFeedsOf(ws).empty())
        return "계산된 배합비가 없습니다. 배합비를 계산한 뒤 배합 지시서를 만드십시오.";
    switch (ws.status) {
        case CalcStatus::NeedsRecalc:
            return "재계산이 필요한 배합비입니다. 배합비를 다시 계산한 뒤 배합 지시서를 만드십시오.";
        case CalcStatus::Infeasible:
            return "제한 안의 배합비가 아닙니다(허용범위 초과). 제한을 고쳐 다시 계산한 뒤 배합 지시서를 "
                   "만드십시오.";
        case CalcStatus::Done:
            return {};
        // Only these two statuses reach the trial solve below, while Done is accepted without one.
        case CalcStatus::None:
        case CalcStatus::Saved:
            break;
    }
    // A ration read from the file: its limits must admit a ration at all (an infeasible
    // calculation may have been saved). Tried on a copy, so the worksheet stays as it is.
    FormulationWorksheet copy = ws;
    LpProblem problem;
    buildLp(copy, problem);
    if (runSimplex(problem, {}).status == SimplexStatus::Infeasible)
        return "제한 안의 배합비가 아닙니다(허용범위 초과). 제한을 고쳐 다시 계산한 뒤 배합 지시서를 "
               "만드십시오.";
    return {};
}

MixingSheetEditor::MixingSheetEditor(std::string group, std::vector<RationFeed> feeds,
                                     const std::vector<std::string>& storedOrder, int head, int capacity)
    : group_(std::move(group)), head_(std::max(1, head)), capacity_(capacity) {
    std::vector<LoadingItem> items;
    items.reserve(feeds.size());
    for (const RationFeed& f : feeds) items.push_back({f.category, f.name, f.dryMatterPct});
    // feeds_ starts in the index order that loadingOrder returns, with the stored order applied.
    for (int i : loadingOrder(items, storedOrder)) feeds_.push_back(feeds[static_cast<size_t>(i)]);
    rebuild();
}

void MixingSheetEditor::rebuild() {
    sheet_ = makeMixingSheet(group_, feeds_, head_, capacity_, batches_);
    // Storing the count the sheet used keeps a raised count. A later setHead that shrinks the mix
    // leaves batches where they are, while one that grows it lifts them to the new fewest.
    batches_ = sheet_.batches;
}

int MixingSheetEditor::setBatches(int batches) {
    batches_ = batches;
    rebuild();
    return batches_;
}

void MixingSheetEditor::setHead(int head) {
    head_ = std::max(1, head);
    rebuild();
}

bool MixingSheetEditor::moveUp(int line) {
    // `line` indexes feeds_, which matches the sheet's lines while every feed has a positive
    // amount, as rationFeedsOf gives them.
    if (line <= 0 || line >= static_cast<int>(feeds_.size())) return false;
    std::swap(feeds_[static_cast<size_t>(line)], feeds_[static_cast<size_t>(line - 1)]);
    orderChanged_ = true;
    rebuild();
    return true;
}

bool MixingSheetEditor::moveDown(int line) {
    if (line < 0 || line + 1 >= static_cast<int>(feeds_.size())) return false;
    // Moving `line` down is the same swap as moving `line + 1` up.
    return moveUp(line + 1);
}

std::vector<std::string> MixingSheetEditor::orderNames() const {
    std::vector<std::string> names;
    names.reserve(feeds_.size());
    for (const RationFeed& f : feeds_) names.push_back(f.name);
    return names;
}

}  // namespace ruvanta
