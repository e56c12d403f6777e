// The standard ingredient library: the one built from the feed facts, the reading of a
// facts table, and its installation into the user's Data folder.
#include "farmfile/standard_library.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "farm_test_support.h"
#include "shell/numbers.h"

namespace fs = std::filesystem;

namespace ruvanta {
namespace {

using test::column;
using test::countRows;

// One record of a CSV file whose quoted cells may hold commas (not line breaks).
std::vector<std::string> csvCells(const std::string& line) {
    // Starts with one empty cell, so an empty line gives {""}. A '\r' is dropped anywhere, which
    // lets CRLF lines work. Trace for a,"b,""c""": the cells are "a" and b,"c" — the comma inside
    // quotes stays, and each doubled quote becomes one quote.
    std::vector<std::string> cells(1);
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // Checked before the plain toggle, so a "" inside quotes adds one quote instead of closing
        // and reopening the quoted part.
        if (c == '"' && quoted && i + 1 < line.size() && line[i + 1] == '"') {
            cells.back() += '"';
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            cells.emplace_back();
        } else if (c != '\r') {
            cells.back() += c;
        }
    }
    return cells;
}

// The built library compared, cell by cell, with the facts, the prices and the filled gaps
// it was built from: every price from the price table, every fact kept, every gap filled.
TEST(BuiltLibrary, HoldsEveryFactPriceAndFilledGapAndNothingElse) {
    SQLite::Database lib(RUVANTA_STD_LIBRARY);
    std::ifstream in(RUVANTA_FEED_FACTS);
    std::string line;
    // Skips the header line. The cell positions used below follow `kHeader`: category, name,
    // price, nine facts, source.
    std::getline(in, line);
    const std::vector<std::string> nutrients = {"단가",   "건물", "TDN", "조단백", "조지방", "조회분",
                                                "조섬유", "NDF",  "ADF", "칼슘",   "인"};
    std::map<std::pair<std::string, std::string>, double> expected;
    std::vector<std::string> names;
    while (std::getline(in, line)) {
        std::vector<std::string> cells = csvCells(line);
        // Padding to 14 cells lets a short row be indexed up to `cells[13]` without going out of
        // range.
        cells.resize(14);
        names.push_back(cells[1]);
        SQLite::Statement cat(lib, "SELECT 원료구분 FROM 원료명 WHERE 원료명 = ?");
        cat.bind(1, cells[1]);
        ASSERT_TRUE(cat.executeStep()) << cells[1];
        EXPECT_EQ(cat.getColumn(0).getString(), cells[0]);
        // `nutrients[i]` sits in `cells[2 + i]`, so i = 1 is the dry-matter column `cells[3]`. An
        // empty cell adds nothing, so a missing fact must stay missing in the library.
        for (size_t i = 1; i < nutrients.size(); ++i)  // 단가 comes from the price table
            if (!cells[2 + i].empty())
                expected[{cells[1], nutrients[i]}] = parseNumber(cells[2 + i]).value_or(0);
    }
    // The library's ingredients must appear in the same order as the facts rows.
    EXPECT_EQ(column(lib, "SELECT 원료명 FROM 원료명 ORDER BY rowid"), names);

    std::ifstream prices(RUVANTA_FEED_PRICES);
    std::getline(prices, line);
    int priceRows = 0;
    while (std::getline(prices, line)) {
        const auto cells = csvCells(line);
        // The price table overrides any price in the facts. Its first cell is the name and its
        // second the price.
        expected[{cells[0], "단가"}] = parseNumber(cells[1]).value_or(0);
        ++priceRows;
    }
    // 78 price rows, the same count as the library's ingredients in the next test.
    EXPECT_EQ(priceRows, 78);

    // Maps gap-file field names to nutrient names. There is no entry for crude fiber, so a gap
    // naming it fails the ASSERT below.
    const std::map<std::string, std::string> fields = {
        {"dm_pct_asfed", "건물"}, {"tdn_pct_dm", "TDN"},    {"cp_pct_dm", "조단백"},
        {"ee_pct_dm", "조지방"},  {"ash_pct_dm", "조회분"}, {"ndf_pct_dm", "NDF"},
        {"adf_pct_dm", "ADF"},    {"ca_pct_dm", "칼슘"},    {"p_pct_dm", "인"}};
    std::ifstream gaps(RUVANTA_COMPOSITION_GAPS);
    std::getline(gaps, line);
    while (std::getline(gaps, line)) {
        const auto cells = csvCells(line);
        ASSERT_TRUE(fields.count(cells[1])) << line;
        const auto key = std::make_pair(cells[0], fields.at(cells[1]));
        // A gap never replaces a fact; it may repeat one (볏짚 TDN).
        if (auto held = expected.find(key); held != expected.end()) {
            EXPECT_EQ(held->second, parseNumber(cells[2]).value_or(0)) << line;
        }
        // The gap value is stored even when it repeats a fact. It counts once, since the map key
        // is the same.
        expected[key] = parseNumber(cells[2]).value_or(0);
    }
    // Moisture is expected only where a dry-matter value exists, as `R(100 - dry matter, 2)`; 볏짚's
    // 88 gives 12.
    for (const auto& name : names)
        if (auto dm = expected.find({name, "건물"}); dm != expected.end())
            expected[{name, "수분"}] = R(100 - dm->second, 2);

    std::map<std::pair<std::string, std::string>, double> stored;
    SQLite::Statement q(lib, "SELECT 원료명, 영양소명, 함량 FROM 원료성분표");
    while (q.executeStep())
        stored[{q.getColumn(0).getString(), q.getColumn(1).getString()}] = q.getColumn(2).getDouble();
    // Comparing whole maps also fails on any extra or missing (ingredient, nutrient) pair.
    EXPECT_EQ(stored, expected);
    // The roughage of Korean farms now has what a ration needs.
    EXPECT_EQ(stored[std::make_pair(std::string("볏짚"), std::string("건물"))], 88);
    EXPECT_EQ(stored[std::make_pair(std::string("볏짚"), std::string("단가"))], 215);
}

TEST(BuiltLibrary, HasTheFarmLayoutAndTheSeedIngredientsWhereTheyBelong) {
    SQLite::Database lib(RUVANTA_STD_LIBRARY);
    // The library holds only the four ingredient tables, listed in the order their rows were added
    // to `sqlite_master`.
    EXPECT_EQ(column(lib, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid"),
              (std::vector<std::string>{"원료구분", "원료명", "영양소명", "원료성분표"}));
    EXPECT_EQ(countRows(lib, "SELECT count(*) FROM 원료구분"), 4);
    EXPECT_EQ(countRows(lib, "SELECT count(*) FROM 영양소명"), 12);
    EXPECT_EQ(countRows(lib, "SELECT count(*) FROM 원료명"), 78);
    EXPECT_EQ(column(lib, "SELECT 원료구분 FROM 원료명 WHERE 원료명 IN ('인산칼슘(DCP)', '석회석', '물')"),
              (std::vector<std::string>{"보충사료", "보충사료", "보충사료"}));
    EXPECT_EQ(column(lib,
                     "SELECT 영양소명 || '=' || 함량 FROM 원료성분표 WHERE 원료명 = '물' "
                     "AND 영양소명 IN ('건물', '수분') ORDER BY 1"),
              (std::vector<std::string>{"건물=0.0", "수분=100.0"}));
    // Every ingredient has a price and a dry-matter value (and so its moisture).
    EXPECT_EQ(countRows(lib, "SELECT count(*) FROM 원료성분표 WHERE 영양소명 = '단가'"), 78);
    EXPECT_EQ(countRows(lib, "SELECT count(*) FROM 원료성분표 WHERE 영양소명 = '수분'"), 78);
    // Every category and nutrient used is one the farm file knows.
    EXPECT_EQ(
        countRows(lib, "SELECT count(*) FROM 원료명 WHERE 원료구분 NOT IN (SELECT 원료구분 FROM 원료구분)"),
        0);
    EXPECT_EQ(
        countRows(lib,
                  "SELECT count(*) FROM 원료성분표 WHERE 영양소명 NOT IN (SELECT 영양소명 FROM 영양소명)"),
        0);
    // "delete" is the rollback-journal mode, so the shipped library does not rely on write-ahead
    // log files beside it.
    EXPECT_EQ(column(lib, "PRAGMA journal_mode"), std::vector<std::string>{"delete"});
}

class FeedFactsTest : public test::TempFolderTest {
protected:
    // Writes `text` to facts.csv in the temporary folder, clears the error, and parses the file.
    // On failure it returns an empty optional, with `readFeedFacts` filling `error`.
    std::optional<std::vector<LibraryIngredient>> read(const std::string& text) {
        const std::string p = path("facts.csv");
        test::writeBytes(p, text);
        error.clear();
        return readFeedFacts(p, error);
    }
    std::string error;
};

// Ends in "\r\n". The refusal cases append rows that end in "\n" only.
const char* kHeader =
    "category,name,price_won_per_kg,dm_pct_asfed,tdn_pct_dm,cp_pct_dm,ee_pct_dm,ash_pct_dm,"
    "cf_pct_dm,ndf_pct_dm,adf_pct_dm,ca_pct_dm,p_pct_dm,source\r\n";

TEST_F(FeedFactsTest, ReadsQuotedCellsKeepsEmptyCellsEmptyAndDerivesMoisture) {
    // A leading UTF-8 byte order mark comes first. The header must still be recognized, which
    // means the first column name must not carry it.
    const auto rows = read(std::string("\xEF\xBB\xBF") + kHeader +
                           "농후사료,\"옥수수, 압편\",229.16,87.22,,8.46,,,,,,,,\"A,B\"\r\n"
                           "조사료,볏짚,,,44.79,,,,,,,,,X\r\n");
    ASSERT_TRUE(rows) << error;
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_EQ((*rows)[0].name, "옥수수, 압편");
    using V = std::vector<std::pair<std::string, double>>;
    // Only non-empty cells become values, in column order, with 수분 inserted after 건물: 100 - 87.22
    // = 12.78.
    EXPECT_EQ((*rows)[0].values, (V{{"단가", 229.16}, {"건물", 87.22}, {"수분", 12.78}, {"조단백", 8.46}}));
    // Without a dry-matter value, no 수분 is derived.
    EXPECT_EQ((*rows)[1].values, (V{{"TDN", 44.79}}));

    // And written as a library: one value row per value.
    const std::string lib = path("lib.std");
    ASSERT_TRUE(writeStandardLibrary(lib, *rows, error)) << error;
    SQLite::Database db(lib);
    // 5 rows: four values for the first ingredient and one for the second.
    EXPECT_EQ(countRows(db, "SELECT count(*) FROM 원료성분표"), 5);
    EXPECT_EQ(
        countRows(db, "SELECT count(*) FROM 원료명 WHERE 사용하한 = 0 AND 사용상한 = 0 AND 사용여부 = 0"), 2);
}

TEST_F(FeedFactsTest, RefusesAMalformedTableSayingWhere) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {std::string(kHeader) + "조 사료,볏짚,,,,,,,,,,,,X\n", ":2: 원료구분(조 사료)이 틀립니다."},
        {std::string(kHeader) + "조사료,볏짚,,,,,,,,,,,,X\n조사료,볏짚,,,,,,,,,,,,X\n",
         ":3: 원료명(볏짚)이 중복됩니다."},
        {std::string(kHeader) + "조사료,볏짚,,8O,,,,,,,,,,X\n", ":2: 건물 값(8O)이 숫자가 아닙니다."},
        {std::string(kHeader) + "조사료,,,,,,,,,,,,,X\n", ":2: 원료명이 비어 있습니다."},
        {"category,name,moisture\n", ": 알 수 없는 열(moisture)이 있습니다."},
        {"name,dm_pct_asfed\n", ": category 열과 name 열이 있어야 합니다."},
    };
    for (const auto& [text, message] : cases) {
        EXPECT_FALSE(read(text)) << message;
        EXPECT_EQ(error, path("facts.csv") + message);
    }
}

// Prices and gaps laid over two facts rows: a quoted note may hold commas and line breaks,
// a gap fills only an empty cell (moisture follows dry matter), and a table that does not
// match the facts is refused saying where.
TEST_F(FeedFactsTest, PricesAndGapsAreLaidOverTheFactsOrRefusedSayingWhere) {
    const std::string facts = std::string(kHeader) +
                              "농후사료,옥수수,229.16,87.22,87.61,,,,,,,,,A\n"
                              "조사료,볏짚,,,44.79,,,,,,,,,X\n";
    const std::string prices = path("prices.csv"), gaps = path("gaps.csv");
    // Writes both files, reads the facts, then applies prices and then gaps. The || skips the gaps
    // when the prices fail. Any failure returns an empty optional, with `error` set.
    auto run = [&](const std::string& priceText, const std::string& gapText) {
        test::writeBytes(prices, priceText);
        test::writeBytes(gaps, gapText);
        auto rows = read(facts);
        EXPECT_TRUE(rows) << error;
        if (!applyPrices(*rows, prices, error) || !applyCompositionGaps(*rows, gaps, error))
            return decltype(rows){};
        return rows;
    };
    const std::string priceHead = "원료명,price_won_per_kg_asfed,status,source,note\n";
    const std::string goodPrices =
        priceHead + "옥수수,380,derived,\"KREI, 2024\",\"CIF x 1.1\nmarkup\"\n볏짚,215,sourced,S,\n";
    const std::string gapHead = "원료명,field,value,unit,status,source,note\n";
    const std::string goodGaps =
        gapHead + "볏짚,dm_pct_asfed,88,% as fed,estimate,\"a, b\",\n볏짚,tdn_pct_dm,44.79,,sourced,,\n";

    const auto rows = run(goodPrices, goodGaps);
    ASSERT_TRUE(rows) << error;
    using V = std::vector<std::pair<std::string, double>>;
    // 옥수수's price goes from 229.16 to 380. For 볏짚, the gap fills 건물 = 88 and its 수분 follows as 12,
    // while the TDN gap equal to the fact (44.79) is accepted.
    EXPECT_EQ((*rows)[0].values, (V{{"단가", 380}, {"건물", 87.22}, {"수분", 12.78}, {"TDN", 87.61}}));
    EXPECT_EQ((*rows)[1].values, (V{{"단가", 215}, {"건물", 88}, {"수분", 12}, {"TDN", 44.79}}));

    const std::vector<std::tuple<std::string, std::string, std::string>> refused = {
        {priceHead + "옥수수,380,,,\n", goodGaps, prices + ": 원료(볏짚)의 단가가 없습니다."},
        {goodPrices + "보리,390,,,\n", goodGaps, prices + ":5: 원료명(보리)이 원료 목록에 없습니다."},
        {goodPrices + "볏짚,216,,,\n", goodGaps, prices + ":5: 원료명(볏짚)이 중복됩니다."},
        {priceHead + "옥수수,,,,\n볏짚,215,,,\n", goodGaps, prices + ":2: 단가 값()이 숫자가 아닙니다."},
        {goodPrices, gapHead + "볏짚,tdn_pct_dm,50,,,,\n", gaps + ":2: 볏짚의 TDN 값이 이미 있습니다."},
        {goodPrices, gapHead + "볏짚,moisture,12,,,,\n", gaps + ":2: 알 수 없는 항목(moisture)입니다."},
        {goodPrices, gapHead + "밀짚,dm_pct_asfed,91,,,,\n",
         gaps + ":2: 원료명(밀짚)이 원료 목록에 없습니다."},
        {goodPrices, gapHead + "볏짚,dm_pct_asfed,\"88\n", gaps + ":2: 따옴표가 닫히지 않았습니다."},
    };
    for (const auto& [priceText, gapText, message] : refused) {
        EXPECT_FALSE(run(priceText, gapText)) << message;
        EXPECT_EQ(error, message);
    }
}

TEST_F(FeedFactsTest, TheShippedLibraryIsCopiedIntoTheDataFolderOnlyWhenMissing) {
    // The library found next to the program must be the one the build produced.
    EXPECT_EQ(locateShippedLibrary(), fs::path(RUVANTA_STD_LIBRARY).string());
    const std::string target = dataPath("원료성분표.std");
    EXPECT_EQ(standardLibraryPath(), target);
    // The data folder's library is missing at this point, so the shipped file is copied byte for
    // byte.
    ASSERT_TRUE(installStandardLibrary());
    EXPECT_EQ(test::readBytes(target), test::readBytes(RUVANTA_STD_LIBRARY));

    test::writeBytes(target, "the farm's own library");  // written by an import: kept
    // The file is already present, so a second install succeeds and leaves its contents unchanged.
    ASSERT_TRUE(installStandardLibrary());
    EXPECT_EQ(test::readBytes(target), "the farm's own library");
}

}  // namespace
}  // namespace ruvanta
