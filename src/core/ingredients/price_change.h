#pragma once
// A change of many ingredient prices at once: from a price book (a workbook with a column
// 원료명 and a column 단가) or by a percentage for chosen categories or ingredients. It is
// first a list of lines (ingredient, old price, new price) to show, then written into the
// composition table as typed prices are written (a price of 0 removes the row).
#include <string>
#include <vector>

#include "shell/messages.h"

namespace SQLite {
class Database;
}
namespace ruvanta::workbooks {
struct Workbook;
}

namespace ruvanta {

// The column headers a price book must hold, in one of its first rows.
inline constexpr const char* kPriceBookName = "원료명";
inline constexpr const char* kPriceBookPrice = "단가";
// How many rows from the top are searched for the headers.
inline constexpr int kPriceBookHeaderRows = 10;

// One ingredient of the farm with its price.
struct FarmPrice {
    std::string category;  // 원료구분
    std::string name;      // 원료명
    double price = 0;      // 단가, won/kg as fed (0 = none)
};

// Every ingredient the composition window lists, in its order, with its 단가.
std::vector<FarmPrice> farmPrices(SQLite::Database& db);

struct PriceLine {
    std::string category;
    std::string name;
    double from = 0;  // the price now
    double to = 0;    // the new price
    double change() const { return to - from; }
    // The change in % of the old price; 0 when there was no price.
    double changePct() const { return from == 0 ? 0 : (to - from) / from * 100; }
};

struct PriceChange {
    std::vector<PriceLine> lines;      // the prices that change, in the farm's order
    std::vector<std::string> unknown;  // names the farm does not have, in the book's order
    std::string source;                // what the change is, in words (for the summary)
    bool empty() const { return lines.empty(); }
};

// A price as a typed price is rounded (two decimals, halves to even).
double typedPrice(double price);

// Reads a price book: every visible sheet (hidden ones are skipped) with the headers 원료명
// and 단가 in one of its first rows; below them, one ingredient per row until the hundredth
// row without a name (or row 10000), as the composition import reads. Names are trimmed and
// matched as the farm file matches them (Latin letters without case). A row whose price cell
// is empty changes nothing. Refused, with a message: no sheet with the headers, a price that
// is not a number, below 0 or above the import's largest value, a name twice.
bool readPriceBook(const workbooks::Workbook& book, const std::vector<FarmPrice>& farm, PriceChange& out,
                   Messages& messages);
bool readPriceBook(const std::string& path, const std::vector<FarmPrice>& farm, PriceChange& out,
                   Messages& messages);

// Every price of the chosen categories and of the chosen ingredients changed by `percent`
// (−100 < percent), rounded as a typed price. Ingredients without a price stay without one;
// chosen names or categories the farm does not have are listed as unknown.
PriceChange percentChange(const std::vector<FarmPrice>& farm, double percent,
                          const std::vector<std::string>& categories, const std::vector<std::string>& names);

// Writes the new prices into the composition table, all or nothing (a savepoint inside a
// running transaction); throws the database's exception.
void applyPriceChange(SQLite::Database& db, const PriceChange& change);

// Message texts.
inline constexpr const char* kMsgNoPriceHeaders =
    "단가표에서 \"원료명\"과 \"단가\" 제목을 찾을 수 없습니다.\n첫 10행 안의 한 행에 두 제목을 넣으십시오.";
inline constexpr const char* kMsgNoPriceChange = "바뀌는 단가가 없습니다.";

}  // namespace ruvanta
