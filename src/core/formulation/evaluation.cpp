/*
 * Writes a solve's results and the ration's evaluation into the worksheet grids. writeLpResults
 * places the solver's output: the variables after the first p.n are requirement rows and go to
 * rGrid, while the first p.n are ingredients matched by name into iGrid. evalRation works from the
 * 배합량 column alone. It derives shares, costs and totals, and then the supplies and contents of the
 * intake, moisture, roughage, TDN, protein and mineral requirement rows. It also fills the ration
 * row of the nutrient table and marks the worksheet unsaved.
 */
#include "formulation/evaluation.h"

#include <algorithm>
#include <unordered_map>

#include "formulation/extra_limits.h"
#include "formulation/requirement_writers.h"
#include "shell/numbers.h"

namespace ruvanta {

namespace {

// A zero shows as an empty cell, so unused ingredients and zero totals stay blank.
std::string textOrEmpty(double v) { return v == 0 ? std::string() : numberText(v); }

// A negative solver position reads as lying at its lower bound and a positive one at its upper
// bound; zero clears the status.
std::string statusOf(int position) {
    if (position < 0) return "하한";
    if (position > 0) return "상한";
    return "";
}

}  // namespace

void writeLpResults(FormulationWorksheet& ws, const LpProblem& p, const LpSolution& s) {
    const size_t vars = static_cast<size_t>(p.n + p.m);
    // If a result vector is shorter than the n ingredient plus m row variables, nothing is written
    // and the grids keep their old text.
    if (s.position.size() < vars || s.value.size() < vars || s.reducedCost.size() < vars) return;

    // The typed dry-matter intake is read here to scale the roughage row's reduced cost; with no
    // intake row it is 0.
    const double dmi = ws.pos건물섭취량 >= 0 ? ws.rGrid.value(ws.reqRow(ws.pos건물섭취량), rcol::요구량) : 0;
    const int requirementRows = std::min(p.m, requirementRowCount(ws));
    for (int k = 0; k < requirementRows; ++k) {
        const size_t v = static_cast<size_t>(p.n + k);
        int pos = -1;
        // The first two rows are matched by position to the as-fed and dry-matter intake items;
        // later rows are matched through their names in p.rowNames.
        if (k == 0)
            pos = ws.pos원물섭취량;
        else if (k == 1)
            pos = ws.pos건물섭취량;
        else if (static_cast<size_t>(k) < p.rowNames.size())
            pos = ws.find요구항목(p.rowNames[static_cast<size_t>(k)]);
        if (pos < 0 || ws.reqRow(pos) >= ws.rGrid.rows()) continue;
        const int row = ws.reqRow(pos);
        ws.rGrid.setText(row, rcol::상태, statusOf(s.position[v]));
        const double rc = s.reducedCost[v];
        std::string price;
        if (rc != 0) {
            const bool roughage = pos == ws.pos조사료비율;
            // The roughage share is a percent of dry matter, so its reduced cost is scaled by the
            // intake: with dmi 10 and rc 3 the price is R(10*3/100, 2) = 0.3.
            price = numberText(roughage ? R(dmi * rc / 100, 2) : R(rc, 2));
        }
        ws.rGrid.setText(row, rcol::잠재가, price);
    }

    writeExtraResults(ws, p, s);

    std::unordered_map<std::string, int> index;
    for (int i = 0; i < ws.ingredientCount(); ++i)
        index.emplace(ws.ingredients[static_cast<size_t>(i)].name, i);
    for (int k = 0; k < p.n && static_cast<size_t>(k) < p.columnNames.size(); ++k) {
        auto it = index.find(p.columnNames[static_cast<size_t>(k)].name);
        if (it == index.end()) continue;
        const int row = ws.ingRow(it->second);
        if (row >= ws.iGrid.rows()) continue;
        const size_t v = static_cast<size_t>(k);
        const double value = s.value[v];
        ws.iGrid.setText(row, icol::배합량, textOrEmpty(R(value, 3)));
        std::string status;
        // A lower-bound status is shown only when that bound is above zero, so an ingredient
        // resting at 0 kg shows no status.
        if (s.position[v] < 0 && p.LB[v] > 0)
            status = "하한";
        else if (s.position[v] > 0)
            status = "상한";
        ws.iGrid.setText(row, icol::상태, status);
        const double rc = s.reducedCost[v];
        // A discount price appears only for an ingredient in the ration whose reduced cost is
        // nonzero.
        ws.iGrid.setText(row, icol::할인가, (rc != 0 && value > 0) ? numberText(R(rc, 2)) : std::string());
    }
}

bool evalRation(FormulationWorksheet& ws, Messages& messages) {
    Grid& ig = ws.iGrid;
    const int first = kIngFirstRow, last = ig.rows();

    // Shares and costs.
    double T = 0;
    // T is the ration's total kg. With 단가 300, a 2 kg and T 10, the cost is 60.0 won per kg of mix
    // and the share is 20.000 %.
    for (int r = first; r < last; ++r) T += ig.value(r, icol::배합량);
    double S = 0, K = 0;
    for (int r = first; r < last; ++r) {
        const double a = ig.value(r, icol::배합량);
        double cost = 0, share = 0;
        if (T != 0) {
            cost = R(ig.value(r, icol::단가) * a / T, 1);
            share = R(a / T * 100, 3);
        }
        ig.setText(r, icol::배합비, textOrEmpty(share));
        ig.setText(r, icol::금액, textOrEmpty(cost));
        S += share;
        K += cost;
    }
    // The totals are rounded after summing already rounded parts, so the share total can differ
    // slightly from 100.
    S = R(S, 2);
    T = R(T, 2);
    K = R(K, 1);
    // The totals row is written only when the grid reaches it.
    if (last > kTotalsRow) {
        ig.setText(kTotalsRow, icol::배합비, S == 0 ? std::string() : numberText(S));
        ig.setText(kTotalsRow, icol::배합량, S == 0 ? std::string() : numberText(T));
        ig.setText(kTotalsRow, icol::금액, S == 0 ? std::string() : numberText(K));
    }
    FormulationWorksheet::fitColFormat(ws.rGrid, rcol::잠재가, 2);
    FormulationWorksheet::fitColFormat(ig, icol::배합량, 3);
    FormulationWorksheet::fitColFormat(ig, icol::배합비, 3);
    FormulationWorksheet::fitColFormat(ig, icol::금액, 1);
    FormulationWorksheet::fitColFormat(ig, icol::할인가, 2);
    evaluateExtraLimits(ws);

    // Nutrient positions.
    enum { 건물, 수분, TDN, 조단백, 조지방, 조회분, 조섬유, NDF, ADF, 칼슘, 인, kCount };
    const char* const names[kCount] = {"건물",   "수분", "TDN", "조단백", "조지방", "조회분",
                                       "조섬유", "NDF",  "ADF", "칼슘",   "인"};
    int pos[kCount];
    for (int x = 0; x < kCount; ++x) {
        pos[x] = ws.find영양소(names[x]);
        // A missing nutrient stops here with a message; the shares and costs above are already
        // written, but no supply is.
        if (pos[x] < 0) {
            messages.show(std::string("영양소명 읽기오류: 영양소명을 찾을 수 없습니다.\n") + names[x],
                          Icon::Error);
            return false;
        }
    }

    // Quantities of the ration.
    double AF = 0, DMs = 0, W = 0, RDM = 0;
    double q[kCount] = {};  // TDN .. ADF in kg, 조단백/칼슘/인 in g
    if (T != 0) {
        for (int r = first; r < last; ++r) {
            const double a = ig.value(r, icol::배합량);
            if (a == 0) continue;
            auto c = [&](int x) {
                // Rows or nutrient columns outside comp count as zero.
                return (r < ws.comp.rows() && pos[x] < ws.comp.cols()) ? ws.comp(r, pos[x]) : 0.0;
            };
            const double dm = c(건물);
            AF += a;
            DMs += a * dm / 100;
            W += a - a * dm / 100;
            if (ig.text(r, icol::원료구분) == k조사료) RDM += a * dm / 100;
            // Composition is in % of DM. For a = 2 kg, dm 88 and TDN 70, the code adds
            // 2*70*88/100/100 = 1.232 kg.
            for (int x : {TDN, 조지방, 조회분, 조섬유, NDF, ADF}) q[x] += a * c(x) * dm / 100 / 100;
            // These are kept in grams: for a = 2 kg, dm 88 and 조단백 10, the code adds 2*10*0.88*10
            // = 176 g.
            for (int x : {조단백, 칼슘, 인}) q[x] += a * c(x) * dm / 100 * 10;
        }
    }

    // Requirement rows.
    Grid& rg = ws.rGrid;
    auto put = [&](int itemPos, const std::string& supply, const std::string* content) {
        if (itemPos < 0 || ws.reqRow(itemPos) >= rg.rows()) return;
        const int row = ws.reqRow(itemPos);
        rg.setText(row, rcol::공급량, supply);
        if (content) rg.setText(row, rcol::함량, *content);
        // The deviation is recomputed after each supply is written.
        set편차(ws, row);
    };
    auto withSuffix = [](double v, const char* suffix) { return numberText(v) + suffix; };
    {
        const std::string v = AF > 0 ? numberText(R(W / AF * 100, 2)) : std::string();
        const std::string c = AF > 0 ? v + " %원물" : std::string();
        put(ws.pos수분함량, v, &c);
    }
    {
        const std::string c = AF > 0 ? withSuffix(R(DMs / AF * 100, 2), " %원물") : std::string();
        put(ws.pos건물섭취량, numberText(R(DMs, 2)), &c);
    }
    put(ws.pos원물섭취량, numberText(R(AF, 2)), nullptr);
    {
        const std::string v = DMs != 0 ? numberText(R(RDM / DMs * 100, 2)) : std::string();
        const std::string c = DMs != 0 ? v + " %건물" : std::string();
        put(ws.pos조사료비율, v, &c);
    }
    {
        const std::string c = DMs != 0 ? withSuffix(R(q[TDN] / DMs * 100, 2), " %건물") : std::string();
        put(ws.posTDN, numberText(R(q[TDN], 2)), &c);
    }
    const std::pair<int, int> minerals[] = {{ws.pos조단백, 조단백}, {ws.pos칼슘, 칼슘}, {ws.pos인, 인}};
    for (const auto& [itemPos, x] : minerals) {
        // Grams divided by kg of DM, then by 10, give % of DM: 176 g over 1.76 kg is 10 %.
        const std::string c = DMs != 0 ? withSuffix(R(q[x] / DMs / 10, 2), " %건물") : std::string();
        put(itemPos, numberText(R(q[x], 2)), &c);
    }
    FormulationWorksheet::fitColFormat(rg, rcol::공급량, 2);
    FormulationWorksheet::fitColFormat(rg, rcol::함량, 2);

    // Nutrient table.
    Grid& sg = ws.sGrid;
    auto nut = [&](int x, bool ok, double v) {
        const int col = 1 + pos[x];
        // Only row 1 of the nutrient table receives values; a column past the grid is skipped.
        if (col < sg.cols() && sg.rows() > 1) sg.setText(1, col, ok ? numberText(R(v, 2)) : std::string());
    };
    nut(건물, AF != 0 && DMs != 0, AF != 0 ? DMs / AF * 100 : 0);
    nut(수분, AF != 0 && W != 0, AF != 0 ? W / AF * 100 : 0);
    for (int x : {TDN, 조지방, 조회분, 조섬유, NDF, ADF})
        nut(x, q[x] != 0 && DMs != 0, DMs != 0 ? q[x] / DMs * 100 : 0);
    for (int x : {조단백, 칼슘, 인}) nut(x, q[x] != 0 && DMs != 0, DMs != 0 ? q[x] / DMs / 10 : 0);

    ws.unsaved = true;
    return true;
}

}  // namespace ruvanta
