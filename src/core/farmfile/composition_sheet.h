#pragma once
// The composition import's table and how a workbook sheet fills it: the twelve nutrients
// the import reads, the table's columns, and one sheet read into rows of numbers, with the
// cells the import refuses marked.
#include <functional>
#include <string>
#include <vector>

#include "shell/colors.h"
#include "shell/grid.h"

namespace ruvanta {

namespace workbooks {
class Sheet;
}  // namespace workbooks

// The import list: the twelve nutrients the import reads, with their units, in the order
// of the import table's columns 2 to 13.
struct ImportNutrient {
    const char* name;
    const char* unit;
};
const std::vector<ImportNutrient>& importNutrients();

// Columns of the import table.
namespace impcol {
inline constexpr int 원료구분 = 0;
inline constexpr int 원료명 = 1;
inline constexpr int firstNutrient = 2;
inline constexpr int count = 14;
}  // namespace impcol

inline constexpr Rgb clrRejected{255, 255, 0};  // a rejected value or row

// The largest price or content the import takes: the largest value the calculation takes
// from the farm file (a group using a larger one can be neither calculated nor saved).
// No price or content is negative.
inline constexpr double kLargestImportedValue = 1e9;

// R(x, 2) without going through text where the result is certain (a workbook holds
// 120 000 contents).
double roundHundredths(double x);

// The empty import table: one header row, with widths, alignments and patterns.
void setupImportTable(Grid& table);

// What reading one sheet found. A nutrient header the import does not know stops the
// reading before any row; the other findings are marked in the table (clrRejected).
struct SheetReading {
    std::string unknownHeader;  // the header's text; empty when every header is known
    bool outOfRange = false;    // a content outside 0..100 where contents are percentages
    bool beyondLimit = false;   // a price or content below 0 or above kLargestImportedValue
    bool dated = false;         // a date where a content belongs
    bool longNames = false;     // a category or name longer than its column
};

// Appends the sheet's rows to the import table: categories and names from columns A and
// B, contents under the nutrient headers of row 2, from row 4 on, until 100 empty rows.
// `rowAdded` hears of every row added, with the sheet row it came from.
SheetReading readCompositionSheet(const workbooks::Sheet& sheet, Grid& table,
                                  const std::function<void(int row, int sheetRow)>& rowAdded);

}  // namespace ruvanta
