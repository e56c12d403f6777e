// Laying out and writing the PDF of the two reports: the composition report for 300 and
// 3 000 ingredients, the ration report of a 30-ingredient ration.
//   build/dev/bench/report_bench --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <string>

#include "formulation/worksheet.h"
#include "reports/composition_report.h"
#include "reports/ration_report.h"
#include "ui/reports/report_painter.h"
#include "ui/shell/look.h"

using namespace ruvanta;

namespace {

// A composition table of `rows` ingredients and the twelve nutrients of a new farm.
CompositionSource compositionOf(int rows, const FontMeasure& measure) {
    // Row 0 is the fixed header row, and columns 0 and 1 hold category and name. That makes 14
    // columns: 2 plus the 12 nutrients.
    Grid g;
    g.setFixedRows(1);
    g.setFixedCols(2);
    // Each header holds the nutrient name and its unit, separated by a carriage return.
    const char* nutrients[] = {"단가\r(원/kg)",   "건물\r(%원물)",   "수분\r(%원물)",   "TDN\r(%건물)",
                               "조단백\r(%건물)", "조지방\r(%건물)", "조회분\r(%건물)", "조섬유\r(%건물)",
                               "NDF\r(%건물)",    "ADF\r(%건물)",    "칼슘\r(%건물)",   "인\r(%건물)"};
    g.resize(rows + 1, 14);
    g.setText(0, 0, "원료 구분");
    g.setText(0, 1, "원료명");
    for (int c = 0; c < 12; ++c) {
        g.setText(0, c + 2, nutrients[c]);
        // Only the first nutrient, 단가, is formatted as a whole number with thousands separators;
        // the others get two decimals.
        g.column(c + 2).pattern = c == 0 ? "#,##0" : "#,##0.00";
    }
    const char* categories[] = {"농후사료", "농산부산물", "조사료", "보충사료"};
    for (int r = 1; r <= rows; ++r) {
        // (r*4)/(rows+1) splits the rows into four consecutive blocks. With 300 rows, r from 1 to
        // 75 gives 0, r = 76 gives 304/301 = 1, and r = 300 gives 3, so there are 75 rows per
        // category.
        g.setText(r, 0, categories[(r * 4) / (rows + 1)]);
        g.setText(r, 1, "원료 " + std::to_string(r));
        for (int c = 0; c < 12; ++c)
            g.setValue(r, c + 2, c == 0 ? 100 + r % 900 : (r * 7 + c * 13) % 10000 / 100.0);
    }
    // The source is built from the grid with the same font measure the report later lays out with;
    // callers do this once, outside the timed loop.
    return compositionSourceFromGrid(g, measure);
}

FormulationWorksheet rationOf(int ingredients) {
    FormulationWorksheet ws;
    ws.showParamCols(1);
    ws.pGrid.setText(kParamRow, pcol::축종, "거세우");
    ws.pGrid.setValue(kParamRow, pcol::체중, 450);
    ws.pGrid.setValue(kParamRow, pcol::배합기용량, 800);
    // The ingredient rows must be reset to the wanted count before ingRow maps an index to a row.
    ws.resetIngredientRows(ingredients);
    for (int i = 0; i < ingredients; ++i) {
        const int r = ws.ingRow(i);
        // The first half of the ingredients are concentrates and the rest roughage; with 30,
        // indices 0 to 14 are 농후사료.
        ws.iGrid.setText(r, icol::원료구분, i < ingredients / 2 ? "농후사료" : "조사료");
        ws.iGrid.setText(r, icol::원료명, "원료 " + std::to_string(i + 1));
        ws.iGrid.setValue(r, icol::단가, 200 + i * 10);
        // Equal shares of 100/n sum to 100. 금액 is price times share over 100, which is
        // (200+10i)/n, so ingredient 0 of 30 costs 200/30 ≈ 6.67.
        ws.iGrid.setValue(r, icol::배합비, 100.0 / ingredients);
        ws.iGrid.setValue(r, icol::금액, (200 + i * 10) / static_cast<double>(ingredients));
    }
    // Every requirement row from kReqFirstRow onward gets a label and supply and requirement
    // values that differ by row.
    for (int r = kReqFirstRow; r < ws.rGrid.rows(); ++r) {
        ws.rGrid.setText(r, rcol::항목, "항목 " + std::to_string(r));
        ws.rGrid.setValue(r, rcol::요구량, 1234.5 + r);
        ws.rGrid.setValue(r, rcol::공급량, 1250 + r);
    }
    return ws;
}

// Writes the document into memory as a PDF; returns its size in bytes.
qint64 pdfBytes(const ReportDocument& doc) {
    // The PDF goes into an in-memory buffer, so no disk writes fall into the timed loop.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(1200);
    writer.setPageLayout(ui::pageLayoutOf(doc.setup()));
    QPainter painter(&writer);
    // All pages are painted, from 1 through pageCount.
    ui::paintPages(painter, writer, doc, 1, doc.pageCount());
    // Ending the painter completes the PDF, so the buffer's size is that of the whole document
    // when it is returned.
    painter.end();
    return bytes.size();
}

void BM_CompositionReportPdf(benchmark::State& state) {
    ui::QtFontMeasure measure;
    const CompositionSource source = compositionOf(static_cast<int>(state.range(0)), measure);
    int pages = 0;
    qint64 bytes = 0;
    for (auto _ : state) {
        // The document is rebuilt in each iteration, so layout is timed along with the painting.
        ReportDocument doc(measure, compositionPageSetup());
        // The fixed path and date strings keep the report content the same on every run.
        buildCompositionReport(doc, {&source, "/home/농장/예제농장.mdb", "2026-12-16"});
        bytes = pdfBytes(doc);
        pages = doc.pageCount();
    }
    // These counters hold the values from the last iteration.
    state.counters["pages"] = pages;
    state.counters["pdf_kB"] = static_cast<double>(bytes) / 1024.0;
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CompositionReportPdf)->Arg(300)->Arg(3000)->Unit(benchmark::kMillisecond)->Complexity();

// This benchmark does layout alone, with no PDF written; the difference from
// BM_CompositionReportPdf is the cost of painting and writing.
void BM_CompositionReportLayout(benchmark::State& state) {
    ui::QtFontMeasure measure;
    const CompositionSource source = compositionOf(static_cast<int>(state.range(0)), measure);
    for (auto _ : state) {
        ReportDocument doc(measure, compositionPageSetup());
        buildCompositionReport(doc, {&source, "/home/농장/예제농장.mdb", "2026-12-16"});
        benchmark::DoNotOptimize(doc.pageCount());
    }
}
BENCHMARK(BM_CompositionReportLayout)->Arg(300)->Arg(3000)->Unit(benchmark::kMillisecond);

void BM_RationReportPdf(benchmark::State& state) {
    ui::QtFontMeasure measure;
    const FormulationWorksheet ws = rationOf(static_cast<int>(state.range(0)));
    qint64 bytes = 0;
    for (auto _ : state) {
        // The ration report uses setupPage() rather than the composition report's own page setup.
        ReportDocument doc(measure, setupPage());
        buildRationReport(doc, {&ws, "거세우 비육 후기", "/home/농장/예제농장.mdb", "2026-12-16", true});
        bytes = pdfBytes(doc);
    }
    state.counters["pdf_kB"] = static_cast<double>(bytes) / 1024.0;
}
BENCHMARK(BM_RationReportPdf)->Arg(30)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The offscreen platform is set only when none is given, so the benchmark runs without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Font substitution is installed before any benchmark measures text.
    ui::installFontSubstitution();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
