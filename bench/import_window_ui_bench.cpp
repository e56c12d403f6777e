// The composition import window with a workbook of 1 000 or 10 000 ingredients, on the
// offscreen platform: from the click on 가져오기 (the file chosen) to the filled table
// shown, the farm's table replaced and the question after it answered.
//
//   QT_QPA_PLATFORM=offscreen import_window_ui_bench --benchmark_min_time=0.5
//
// The workbooks and the farm file are made once in a temporary folder, removed at the end.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QLineEdit>
#include <QSettings>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "farmfile/farm_file.h"
#include "farmfile/standard_library.h"
#include "shell/scripted_messages.h"
#include "support/composition_books.h"
#include "ui/farmfile/frm_import.h"
#include "ui/shell/grid_view.h"
#include "ui/shell/program.h"

namespace fs = std::filesystem;
using namespace ruvanta;

namespace {

struct Folder {
    fs::path dir;
    Folder() {
        dir = fs::temp_directory_path() / ("ruvanta-import-bench-" + std::to_string(::getpid()));
        fs::create_directories(dir / "home" / "Data");
        setenv("RUVANTA_HOME", (dir / "home").c_str(), 1);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                           QString::fromStdString((dir / "config").string()));
        installStandardLibrary();
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

Folder& folder() {
    static Folder f;
    return f;
}

std::string book(int rows) {
    const std::string path = (folder().dir / ("composition-" + std::to_string(rows) + ".xlsx")).string();
    if (!fs::exists(path) && !test::writeCompositionXlsx(path, {test::generatedCompositionSheet(rows)}))
        std::abort();
    return path;
}

void BM_ImportWindow(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const std::string path = book(rows);
    FarmDb farm;
    ScriptedMessages messages;
    const std::string farmPath = (folder().dir / "home" / "Data" / "bench.mdb").string();
    fs::remove(farmPath);
    if (!CreateFarmFile(farm, farmPath, messages)) {
        state.SkipWithError("farm file");
        return;
    }
    ui::frm_원료성분표_가져오기 window(farm, messages);
    window.show();
    QApplication::processEvents();
    for (auto _ : state) {
        messages.clear();
        messages.answers.push_back(Answer::No);  // no library made from the import
        window.txt자료파일->setText(QString::fromStdString(path));
        window.cmd가져오기_Click();
        QApplication::processEvents();
        // The import reads sheet rows up to 10 000 (the first three are its headers).
        const int shown = window.iGrid->model()->rowCount();
        if (shown < std::min(rows, 9997) || shown != window.model.iGrid.rows() - 1)
            state.SkipWithError(messages.lastText().c_str());
    }
    CloseFarmFile(farm, messages);
}

BENCHMARK(BM_ImportWindow)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::setupApplication(app);  // fonts, as the program has them
    folder();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
