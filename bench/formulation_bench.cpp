// The ration calculation of one group on a large farm file: loading the group into the
// worksheet, solving and evaluating it, and saving it, for groups of 30, 300 and 3 000
// candidate ingredients on a farm whose composition table holds 10 000 ingredients.
//
//   formulation_bench --benchmark_min_time=0.5
//
// The farm file is made once in a temporary folder (which also receives the solve logs)
// and removed at the end.
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "farmfile/farm_file.h"
#include "farmfile/standard_library.h"
#include "formulation/group_manage.h"
#include "formulation/ration_window_model.h"
#include "shell/scripted_messages.h"
#include "support/splitmix64.h"

namespace fs = std::filesystem;
using namespace ruvanta;

namespace {

constexpr int kFarmIngredients = 10000;
const int kGroupSizes[] = {30, 300, 3000};

using ruvanta::testing::Rng;

// A feed type to vary: category, price, dry matter, TDN, CP, Ca, P, NDF.
struct Kind {
    const char* category;
    double price, dm, tdn, cp, ca, p, ndf;
};
const Kind kKinds[] = {
    {"농후사료", 230, 87, 87, 8.5, 0.04, 0.31, 10},  // grain
    {"농후사료", 300, 89, 80, 50, 0.4, 0.7, 14},     // oil meal
    {"농산부산물", 200, 90, 72, 17, 0.13, 1.0, 40},  // bran
    {"조사료", 420, 89, 60, 12, 0.5, 0.3, 60},       // hay
    {"조사료", 150, 35, 62, 8, 0.3, 0.25, 50},       // silage
    {"보충사료", 30, 100, 0, 0, 35, 0, 0},           // limestone
    {"보충사료", 340, 100, 0, 0, 22, 19, 0},         // phosphate
    {"보충사료", 0, 0, 0, 0, 0, 0, 0},               // water
};
constexpr int kKindCount = 8;

struct Farm {
    fs::path dir;
    FarmDb farm;
    ScriptedMessages messages;
    std::unique_ptr<RationWindowModel> window;

    Farm() {
        dir = fs::temp_directory_path() / ("ruvanta-bench-" + std::to_string(::getpid()));
        fs::create_directories(dir / "home" / "Data");
        setenv("RUVANTA_HOME", (dir / "home").c_str(), 1);
        if (!installStandardLibrary()) std::fprintf(stderr, "no standard library found\n");
        if (!CreateFarmFile(farm, (dir / "farm.mdb").string(), messages)) {
            std::fprintf(stderr, "farm file not created\n");
            std::exit(1);
        }
        SQLite::Database& db = farm.db();
        Rng rng(20240501);
        {
            SQLite::Transaction tx(db);
            SQLite::Statement name(db, "insert into 원료명(원료명, 원료구분) values (?, ?)");
            SQLite::Statement comp(db, "insert into 원료성분표(원료명, 영양소명, 함량) values (?, ?, ?)");
            for (int i = 0; i < kFarmIngredients; ++i) {
                const Kind& k = kKinds[i % kKindCount];
                const std::string n = "시험원료" + std::to_string(i);
                name.reset();
                name.bind(1, n);
                name.bind(2, k.category);
                name.exec();
                const double f = rng.uniform(0.9, 1.1);
                const std::pair<const char*, double> values[] = {{"단가", k.price * rng.uniform(0.85, 1.15)},
                                                                 {"건물", std::min(100.0, k.dm * f)},
                                                                 {"수분", 100 - std::min(100.0, k.dm * f)},
                                                                 {"TDN", k.tdn * rng.uniform(0.95, 1.05)},
                                                                 {"조단백", k.cp * rng.uniform(0.9, 1.1)},
                                                                 {"조지방", 3},
                                                                 {"조회분", 5},
                                                                 {"조섬유", k.ndf / 2},
                                                                 {"NDF", k.ndf},
                                                                 {"ADF", k.ndf / 2},
                                                                 {"칼슘", k.ca * f},
                                                                 {"인", k.p * f}};
                for (const auto& [nutrient, v] : values) {
                    if (v == 0) continue;
                    comp.reset();
                    comp.bind(1, n);
                    comp.bind(2, nutrient);
                    comp.bind(3, v);
                    comp.exec();
                }
            }
            tx.commit();
        }
        // One group per size; its candidates are spread over the farm's ingredients.
        for (int size : kGroupSizes) {
            const std::string g = groupName(size);
            addGroup(db, g);
            SQLite::Transaction tx(db);
            SQLite::Statement choose(db,
                                     "insert into 원료선택(축군명, 원료명, 원료구분, 배합량하한, 배합량상한) "
                                     "values (?, ?, ?, 0, ?)");
            for (int j = 0; j < size; ++j) {
                const int i = j * (kFarmIngredients / size);  // the step cycles through every kind
                const Kind& k = kKinds[i % kKindCount];
                choose.reset();
                choose.bind(1, g);
                choose.bind(2, "시험원료" + std::to_string(i));
                choose.bind(3, k.category);
                choose.bind(4, k.dm >= 99 ? 0.2 : 8.0);
                choose.exec();
            }
            tx.commit();
        }
        SolveRunOptions options;
        options.folder = (dir / "logs").string();
        fs::create_directories(options.folder);
        window = std::make_unique<RationWindowModel>(farm, messages, options);
        window->open();
        // Each group gets its kind, stage and requirements, is calculated and saved once.
        for (int size : kGroupSizes) {
            window->fill축군목록(groupName(size));
            window->paramTable.chooseKind("거세우 육성 및 비육");
            window->paramTable.chooseStage("비육 중기");
            window->calc배합비();
            if (!window->lastSolve.success())
                std::fprintf(stderr, "group of %d: no feasible ration (%d)\n", size,
                             static_cast<int>(window->lastSolve.outcome));
            window->cmd저장_Click();
        }
        messages.clear();
    }
    ~Farm() {
        window.reset();
        CloseFarmFile(farm, messages);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    static std::string groupName(int size) { return "원료" + std::to_string(size) + "종"; }

    // Loads the group into the window as choosing it in the group list does.
    void load(int size) {
        window->cur축군명 = groupName(size);
        window->loadGroup(window->cur축군명);
    }
};

Farm& farm() {
    static Farm f;
    return f;
}

void check(benchmark::State& state, Farm& f) {
    if (!f.window->lastSolve.success()) state.SkipWithError("no feasible ration");
    if (!f.messages.log.empty()) {
        state.SkipWithError(f.messages.lastText().c_str());
        f.messages.clear();
    }
}

// Load + solve + evaluate: what the user waits for after choosing a group and pressing F5.
void BM_LoadSolveEvaluate(benchmark::State& state) {
    Farm& f = farm();
    const int size = static_cast<int>(state.range(0));
    for (auto _ : state) {
        f.load(size);
        f.window->calc배합비();
    }
    check(state, f);
    state.SetComplexityN(size);
}

void BM_Load(benchmark::State& state) {
    Farm& f = farm();
    const int size = static_cast<int>(state.range(0));
    for (auto _ : state) f.load(size);
    state.SetComplexityN(size);
}

// Solve + evaluate of the loaded group (the calculate command alone, with its log).
void BM_SolveEvaluate(benchmark::State& state) {
    Farm& f = farm();
    const int size = static_cast<int>(state.range(0));
    f.load(size);
    for (auto _ : state) f.window->calc배합비();
    check(state, f);
    state.SetComplexityN(size);
}

// The same with four extra limits (Ca:P 1.5-2.5, P at most 0.4 % of DM, NDF at most 45 % of
// DM, roughage at least 15 % of DM): six more rows.
void BM_SolveEvaluateExtraLimits(benchmark::State& state) {
    Farm& f = farm();
    const int size = static_cast<int>(state.range(0));
    f.load(size);
    auto limit = [](const char* name, ExtraKind kind, const char* first, const char* second,
                    std::optional<double> lower, std::optional<double> upper) {
        ExtraLimit l;
        l.name = name;
        l.kind = kind;
        l.first = first;
        l.second = second;
        l.lower = lower;
        l.upper = upper;
        return l;
    };
    f.window->ws.extraLimits = {limit("칼슘:인", ExtraKind::Ratio, "칼슘", "인", 1.5, 2.5),
                                limit("인 함량", ExtraKind::Nutrient, "인", "", std::nullopt, 0.4),
                                limit("NDF", ExtraKind::Nutrient, "NDF", "", std::nullopt, 45),
                                limit("조사료", ExtraKind::Share, "조사료", "", 15, std::nullopt)};
    for (auto _ : state) f.window->calc배합비();
    check(state, f);
    state.SetComplexityN(size);
}

void BM_Save(benchmark::State& state) {
    Farm& f = farm();
    const int size = static_cast<int>(state.range(0));
    f.load(size);
    f.window->calc배합비();
    for (auto _ : state) f.window->cmd저장_Click();
    check(state, f);
    state.SetComplexityN(size);
}

// The first save of a group: no requirement rows and no composition copy yet, so every
// requirement row is inserted and every composition value taken over at load is written.
void BM_SaveFresh(benchmark::State& state) {
    Farm& f = farm();
    const int size = static_cast<int>(state.range(0));
    SQLite::Database& db = f.farm.db();
    for (auto _ : state) {
        state.PauseTiming();
        for (const char* table : {"요구항목", "축군원료성분표"}) {
            SQLite::Statement del(db, std::string("delete from ") + table + " where 축군명 = ?");
            del.bind(1, Farm::groupName(size));
            del.exec();
        }
        f.load(size);
        f.window->calc배합비();
        f.messages.clear();  // the composition-changed message of the load
        state.ResumeTiming();
        f.window->cmd저장_Click();
    }
    check(state, f);
    state.SetComplexityN(size);
}

// The whole round: load, solve, evaluate, save.
void BM_LoadSolveEvaluateSave(benchmark::State& state) {
    Farm& f = farm();
    const int size = static_cast<int>(state.range(0));
    for (auto _ : state) {
        f.load(size);
        f.window->calc배합비();
        f.window->cmd저장_Click();
    }
    check(state, f);
    state.SetComplexityN(size);
}

#define RUVANTA_SIZES Arg(30)->Arg(300)->Arg(3000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN)
BENCHMARK(BM_LoadSolveEvaluate)->RUVANTA_SIZES;
BENCHMARK(BM_Load)->RUVANTA_SIZES;
BENCHMARK(BM_SolveEvaluate)->RUVANTA_SIZES;
BENCHMARK(BM_SolveEvaluateExtraLimits)->RUVANTA_SIZES;
BENCHMARK(BM_Save)->RUVANTA_SIZES;
BENCHMARK(BM_SaveFresh)->RUVANTA_SIZES;
BENCHMARK(BM_LoadSolveEvaluateSave)->RUVANTA_SIZES;

}  // namespace

BENCHMARK_MAIN();
