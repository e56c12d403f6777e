// Reading composition workbooks of 10 000 ingredients x 14 columns (.xlsx and .xls) into
// the import table, and the whole import (read, checks, replacement of the farm's table).
// The workbooks are kept in $TMPDIR/ruvanta-workbook-bench/ so that other readers can be
// timed on the very same files. openpyxl in read-only mode, CPU time, five runs:
//   python3 -c 'import sys,time,openpyxl
//   for _ in range(5):
//       t=time.process_time(); wb=openpyxl.load_workbook(sys.argv[1], read_only=True)
//       n=sum(v is not None for ws in wb.worksheets for r in ws.iter_rows(values_only=True) for v in r)
//       wb.close(); print(n, round((time.process_time()-t)*1000), "ms")'
//   /tmp/ruvanta-workbook-bench/composition-10000.xlsx
// (one command), compared with the CPU column of BM_ReadIntoImportTable/xlsx. The speed of
// a shared machine wanders from minute to minute: run the two one right after the other.
// Instruction counts under callgrind are a poor guide to the time here: the one-pass sheet
// reader runs many more simple instructions per cycle than a tree parser does, so the two
// take much the same count for very different times. The sheet reader's own XML pull
// parser was kept over expat on these figures (see workbooks/xml_pull.h).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "farmfile/composition_import.h"
#include "farmfile/farm_file.h"
#include "farmfile/standard_library.h"
#include "shell/scripted_messages.h"
#include "support/composition_books.h"
#include "workbooks/read_workbook.h"
#include "workbooks/workbook.h"

namespace fs = std::filesystem;
using namespace ruvanta;

namespace {

constexpr int kRows = 10000;

const fs::path& folder() {
    static const fs::path f = [] {
        fs::path p = fs::temp_directory_path() / "ruvanta-workbook-bench";
        fs::create_directories(p / "home");
        setenv("RUVANTA_HOME", (p / "home").c_str(), 1);
        return p;
    }();
    return f;
}

const std::string& book(const std::string& ext) {
    static std::string xlsx, xls;
    std::string& path = ext == "xlsx" ? xlsx : xls;
    if (path.empty()) {
        path = (folder() / ("composition-10000." + ext)).string();
        const auto sheet = test::generatedCompositionSheet(kRows);
        const bool ok = ext == "xlsx" ? test::writeCompositionXlsx(path, {sheet})
                                      : test::writeCompositionXls(path, {sheet});
        if (!ok) std::abort();
    }
    return path;
}

void peakMemory(benchmark::State& state) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The reader alone: the workbook's cells in memory.
void BM_ReadWorkbook(benchmark::State& state, const std::string& ext) {
    const std::string& path = book(ext);
    for (auto _ : state) {
        std::string error;
        auto read = workbooks::readWorkbook(path, error);
        if (!read) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(read);
    }
    peakMemory(state);
}

// Reader plus get_원료성분표: the import table filled, every value checked and rounded.
void BM_ReadIntoImportTable(benchmark::State& state, const std::string& ext) {
    const std::string& path = book(ext);
    FarmDb farm;
    ScriptedMessages messages;
    CompositionImport import(farm, messages);
    import.txt자료파일 = path;
    for (auto _ : state) {
        if (!import.get_원료성분표()) state.SkipWithError(messages.lastText().c_str());
        benchmark::DoNotOptimize(import.iGrid.rows());
    }
    peakMemory(state);
}

// The whole import into a farm file: read, checks, the replacement in one transaction.
void BM_WholeImport(benchmark::State& state, const std::string& ext) {
    const std::string& path = book(ext);
    folder();
    installStandardLibrary();
    FarmDb farm;
    ScriptedMessages messages;
    const std::string farmPath = (folder() / ("import-" + ext + ".mdb")).string();
    fs::remove(farmPath);
    if (!CreateFarmFile(farm, farmPath, messages)) {
        state.SkipWithError("farm file");
        return;
    }
    CompositionImport import(farm, messages);
    import.txt자료파일 = path;
    for (auto _ : state) {
        if (!import.get_원료성분표() || !import.replace원료성분표())
            state.SkipWithError(messages.lastText().c_str());
    }
    peakMemory(state);
}

BENCHMARK_CAPTURE(BM_ReadWorkbook, xlsx, std::string("xlsx"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadWorkbook, xls, std::string("xls"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadIntoImportTable, xlsx, std::string("xlsx"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadIntoImportTable, xls, std::string("xls"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WholeImport, xlsx, std::string("xlsx"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WholeImport, xls, std::string("xls"))->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
