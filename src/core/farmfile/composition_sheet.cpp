#include "farmfile/composition_sheet.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "shell/name_entry.h"
#include "shell/numbers.h"
#include "shell/text.h"
#include "workbooks/workbook.h"

namespace ruvanta {
namespace {

constexpr int kHeaderRow = 2;
constexpr int kFirstDataRow = 4;
constexpr int kFirstNutrientColumn = 3;  // C
constexpr int kEmptyRowsToStop = 100;

int nutrientColumn(const std::string& name) {
    const auto& list = importNutrients();
    for (size_t i = 0; i < list.size(); ++i)
        if (name == list[i].name) return impcol::firstNutrient + static_cast<int>(i);
    return -1;
}

// Whether a name is longer than its column (code page 949 bytes); a text of more than
// four UTF-8 bytes a column byte is too long whatever it holds.
bool tooLongName(const std::string& text) {
    return text.size() > 4 * static_cast<std::size_t>(kNameMaxBytes) || AnsiByteLen(text) > kNameMaxBytes;
}

// The beginning of a name too long for its column, as the table shows it.
std::string shortenedName(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t n = utf8SequenceLength(static_cast<unsigned char>(text[i]));
        n = std::min(n, text.size() - i);
        if (AnsiByteLen(out + text.substr(i, n)) > kNameMaxBytes) break;
        out += text.substr(i, n);
        i += n;
    }
    return out + "…";
}

// A sheet cell as the import takes a content: a number, or a text that is one, rounded
// to two decimals; anything else is 0.
double contentOf(const workbooks::Sheet& sheet, int row, int col) {
    const workbooks::CellValue* v = sheet.cell(row, col);
    if (!v) return 0;
    if (v->kind == workbooks::CellKind::Number) return roundHundredths(v->number);
    if (v->kind == workbooks::CellKind::Text) return roundHundredths(parseNumber(v->text).value_or(0));
    return 0;
}

// The text of a sheet cell that is text (the usual case for names), without a copy.
std::string cellText(const workbooks::Sheet& sheet, int row, int col) {
    const workbooks::CellValue* v = sheet.cell(row, col);
    if (v && v->kind == workbooks::CellKind::Text) return trim(v->text);
    return trim(sheet.text(row, col));
}

}  // namespace

// R(x, 2) rounds the value's 15-digit decimal form half to even. Below 1e5 that decimal
// form lies within 5e-8 of x in hundredths, so when x * 100 is further than 1e-6 from a
// half, rounding x itself gives the same whole number of hundredths k; k / 100 (a
// correctly rounded division) is then the double R reads back from its text.
double roundHundredths(double x) {
    if (std::isfinite(x) && std::fabs(x) < 1e5) {
        const double y = x * 100;
        if (std::fabs(y - std::floor(y) - 0.5) > 1e-6) return static_cast<double>(std::llround(y)) / 100;
    }
    return R(x, 2);
}

const std::vector<ImportNutrient>& importNutrients() {
    static const std::vector<ImportNutrient> list = {
        {"단가", "원/kg"},   {"건물", "%원물"},   {"수분", "%원물"},   {"TDN", "%건물"},
        {"조단백", "%건물"}, {"조지방", "%건물"}, {"조회분", "%건물"}, {"조섬유", "%건물"},
        {"NDF", "%건물"},    {"ADF", "%건물"},    {"칼슘", "%건물"},   {"인", "%건물"},
    };
    return list;
}

void setupImportTable(Grid& table) {
    table = Grid();
    table.setFixedRows(1);
    table.resize(1, impcol::count);
    table.setText(0, impcol::원료구분, "원료구분");
    table.setText(0, impcol::원료명, "원료명");
    table.column(impcol::원료구분).width = 1000;
    table.column(impcol::원료명).width = 1000;
    const auto& list = importNutrients();
    for (size_t i = 0; i < list.size(); ++i) {
        const int c = impcol::firstNutrient + static_cast<int>(i);
        table.setText(0, c, std::string(list[i].name) + "\n" + list[i].unit);
        GridColumn& column = table.column(c);
        column.width = 800;
        column.align = Align::Right;
        column.pattern = c == impcol::firstNutrient ? "" : "#,##0.00";
    }
}

SheetReading readCompositionSheet(const workbooks::Sheet& sheet, Grid& table,
                                  const std::function<void(int row, int sheetRow)>& rowAdded) {
    SheetReading found;
    // The header: sheet column -> table column.
    std::vector<std::pair<int, int>> mapped;
    for (int col = kFirstNutrientColumn; col <= 256; ++col) {
        const std::string header = sheet.text(kHeaderRow, col);
        if (trim(header).empty()) continue;
        const int tableCol = nutrientColumn(header);
        if (tableCol < 0) {
            found.unknownHeader = header;
            return found;
        }
        mapped.emplace_back(col, tableCol);
    }
    const int col건물 = nutrientColumn("건물");
    const int col수분 = nutrientColumn("수분");
    const bool has건물 =
        std::any_of(mapped.begin(), mapped.end(), [&](const auto& m) { return m.second == col건물; });
    // Per mapped column: whether its contents must lie within 0..100.
    std::vector<bool> ranged;
    for (const auto& m : mapped) {
        const std::string name =
            importNutrients()[static_cast<size_t>(m.second - impcol::firstNutrient)].name;
        ranged.push_back(name != "단가" && name != "TDN" && name != "조단백");
    }

    int emptyRows = 0;
    for (int r = kFirstDataRow; r <= 10000; ++r) {
        std::string category = cellText(sheet, r, 1);
        std::string name = cellText(sheet, r, 2);
        if (category.empty() && name.empty()) {
            if (++emptyRows == kEmptyRowsToStop) break;
            continue;
        }
        const int row = table.rows();
        table.setRows(row + 1);
        // A name longer than its column is refused here, and the table shows only its
        // beginning (a crafted workbook may hold names of megabytes).
        bool rowTooLong = false;
        for (std::string* text : {&category, &name}) {
            if (tooLongName(*text)) {
                *text = shortenedName(*text);
                rowTooLong = true;
            }
        }
        table.setText(row, impcol::원료구분, category);
        table.setText(row, impcol::원료명, name);
        if (rowTooLong) {
            for (int c = 0; c < table.cols(); ++c) table.cell(row, c).back = clrRejected;
            found.longNames = true;
        }
        for (size_t m = 0; m < mapped.size(); ++m) {
            const int tableCol = mapped[m].second;
            const workbooks::CellValue* raw = sheet.cell(r, mapped[m].first);
            if (raw && raw->kind == workbooks::CellKind::Date) {
                // A date is not a content: its serial number would pass for one.
                table.setText(row, tableCol, sheet.text(r, mapped[m].first));
                table.cell(row, tableCol).back = clrRejected;
                found.dated = true;
                continue;
            }
            const double v = contentOf(sheet, r, mapped[m].first);
            if (v == 0) continue;
            table.setValue(row, tableCol, v);
            if (ranged[m] && !(v >= 0 && v <= 100)) {
                table.cell(row, tableCol).back = clrRejected;
                found.outOfRange = true;
            } else if (!(v >= 0 && v <= kLargestImportedValue)) {
                table.cell(row, tableCol).back = clrRejected;
                found.beyondLimit = true;
            }
        }
        if (has건물) {
            const double dm = table.value(row, col건물);
            if (dm > 0) table.setNonZero(row, col수분, roundHundredths(100 - dm));
        }
        if (rowAdded) rowAdded(row, r);
    }
    return found;
}

}  // namespace ruvanta
