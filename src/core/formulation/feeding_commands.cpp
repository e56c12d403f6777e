/*
 * Turns the worksheet and the feed plan into what the windows show: the cost of the ration on
 * display, the 배합 지시서 command, and text tables for the mixing sheet and the feed plan. The cost
 * comes from rationFeedsOf and the group's parameters, and rationCostText formats it. The command
 * checks the group and the ration, adds the stored loading order and builds the sheet's editor;
 * keepSheetHeadCount writes a head count typed on the sheet back into the parameter grid. Each
 * table builder ends with a totals row.
 */
#include "formulation/feeding_commands.h"

#include "formulation/group_params.h"
#include "formulation/loading_order.h"
#include "shell/numbers.h"

namespace ruvanta {

// Cost per head is Σ price × kg and cost per kg divides it by Σ kg: 10 kg at 200 and 5 kg at 300
// give 3,500 원/두/일 and 233.3 원/kg; with 16 head that is 56,000 원/일.
std::optional<RationCost> rationCostOf(const FormulationWorksheet& ws) {
    const std::vector<RationFeed> feeds = rationFeedsOf(ws);
    if (feeds.empty()) return std::nullopt;
    RationCost c;
    double kg = 0;
    for (const RationFeed& f : feeds) {
        kg += f.kgHeadDay;
        c.perHeadDay += f.price * f.kgHeadDay;
    }
    c.perKg = kg > 0 ? c.perHeadDay / kg : 0;
    // The head count is truncated to an integer and raised to at least 1.
    c.head = std::max(1, static_cast<int>(paramsOf(ws).headCount));
    c.perGroupDay = c.perHeadDay * c.head;
    return c;
}

std::string rationCostText(const FormulationWorksheet& ws) {
    const auto c = rationCostOf(ws);
    if (!c) return {};
    // The figures a farmer looks for first come first: a narrow window cuts the end.
    return "배합비용 " + wonText(c->perHeadDay) + " 원/두/일 · " + wonText(c->perGroupDay) + " 원/일(" +
           std::to_string(c->head) + "두) · " + formatNumber(c->perKg, "#,##0.0") + " 원/kg";
}

std::optional<MixingSheetEditor> cmd배합_지시서_Click(RationWindowModel& w) {
    // A group must be chosen and usable before the ration's own refusal reason is checked.
    if (w.cur축군명.empty() || w.unusable) {
        w.messages().show("먼저 축군을 선택하십시오.", Icon::Warning, kMixingSheetTitle);
        return std::nullopt;
    }
    if (const std::string reason = mixingSheetRefusal(w.ws); !reason.empty()) {
        w.messages().show(reason, Icon::Warning, kMixingSheetTitle);
        return std::nullopt;
    }
    std::vector<std::string> stored;
    // Any error while reading the stored order leaves `stored` empty.
    try {
        stored = readLoadingOrder(w.farm().db(), w.cur축군명);
    } catch (const std::exception&) {
        // Without the stored order the default order serves.
    }
    const GroupParams p = paramsOf(w.ws);
    // Head count and mixer capacity are truncated to integers for the editor.
    return MixingSheetEditor(w.cur축군명, rationFeedsOf(w.ws), stored, static_cast<int>(p.headCount),
                             static_cast<int>(p.mixerCapacity));
}

void keepSheetHeadCount(RationWindowModel& w, int head) {
    const ChangeNotice::Operation operation(w.changed);
    // No group, a count below 1 or the count already held returns without marking anything
    // unsaved.
    if (w.cur축군명.empty() || head < 1 || head == static_cast<int>(paramsOf(w.ws).headCount)) return;
    // The column is hidden in the parameter table: the sheet is where the count is typed.
    if (!checkParam(w.ws, pcol::급여두수, head, w.messages())) return;
    // Written only after checkParam accepted the count, and then marked unsaved like any edit.
    w.ws.pGrid.setValue(kParamRow, pcol::급여두수, head);
    w.ws.unsaved = true;
}

// Lines are numbered from 1 in sheet order; a line weighed apart shows its batch amount at
// per-head precision with ※. The totals row shows batchKg under both 배치당 배합량 and 저울 눈금.
ShownTable mixingSheetRows(const MixingSheet& s) {
    ShownTable t;
    t.headers = {"순서",           "원료구분",          "원료명",        "원물(kg/두/일)",
                 "건물(kg/두/일)", "배치당 배합량(kg)", "저울 눈금(kg)", "하루 양(kg)"};
    t.rightAligned = {true, false, false, true, true, true, true, true};
    int n = 0;
    for (const MixLine& l : s.lines)
        t.rows.push_back({std::to_string(++n), l.category, l.name, kgHeadText(l.kgHeadDay),
                          kgHeadText(l.dmKgHeadDay),
                          l.weighApart ? kgHeadText(l.kgBatch) + " ※" : kgText(l.kgBatch),
                          kgText(l.scaleAfter), kgText(l.kgDay)});
    t.rows.push_back({"", "합계", "", kgHeadText(s.kgHeadDay), kgHeadText(s.dmKgHeadDay), kgText(s.batchKg),
                      kgText(s.batchKg), kgText(s.dayKg)});
    return t;
}

ShownTable feedPlanIngredientRows(const FeedPlan& plan) {
    ShownTable t;
    // Period columns are titled with the plan's days, e.g. "30일(kg)".
    const std::string d = std::to_string(plan.days) + "일";
    t.headers = {"원료구분", "원료명", "하루(kg)", d + "(kg)", "단가(원/kg)", d + " 금액(원)", "먹는 축군"};
    t.rightAligned = {false, false, true, true, true, true, false};
    for (const PlanIngredient& p : plan.ingredients) {
        std::string groups;
        // The groups eating the feed, joined with ", ".
        for (const std::string& g : p.groups) groups += (groups.empty() ? "" : ", ") + g;
        t.rows.push_back({p.category, p.name, kgText(p.kgDay), formatNumber(p.kgPeriod, "#,##0"),
                          formatNumber(p.price, "#,##0.0"), wonText(p.costPeriod), groups});
    }
    // The totals row leaves the price column empty, as a sum of prices means nothing.
    t.rows.push_back({"합계", "", kgText(plan.kgDay), formatNumber(plan.kgPeriod, "#,##0"), "",
                      wonText(plan.costPeriod), ""});
    return t;
}

ShownTable feedPlanGroupRows(const FeedPlan& plan) {
    ShownTable t;
    const std::string d = std::to_string(plan.days) + "일";
    t.headers = {
        "축군명", "급여두수", "원물(kg/두/일)", "배합비용(원/두/일)", "배합비용(원/일)", d + " 배합비용(원)",
        "비고"};
    t.rightAligned = {false, true, true, true, true, true, false};
    for (const PlanGroup& g : plan.groups)
        t.rows.push_back({g.group, std::to_string(g.head), kgHeadText(g.kgHeadDay), wonText(g.costPerHeadDay),
                          wonText(g.costPerDay), wonText(g.costPerDay * plan.days),
                          g.stale ? "재계산 필요" : ""});
    t.rows.push_back(
        {"합계", std::to_string(plan.head), "", "", wonText(plan.costDay), wonText(plan.costPeriod), ""});
    return t;
}

std::string feedPlanSummary(const FeedPlan& plan) {
    std::string s = std::to_string(plan.head) + "두 · 하루 " + kgText(plan.kgDay) + " kg · " +
                    wonText(plan.costDay) + " 원/일 · " + std::to_string(plan.days) + "일 " +
                    wonText(plan.costPeriod) + " 원";
    // The stale count is added only when some group needs recalculating.
    if (plan.staleGroups() > 0) s += " · 재계산이 필요한 축군 " + std::to_string(plan.staleGroups()) + "개";
    return s;
}

}  // namespace ruvanta
