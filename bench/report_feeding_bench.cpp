// The feeding day: the feed plan of a farm with 50 groups and 300 feeds (read from the farm
// file and summed; 15 to 25 feeds chosen per group, a composition copy per group), and the
// mixing sheet of one group laid out and written as a PDF.
//   build/dev/bench/report_feeding_bench --benchmark_counters_tabular=true
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <string>
#include <vector>

#include "farmfile/schema.h"
#include "formulation/feed_plan.h"
#include "formulation/mixing_sheet.h"
#include "reports/feeding_reports.h"
#include "reports/ration_report.h"
#include "shell/scripted_messages.h"
#include "ui/reports/report_painter.h"
#include "ui/shell/look.h"

using namespace ruvanta;

namespace {

// A farm in memory with `feeds` ingredients and `groups` groups, each with a saved ration.
void fillFarm(SQLite::Database& db, int feeds, int groups) {
    ScriptedMessages quiet;
    for (auto create :
         {create_원료구분, create_원료명, create_영양소명, create_원료성분표, create_축종, create_축군명,
          create_축군, create_원료선택, create_축군원료성분표, create_요구항목명, create_요구항목})
        create(db, quiet);
    // All inserts run inside this one transaction, committed at the end of fillFarm; if an
    // exception leaves fillFarm before the commit, the transaction's destructor rolls every insert
    // back.
    SQLite::Transaction tx(db);
    const char* categories[] = {"농후사료", "농산부산물", "조사료", "보충사료"};
    const char* nutrients[] = {"단가",   "건물",   "수분", "TDN", "조단백", "조지방",
                               "조회분", "조섬유", "NDF",  "ADF", "칼슘",   "인"};
    SQLite::Statement feed(db, "insert into 원료명(원료명, 원료구분) values (?, ?)");
    SQLite::Statement content(db, "insert into 원료성분표(원료명, 영양소명, 함량) values (?, ?, ?)");
    // Each feed gets one name row and 12 composition rows, so 300 feeds give 3600 composition
    // rows.
    for (int f = 0; f < feeds; ++f) {
        const std::string name = "원료 " + std::to_string(f);
        // Each statement is prepared once and reset before it is bound again, so every loop pass
        // reuses the same compiled statement.
        feed.reset();
        feed.bind(1, name);
        feed.bind(2, categories[f % 4]);
        feed.exec();
        for (int n = 0; n < 12; ++n) {
            content.reset();
            content.bind(1, name);
            content.bind(2, nutrients[n]);
            // The first nutrient is 단가, set to 100 + f, so every feed has its own value. The other
            // eleven fall between 1 and 90; for f = 2 and n = 1, (14 + 13) % 90 = 27 gives 28.
            content.bind(3, n == 0 ? 100.0 + f : 1.0 + (f * 7 + n * 13) % 90);
            content.exec();
        }
    }
    SQLite::Statement group(db, "insert into 축군명(축군명) values (?)");
    // 급여두수 runs from 5 to 44 across the groups, and 배합기용량 is fixed at 1000 for all of them.
    SQLite::Statement params(db, "insert into 축군(축군명, 급여두수, 배합기용량) values (?, ?, 1000)");
    SQLite::Statement chosen(
        db,
        "insert into 원료선택(축군명, 원료명, 원료구분, 원물배합량, 배합량상한) values (?, ?, ?, ?, 999)");
    // This copies every composition row of the chosen feed into the group's own table, giving 12
    // rows per chosen feed.
    SQLite::Statement copy(db,
                           "insert into 축군원료성분표(축군명, 원료구분, 원료명, 영양소명, 함량) "
                           "select ?, ?, 원료명, 영양소명, 함량 from 원료성분표 where 원료명 = ?");
    for (int g = 0; g < groups; ++g) {
        const std::string name = "축군 " + std::to_string(g);
        group.reset();
        group.bind(1, name);
        group.exec();
        params.reset();
        params.bind(1, name);
        params.bind(2, 5 + g % 40);
        params.exec();
        // Each group chooses 15 to 25 feeds: group 0 takes 15 and group 10 takes 25.
        const int count = 15 + g % 11;
        for (int k = 0; k < count; ++k) {
            // With 300 feeds, k * 11 stays at or below 275, so one group never picks the same feed
            // twice. For group 1 the picks are feeds 37, 48, 59 and so on.
            const int f = (g * 37 + k * 11) % feeds;
            const std::string feedName = "원료 " + std::to_string(f);
            chosen.reset();
            chosen.bind(1, name);
            chosen.bind(2, feedName);
            chosen.bind(3, categories[f % 4]);
            // Every third choice (k = 0, 3, 6 ...) gets an amount of 0. The others get 0.05 +
            // 0.37k, for example 0.42 for k = 1 and 0.79 for k = 2.
            chosen.bind(4, k % 3 == 0 ? 0.0 : 0.05 + (k * 0.37));
            chosen.exec();
            copy.reset();
            copy.bind(1, name);
            copy.bind(2, categories[f % 4]);
            copy.bind(3, feedName);
            copy.exec();
        }
    }
    tx.commit();
}

void BM_FeedPlan(benchmark::State& state) {
    // The farm is built once, before the timing loop, so only makeFeedPlan is measured.
    SQLite::Database db(":memory:", SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    // range(0) is the group count and range(1) the feed count, while fillFarm takes feeds first;
    // Args({50, 300}) therefore means 50 groups and 300 feeds.
    fillFarm(db, static_cast<int>(state.range(1)), static_cast<int>(state.range(0)));
    size_t lines = 0;
    for (auto _ : state) {
        const FeedPlan plan = makeFeedPlan(db, 30);
        lines = plan.ingredients.size();
        benchmark::DoNotOptimize(plan.costPeriod);
    }
    // The counter reports the ingredient count of the last plan made.
    state.counters["ingredients"] = static_cast<double>(lines);
}
BENCHMARK(BM_FeedPlan)->Args({50, 300})->Unit(benchmark::kMillisecond);

// Renders every page of the document into an in-memory PDF and returns its size in bytes.
qint64 pdfBytes(const ReportDocument& doc) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(1200);
    writer.setPageLayout(ui::pageLayoutOf(doc.setup()));
    QPainter painter(&writer);
    ui::paintPages(painter, writer, doc, 1, doc.pageCount());
    // Ending the painter finishes the PDF in the buffer, so the byte count is read only after this
    // call.
    painter.end();
    return bytes.size();
}

void BM_MixingSheetPdf(benchmark::State& state) {
    ui::QtFontMeasure measure;
    std::vector<RationFeed> feeds;
    const char* categories[] = {"조사료", "농후사료", "농산부산물", "보충사료"};
    for (int i = 0; i < state.range(0); ++i)
        feeds.push_back({categories[i % 4], "원료 " + std::to_string(i + 1), 0.02 + i * 0.4, 88, 300});
    const MixingSheet sheet = makeMixingSheet("거세우 비육 후기", feeds, 40, 1000);
    qint64 bytes = 0;
    for (auto _ : state) {
        // A fresh document is made in each iteration, so the report layout is timed together with
        // the PDF output.
        ReportDocument doc(measure, setupPage());
        buildMixingSheetReport(doc, {&sheet, "/home/농장/예제농장.mdb", "2026-12-17"});
        bytes = pdfBytes(doc);
    }
    state.counters["pdf_kB"] = static_cast<double>(bytes) / 1024.0;
}
BENCHMARK(BM_MixingSheetPdf)->Arg(15)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The offscreen platform is set only when no platform was chosen, so the benchmark runs
    // without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application object exists before any benchmark runs, because the font measuring and PDF
    // painting use it.
    QGuiApplication app(argc, argv);
    ui::installFontSubstitution();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
