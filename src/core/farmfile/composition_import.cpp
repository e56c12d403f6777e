#include "farmfile/composition_import.h"

#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <system_error>

#include "farmfile/pending_changes.h"
#include "farmfile/schema.h"
#include "farmfile/standard_library.h"
#include "shell/name_entry.h"
#include "shell/numbers.h"
#include "shell/scripted_messages.h"
#include "shell/text.h"
#include "workbooks/read_workbook.h"
#include "workbooks/workbook.h"

namespace fs = std::filesystem;

namespace ruvanta {
namespace {

constexpr int kHeaderRow = 2;
constexpr int kFirstDataRow = 4;
constexpr int kFirstNutrientColumn = 3;  // C
constexpr int kEmptyRowsToStop = 100;
constexpr const char* kSaveError = "원료성분표 저장 오류:\n";

bool isRepeatedKey(const SQLite::Exception& e) {
    const int code = e.getExtendedErrorCode();
    return code == SQLITE_CONSTRAINT_PRIMARYKEY || code == SQLITE_CONSTRAINT_UNIQUE;
}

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
    if (v->kind == workbooks::CellKind::Text && isNumeric(v->text))
        return roundHundredths(valueOf(trim(v->text)));
    return 0;
}

// The text of a sheet cell that is text (the usual case for names), without a copy.
std::string cellText(const workbooks::Sheet& sheet, int row, int col) {
    const workbooks::CellValue* v = sheet.cell(row, col);
    if (v && v->kind == workbooks::CellKind::Text) return trim(v->text);
    return trim(sheet.text(row, col));
}

// The order of SQLite's NOCASE collation: bytes compared with A-Z folded to a-z, a
// shorter text first when one begins the other.
bool nocaseLess(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        auto fold = [](char c) {
            const auto u = static_cast<unsigned char>(c);
            return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u + 32) : u;
        };
        const unsigned char x = fold(a[i]), y = fold(b[i]);
        if (x != y) return x < y;
    }
    return a.size() < b.size();
}

// Rows of 원료성분표, inserted many per statement. Each row keeps the rowid it would get
// when inserted in the order added (the table is empty at the start), but the rows go in
// in the order of the table's key, so that each key lands at the end of the key index
// instead of being searched for. The texts must outlive insertAll().
class ValueInserter {
public:
    explicit ValueInserter(SQLite::Database& db) : db_(db) {}

    void add(const std::string& name, const char* nutrient, double value) {
        rows_.push_back(
            {&name, nutrient, value, static_cast<std::int64_t>(rows_.size()) + 1, rank(nutrient)});
    }

    void insertAll() {
        // Rows come grouped by ingredient: order the groups by name, and the nutrients in
        // each group by their own order.
        std::vector<std::pair<std::size_t, std::size_t>> groups;  // first row, row count
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            if (i == 0 || rows_[i].name != rows_[i - 1].name)
                groups.push_back({i, 1});
            else
                ++groups.back().second;
        }
        std::stable_sort(groups.begin(), groups.end(), [&](const auto& a, const auto& b) {
            return nocaseLess(*rows_[a.first].name, *rows_[b.first].name);
        });
        std::vector<Row> ordered;
        ordered.reserve(rows_.size());
        for (const auto& [first, count] : groups) {
            const std::size_t start = ordered.size();
            ordered.insert(ordered.end(), rows_.begin() + static_cast<std::ptrdiff_t>(first),
                           rows_.begin() + static_cast<std::ptrdiff_t>(first + count));
            std::stable_sort(ordered.begin() + static_cast<std::ptrdiff_t>(start), ordered.end(),
                             [](const Row& a, const Row& b) { return a.rank < b.rank; });
        }
        std::unique_ptr<SQLite::Statement> full;
        for (std::size_t at = 0; at < ordered.size(); at += kBatch) {
            const std::size_t n = std::min(kBatch, ordered.size() - at);
            std::unique_ptr<SQLite::Statement> rest;
            if (n == kBatch && !full) full = prepare(kBatch);
            SQLite::Statement& insert = n == kBatch ? *full : *(rest = prepare(n));
            int k = 1;
            for (std::size_t i = at; i < at + n; ++i) {
                const Row& row = ordered[i];
                insert.bind(k++, static_cast<int64_t>(row.rowid));
                insert.bindNoCopy(k++, *row.name);
                insert.bindNoCopy(k++, row.nutrient);
                insert.bind(k++, row.value);
            }
            insert.exec();
            insert.reset();
        }
        rows_.clear();
    }

private:
    static constexpr std::size_t kBatch = 100;
    struct Row {
        const std::string* name;
        const char* nutrient;
        double value;
        std::int64_t rowid;
        int rank;  // of the nutrient name in key order
    };

    // A nutrient name's place among the names seen so far, in NOCASE order (the import
    // adds a dozen names, always the same).
    int rank(const char* nutrient) {
        auto it = ranks_.find(nutrient);
        if (it != ranks_.end()) return it->second;
        ranks_.emplace(nutrient, 0);
        int i = 0;
        std::vector<const char*> names;
        for (const auto& [name, r] : ranks_) names.push_back(name);
        std::sort(names.begin(), names.end(), [](const char* a, const char* b) { return nocaseLess(a, b); });
        for (const char* name : names) ranks_[name] = i++;
        // Rows already added keep comparing correctly only if their ranks follow.
        for (Row& row : rows_) row.rank = ranks_[row.nutrient];
        return ranks_[nutrient];
    }
    std::map<const char*, int> ranks_;

    std::unique_ptr<SQLite::Statement> prepare(std::size_t rows) {
        std::string sql = "INSERT INTO 원료성분표 (rowid, 원료명, 영양소명, 함량) VALUES (?, ?, ?, ?)";
        for (std::size_t i = 1; i < rows; ++i) sql += ", (?, ?, ?, ?)";
        return std::make_unique<SQLite::Statement>(db_, sql);
    }

    SQLite::Database& db_;
    std::vector<Row> rows_;
};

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

// numberText of a whole number of hundredths k / 100 (|k| < 1e15) is k written with its
// point and without trailing zeros.
std::string hundredthsText(double x) {
    if (std::isfinite(x) && std::fabs(x) < 1e12) {
        const long long k = std::llround(x * 100);
        if (static_cast<double>(k) / 100 == x) {
            if (k == 0) return "0";
            const unsigned long long a = static_cast<unsigned long long>(k < 0 ? -k : k);
            char buf[32];
            char* end = buf + sizeof buf;
            char* p = end;
            unsigned long long frac = a % 100, whole = a / 100;
            if (frac != 0) {
                if (frac % 10 != 0) *--p = static_cast<char>('0' + frac % 10);
                *--p = static_cast<char>('0' + frac / 10);
                *--p = '.';
            }
            do {
                *--p = static_cast<char>('0' + whole % 10);
                whole /= 10;
            } while (whole != 0);
            if (k < 0) *--p = '-';
            return std::string(p, end);
        }
    }
    return numberText(x);
}

// valueOf reads the longest number at the start of the text; for a plain decimal such as
// the table holds, a whole-text parse gives the same double.
double tableValue(std::string_view text) {
    const char* p = text.data();
    const char* end = p + text.size();
    const char* digit = p != end && *p == '-' ? p + 1 : p;
    if (digit != end && *digit >= '0' && *digit <= '9') {
        double v = 0;
        const auto [stop, ec] = std::from_chars(p, end, v, std::chars_format::fixed);
        if (ec == std::errc() && stop == end) return v;
    }
    return valueOf(text);
}

const std::vector<ImportNutrient>& importNutrients() {
    static const std::vector<ImportNutrient> list = {
        {"단가", "원/kg"},   {"건물", "%원물"},   {"수분", "%원물"},   {"TDN", "%건물"},
        {"조단백", "%건물"}, {"조지방", "%건물"}, {"조회분", "%건물"}, {"조섬유", "%건물"},
        {"NDF", "%건물"},    {"ADF", "%건물"},    {"칼슘", "%건물"},   {"인", "%건물"},
    };
    return list;
}

CompositionImport::CompositionImport(FarmDb& farm, Messages& messages) : farm_(farm), messages_(messages) {
    setupTable();
}

void CompositionImport::setupTable() {
    iGrid = Grid();
    iGrid.setFixedRows(1);
    iGrid.resize(1, impcol::count);
    iGrid.setText(0, impcol::원료구분, "원료구분");
    iGrid.setText(0, impcol::원료명, "원료명");
    iGrid.column(impcol::원료구분).width = 1000;
    iGrid.column(impcol::원료명).width = 1000;
    const auto& list = importNutrients();
    for (size_t i = 0; i < list.size(); ++i) {
        const int c = impcol::firstNutrient + static_cast<int>(i);
        iGrid.setText(0, c, std::string(list[i].name) + "\n" + list[i].unit);
        GridColumn& column = iGrid.column(c);
        column.width = 800;
        column.align = Align::Right;
        column.pattern = c == impcol::firstNutrient ? "" : "#,##0.00";
    }
}

void CompositionImport::activate(const std::function<void()>& commitPending) {
    setupTable();
    if (commitPending) commitPending();
    txt자료파일.clear();
}

void CompositionImport::cmd찾아보기_Click() {
    FileRequest request;
    request.title = kImportOpenTitle;
    request.initialName = txt자료파일;
    request.filter = kImportFilter;
    request.defaultExt = "xlsx";
    request.mustExist = true;
    if (auto chosen = messages_.chooseOpenFile(request)) txt자료파일 = *chosen;
}

bool CompositionImport::cmd가져오기_Click() {
    const std::string name = trim(txt자료파일);
    if (name.empty()) {
        messages_.show("파일이름을 입력하십시오.", Icon::Warning);
        return false;
    }
    std::error_code ec;
    if (!fs::is_regular_file(fs::path(name), ec)) {
        messages_.show("파일을 찾을 수 없습니다.", Icon::Warning);
        return false;
    }
    controlsEnabled = false;
    librarySaved = false;
    // On the heap: GCC's optimiser takes an optional guard's reference for uninitialised.
    auto busy = std::make_unique<BusyGuard>(messages_);
    bool ok = get_원료성분표();
    if (ok && askBeforeReplacing) {
        busy.reset();  // no busy cursor over the question
        ok = confirmReplace();
        if (ok) busy = std::make_unique<BusyGuard>(messages_);
    }
    if (ok) ok = replace원료성분표();
    busy.reset();
    if (ok && dataRows() > 0 &&
        messages_.ask(
            "원료 " + std::to_string(dataRows()) + "개를 가져오기 하였습니다.\n원료 라이브러리를 생성할까요?",
            Buttons::YesNo, Answer::Yes, Icon::None) == Answer::Yes)
        librarySaved = save_원료성분표_LIB();
    controlsEnabled = true;
    return ok;
}

bool CompositionImport::get_원료성분표() {
    setupTable();
    std::string error;
    const std::string file = trim(txt자료파일);
    const auto book = workbooks::readWorkbook(file, error);
    if (!book) {
        // The message names the file even where the reader's own text does not.
        if (error.find(file) == std::string::npos) error += "\n" + file;
        messages_.show(error, Icon::Warning);
        return false;
    }
    return get_원료성분표(*book);
}

bool CompositionImport::get_원료성분표(const workbooks::Workbook& book) {
    setupTable();
    for (const auto& sheet : book.sheets)
        if (sheet.visible && !readSheet(sheet)) return false;
    return true;
}

bool CompositionImport::readSheet(const workbooks::Sheet& sheet) {
    // The header: sheet column -> table column.
    std::vector<std::pair<int, int>> mapped;
    for (int col = kFirstNutrientColumn; col <= 256; ++col) {
        const std::string header = sheet.text(kHeaderRow, col);
        if (trim(header).empty()) continue;
        const int tableCol = nutrientColumn(header);
        if (tableCol < 0) {
            messages_.show("영양소명(" + header + ")이 올바르지 않습니다.", Icon::Warning);
            return false;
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

    bool outOfRange = false, beyondLimit = false, dated = false, longNames = false;
    int emptyRows = 0;
    for (int r = kFirstDataRow; r <= 10000; ++r) {
        std::string category = cellText(sheet, r, 1);
        std::string name = cellText(sheet, r, 2);
        if (category.empty() && name.empty()) {
            if (++emptyRows == kEmptyRowsToStop) break;
            continue;
        }
        const int row = iGrid.rows();
        iGrid.setRows(row + 1);
        // A name longer than its column is refused here, and the table shows only its
        // beginning (a crafted workbook may hold names of megabytes).
        bool rowTooLong = false;
        for (std::string* text : {&category, &name}) {
            if (tooLongName(*text)) {
                *text = shortenedName(*text);
                rowTooLong = true;
            }
        }
        iGrid.setText(row, impcol::원료구분, category);
        iGrid.setText(row, impcol::원료명, name);
        if (rowTooLong) {
            for (int c = 0; c < iGrid.cols(); ++c) iGrid.cell(row, c).back = clrRejected;
            longNames = true;
        }
        for (size_t m = 0; m < mapped.size(); ++m) {
            const int tableCol = mapped[m].second;
            const workbooks::CellValue* raw = sheet.cell(r, mapped[m].first);
            if (raw && raw->kind == workbooks::CellKind::Date) {
                // A date is not a content: its serial number would pass for one.
                Cell& cell = iGrid.cell(row, tableCol);
                cell.text = sheet.text(r, mapped[m].first);
                cell.back = clrRejected;
                dated = true;
                continue;
            }
            const double v = contentOf(sheet, r, mapped[m].first);
            if (v == 0) continue;
            Cell& cell = iGrid.cell(row, tableCol);
            cell.text = hundredthsText(v);  // as setValue writes it
            if (ranged[m] && !(v >= 0 && v <= 100)) {
                cell.back = clrRejected;
                outOfRange = true;
            } else if (!(v >= 0 && v <= kLargestImportedValue)) {
                cell.back = clrRejected;
                beyondLimit = true;
            }
        }
        if (has건물) {
            const double dm = tableValue(iGrid.text(row, col건물));
            if (dm > 0) {
                const double moisture = roundHundredths(100 - dm);
                if (moisture == 0)
                    iGrid.setText(row, col수분, "");
                else
                    iGrid.cell(row, col수분).text = hundredthsText(moisture);
            }
        }
        if (scrollTo) scrollTo(row);
        if (r % 10 == 0) {
            if (fitNameColumns) fitNameColumns();
            messages_.processEvents();
        }
    }
    if (outOfRange && !beyondLimit && !dated && !longNames) {
        messages_.show(
            "영양소 함량이 0~100% 범위를 벗어나는 자료가 있습니다(노란색).\n영양소 함량을 수정 후 다시 "
            "가져오기 하십시오.",
            Icon::Warning);
        return false;
    }
    std::string problems;
    if (longNames)
        problems += "원료구분이나 원료명이 " + std::to_string(kNameMaxBytes) + "바이트(한글 " +
                    std::to_string(kNameMaxBytes / 2) + "자)보다 긴 자료가 있습니다(노란색).\n";
    if (outOfRange) problems += "영양소 함량이 0~100% 범위를 벗어나는 자료가 있습니다(노란색).\n";
    if (beyondLimit) problems += kMsgBeyondLimit + std::string("\n");
    if (dated) problems += "영양소 칸에 날짜가 들어 있는 자료가 있습니다(노란색).\n";
    if (!problems.empty()) {
        messages_.show(problems + "노란색 칸을 수정 후 다시 가져오기 하십시오.", Icon::Warning);
        return false;
    }
    return true;
}

CompositionImport::Removal CompositionImport::removal() const {
    auto folded = [](std::string text) {
        for (char& c : text)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return text;
    };
    std::set<std::string> kept;
    for (int r = 1; r < iGrid.rows(); ++r) kept.insert(folded(iGrid.text(r, impcol::원료명)));
    std::set<std::string> used;
    SQLite::Database& db = farm_.db();
    {
        SQLite::Statement q(db, "select distinct 원료명 from 원료선택");
        while (q.executeStep()) used.insert(folded(q.getColumn(0).getString()));
    }
    Removal out;
    SQLite::Statement q(db, "select 원료명 from 원료명");
    while (q.executeStep()) {
        const std::string name = folded(q.getColumn(0).getString());
        if (kept.count(name)) continue;
        ++out.count;
        if (used.count(name)) ++out.inUse;
    }
    return out;
}

bool CompositionImport::confirmReplace() {
    if (!farm_.isOpen() || dataRows() == 0) return true;  // the replacement refuses on its own
    // A table the replacement will refuse (a category not known, a name twice) is refused
    // without a question first.
    const auto& categories = ingredientCategories();
    std::set<std::string> names;
    for (int r = 1; r < iGrid.rows(); ++r) {
        if (std::find(categories.begin(), categories.end(), iGrid.text(r, impcol::원료구분)) ==
            categories.end())
            return true;
        std::string name = iGrid.text(r, impcol::원료명);
        for (char& c : name)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (!names.insert(name).second) return true;
    }
    Removal r;
    try {
        r = removal();
    } catch (const std::exception& e) {
        messages_.show(std::string(kSaveError) + e.what(), Icon::Warning);
        return false;
    }
    if (r.count == 0) return true;
    std::string question = "가져오기를 하면 농장의 원료 목록 전체가 이 엑셀 파일의 원료 " +
                           std::to_string(dataRows()) + "개로 바뀝니다.\n엑셀 파일에 없는 원료 " +
                           std::to_string(r.count) + "개가 원료 목록에서 삭제됩니다";
    if (r.inUse > 0)
        question += ". 그 가운데 " + std::to_string(r.inUse) +
                    "개는 축군에서 쓰고 있습니다(원료선택).\n그 축군들은 축군에 저장된 성분과 단가로 계속 "
                    "계산합니다";
    question += ".\n\n가져오기를 계속하시겠습니까?";
    return messages_.ask(question, Buttons::YesNo, Answer::No, Icon::Question) == Answer::Yes;
}

void CompositionImport::markRows(int col, const std::string& text) {
    int last = -1;
    // The file compares names as its NOCASE collation does: "Corn" repeats "CORN".
    for (int r = 1; r < iGrid.rows(); ++r)
        if (const std::string& t = iGrid.text(r, col); !nocaseLess(t, text) && !nocaseLess(text, t)) {
            for (int c = 0; c < iGrid.cols(); ++c) iGrid.cell(r, c).back = clrRejected;
            last = r;
        }
    if (last > 0 && scrollTo) scrollTo(last);
}

bool CompositionImport::replace원료성분표() {
    if (!farm_.isOpen()) {
        messages_.show("열려있는 자료파일이 없습니다.", Icon::Warning);
        return false;
    }
    // A workbook without any ingredient would leave the farm without its library.
    if (dataRows() == 0) {
        messages_.show(
            "원료성분표 자료파일에 가져올 원료가 없습니다.\n농장의 원료성분표는 바꾸지 않았습니다.",
            Icon::Warning);
        return false;
    }
    SQLite::Database& db = farm_.db();
    std::string repeated;
    Removal removing;
    try {
        NestedChange transaction(db);
        removing = removal();
        db.exec("delete from 원료명");
        db.exec("delete from 원료성분표");

        const auto& categories = ingredientCategories();
        for (int r = 1; r < iGrid.rows(); ++r) {
            const std::string& category = iGrid.text(r, impcol::원료구분);
            if (std::find(categories.begin(), categories.end(), category) == categories.end()) {
                markRows(impcol::원료구분, category);
                messages_.show(
                    "원료구분 (" + category + ") 이 틀립니다.\n원료구분을 수정 후 다시 가져오기 하십시오.",
                    Icon::Warning);
                return false;  // the transaction rolls back
            }
        }

        // The texts stay in the table while the statements run: bound without copies. The
        // contents go in after the names, many rows per statement.
        SQLite::Statement addName(db, "INSERT INTO 원료명 (원료구분, 원료명) VALUES (?, ?)");
        ValueInserter addValues(db);
        const auto& list = importNutrients();
        for (int r = 1; r < iGrid.rows(); ++r) {
            const std::string& name = iGrid.text(r, impcol::원료명);
            addName.bindNoCopy(1, iGrid.text(r, impcol::원료구분));
            addName.bindNoCopy(2, name);
            try {
                addName.exec();
            } catch (const SQLite::Exception& e) {
                if (isRepeatedKey(e)) repeated = name;
                throw;
            }
            addName.reset();
            for (int c = impcol::firstNutrient; c < impcol::count; ++c) {
                const double v = tableValue(iGrid.text(r, c));
                if (v == 0) continue;
                addValues.add(name, list[static_cast<size_t>(c - impcol::firstNutrient)].name, v);
            }
        }
        addValues.insertAll();
        transaction.commit();
    } catch (const std::exception& e) {
        if (!repeated.empty()) {
            markRows(impcol::원료명, repeated);
            messages_.show(
                "원료명 (" + repeated + ") 이 중복됩니다.\n원료명을 수정 후 다시 가져오기 하십시오.",
                Icon::Warning);
        } else {
            messages_.show(std::string(kSaveError) + e.what(), Icon::Warning);
        }
        return false;
    }
    replaced = true;
    removed = removing;
    return true;
}

bool CompositionImport::save_원료성분표_LIB() { return save_원료성분표_LIB(standardLibraryPath()); }

bool CompositionImport::save_원료성분표_LIB(const std::string& libraryPath) {
    const fs::path library(libraryPath);
    const fs::path backup = library.parent_path() / kStandardLibraryBackupName;
    std::error_code ec;
    fs::create_directories(library.parent_path(), ec);  // a failure shows up below

    bool movedAway = false;
    if (fs::exists(library, ec)) {
        fs::remove(backup, ec);
        if (fs::exists(backup, ec)) {
            messages_.show("기존 자료파일 백업(" + backup.string() + ")을 삭제할 수 없습니다.",
                           Icon::Warning);
        } else {
            fs::rename(library, backup, ec);
            if (ec) {
                messages_.show(ec.message(), Icon::Warning);
                return false;
            }
            movedAway = true;
        }
    }
    // A failed write must not leave a broken library behind: new farms take their
    // ingredients from it. The previous library comes back from its backup.
    auto restore = [&] {
        std::error_code ignored;
        fs::remove(library, ignored);
        if (movedAway) fs::rename(backup, library, ignored);
    };

    std::unique_ptr<SQLite::Database> db;
    try {
        if (fs::exists(library, ec))
            throw std::runtime_error(std::make_error_code(std::errc::file_exists).message());
        db = std::make_unique<SQLite::Database>(libraryPath, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        db->exec("PRAGMA journal_mode = DELETE");
    } catch (const std::exception& e) {
        messages_.show("자료파일 " + libraryPath + "를 생성할 수 없습니다.\n" + e.what(), Icon::None);
        if (movedAway) {
            db.reset();
            restore();
        }
        return false;
    }
    try {
        NestedChange transaction(*db);
        ScriptedMessages tableMessages;
        if (!(create_원료구분(*db, tableMessages) && create_원료명(*db, tableMessages) &&
              create_영양소명(*db, tableMessages) && create_원료성분표(*db, tableMessages)))
            throw std::runtime_error(tableMessages.lastText());
        SQLite::Statement addName(*db, "INSERT INTO 원료명 (원료구분, 원료명) VALUES (?, ?)");
        SQLite::Statement addValue(*db, "INSERT INTO 원료성분표 (원료명, 영양소명, 함량) VALUES (?, ?, ?)");
        const auto& list = importNutrients();
        for (int r = 1; r < iGrid.rows(); ++r) {
            const std::string& name = iGrid.text(r, impcol::원료명);
            addName.bind(1, iGrid.text(r, impcol::원료구분));
            addName.bind(2, name);
            addName.exec();
            addName.reset();
            for (int c = impcol::firstNutrient; c < impcol::count; ++c) {
                const double v = iGrid.value(r, c);
                if (v == 0) continue;
                addValue.bind(1, name);
                addValue.bind(2, list[static_cast<size_t>(c - impcol::firstNutrient)].name);
                addValue.bind(3, R(v, 2));
                addValue.exec();
                addValue.reset();
            }
        }
        transaction.commit();
    } catch (const std::exception& e) {
        messages_.show(std::string(kSaveError) + e.what(), Icon::Warning);
        db.reset();
        restore();
        return false;
    }
    return true;
}

}  // namespace ruvanta
