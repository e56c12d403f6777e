#include "formulation/demo_farm.h"

#include <SQLiteCpp/Statement.h>

#include <exception>

#include "farmfile/farm_file.h"
#include "farmfile/pending_changes.h"
#include "formulation/group_manage.h"
#include "formulation/ration_window_model.h"

namespace ruvanta {

namespace {

// Feeds whose composition and price the standard library holds. Water carries no price:
// it is free, and it brings a mix of dry feeds into the moisture range of a TMR.
std::vector<DemoFeed> fatteningFeeds(double roughage) {
    return {{"옥수수", 12},
            {"대두박", 2},
            {"채종박", 2},
            {"소맥피", 3},
            {"미강", 1.5},
            {"티모시", roughage},
            {"이탈리안라이그라스 건초", roughage},
            {"석회석", 0.2},
            {"인산칼슘(DCP)", 0.15},
            {"물", 8}};
}

std::vector<DemoFeed> cowFeeds() {
    return {{"옥수수", 4},
            {"대두박", 1},
            {"소맥피", 2},
            {"미강", 1},
            {"티모시", 12},
            {"알팔파", 4},
            {"이탈리안라이그라스 건초", 10},
            {"석회석", 0.15},
            {"인산칼슘(DCP)", 0.15},
            {"물", 10}};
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

const std::vector<DemoGroup>& demoGroups() {
    static const std::vector<DemoGroup> groups = {
        {"거세우 비육 전기", "거세우 육성 및 비육", "비육 전기", {}, fatteningFeeds(5)},
        {"거세우 비육 중기", "거세우 육성 및 비육", "비육 중기", {}, fatteningFeeds(3)},
        {"거세우 비육 후기", "거세우 육성 및 비육", "비육 후기", {}, fatteningFeeds(2)},
        // The stage's own gain (0.44 kg/day) is below what the checks accept.
        {"암소 육성", "암소 육성", "육성기", {{pcol::일당증체, "0.6"}}, cowFeeds()},
        {"임신우", "임신우", "", {{pcol::체중, "450"}, {pcol::임신일수, "240"}}, cowFeeds()},
        {"포유모우",
         "포유모우",
         "",
         {{pcol::체중, "450"}, {pcol::분만후일수, "30"}, {pcol::산유량, "4.62"}},
         cowFeeds()},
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
            SQLite::Statement category(db, "select 원료구분 from 원료명 where 원료명 = ?");
            SQLite::Statement choose(db,
                                     "insert into 원료선택(축군명, 원료명, 원료구분, 배합량하한, 배합량상한) "
                                     "values (?, ?, ?, 0, ?)");
            for (const DemoFeed& f : g.feeds) {
                category.reset();
                category.bind(1, f.name);
                if (!category.executeStep()) continue;  // not in this farm's composition table
                choose.reset();
                choose.bind(1, g.name);
                choose.bind(2, f.name);
                choose.bind(3, category.getColumn(0).getString());
                choose.bind(4, f.upper);
                choose.exec();
            }
            tx.commit();
            added.push_back(&g);
        } catch (const std::exception& e) {
            messages.show(std::string("축군 추가:") + e.what(), Icon::Error);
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
        w.calc배합비();
        if (!w.lastSolve.success()) ok = false;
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
