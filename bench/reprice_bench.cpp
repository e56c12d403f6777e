// Re-solving every group of a farm after a price change: 50 groups of 300 candidate feeds
// each, every group loaded, calculated, evaluated and saved as 배합비 계산(F5) and the save
// button do, inside the one change the user then keeps or discards (discarded here, so each
// iteration starts from the same farm).
//
//   reprice_bench --benchmark_min_time=2
//
// The parallel command line (40 farms of the example's size, --jobs 2 against --jobs 1) is
// measured with the command itself; see the README's benchmark section.
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "farmfile/farm_file.h"
#include "farmfile/standard_library.h"
#include "formulation/group_manage.h"
#include "formulation/ration_window_model.h"
#include "ingredients/price_change.h"
#include "ingredients/resolve_all.h"
#include "shell/numbers.h"
#include "shell/scripted_messages.h"
#include "support/splitmix64.h"

namespace fs = std::filesystem;
using namespace ruvanta;

namespace {

constexpr int kFeeds = 300;
constexpr int kGroups = 50;

using ruvanta::testing::Rng;

// Base composition for one kind of feed; feed i takes kKinds[i % kKindCount], and its values are
// then varied at random.
struct Kind {
    const char* category;
    double price, dm, tdn, cp, ca, p, ndf;
};
// The last kind is all zeros, yet its feeds still get three composition rows: 수분 becomes 100 - 0 =
// 100, plus the fixed 조지방 3 and 조회분 5.
const Kind kKinds[] = {
    {"농후사료", 230, 87, 87, 8.5, 0.04, 0.31, 10}, {"농후사료", 300, 89, 80, 50, 0.4, 0.7, 14},
    {"농산부산물", 200, 90, 72, 17, 0.13, 1.0, 40}, {"조사료", 420, 89, 60, 12, 0.5, 0.3, 60},
    {"조사료", 150, 35, 62, 8, 0.3, 0.25, 50},      {"보충사료", 30, 100, 0, 0, 35, 0, 0},
    {"보충사료", 340, 100, 0, 0, 22, 19, 0},        {"보충사료", 0, 0, 0, 0, 0, 0, 0},
};
// This must equal the number of entries in kKinds, because i % kKindCount indexes that array.
constexpr int kKindCount = 8;

// A temporary farm file with 300 test feeds and 50 groups, each already solved and saved once.
// Both benchmarks share it through farm().
struct Farm {
    fs::path dir;
    FarmDb farm;
    ScriptedMessages messages;
    SolveRunOptions options;

    Farm() {
        // The process id in the folder name keeps runs that happen at the same time apart.
        dir = fs::temp_directory_path() / ("ruvanta-reprice-bench-" + std::to_string(::getpid()));
        fs::create_directories(dir / "home" / "Data");
        // RUVANTA_HOME is set before the standard library is installed and the farm file is
        // created.
        setenv("RUVANTA_HOME", (dir / "home").c_str(), 1);
        // A missing standard library only prints a warning, but a farm file that cannot be created
        // ends the program.
        if (!installStandardLibrary()) std::fprintf(stderr, "no standard library found\n");
        if (!CreateFarmFile(farm, (dir / "farm.mdb").string(), messages)) {
            std::fprintf(stderr, "farm file not created\n");
            std::exit(1);
        }
        SQLite::Database& db = farm.db();
        // The fixed seed makes every run build the same feeds and prices.
        Rng rng(20261217);
        {
            SQLite::Transaction tx(db);
            // The ingredient tables of the new farm are emptied, so only the test feeds remain.
            db.exec("delete from 원료성분표");
            db.exec("delete from 원료명");
            SQLite::Statement name(db, "insert into 원료명(원료명, 원료구분) values (?, ?)");
            SQLite::Statement comp(db, "insert into 원료성분표(원료명, 영양소명, 함량) values (?, ?, ?)");
            for (int i = 0; i < kFeeds; ++i) {
                const Kind& k = kKinds[i % kKindCount];
                const std::string n = "시험원료" + std::to_string(i);
                name.reset();
                name.bind(1, n);
                name.bind(2, k.category);
                name.exec();
                // One factor f scales 건물, 칼슘 and 인 together. 수분 is 100 minus the clamped 건물, so
                // the two always add to 100. For example, 건물 87 with f = 1.1 gives 95.7 and 4.3,
                // and 건물 100 with f = 1.05 is clamped to 100, leaving 수분 0.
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
                    // Zero values are not stored at all.
                    if (v == 0) continue;
                    comp.reset();
                    comp.bind(1, n);
                    comp.bind(2, nutrient);
                    comp.bind(3, R(v, 2));
                    comp.exec();
                }
            }
            tx.commit();
        }
        // Every group gets all 300 feeds as candidates with a lower limit of 0. The upper limit is
        // 0.2 for kinds whose 건물 is 99 or more and 8.0 for the rest, including the all-zero kind.
        for (int g = 0; g < kGroups; ++g) {
            const std::string name = groupName(g);
            addGroup(db, name);
            SQLite::Transaction tx(db);
            SQLite::Statement choose(db,
                                     "insert into 원료선택(축군명, 원료명, 원료구분, 배합량하한, 배합량상한) "
                                     "values (?, ?, ?, 0, ?)");
            for (int i = 0; i < kFeeds; ++i) {
                const Kind& k = kKinds[i % kKindCount];
                choose.reset();
                choose.bind(1, name);
                choose.bind(2, "시험원료" + std::to_string(i));
                choose.bind(3, k.category);
                choose.bind(4, k.dm >= 99 ? 0.2 : 8.0);
                choose.exec();
            }
            tx.commit();
        }
        options.folder = (dir / "logs").string();
        fs::create_directories(options.folder);
        // Each group goes through the same steps: pick the group, choose kind and stage,
        // calculate, and save. The stage cycles through the three values with g % 3.
        RationWindowModel window(farm, messages, options);
        window.open();
        const char* stages[] = {"비육 전기", "비육 중기", "비육 후기"};
        for (int g = 0; g < kGroups; ++g) {
            window.fill축군목록(groupName(g));
            window.paramTable.chooseKind("거세우 육성 및 비육");
            window.paramTable.chooseStage(stages[g % 3]);
            window.calc배합비();
            // A group with no feasible ration only prints a warning and is still saved.
            if (!window.lastSolve.success()) std::fprintf(stderr, "group %d: no feasible ration\n", g);
            window.cmd저장_Click();
        }
        // The messages from the build are cleared, so lastText() in the benchmarks shows only what
        // the runs themselves report.
        messages.clear();
    }
    // The error_code form of remove_all keeps a failed cleanup from throwing at program exit.
    ~Farm() {
        CloseFarmFile(farm, messages);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    static std::string groupName(int g) { return "축군" + std::to_string(100 + g); }
};

// A function-local static, so the farm is built on the first call, outside the timing loop, and
// destroyed at program exit.
Farm& farm() {
    static Farm f;
    return f;
}

// Grain dearer by 15 %, every group re-solved and saved inside the change, then discarded.
void BM_RepriceAllGroups(benchmark::State& state) {
    Farm& f = farm();
    // The prices are read and the change is built once, outside the timed loop.
    const PriceChange change = percentChange(farmPrices(f.farm.db()), 15, {"농후사료"}, {});
    size_t groups = 0;
    for (auto _ : state) {
        // Each iteration makes a new run, and its discard at the end leaves the farm as it was for
        // the next iteration.
        ResolveRun run(f.farm, f.options);
        if (!run.start(change, f.messages)) state.SkipWithError(f.messages.lastText().c_str());
        groups = run.groups().size();
        run.discard();
    }
    // The counter reports how many groups the last run handled.
    state.counters["groups"] = static_cast<double>(groups);
}
BENCHMARK(BM_RepriceAllGroups)->Unit(benchmark::kMillisecond);

// Without a change (solve-all).
void BM_SolveAllGroups(benchmark::State& state) {
    Farm& f = farm();
    for (auto _ : state) {
        ResolveRun run(f.farm, f.options);
        // An empty change makes the run solve every group at the current prices.
        if (!run.start({}, f.messages)) state.SkipWithError(f.messages.lastText().c_str());
        run.discard();
    }
}
BENCHMARK(BM_SolveAllGroups)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
