// What the user waits for in the ration and selection windows, on the offscreen platform:
//  - F5 to refreshed tables: the calculation of a group of 30 feeds and the refresh of the
//    four table views that show it, and the same with the "한눈에 보기" charts drawn too;
//  - the opening of the ingredient selection window on a farm whose composition table
//    holds 300 or 3 000 ingredients (loading the six lists and showing them).
//
//   QT_QPA_PLATFORM=offscreen ration_window_ui_bench --benchmark_min_time=0.5
//
// The farm files are made once in a temporary folder (which also receives the solve logs)
// and removed at the end.
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>
#include <QSettings>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "farmfile/farm_file.h"
#include "farmfile/standard_library.h"
#include "formulation/group_manage.h"
#include "formulation/ration_charts.h"
#include "formulation/ration_window_model.h"
#include "shell/scripted_messages.h"
#include "support/splitmix64.h"
#include "ui/formulation/ration_charts_panel.h"
#include "ui/ingredients/selection_window.h"
#include "ui/shell/frm_main.h"
#include "ui/shell/grid_view.h"
#include "ui/shell/program.h"
#include "ui/shell/qt_settings.h"

namespace fs = std::filesystem;
using namespace ruvanta;
using ruvanta::testing::Rng;

namespace {

const char* const kCategories[] = {"농후사료", "농산부산물", "조사료", "보충사료"};
const char* const kNutrients[] = {"단가",   "건물",   "수분", "TDN", "조단백", "조지방",
                                  "조회분", "조섬유", "NDF",  "ADF", "칼슘",   "인"};

struct Home {
    fs::path dir;
    Home() {
        dir = fs::temp_directory_path() / ("ruvanta-uibench-" + std::to_string(::getpid()));
        fs::create_directories(dir / "home" / "Data");
        setenv("RUVANTA_HOME", (dir / "home").c_str(), 1);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                           QString::fromStdString((dir / "config").string()));
        if (!installStandardLibrary()) std::fprintf(stderr, "no standard library found\n");
    }
    ~Home() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

Home& home() {
    static Home h;
    return h;
}

// A farm file whose composition table holds `extra` generated ingredients besides the
// standard library's, with a group "시험" that chooses `feeds` of the library's feeds.
struct Farm {
    FarmDb farm;
    ScriptedMessages messages;

    Farm(const std::string& name, int extra) {
        const std::string path = (home().dir / (name + ".mdb")).string();
        messages.answers = {Answer::Yes};  // a file left by an earlier run is replaced
        if (!CreateFarmFile(farm, path, messages)) {
            std::fprintf(stderr, "farm file not created: %s\n",
                         messages.log.empty() ? "" : messages.lastText().c_str());
            std::exit(1);
        }
        SQLite::Database& db = farm.db();
        Rng rng(20241216);
        SQLite::Transaction tx(db);
        SQLite::Statement n(db, "insert into 원료명(원료명, 원료구분) values (?, ?)");
        SQLite::Statement c(db, "insert into 원료성분표(원료명, 영양소명, 함량) values (?, ?, ?)");
        for (int i = 0; i < extra; ++i) {
            const std::string ingredient = "시험원료" + std::to_string(i);
            n.reset();
            n.bind(1, ingredient);
            n.bind(2, kCategories[i % 4]);
            n.exec();
            for (const char* nutrient : kNutrients) {
                c.reset();
                c.bind(1, ingredient);
                c.bind(2, nutrient);
                c.bind(3, rng.uniform(0.5, 90.0));
                c.exec();
            }
        }
        tx.commit();
        addGroup(db, "시험");
        messages.clear();
    }
    ~Farm() { CloseFarmFile(farm, messages); }
};

// A group of 30 library feeds, kind and stage chosen, in a ration window model.
struct ThirtyFeeds {
    Farm f{"계산", 0};
    SolveRunOptions options;
    std::unique_ptr<RationWindowModel> model;
    std::vector<std::unique_ptr<ui::GridView>> views;  // the four tables

    ThirtyFeeds() {
        SQLite::Database& db = f.farm.db();
        // 30 feeds of the library, 10 kg at most each; minerals and water capped low.
        SQLite::Statement feeds(db, "select 원료명, 원료구분 from 원료명 order by 원료구분, 원료명");
        SQLite::Statement choose(
            db, "insert into 원료선택(축군명, 원료명, 원료구분, 배합량상한) values ('시험', ?, ?, ?)");
        int n = 0;
        while (n < 30 && feeds.executeStep()) {
            const std::string category = feeds.getColumn(1).getString();
            choose.reset();
            choose.bind(1, feeds.getColumn(0).getString());
            choose.bind(2, category);
            choose.bind(3, category == "보충사료" ? 0.2 : 10.0);
            choose.exec();
            ++n;
        }
        options.folder = (home().dir / "logs").string();
        fs::create_directories(options.folder);
        model = std::make_unique<RationWindowModel>(f.farm, f.messages, options);
        model->open();
        model->paramTable.chooseKind("거세우 육성 및 비육");
        model->paramTable.chooseStage("비육 중기");
        for (Grid* g : {&model->ws.pGrid, &model->ws.rGrid, &model->ws.sGrid, &model->ws.iGrid})
            views.push_back(std::make_unique<ui::GridView>(*g));
    }
    void check(benchmark::State& state) const {
        if (model->ws.ingredientCount() != 30) state.SkipWithError("the group has not 30 feeds");
        state.counters["feasible"] = model->lastSolve.success() ? 1 : 0;
    }
};

// F5 on a group of 30 feeds, then the four table views refreshed from the worksheet.
void BM_F5ToRefreshedTables(benchmark::State& state) {
    ThirtyFeeds g;
    for (auto _ : state) {
        g.model->calc배합비();
        for (auto& v : g.views) v->refresh();
    }
    g.check(state);
}

// The same, and the "한눈에 보기" panel built, laid out and painted from the results.
void BM_F5ToRefreshedTablesAndCharts(benchmark::State& state) {
    ThirtyFeeds g;
    ui::RationChartsPanel panel;
    panel.resize(440, 1200);
    QPixmap target(panel.size());
    for (auto _ : state) {
        g.model->calc배합비();
        for (auto& v : g.views) v->refresh();
        panel.setCharts(buildRationCharts(g.model->ws));
        panel.render(&target);
    }
    g.check(state);
    state.counters["bars"] = static_cast<double>(panel.drawing().spots.size());
}

long long countIngredients(SQLite::Database& db) {
    return db.execAndGet("select count(*) from 원료명").getInt64();
}

// The selection window from its construction until its lists are shown.
void BM_OpenSelectionWindow(benchmark::State& state) {
    // The standard library brings 78 ingredients; the rest are generated.
    const int total = static_cast<int>(state.range(0));
    const int extra = total - 78;
    Farm f("선택" + std::to_string(total), extra);
    {
        // A group with a choice, so the window opens without preselecting anything.
        SQLite::Statement q(
            f.farm.db(),
            "insert into 원료선택(축군명, 원료명, 원료구분) values ('시험', '옥수수', '농후사료')");
        q.exec();
    }
    ui::QtSettingsStore settings;
    ui::frm_Main main(f.farm, f.messages, settings);
    for (auto _ : state) {
        ui::frm_원료_선택 window(main, "시험");
        window.show();
        QApplication::processEvents();
        window.close();
    }
    state.counters["ingredients"] = static_cast<double>(countIngredients(f.farm.db()));
    if (!f.messages.log.empty()) state.SkipWithError(f.messages.lastText().c_str());
}

}  // namespace

BENCHMARK(BM_F5ToRefreshedTables)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_F5ToRefreshedTablesAndCharts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenSelectionWindow)->Arg(300)->Arg(3000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ruvanta::ui::setupApplication(app);  // fonts, as the program has them
    ::benchmark::Initialize(&argc, argv);
    if (::benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
