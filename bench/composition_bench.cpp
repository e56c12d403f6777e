// The composition table window: loading its model and table for 300, 3 000 and 10 000
// ingredients of 12 nutrients, and one typed value (savepoint, write, column format) on
// the 10 000-ingredient farm.
//   build/dev/bench/composition_bench
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "farmfile/farm_db.h"
#include "farmfile/schema.h"
#include "ingredients/composition_window_model.h"
#include "shell/scripted_messages.h"
#include "support/splitmix64.h"

using namespace ruvanta;

namespace {

// A farm file with the ingredient tables only: n ingredients with all 12 nutrients.
std::string makeFarm(int n) {
    const std::string path =
        (std::filesystem::temp_directory_path() /
         ("ruvanta-bench-" + std::to_string(getpid()) + "-" + std::to_string(n) + ".mdb"))
            .string();
    // Deleting the file first means the tables are created in an empty database and not one left
    // by an interrupted run with the same process id and size.
    std::filesystem::remove(path);
    SQLite::Database db(path, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    ScriptedMessages quiet;
    create_원료구분(db, quiet);
    create_원료명(db, quiet);
    create_영양소명(db, quiet);
    create_원료성분표(db, quiet);
    std::vector<std::string> nutrients;
    // The nutrient names are read back from the table that create_영양소명 just filled, and each
    // ingredient gets one value per name, so 10 000 ingredients with twelve names give 120 000
    // composition rows.
    SQLite::Statement names(db, "select 영양소명 from 영양소명");
    while (names.executeStep()) nutrients.push_back(names.getColumn(0).getString());
    const char* categories[] = {"농후사료", "농산부산물", "조사료", "보충사료"};
    // The seed is fixed, so every run fills identical contents and times stay comparable.
    ruvanta::testing::Rng rng(42);
    // A single transaction wraps all the inserts; in SQLite's autocommit mode each insert would
    // otherwise commit on its own, and the setup would take far longer.
    db.exec("BEGIN");
    SQLite::Statement ing(db, "insert into 원료명(원료명, 원료구분, 사용여부) values (?, ?, 1)");
    SQLite::Statement val(db, "insert into 원료성분표(원료명, 영양소명, 함량) values (?, ?, ?)");
    for (int i = 0; i < n; ++i) {
        const std::string name = "원료 " + std::to_string(i);
        // A prepared statement must be reset after exec before it is rebound and run again.
        ing.reset();
        ing.bind(1, name);
        ing.bind(2, categories[i % 4]);
        ing.exec();
        for (const std::string& nutrient : nutrients) {
            val.reset();
            val.bind(1, name);
            val.bind(2, nutrient);
            // Dividing an integer by 100 gives at most two decimals: a draw of 4217 becomes 42.17.
            val.bind(3, static_cast<double>(rng.integer(1, 9999)) / 100);
            val.exec();
        }
    }
    db.exec("COMMIT");
    return path;
}

// The generated file is opened read-write by setting the FarmDb's path and connection directly;
// resetting that unique_ptr closes the database.
struct OpenFarm {
    FarmDb farm;
    explicit OpenFarm(const std::string& path) {
        farm.path = path;
        farm.connection = std::make_unique<SQLite::Database>(path, SQLite::OPEN_READWRITE);
    }
};

void BM_LoadCompositionTable(benchmark::State& state) {
    const std::string path = makeFarm(static_cast<int>(state.range(0)));
    OpenFarm open(path);
    ScriptedMessages quiet;
    for (auto _ : state) {
        // The model is built inside the loop, so each iteration times a fresh construction plus a
        // full load.
        CompositionWindowModel model(open.farm, quiet);
        model.load원료성분표();
        benchmark::DoNotOptimize(model.grid.rows());
    }
    // Together with Complexity() at registration, this lets the library fit a growth curve over
    // the three sizes.
    state.SetComplexityN(state.range(0));
    // The connection is closed before the file is removed.
    open.farm.connection.reset();
    std::filesystem::remove(path);
}
BENCHMARK(BM_LoadCompositionTable)
    ->Arg(300)
    ->Arg(3000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void BM_TypeOneValue(benchmark::State& state) {
    const std::string path = makeFarm(10000);
    OpenFarm open(path);
    ScriptedMessages quiet;
    CompositionWindowModel model(open.farm, quiet);
    model.load원료성분표();
    // The edited column is the first nutrient column offset by the position that seek영양소명 returns
    // for 조단백.
    const int col = kCompFirstNutrientCol + model.seek영양소명("조단백");
    int row = kCompFirstRow;
    int k = 0;
    for (auto _ : state) {
        model.startEdit(row, col);
        // k modulo 50 runs the text from "10.25" to "59.25" and then repeats, so consecutive edits
        // always type a different value.
        std::string text = std::to_string(10 + (k++ % 50)) + ".25";
        benchmark::DoNotOptimize(model.editValue(row, col, text));
        // The row advances by 997 while that stays below rows(). Otherwise it restarts at
        // kCompFirstRow plus row modulo 7, so a new pass does not revisit the same rows.
        row = row + 997 < model.grid.rows() ? row + 997 : kCompFirstRow + (row % 7);
    }
    model.cancel변경자료();
    open.farm.connection.reset();
    std::filesystem::remove(path);
}
// This benchmark has no Arg; it always runs on the 10 000-ingredient farm.
BENCHMARK(BM_TypeOneValue)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
