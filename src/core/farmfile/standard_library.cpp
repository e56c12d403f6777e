/*
 * Builds the standard ingredient library and puts it in place. readFeedFacts turns the feed facts
 * CSV into LibraryIngredient rows. applyPrices and applyCompositionGaps then add prices and fill
 * missing values from two more CSV tables, both read by readCsvTable. writeStandardLibrary stores
 * the rows in a new SQLite file through createLibraryFile and then fillLibrary. Each row keeps its
 * values in nutrientOrder, and 수분 is derived again whenever 건물 is set. locateShippedLibrary and
 * installStandardLibrary copy a shipped library into the data folder when none is there yet.
 */
#include "farmfile/standard_library.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <system_error>

#include "farmfile/engine_errors.h"
#include "farmfile/pending_changes.h"
#include "farmfile/schema.h"
#include "shell/numbers.h"
#include "shell/paths.h"
#include "shell/scripted_messages.h"

namespace fs = std::filesystem;

namespace ruvanta {
namespace {

// Feed facts columns and the nutrients (영양소명 rows) they fill. 수분 has no column: it is
// 100 - 건물.
const std::vector<std::pair<std::string, std::string>>& factColumns() {
    // 단가 is listed so the feed facts may carry a price, but applyCompositionGaps refuses it as a
    // gap field.
    static const std::vector<std::pair<std::string, std::string>> columns = {
        {"price_won_per_kg", "단가"}, {"dm_pct_asfed", "건물"}, {"tdn_pct_dm", "TDN"},
        {"cp_pct_dm", "조단백"},      {"ee_pct_dm", "조지방"},  {"ash_pct_dm", "조회분"},
        {"cf_pct_dm", "조섬유"},      {"ndf_pct_dm", "NDF"},    {"adf_pct_dm", "ADF"},
        {"ca_pct_dm", "칼슘"},        {"p_pct_dm", "인"}};
    return columns;
}

// Nutrients in their display order (the 영양소명 seed rows).
const std::vector<std::string>& nutrientOrder() {
    static const std::vector<std::string> order = {"단가",   "건물",   "수분", "TDN", "조단백", "조지방",
                                                   "조회분", "조섬유", "NDF",  "ADF", "칼슘",   "인"};
    return order;
}

// One CSV record (RFC 4180 quoting) from a line; false when a quote is left open.
bool splitCsv(const std::string& line, std::vector<std::string>& cells) {
    // A quote opens quoting wherever it appears, even in the middle of a cell. Inside quotes a
    // doubled quote gives one quote. For example, a,"b,""c""" gives the cells a and b,"c".
    cells.clear();
    std::string cell;
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                cell += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            cells.push_back(cell);
            cell.clear();
        } else {
            cell += c;
        }
    }
    // The last cell is always pushed, so an empty line yields one empty cell rather than none.
    cells.push_back(cell);
    // The cells gathered so far are still filled in when false is returned, and callers may keep
    // reading into the same record.
    return !quoted;
}

// A whole CSV table: its header cells and its records (blank lines skipped). On a
// malformed file returns false with the reason, naming the file and line, in `error`.
struct CsvTable {
    std::vector<std::string> header;
    std::vector<std::pair<int, std::vector<std::string>>> records;  // line number, cells
    // Returns the first header cell that equals the name exactly, or -1 when there is none.
    int column(const std::string& name) const {
        for (int i = 0; i < static_cast<int>(header.size()); ++i)
            if (header[static_cast<size_t>(i)] == name) return i;
        return -1;
    }
};

// Unlike readFeedFacts, this reader lets a quoted cell span lines, and it trims every header and
// record cell.
bool readCsvTable(const std::string& csvPath, CsvTable& table, std::string& error) {
    std::ifstream in(csvPath, std::ios::binary);
    if (!in) {
        error = csvPath + ": 파일을 열 수 없습니다.";
        return false;
    }
    std::string line;
    if (!std::getline(in, line)) {
        error = csvPath + ": 머리글 행이 없습니다.";
        return false;
    }
    // A UTF-8 byte order mark is stripped only from the header line.
    if (line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);  // byte order mark
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The result is ignored, so an open quote in the header is not refused.
    splitCsv(line, table.header);
    for (auto& h : table.header) h = trim(h);
    int lineNo = 1;
    std::string record;
    int recordLine = 0;
    std::vector<std::string> cells;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A quoted cell may hold a line break: the record goes on in the next line.
        if (record.empty()) {
            // Blank lines are skipped only between records. Inside an open quote they become part
            // of the cell.
            if (trim(line).empty()) continue;
            recordLine = lineNo;
            record = line;
        } else {
            record += "\n" + line;
        }
        if (!splitCsv(record, cells)) continue;
        for (auto& c : cells) c = trim(c);
        table.records.emplace_back(recordLine, cells);
        record.clear();
    }
    // End of file inside an open record is reported at the line where that record began.
    if (!record.empty()) {
        error = csvPath + ":" + std::to_string(recordLine) + ": 따옴표가 닫히지 않았습니다.";
        return false;
    }
    return true;
}

// Sets one value of an ingredient, keeping the display order; 수분 follows 건물.
void setValue(LibraryIngredient& row, const std::string& nutrient, double value) {
    // The row is rebuilt through a map, so a name outside nutrientOrder would be dropped. Any
    // pointer from findValue into this row becomes invalid after the call.
    std::map<std::string, double> values(row.values.begin(), row.values.end());
    values[nutrient] = value;
    // For example, 건물 88 sets 수분 to R(12, 2).
    if (nutrient == "건물") values["수분"] = R(100 - value, 2);
    row.values.clear();
    for (const auto& n : nutrientOrder())
        if (auto v = values.find(n); v != values.end()) row.values.emplace_back(n, v->second);
}

// The first entry with that nutrient, or null when the row has no value for it.
const double* findValue(const LibraryIngredient& row, const std::string& nutrient) {
    for (const auto& [n, v] : row.values)
        if (n == nutrient) return &v;
    return nullptr;
}

// A linear search by exact name that returns the first match, or null when there is none.
LibraryIngredient* findIngredient(std::vector<LibraryIngredient>& rows, const std::string& name) {
    for (auto& r : rows)
        if (r.name == name) return &r;
    return nullptr;
}

// The libraries this installation ships, first found wins.
std::vector<std::string> shippedCandidates() {
    // The folders are tried in this order: the install data folder, the sibling share/ruvanta,
    // then the compiled-in build and install folders. Duplicates are not removed.
    std::vector<std::string> folders;
    if (!installDataFolder().empty()) {
        folders.push_back(installDataFolder());
        // An installed program: PREFIX/bin beside PREFIX/share/ruvanta, wherever the prefix is.
        folders.push_back((fs::path(installDataFolder()).parent_path() / "share" / "ruvanta").string());
    }
#ifdef RUVANTA_BUILD_DATA_DIR
    folders.push_back(RUVANTA_BUILD_DATA_DIR);
#endif
#ifdef RUVANTA_INSTALL_DATA_DIR
    folders.push_back(RUVANTA_INSTALL_DATA_DIR);
#endif
    std::vector<std::string> out;
    // Each folder is joined with kStandardLibraryName.
    for (const auto& f : folders) out.push_back((fs::path(f) / kStandardLibraryName).string());
    return out;
}

}  // namespace

// Only builds the path and does not check that the file exists.
std::string standardLibraryPath() { return (fs::path(dataFolder()) / kStandardLibraryName).string(); }

// Each record must fit on one line here: an open quote at the end of a line is refused instead of
// continued.
std::optional<std::vector<LibraryIngredient>> readFeedFacts(const std::string& csvPath, std::string& error) {
    std::ifstream in(csvPath, std::ios::binary);
    if (!in) {
        error = csvPath + ": 파일을 열 수 없습니다.";
        return std::nullopt;
    }
    std::string line;
    std::vector<std::string> cells;
    if (!std::getline(in, line)) {
        error = csvPath + ": 머리글 행이 없습니다.";
        return std::nullopt;
    }
    if (line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);  // byte order mark
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // As in readCsvTable, an open quote in the header is ignored.
    splitCsv(line, cells);

    int categoryCol = -1, nameCol = -1;
    std::vector<std::pair<int, std::string>> valueCols;  // CSV column -> nutrient
    // For a repeated category or name header, the last column wins. A repeated value column is
    // read twice, and the later one overwrites the value.
    for (int i = 0; i < static_cast<int>(cells.size()); ++i) {
        const std::string h = trim(cells[i]);
        if (h == "category") {
            categoryCol = i;
        } else if (h == "name") {
            nameCol = i;
        } else if (h == "source") {
            continue;
        } else {
            auto it = std::find_if(factColumns().begin(), factColumns().end(),
                                   [&](const auto& c) { return c.first == h; });
            if (it == factColumns().end()) {
                error = csvPath + ": 알 수 없는 열(" + h + ")이 있습니다.";
                return std::nullopt;
            }
            valueCols.emplace_back(i, it->second);
        }
    }
    if (categoryCol < 0 || nameCol < 0) {
        error = csvPath + ": category 열과 name 열이 있어야 합니다.";
        return std::nullopt;
    }

    // Category is checked against ingredientCategories by exact text.
    const auto& categories = ingredientCategories();
    std::vector<LibraryIngredient> rows;
    std::set<std::string> names;
    int lineNo = 1;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Whitespace-only lines are skipped but still counted, so the line numbers in messages
        // match the file.
        if (trim(line).empty()) continue;
        const std::string where = csvPath + ":" + std::to_string(lineNo) + ": ";
        if (!splitCsv(line, cells)) {
            error = where + "따옴표가 닫히지 않았습니다.";
            return std::nullopt;
        }
        // A record shorter than the header reads its missing trailing cells as empty.
        auto cell = [&](int i) { return i < static_cast<int>(cells.size()) ? trim(cells[i]) : ""; };
        LibraryIngredient row;
        row.category = cell(categoryCol);
        row.name = cell(nameCol);
        // An empty name is refused before the category is checked, so a row with both faults
        // reports the name.
        if (row.name.empty()) {
            error = where + "원료명이 비어 있습니다.";
            return std::nullopt;
        }
        if (std::find(categories.begin(), categories.end(), row.category) == categories.end()) {
            error = where + "원료구분(" + row.category + ")이 틀립니다.";
            return std::nullopt;
        }
        // Names must be unique by exact text across the whole file.
        if (!names.insert(row.name).second) {
            error = where + "원료명(" + row.name + ")이 중복됩니다.";
            return std::nullopt;
        }
        std::map<std::string, double> values;
        for (const auto& [col, nutrient] : valueCols) {
            const std::string text = cell(col);
            if (text.empty()) continue;  // no source value: the cell stays empty
            const std::optional<double> v = parseNumber(text);
            if (!v) {
                error = where + nutrient + " 값(" + text + ")이 숫자가 아닙니다.";
                return std::nullopt;
            }
            values[nutrient] = R(*v, 2);
        }
        // 수분 is derived only after all columns are read, so the column order in the CSV does not
        // matter.
        if (auto dm = values.find("건물"); dm != values.end()) values["수분"] = R(100 - dm->second, 2);
        for (const auto& n : nutrientOrder())
            if (auto v = values.find(n); v != values.end()) row.values.emplace_back(n, v->second);
        rows.push_back(std::move(row));
    }
    return rows;
}

// The rows must come from readFeedFacts first. Every listed name must exist there, and every row
// must end up priced.
bool applyPrices(std::vector<LibraryIngredient>& rows, const std::string& csvPath, std::string& error) {
    CsvTable table;
    if (!readCsvTable(csvPath, table, error)) return false;
    const int nameCol = table.column("원료명"), priceCol = table.column("price_won_per_kg_asfed");
    if (nameCol < 0 || priceCol < 0) {
        error = csvPath + ": 원료명 열과 price_won_per_kg_asfed 열이 있어야 합니다.";
        return false;
    }
    std::set<std::string> priced;
    for (const auto& [lineNo, cells] : table.records) {
        const std::string where = csvPath + ":" + std::to_string(lineNo) + ": ";
        const auto& rowCells = cells;  // a structured binding cannot be captured by clang 14
        auto cell = [&](int i) {
            return i < static_cast<int>(rowCells.size()) ? rowCells[static_cast<size_t>(i)] : "";
        };
        // A record shorter than the header yields empty text for a missing cell, which then fails
        // as an unknown name or a non-number.
        const std::string name = cell(nameCol), text = cell(priceCol);
        // An unknown name is reported before a duplicate, so a repeated unknown name fails on its
        // first line.
        LibraryIngredient* row = findIngredient(rows, name);
        if (!row) {
            error = where + "원료명(" + name + ")이 원료 목록에 없습니다.";
            return false;
        }
        if (!priced.insert(name).second) {
            error = where + "원료명(" + name + ")이 중복됩니다.";
            return false;
        }
        const std::optional<double> price = parseNumber(text);
        // A negative price gets the same message as text that is not a number.
        if (!price || *price < 0) {
            error = where + "단가 값(" + text + ")이 숫자가 아닙니다.";
            return false;
        }
        setValue(*row, "단가", R(*price, 2));
    }
    // The completeness check runs only after every record has been applied. With no rows and no
    // records it succeeds.
    for (const auto& r : rows)
        if (!priced.count(r.name)) {
            error = csvPath + ": 원료(" + r.name + ")의 단가가 없습니다.";
            return false;
        }
    return true;
}

// Unlike applyPrices, this does not require every ingredient to appear, and one ingredient may
// have many gap records.
bool applyCompositionGaps(std::vector<LibraryIngredient>& rows, const std::string& csvPath,
                          std::string& error) {
    CsvTable table;
    if (!readCsvTable(csvPath, table, error)) return false;
    const int nameCol = table.column("원료명"), fieldCol = table.column("field"),
              valueCol = table.column("value");
    if (nameCol < 0 || fieldCol < 0 || valueCol < 0) {
        error = csvPath + ": 원료명, field, value 열이 있어야 합니다.";
        return false;
    }
    for (const auto& [lineNo, cells] : table.records) {
        const std::string where = csvPath + ":" + std::to_string(lineNo) + ": ";
        const auto& rowCells = cells;  // a structured binding cannot be captured by clang 14
        auto cell = [&](int i) {
            return i < static_cast<int>(rowCells.size()) ? rowCells[static_cast<size_t>(i)] : "";
        };
        const std::string name = cell(nameCol), field = cell(fieldCol), text = cell(valueCol);
        LibraryIngredient* row = findIngredient(rows, name);
        if (!row) {
            error = where + "원료명(" + name + ")이 원료 목록에 없습니다.";
            return false;
        }
        auto it = std::find_if(factColumns().begin(), factColumns().end(),
                               [&](const auto& c) { return c.first == field; });
        // 단가 is refused so that prices come only from applyPrices.
        if (it == factColumns().end() || it->second == "단가") {
            error = where + "알 수 없는 항목(" + field + ")입니다.";
            return false;
        }
        const std::optional<double> given = parseNumber(text);
        if (!given) {
            error = where + it->second + " 값(" + text + ")이 숫자가 아닙니다.";
            return false;
        }
        const double value = R(*given, 2);
        // The comparison uses the rounded gap value with exact equality. For example, facts 건물
        // 88.5 and gap 88.50 match and are skipped, while 88.6 is refused.
        if (const double* held = findValue(*row, it->second)) {
            if (*held != value) {
                error = where + name + "의 " + it->second + " 값이 이미 있습니다.";
                return false;
            }
            continue;
        }
        // Filling 건물 also fills 수분 through setValue.
        setValue(*row, it->second, value);
    }
    return true;
}

// Any file at the path is removed first, and the error code is ignored. The exists check right
// after catches a file that could not be removed.
bool writeStandardLibrary(const std::string& path, const std::vector<LibraryIngredient>& rows,
                          std::string& error) {
    std::error_code ec;
    fs::remove(fs::path(path), ec);
    if (fs::exists(fs::path(path), ec)) {
        error = path + ": " + std::make_error_code(std::errc::file_exists).message();
        return false;
    }
    try {
        // The database closes when db leaves the try block, before the function returns.
        const auto db = createLibraryFile(path);
        fillLibrary(*db, rows);
    } catch (const LibraryTablesError& e) {
        error = e.what();
        return false;
    } catch (const std::exception& e) {
        error = path + ": " + engineErrorText(e);
        return false;
    }
    return true;
}

// An error from the exists check counts as absent, so the open below decides.
std::unique_ptr<SQLite::Database> createLibraryFile(const std::string& path) {
    std::error_code ec;
    if (fs::exists(fs::path(path), ec))
        throw std::runtime_error(std::make_error_code(std::errc::file_exists).message());
    auto db = std::make_unique<SQLite::Database>(path, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    // The DELETE journal mode leaves no write-ahead log beside the database, so the library stays
    // a single file that can be copied.
    db->exec("PRAGMA journal_mode = DELETE");
    return db;
}

void fillLibrary(SQLite::Database& db, const std::vector<LibraryIngredient>& rows) {
    // The ingredients become permanent only at the commit at the end. An exception from any insert
    // leaves that commit unreached.
    PendingChanges library(db);
    ScriptedMessages messages;
    // The && chain stops at the first table that fails, so the later tables are not attempted and
    // lastText holds that failure's message.
    if (!(create_원료구분(db, messages) && create_원료명(db, messages) && create_영양소명(db, messages) &&
          create_원료성분표(db, messages)))
        throw LibraryTablesError(messages.lastText());
    // Both statements are prepared once and reused. Each ingredient gives one 원료명 row and one
    // 원료성분표 row per value it holds.
    SQLite::Statement addName(db, "INSERT INTO 원료명 (원료구분, 원료명) VALUES (?, ?)");
    SQLite::Statement addValue(db, "INSERT INTO 원료성분표 (원료명, 영양소명, 함량) VALUES (?, ?, ?)");
    for (const auto& row : rows) {
        addName.bind(1, row.category);
        addName.bind(2, row.name);
        addName.exec();
        // The reset is needed before the same statement can be bound and run again for the next
        // row.
        addName.reset();
        for (const auto& [nutrient, value] : row.values) {
            addValue.bind(1, row.name);
            addValue.bind(2, nutrient);
            addValue.bind(3, value);
            addValue.exec();
            addValue.reset();
        }
    }
    library.commit();
}

std::string locateShippedLibrary() {
    for (const auto& candidate : shippedCandidates()) {
        std::error_code ec;
        // A filesystem error is treated as not found, and the search goes on to the next
        // candidate.
        if (fs::is_regular_file(fs::path(candidate), ec)) return candidate;
    }
    return {};
}

bool installStandardLibrary() {
    const std::string target = standardLibraryPath();
    std::error_code ec;
    // Anything already at the target, even a file that is not a library, counts as in place and is
    // never overwritten.
    if (fs::exists(fs::path(target), ec)) return true;
    const std::string shipped = locateShippedLibrary();
    if (shipped.empty()) return false;
    // The copy does not create the data folder, so a missing folder ends in false.
    fs::copy_file(fs::path(shipped), fs::path(target), ec);
    return !ec;
}

}  // namespace ruvanta
