/*
 * Builds a PriceChange either from a workbook price book or from a percentage, checked against the
 * list farmPrices reads, and writes an accepted change through save함량 under one NestedChange.
 * readPriceBook finds a header row on each visible sheet, reads names below it, refuses the whole
 * book on the first bad price or repeated name, and only after every sheet turns the collected
 * prices into lines, keeping those that differ from the farm's. Names are compared after
 * nocaseFolded on both sides, and every new price passes through typedPrice before it is compared
 * or written.
 */
#include "ingredients/price_change.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <algorithm>
#include <map>

#include "farmfile/composition_import.h"
#include "farmfile/nocase.h"
#include "farmfile/pending_changes.h"
#include "ingredients/ingredient_store.h"
#include "shell/numbers.h"
#include "shell/text.h"
#include "workbooks/read_workbook.h"

namespace ruvanta {

namespace {

constexpr int kEmptyRowsToStop = 100;  // as the composition import stops
constexpr int kLastRow = 10000;
constexpr size_t kLongestShownName = 90;  // bytes of an unknown name that are kept

// A name of a workbook cut to a length that can be shown, at a character boundary.
std::string shownName(const std::string& name) {
    if (name.size() <= kLongestShownName) return name;
    size_t end = 0;
    while (end < name.size()) {
        // Whole UTF-8 sequences are taken until the next would pass the limit, so a multibyte
        // character is never split; a lead byte whose length reads as 0 still advances by one.
        const size_t n = std::max<size_t>(1, utf8SequenceLength(static_cast<unsigned char>(name[end])));
        if (end + n > kLongestShownName) break;
        end += n;
    }
    return name.substr(0, end) + "…";
}

std::string cellName(const workbooks::Sheet& sheet, int row, int col) {
    const workbooks::CellValue* v = sheet.cell(row, col);
    // A text cell gives its own text; any other kind falls back to the sheet's text of the cell,
    // trimmed either way.
    if (v && v->kind == workbooks::CellKind::Text) return trim(v->text);
    return trim(sheet.text(row, col));
}

std::string place(const workbooks::Sheet& sheet, int row) {
    return "(시트 " + sheet.name + ", " + std::to_string(row) + "행)";
}

struct Header {
    int row = 0, nameCol = 0, priceCol = 0;
};

Header findHeader(const workbooks::Sheet& sheet) {
    // Each of the first kPriceBookHeaderRows rows is scanned over 256 columns; the first row
    // holding both headers wins, with the leftmost match of each, and a row with only one header
    // is passed over. A default Header (row 0) means none was found.
    for (int r = 1; r <= kPriceBookHeaderRows; ++r) {
        Header h;
        for (int c = 1; c <= 256; ++c) {
            const std::string t = cellName(sheet, r, c);
            if (t == kPriceBookName && !h.nameCol) h.nameCol = c;
            if (t == kPriceBookPrice && !h.priceCol) h.priceCol = c;
        }
        if (h.nameCol && h.priceCol) {
            h.row = r;
            return h;
        }
    }
    return {};
}

}  // namespace

double typedPrice(double price) { return R(price, 2); }

std::vector<FarmPrice> farmPrices(SQLite::Database& db) {
    std::vector<FarmPrice> out;
    // The subquery yields null when the ingredient has no 단가 row, read as 0 below; joining 원료구분
    // leaves out ingredients whose category has no row there.
    SQLite::Statement q(db,
                        "select 원료명.원료구분, 원료명.원료명, (select 함량 from 원료성분표 where "
                        "원료성분표.원료명 = 원료명.원료명 and 원료성분표.영양소명 = '단가') "
                        "from 원료명, 원료구분 where 원료명.원료구분 = 원료구분.원료구분 "
                        "order by 원료구분.표시순서, 원료명.원료구분, 원료명.원료명");
    while (q.executeStep()) {
        const SQLite::Column price = q.getColumn(2);
        out.push_back({q.getColumn(0).getString(), q.getColumn(1).getString(),
                       price.isNull() ? 0.0 : price.getDouble()});
    }
    return out;
}

bool readPriceBook(const workbooks::Workbook& book, const std::vector<FarmPrice>& farm, PriceChange& out,
                   Messages& messages) {
    // out is cleared first so nothing from an earlier read remains in it.
    out = {};
    std::map<std::string, size_t> byName;  // folded name -> farm entry
    // emplace keeps the first farm entry when two farm names fold alike.
    for (size_t i = 0; i < farm.size(); ++i) byName.emplace(nocaseFolded(farm[i].name), i);
    // Keyed by farm index, so the lines come out in the farm's order, not the book's.
    std::map<size_t, double> newPrice;        // farm entry -> price of the book
    std::map<std::string, std::string> seen;  // folded name -> place of its first row
    bool anyHeader = false;
    for (const workbooks::Sheet& sheet : book.sheets) {
        if (!sheet.visible) continue;
        const Header h = findHeader(sheet);
        if (!h.row) continue;
        anyHeader = true;
        int emptyRows = 0;
        // emptyRows is never reset by a named row, so reading stops at the hundredth nameless row
        // counted from the header, not after a run of a hundred.
        for (int r = h.row + 1; r <= kLastRow; ++r) {
            const std::string name = cellName(sheet, r, h.nameCol);
            if (name.empty()) {
                if (++emptyRows == kEmptyRowsToStop) break;
                continue;
            }
            const workbooks::CellValue* cell = sheet.cell(r, h.priceCol);
            // A name without a price is skipped before the duplicate check, so it neither changes
            // anything nor reserves the name.
            if (!cell || cell->kind == workbooks::CellKind::Empty ||
                (cell->kind == workbooks::CellKind::Text && trim(cell->text).empty()))
                continue;  // no price: nothing to change
            // Number cells are taken as they are and text goes through parseNumber; any other kind
            // yields no value and refuses the book.
            const std::optional<double> read = cell->kind == workbooks::CellKind::Number ? cell->number
                                               : cell->kind == workbooks::CellKind::Text
                                                   ? parseNumber(cell->text)
                                                   : std::nullopt;
            if (!read) {
                messages.show("단가가 숫자가 아닙니다: " + shownName(name) + " " + place(sheet, r) +
                                  "\n단가표를 고친 뒤 다시 하십시오.",
                              Icon::Warning);
                return false;
            }
            const double price = typedPrice(*read);
            // Written as a negated range so a NaN price is refused too.
            if (!(price >= 0 && price <= kLargestImportedValue)) {
                messages.show("단가가 0보다 작거나 1,000,000,000보다 큽니다: " + shownName(name) + " " +
                                  place(sheet, r) + "\n단가표를 고친 뒤 다시 하십시오.",
                              Icon::Warning);
                return false;
            }
            const std::string key = nocaseFolded(name);
            // emplace fails when the folded name was already seen; seen[key] then gives the place
            // of its first row for the message.
            if (!seen.emplace(key, place(sheet, r)).second) {
                messages.show("원료명 (" + shownName(name) + ") 이 단가표에 두 번 있습니다: " + seen[key] +
                                  ", " + place(sheet, r) + "\n단가표를 고친 뒤 다시 하십시오.",
                              Icon::Warning);
                return false;
            }
            const auto known = byName.find(key);
            // An unknown name is only listed; the book is still accepted.
            if (known == byName.end())
                out.unknown.push_back(shownName(name));
            else
                newPrice[known->second] = price;
        }
    }
    if (!anyHeader) {
        messages.show(kMsgNoPriceHeaders, Icon::Warning);
        return false;
    }
    for (const auto& [entry, price] : newPrice) {
        const FarmPrice& f = farm[entry];
        // A price equal to the farm's makes no line, so a book repeating the current prices gives
        // an empty change.
        if (price != f.price) out.lines.push_back({f.category, f.name, f.price, price});
    }
    return true;
}

bool readPriceBook(const std::string& path, const std::vector<FarmPrice>& farm, PriceChange& out,
                   Messages& messages) {
    std::string error;
    const std::string file = trim(path);
    const auto book = workbooks::readWorkbook(file, error);
    if (!book) {
        // The path is added only when the reader's error does not already name it.
        if (error.find(file) == std::string::npos) error += "\n" + file;
        messages.show(error, Icon::Warning);
        return false;
    }
    if (!readPriceBook(*book, farm, out, messages)) return false;
    out.source = "단가표 " + file;
    return true;
}

PriceChange percentChange(const std::vector<FarmPrice>& farm, double percent,
                          const std::vector<std::string>& categories, const std::vector<std::string>& names) {
    PriceChange out;
    // List entries are trimmed and folded; the farm's text is folded only.
    auto chosen = [](const std::vector<std::string>& list, const std::string& text) {
        return std::any_of(list.begin(), list.end(),
                           [&](const std::string& x) { return nocaseFolded(trim(x)) == nocaseFolded(text); });
    };
    // Each chosen category, then each chosen name, that matches no farm entry goes to unknown.
    for (const std::string& c : categories)
        if (std::none_of(farm.begin(), farm.end(),
                         [&](const FarmPrice& f) { return chosen({c}, f.category); }))
            out.unknown.push_back(trim(c));
    for (const std::string& n : names)
        if (std::none_of(farm.begin(), farm.end(), [&](const FarmPrice& f) { return chosen({n}, f.name); }))
            out.unknown.push_back(trim(n));
    for (const FarmPrice& f : farm) {
        // An ingredient is taken when its category or its own name was chosen.
        if (!chosen(categories, f.category) && !chosen(names, f.name)) continue;
        if (f.price == 0) continue;
        // Example: 350 at +3 gives 360.5; a product below 0 is clamped to 0, which save함량 turns
        // into a deleted row.
        const double to = std::max(0.0, typedPrice(f.price * (1 + percent / 100)));
        if (to != f.price) out.lines.push_back({f.category, f.name, f.price, to});
    }
    std::string what;
    for (const auto* list : {&categories, &names})
        for (const std::string& x : *list) what += (what.empty() ? "" : ", ") + trim(x);
    // A plus sign is added only when percent is not negative.
    out.source = what + " " + (percent >= 0 ? "+" : "") + numberText(percent) + "%";
    return out;
}

void applyPriceChange(SQLite::Database& db, const PriceChange& change) {
    // Each line goes through save함량, so a new price of 0 deletes the 단가 row; commit runs only
    // after every line was written.
    NestedChange tx(db);
    for (const PriceLine& line : change.lines) save함량(db, line.name, "단가", line.to);
    tx.commit();
}

}  // namespace ruvanta
