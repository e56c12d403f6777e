#pragma once
// The printed composition table: the farm's ingredient composition table as its window
// shows it, on landscape pages of 30 ingredient rows, the nutrient columns divided into
// blocks that fit the width, the category and name columns repeated on every page.
#include <string>
#include <vector>

#include "reports/report_document.h"

namespace SQLite {
class Database;
}

namespace ruvanta {

class Grid;
class Messages;

struct CompositionColumn {
    std::string header;  // nutrient columns: "name\n(unit)"
    double width = 0;    // mm
};

// The table as shown: columns 0 and 1 are the category and the name, the others the
// visible nutrient columns; every row holds the texts shown (numbers in their formats).
struct CompositionSource {
    std::vector<CompositionColumn> columns;
    std::vector<std::vector<std::string>> rows;
    double indent = 1.0;  // text indent of the table's cells, mm
    int nutrientColumns() const { return columns.size() > 2 ? static_cast<int>(columns.size()) - 2 : 0; }
};

// Reads the composition table from the farm file in the order and with the number formats
// of the composition table window; a value the window would not find stops the reading with
// the window's message. Column widths are fitted to their texts in the screen font.
// Returns false (after its message) when the table could not be read whole.
bool loadCompositionSource(SQLite::Database& db, const FontMeasure& measure, Messages& messages,
                           CompositionSource& out);

// The same from a table on show (header row 0, category and name in columns 0 and 1,
// hidden columns left out); a column without a width is fitted to its texts.
CompositionSource compositionSourceFromGrid(const Grid& table, const FontMeasure& measure);

inline constexpr int kCompRowsPerPage = 30;
inline constexpr int kCompBands = 33;

// Nutrient column blocks: each entry is the list of nutrient column positions (from 0)
// printed on one page across, so that fixed plus block widths stay below `usableWidth`.
// A column wider than the page alone gets a block of its own.
std::vector<std::vector<int>> compositionBlocks(double fixedWidth, const std::vector<double>& nutrientWidths,
                                                double usableWidth);

struct CompositionPageRef {
    int rowGroup = 0;  // rows 30 * rowGroup ... on this page
    int block = 0;
};
// Pages in print order: row group first, block second. No rows or no nutrient columns
// give no pages.
std::vector<CompositionPageRef> compositionPages(int rowCount, int blockCount);

struct CompositionReportInput {
    const CompositionSource* source = nullptr;
    std::string farmPath;
    std::string date;  // yyyy-mm-dd
};

// Lays the whole report out; the document stays empty (no pages) when there is nothing
// to print. `between` runs after each page (pending window events).
void buildCompositionReport(ReportDocument& doc, const CompositionReportInput& input,
                            const std::function<void()>& between = {});

// The document's paper: A4 landscape with the report's margins.
PageSetup compositionPageSetup(double paperWidth = 297, double paperHeight = 210);

inline constexpr const char* kMsgNothingToPrint = "인쇄할 원료성분표 자료가 없습니다.";

}  // namespace ruvanta
