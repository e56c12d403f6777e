#include "formulation/demo_farm.h"

#include <SQLiteCpp/Statement.h>

#include <exception>

#include "farmfile/engine_errors.h"
#include "farmfile/farm_file.h"
#include "farmfile/pending_changes.h"
#include "formulation/extra_limit_store.h"
#include "formulation/group_manage.h"
#include "formulation/ration_window_model.h"
#include "shell/numbers.h"

namespace ruvanta {

namespace {

// The candidate feeds of each group are what a Hanwoo farm buys: a grain base with wheat
// bran, corn gluten feed and distillers' grains, the protein meals, rice straw (or its
// baleage and Italian ryegrass silage for cows) as the roughage, and the minerals. The
// upper limits keep each feed at the inclusions Korean rations use; the minerals are capped
// at their practical inclusions (limestone about 1.2 %, DCP about 1 %, salt below 0.5 % of
// the dry matter) so the least-cost solution cannot use limestone as cheap filler. Salt and
// the vitamin-mineral premix have a lower limit: no requirement row asks for them, yet every
// ration carries them. Water is free and brings a mix of dry feeds into the moisture range
// of a TMR.

std::vector<DemoFeed> earlyFatteningFeeds() {
    return {{"옥수수", 0, 4.5},
            {"보리", 0, 1.5},
            {"소맥피", 0, 1.7},
            {"단백피(옥수수글루텐피드)", 0, 1.7},
            {"DDGS", 0, 0.8},
            {"대두박", 0, 0.7},
            {"채종박", 0, 0.7},
            {"미강", 0, 0.4},
            {"당밀", 0, 0.2},
            {"볏짚", 0, 3.5},
            {"톨페스큐", 0, 2},
            {"석회석", 0, 0.1},
            {"인산칼슘(DCP)", 0, 0.08},
            {"소금", 0.03, 0.04},
            {"미네랄·비타민 프리믹스", 0.02, 0.03},
            {"물", 0, 4}};
}

std::vector<DemoFeed> midFatteningFeeds() {
    return {{"옥수수", 0, 5.5},    {"보리", 0, 2},
            {"소맥피", 0, 2},      {"단백피(옥수수글루텐피드)", 0, 2},
            {"DDGS", 0, 1},        {"대두박", 0, 0.8},
            {"채종박", 0, 0.8},    {"미강", 0, 0.5},
            {"당밀", 0, 0.2},      {"볏짚", 0, 3},
            {"석회석", 0, 0.12},   {"인산칼슘(DCP)", 0, 0.1},
            {"소금", 0.03, 0.045}, {"미네랄·비타민 프리믹스", 0.02, 0.03},
            {"물", 0, 4}};
}

std::vector<DemoFeed> lateFatteningFeeds() {
    return {{"옥수수", 0, 6.5},   {"보리", 0, 2.5},
            {"소맥피", 0, 2.2},   {"단백피(옥수수글루텐피드)", 0, 2.2},
            {"DDGS", 0, 1.1},     {"대두박", 0, 0.9},
            {"채종박", 0, 0.9},   {"미강", 0, 0.6},
            {"당밀", 0, 0.25},    {"볏짚", 0, 1.6},
            {"석회석", 0, 0.155}, {"인산칼슘(DCP)", 0, 0.11},
            {"소금", 0.04, 0.05}, {"미네랄·비타민 프리믹스", 0.02, 0.03},
            {"물", 0, 4}};
}

std::vector<DemoFeed> heiferFeeds() {
    return {{"옥수수", 0, 1.2},
            {"소맥피", 0, 1},
            {"단백피(옥수수글루텐피드)", 0, 1},
            {"대두박", 0, 0.4},
            {"채종박", 0, 0.4},
            {"미강", 0, 0.3},
            {"티모시", 0, 2.5},
            {"볏짚", 0, 2.5},
            {"이탈리안라이그라스 사일리지", 0, 5},
            {"석회석", 0, 0.05},
            {"인산칼슘(DCP)", 0, 0.05},
            {"소금", 0.015, 0.02},
            {"미네랄·비타민 프리믹스", 0.01, 0.02},
            {"물", 0, 3}};
}

std::vector<DemoFeed> cowFeeds(double scale) {
    auto k = [scale](double kg) { return R(kg * scale, 2); };
    return {{"옥수수", 0, k(1.6)},
            {"소맥피", 0, k(1.5)},
            {"단백피(옥수수글루텐피드)", 0, k(1.5)},
            {"대두박", 0, k(0.5)},
            {"채종박", 0, k(0.6)},
            {"미강", 0, k(0.5)},
            {"볏짚", 0, k(7)},
            {"볏짚 곤포사일리지", 0, k(8)},
            {"이탈리안라이그라스 사일리지", 0, k(8)},
            {"석회석", 0, k(0.1)},
            {"인산칼슘(DCP)", 0, k(0.08)},
            {"소금", k(0.025), k(0.035)},
            {"미네랄·비타민 프리믹스", 0.02, 0.03},
            {"물", 0, 3}};
}

// The minerals a Hanwoo nutritionist holds beside the requirement items: calcium at 1.5 to
// 2.5 times the phosphorus for steers and growing heifers (a lower ratio with the
// phosphorus of corn by-products gives steers urinary stones), at least 1.2 times for cows,
// and phosphorus at most 0.40 % of the dry matter.
std::vector<DemoExtraLimit> growingMinerals() {
    return {{"칼슘:인", "ratio:칼슘/인>=1.5,<=2.5"}, {"인 함량", "nutrient:인<=0.4%DM"}};
}

// The minerals with an energy density of the dry matter ("TDN 함량", % of DM): where the
// limestone the ratio asks for thins the ration's energy, the nutritionist states it.
std::vector<DemoExtraLimit> withEnergy(std::vector<DemoExtraLimit> limits, double tdnPct) {
    limits.push_back({"TDN 함량", "nutrient:TDN>=" + numberText(tdnPct) + "%DM"});
    return limits;
}

std::vector<DemoExtraLimit> cowMinerals() {
    return {{"칼슘:인", "ratio:칼슘/인>=1.2"}, {"인 함량", "nutrient:인<=0.4%DM"}};
}

// Passes on errors and questions only: making a new group shows the notes a user sees
// (no kind chosen yet, composition taken over), which mean nothing here.
class ErrorsOnly : public Messages {
public:
    explicit ErrorsOnly(Messages& to) : to_(to) {}
    void show(const std::string& text, Icon icon, const std::string& title) override {
        if (icon == Icon::Error) to_.show(text, icon, title);
    }
    Answer ask(const std::string& text, Buttons buttons, Answer defaultAnswer, Icon icon,
               const std::string& title) override {
        return to_.ask(text, buttons, defaultAnswer, icon, title);
    }
    std::optional<std::string> chooseOpenFile(const FileRequest& r) override { return to_.chooseOpenFile(r); }
    std::optional<std::string> chooseSaveFile(const FileRequest& r) override { return to_.chooseSaveFile(r); }
    void beep() override {}
    void setBusy(bool on) override { to_.setBusy(on); }
    void processEvents() override { to_.processEvents(); }

private:
    Messages& to_;
};

}  // namespace

namespace {

// The herd of a farm of about a hundred head that breeds and fattens its own calves, and the
// one mixer it feeds them all from.
constexpr int kDemoMixerCapacity = 300;  // kg: a small mixer of about 1 m3
int demoHeadCount(const std::string& group) {
    static const std::pair<const char*, int> herd[] = {{"거세우 비육 전기", 16}, {"거세우 비육 중기", 18},
                                                       {"거세우 비육 후기", 20}, {"암소 육성", 10},
                                                       {"임신우", 30},           {"포유모우", 12}};
    for (const auto& [name, head] : herd)
        if (group == name) return head;
    return 1;
}

}  // namespace

const std::vector<DemoGroup>& demoGroups() {
    // Requirement limits (% of the requirement) that keep each ration in the ranges a Hanwoo
    // nutritionist accepts for TDN and crude protein (% of the dry matter) and the roughage
    // share of the dry matter. Where the model's dry-matter intake lies outside what Korean
    // practice feeds (below it in mid and late fattening, above it for growing heifers), the
    // intake is typed as the nutritionist would, which also sets the as-fed intake, and the
    // limits follow it.
    static const std::vector<DemoGroup> groups = {
        {"거세우 비육 전기",
         "거세우 육성 및 비육",
         "비육 전기",
         {},
         earlyFatteningFeeds(),
         0,
         {{"건물섭취량", 100, 105}, {"조사료비율", 110, 140}, {"TDN", 102, 112}, {"조단백", 112, 125}},
         withEnergy(growingMinerals(), 70.5)},
        {"거세우 비육 중기",
         "거세우 육성 및 비육",
         "비육 중기",
         {},
         midFatteningFeeds(),
         10,
         {{"건물섭취량", 100, 105}, {"조사료비율", 110, 160}, {"TDN", 106, 118}, {"조단백", 121, 138}},
         growingMinerals()},
        {"거세우 비육 후기",
         "거세우 육성 및 비육",
         "비육 후기",
         {},
         lateFatteningFeeds(),
         11.2,
         {{"건물섭취량", 100, 105},
          {"조사료비율", 125, 160},
          {"TDN", 120, 130},
          {"조단백", 118, 135},
          {"칼슘", 100, 250}},
         growingMinerals()},
        // The stage's own gain (0.44 kg/day) is below what the checks accept.
        {"암소 육성",
         "암소 육성",
         "육성기",
         {{pcol::일당증체, "0.6"}},
         heiferFeeds(),
         4.1,
         {{"건물섭취량", 100, 104}, {"조사료비율", 115, 150}, {"TDN", 100, 110}, {"조단백", 110, 125}},
         growingMinerals()},
        {"임신우",
         "임신우",
         "",
         {{pcol::체중, "450"}, {pcol::임신일수, "240"}},
         cowFeeds(1),
         0,
         {{"건물섭취량", 100, 105}, {"조사료비율", 110, 140}, {"TDN", 112, 122}, {"조단백", 100, 120}},
         cowMinerals()},
        {"포유모우",
         "포유모우",
         "",
         {{pcol::체중, "450"}, {pcol::분만후일수, "30"}, {pcol::산유량, "4.62"}},
         cowFeeds(1.25),
         0,
         {{"건물섭취량", 100, 105}, {"조사료비율", 115, 140}, {"TDN", 123, 130}, {"조단백", 121, 140}},
         cowMinerals()},
    };
    return groups;
}

bool addDemoGroups(FarmDb& farm, Messages& messages, const SolveRunOptions& options) {
    if (!farm.isOpen()) return false;
    SQLite::Database& db = farm.db();
    // The groups are written row by row as the save command writes them; waiting for the
    // disk after every row would make this take many seconds. The file is new and is only
    // meant as an example, so the writes reach the disk once, when the file is closed or the
    // setting restored.
    const int synchronous = db.execAndGet("PRAGMA synchronous").getInt();
    db.exec("PRAGMA synchronous = OFF");
    struct RestoreSync {
        SQLite::Database& db;
        int value;
        ~RestoreSync() {
            try {
                db.exec("PRAGMA synchronous = " + std::to_string(value));
            } catch (...) {
            }
        }
    } restore{db, synchronous};
    bool ok = true;
    std::vector<const DemoGroup*> added;
    for (const DemoGroup& g : demoGroups()) {
        try {
            addGroup(db, g.name);
            NestedChange tx(db);
            SQLite::Statement herd(db, "update 축군 set 급여두수 = ?, 배합기용량 = ? where 축군명 = ?");
            herd.bind(1, demoHeadCount(g.name));
            herd.bind(2, kDemoMixerCapacity);
            herd.bind(3, g.name);
            herd.exec();
            SQLite::Statement category(db, "select 원료구분 from 원료명 where 원료명 = ?");
            SQLite::Statement choose(db,
                                     "insert into 원료선택(축군명, 원료명, 원료구분, 배합량하한, 배합량상한) "
                                     "values (?, ?, ?, ?, ?)");
            for (const DemoFeed& f : g.feeds) {
                category.reset();
                category.bind(1, f.name);
                if (!category.executeStep()) continue;  // not in this farm's composition table
                choose.reset();
                choose.bind(1, g.name);
                choose.bind(2, f.name);
                choose.bind(3, category.getColumn(0).getString());
                choose.bind(4, f.lower);
                choose.bind(5, f.upper);
                choose.exec();
            }
            tx.commit();
            added.push_back(&g);
        } catch (const std::exception& e) {
            messages.show(std::string("축군 추가:") + engineErrorText(e), Icon::Error);
            ok = false;
        }
    }

    // Each group as the user would make it in the ration window.
    ErrorsOnly quiet(messages);
    RationWindowModel w(farm, quiet, options);
    w.open();
    for (const DemoGroup* g : added) {
        w.fill축군목록(g->name);
        if (w.cur축군명 != g->name) {
            ok = false;
            continue;
        }
        w.paramTable.chooseKind(g->kind);
        if (!g->stage.empty()) w.paramTable.chooseStage(g->stage);
        for (const auto& [col, text] : g->params) w.paramTable.edit(kParamRow, col, text);
        if (g->intake > 0 && w.ws.pos건물섭취량 >= 0)
            w.requirementTable.edit(w.ws.reqRow(w.ws.pos건물섭취량), rcol::요구량, numberText(g->intake));
        for (const DemoLimit& limit : g->limits) {
            const int p = w.ws.find요구항목(limit.item);
            if (p < 0) continue;
            const int row = w.ws.reqRow(p);
            // In the order the table accepts: a lower limit never above the upper one.
            const bool upperFirst = limit.upper >= w.ws.rGrid.value(row, rcol::하한);
            if (upperFirst) w.requirementTable.edit(row, rcol::상한, numberText(limit.upper));
            w.requirementTable.edit(row, rcol::하한, numberText(limit.lower));
            if (!upperFirst) w.requirementTable.edit(row, rcol::상한, numberText(limit.upper));
        }
        const ExtraNames names = extraNamesOf(db);
        for (const DemoExtraLimit& e : g->extraLimits) {
            std::string error;
            if (auto l = parseExtraLimit(e.rule, names, e.name, error)) {
                w.ws.extraLimits.push_back(*l);
            } else {
                messages.show(g->name + ": " + error, Icon::Error);
                ok = false;
            }
        }
        w.calc배합비();
        if (!w.lastSolve.success()) {
            messages.show("예제 축군(" + g->name + ")의 배합비를 구하지 못했습니다.", Icon::Error);
            ok = false;
        }
        w.cmd저장_Click();
        if (w.ws.unsaved) ok = false;
    }
    // The first group is the one the ration window shows first.
    if (!demoGroups().empty()) w.fill축군목록(demoGroups().front().name);
    return ok;
}

bool createDemoFarm(const std::string& path, Messages& messages) {
    FarmDb farm;
    if (!CreateFarmFile(farm, path, messages)) return false;
    const bool ok = addDemoGroups(farm, messages);
    CloseFarmFile(farm, messages);
    return ok;
}

}  // namespace ruvanta
