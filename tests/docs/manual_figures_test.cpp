// Every figure the manual quotes from the example farm is computed here from the example farm,
// so a change of its data or of the calculation that makes the manual wrong fails.
//
// The manual marks such a figure as <span data-fig="KEY">figure</span>. KEY is
//   SCENARIO | WHAT | NAME | FIELD   (fields separated by " | ")
// SCENARIO is an example group, optionally followed by requirement limits typed over its own
// (", TDN 상한=300, TDN 하한=135") and by ", 조정안 적용" (the repair plan applied). The
// group is then calculated as F5 does (and, after the plan, calculated again).
//   원료 | 원료명 | 단가, 배합량, 하한, 상한, 배합비, 금액, 상태, 할인가   a cell of the ingredient table
//   요구 | 요구항목 | 요구량, 하한, 상한, 공급량, 함량, 상태, 잠재가       a cell of the requirement table
//   단가 범위 | 원료명 | 아래 끝, 위 끝                                 won/kg, "#,##0.00"
//   제한 범위 | 요구항목 | 아래 끝, 위 끝, 아래 끝(단위), 위 끝(단위)  % or the item's unit
//   풍선 | 원료명 or 요구항목 | 단가, 잠재가                         the first line of the tooltip
//   조정안 | 요구항목 | 현재%, 조정%, 현재, 조정                        a line of the repair plan
//   조정안 | 배합비용 |                                                the plan's cost
//   축군 정보 | 평균월령, 평균체중, 일당증체, …                       a cell of the parameter table
//   배합비용 | |                                                       won per head and day
//   계산 상태 | |                                                      "계산 완료", "허용범위 초과"
// A cell is compared as the window shows it (its display pattern), a figure of the manual
// without its thousands separator where the cell has none.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

#include "docs_support.h"
#include "farmfile/farm_db.h"
#include "farmfile/farm_file.h"
#include "formulation/demo_farm.h"
#include "formulation/model_assembly.h"
#include "formulation/ration_repair.h"
#include "formulation/ration_window_model.h"
#include "lp/lp_problem.h"
#include "lp/simplex.h"
#include "shell/numbers.h"
#include "shell/scripted_messages.h"
#include "support/temp_home.h"

using namespace ruvanta;
using namespace ruvanta::docs_test;

namespace {

std::vector<std::string> split(const std::string& s, const std::string& sep) {
    std::vector<std::string> out;
    size_t at = 0;
    while (true) {
        const size_t next = s.find(sep, at);
        out.push_back(trim(s.substr(at, next == std::string::npos ? std::string::npos : next - at)));
        if (next == std::string::npos) break;
        at = next + sep.size();
    }
    return out;
}

struct Mark {
    std::string key;
    std::string text;
};

// The marked figures of the manual, in page order.
std::vector<Mark> marks(const std::string& html) {
    std::vector<Mark> out;
    static const std::regex span(R"re(<span[^>]*data-fig="([^"]*)"[^>]*>([^<]*)</span>)re");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), span); it != std::sregex_iterator(); ++it)
        out.push_back({unescapeHtml((*it)[1]), unescapeHtml((*it)[2])});
    return out;
}

std::string twoDecimals(const std::optional<double>& v) { return v ? formatNumber(*v, "#,##0.00") : "없음"; }

// One example group calculated as a scenario describes it.
class Scenario {
public:
    Scenario(const std::string& steps, const std::string& farmPath) : model_(farm_, messages_) {
        const auto parts = split(steps, ", ");
        EXPECT_TRUE(OpenFarmFile(farm_, farmPath, messages_)) << messages_.lastText();
        model_.open();
        EXPECT_TRUE(model_.select축군(parts[0])) << parts[0];
        FormulationWorksheet& ws = model_.ws;
        bool repair = false;
        for (size_t i = 1; i < parts.size(); ++i) {
            if (parts[i] == "조정안 적용") {
                repair = true;
                continue;
            }
            // "NAME 없음": the group without that extra limit.
            if (const std::string none = " 없음";
                parts[i].size() > none.size() &&
                parts[i].compare(parts[i].size() - none.size(), none.size(), none) == 0) {
                const std::string name = parts[i].substr(0, parts[i].size() - none.size());
                auto& limits = ws.extraLimits;
                const auto before = limits.size();
                std::erase_if(limits, [&](const ExtraLimit& l) { return l.name == name; });
                EXPECT_LT(limits.size(), before) << parts[i];
                continue;
            }
            // "ITEM 하한=V" or "ITEM 상한=V"
            const size_t eq = parts[i].find('=');
            const size_t blank = parts[i].rfind(' ', eq);
            const std::string item = parts[i].substr(0, blank);
            const std::string side = parts[i].substr(blank + 1, eq - blank - 1);
            const int row = ws.reqRow(ws.find요구항목(item));
            EXPECT_TRUE(model_.requirementTable.edit(row, side == "상한" ? rcol::상한 : rcol::하한,
                                                     parts[i].substr(eq + 1)))
                << parts[i];
        }
        model_.calc배합비();
        if (ws.status == CalcStatus::Infeasible) {
            EXPECT_TRUE(model_.cmd조정안_보기_Click()) << steps;
            plan_ = model_.repairView();
            if (repair) {
                EXPECT_TRUE(model_.applyRepairPlan());
                model_.calc배합비();
            }
        }
        // The ration's cost and ranges from the solver's own values, as the command line
        // tool gives them.
        FormulationWorksheet copy = ws;
        LpProblem problem;
        buildLp(copy, problem);
        const LpSolution solved = runSimplex(problem, {});
        if (solved.status == SimplexStatus::Solved) {
            for (int k = 0; k < problem.n; ++k)
                cost_ += problem.C[static_cast<size_t>(k)] * solved.value[static_cast<size_t>(k)];
            ranges_ = rangeRation(copy, problem, solved);
        }
    }
    ~Scenario() { CloseFarmFile(farm_, messages_); }

    // The figure of a key (without its scenario), or a text beginning with "?" that says
    // why there is none.
    std::string figure(const std::vector<std::string>& k) const {
        const FormulationWorksheet& ws = model_.ws;
        const std::string& what = k[0];
        const std::string name = k.size() > 1 ? k[1] : "";
        const std::string field = k.size() > 2 ? k[2] : "";
        if (what == "계산 상태") return statusText(ws.status);
        if (what == "배합비용") return formatNumber(cost_, "#,##0.00");
        if (what == "축군 정보") {
            static const std::map<std::string, int> cols = {
                {"사양단계", pcol::사양단계},      {"평균월령", pcol::월령},
                {"평균체중", pcol::체중},          {"일당증체", pcol::일당증체},
                {"수분함량 하한", pcol::수분하한}, {"수분함량 상한", pcol::수분상한},
                {"배합기용량", pcol::배합기용량}};
            if (!cols.count(name)) return "?no such column";
            return trim(ws.pGrid.text(kParamRow, cols.at(name)));
        }
        if (what == "원료") {
            static const std::map<std::string, int> cols = {
                {"단가", icol::단가}, {"배합량", icol::배합량}, {"하한", icol::하한},
                {"상한", icol::상한}, {"배합비", icol::배합비}, {"금액", icol::금액},
                {"상태", icol::상태}, {"할인가", icol::할인가}};
            const int i = ws.find원료(name);
            if (i < 0 || !cols.count(field)) return "?no such ingredient or column";
            return trim(ws.iGrid.text(ws.ingRow(i), cols.at(field)));
        }
        if (what == "요구") {
            static const std::map<std::string, int> cols = {
                {"요구량", rcol::요구량}, {"하한", rcol::하한}, {"상한", rcol::상한},
                {"공급량", rcol::공급량}, {"함량", rcol::함량}, {"상태", rcol::상태},
                {"잠재가", rcol::잠재가}};
            const int p = ws.find요구항목(name);
            if (p < 0 || !cols.count(field)) return "?no such item or column";
            return trim(ws.rGrid.text(ws.reqRow(p), cols.at(field)));
        }
        if (what == "추가 제한") {
            static const std::map<std::string, int> cols = {{"하한", xcol::하한},     {"상한", xcol::상한},
                                                            {"공급량", xcol::공급량}, {"상태", xcol::상태},
                                                            {"잠재가", xcol::잠재가}, {"단위", xcol::단위}};
            const Grid& x = model_.extraTable.table();
            for (int r = kExtraFirstRow; r < x.rows(); ++r)
                if (x.text(r, xcol::제한명) == name && cols.count(field))
                    return trim(x.displayText(r, cols.at(field)));
            return "?no such extra limit or column";
        }
        if (what == "단가 범위") {
            const int i = ws.find원료(name);
            if (!ranges_ || i < 0) return "?no price range";
            const LpRange& r = ranges_->price[static_cast<size_t>(i)];
            return twoDecimals(field == "아래 끝" ? r.lo : r.hi);
        }
        if (what == "제한 범위") {
            const int p = ws.find요구항목(name);
            if (!ranges_ || p < 0 || !ranges_->limit[static_cast<size_t>(p)]) return "?no limit range";
            const LpRange& r = *ranges_->limit[static_cast<size_t>(p)];
            std::optional<double> end = field.rfind("아래 끝", 0) == 0 ? r.lo : r.hi;
            if (end && field.find("(단위)") != std::string::npos)
                end = *end * ws.rGrid.value(ws.reqRow(p), rcol::요구량) / 100;
            return twoDecimals(end);
        }
        if (what == "풍선") {
            std::string tip;
            if (field == "단가") {
                const int i = ws.find원료(name);
                if (i >= 0) tip = model_.cellTip(RationControl::IngredientTable, ws.ingRow(i), icol::단가);
            } else {
                const int p = ws.find요구항목(name);
                if (p >= 0) tip = model_.cellTip(RationControl::RequirementTable, ws.reqRow(p), rcol::잠재가);
            }
            return tip.substr(0, tip.find('\n'));
        }
        if (what == "조정안") {
            if (name == "배합비용") return plan_.cost;
            for (const RepairLine& l : plan_.requirements)
                if (l.item == name) {
                    if (field == "현재%") return l.fromPct;
                    if (field == "조정%") return l.toPct;
                    if (field == "현재") return l.from;
                    if (field == "조정") return l.to;
                }
            return "?no such line of the plan";
        }
        return "?unknown key";
    }

private:
    FarmDb farm_;
    ScriptedMessages messages_;
    RationWindowModel model_;
    RepairView plan_;
    double cost_ = 0;
    std::optional<RationRanges> ranges_;
};

// A figure as written in the manual, compared with the window's: the manual may group
// thousands where the cell does not.
bool sameFigure(const std::string& manual, const std::string& computed) {
    if (manual == computed) return true;
    std::string plain;
    for (char c : manual)
        if (c != ',') plain += c;
    return plain == computed;
}

}  // namespace

TEST(ManualFigures, EveryMarkedFigureIsTheExampleFarms) {
    test::TempHome home("ruvanta-docs");
    home.installLibrary();
    const std::string farm = home.dataPath("예제 농장.mdb");
    ScriptedMessages quiet;
    ASSERT_TRUE(createDemoFarm(farm, quiet)) << quiet.lastText();

    const auto found = marks(readFile(sourcePath("docs/manual/index.html")));
    ASSERT_GE(found.size(), 20u) << "the manual's example figures are no longer marked";
    // One scenario at a time: each holds the farm open while its figures are read.
    std::map<std::string, std::vector<Mark>> byScenario;
    for (const Mark& m : found) byScenario[split(m.key, " | ")[0]].push_back(m);
    for (const auto& [scenario, figures] : byScenario) {
        const Scenario s(scenario, farm);
        for (const Mark& m : figures) {
            const auto k = split(m.key, " | ");
            ASSERT_GE(k.size(), 2u) << m.key;
            const std::string computed = s.figure({k.begin() + 1, k.end()});
            EXPECT_TRUE(sameFigure(m.text, computed)) << "the manual says " << m.text << " for [" << m.key
                                                      << "], the example farm gives " << computed;
        }
    }
}

TEST(ManualFigures, MarksAreFound) {
    const std::string html = R"(<p>비용은 <span class="fig" data-fig="A | 배합비용">4,364.01</span>원, )"
                             R"(<span data-fig="A | 원료 | 볏짚 | 배합량">1.425</span> kg</p>)";
    const auto m = marks(html);
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].key, "A | 배합비용");
    EXPECT_EQ(m[1].text, "1.425");
    EXPECT_TRUE(sameFigure("4,364.01", "4364.01"));
    EXPECT_FALSE(sameFigure("4,364.02", "4364.01"));
}
