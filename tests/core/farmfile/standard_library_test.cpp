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
#include <vector>

#include "farm_test_support.h"
#include "shell/numbers.h"

namespace fs = std::filesystem;

namespace ruvanta {
namespace {

using test::column;
using test::countRows;

// The built library compared, cell by cell, with the facts it was built from.
TEST(BuiltLibrary, HoldsEveryFactAndNothingElse) {
    SQLite::Database lib(RUVANTA_STD_LIBRARY);
    std::ifstream in(RUVANTA_FEED_FACTS);
    std::string line;
    std::getline(in, line);
    const std::vector<std::string> nutrients = {"단가",   "건물", "TDN", "조단백", "조지방", "조회분",
                                                "조섬유", "NDF",  "ADF", "칼슘",   "인"};
    std::map<std::pair<std::string, std::string>, double> expected;
    std::vector<std::string> names;
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        std::stringstream ss(line);
        for (std::string c; std::getline(ss, c, ',');) cells.push_back(c);
        cells.resize(14);
        names.push_back(cells[1]);
        SQLite::Statement cat(lib, "SELECT 원료구분 FROM 원료명 WHERE 원료명 = ?");
        cat.bind(1, cells[1]);
        ASSERT_TRUE(cat.executeStep()) << cells[1];
        EXPECT_EQ(cat.getColumn(0).getString(), cells[0]);
        for (size_t i = 0; i < nutrients.size(); ++i)
            if (!cells[2 + i].empty()) expected[{cells[1], nutrients[i]}] = valueOf(cells[2 + i]);
        if (!cells[3].empty()) expected[{cells[1], "수분"}] = R(100 - valueOf(cells[3]), 2);
    }
    EXPECT_EQ(column(lib, "SELECT 원료명 FROM 원료명 ORDER BY rowid"), names);

    std::map<std::pair<std::string, std::string>, double> stored;
    SQLite::Statement q(lib, "SELECT 원료명, 영양소명, 함량 FROM 원료성분표");
    while (q.executeStep())
        stored[{q.getColumn(0).getString(), q.getColumn(1).getString()}] = q.getColumn(2).getDouble();
    EXPECT_EQ(stored, expected);
}

TEST(BuiltLibrary, HasTheFarmLayoutAndTheSeedIngredientsWhereTheyBelong) {
    SQLite::Database lib(RUVANTA_STD_LIBRARY);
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
    // An ingredient without 건물 has no 수분 either (볏짚 has no dry-matter value).
    EXPECT_EQ(
        countRows(lib,
                  "SELECT count(*) FROM 원료성분표 WHERE 원료명 = '볏짚' AND 영양소명 IN ('건물', '수분')"),
        0);
    // Prices are few.
    EXPECT_EQ(countRows(lib, "SELECT count(*) FROM 원료성분표 WHERE 영양소명 = '단가'"), 16);
    // Every category and nutrient used is one the farm file knows.
    EXPECT_EQ(
        countRows(lib, "SELECT count(*) FROM 원료명 WHERE 원료구분 NOT IN (SELECT 원료구분 FROM 원료구분)"),
        0);
    EXPECT_EQ(
        countRows(lib,
                  "SELECT count(*) FROM 원료성분표 WHERE 영양소명 NOT IN (SELECT 영양소명 FROM 영양소명)"),
        0);
    EXPECT_EQ(column(lib, "PRAGMA journal_mode"), std::vector<std::string>{"delete"});
}

class FeedFactsTest : public test::TempFolderTest {
protected:
    std::optional<std::vector<LibraryIngredient>> read(const std::string& text) {
        const std::string p = path("facts.csv");
        test::writeBytes(p, text);
        error.clear();
        return readFeedFacts(p, error);
    }
    std::string error;
};

const char* kHeader =
    "category,name,price_won_per_kg,dm_pct_asfed,tdn_pct_dm,cp_pct_dm,ee_pct_dm,ash_pct_dm,"
    "cf_pct_dm,ndf_pct_dm,adf_pct_dm,ca_pct_dm,p_pct_dm,source\r\n";

TEST_F(FeedFactsTest, ReadsQuotedCellsKeepsEmptyCellsEmptyAndDerivesMoisture) {
    const auto rows = read(std::string("\xEF\xBB\xBF") + kHeader +
                           "농후사료,\"옥수수, 압편\",229.16,87.22,,8.46,,,,,,,,\"A,B\"\r\n"
                           "조사료,볏짚,,,44.79,,,,,,,,,X\r\n");
    ASSERT_TRUE(rows) << error;
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_EQ((*rows)[0].name, "옥수수, 압편");
    using V = std::vector<std::pair<std::string, double>>;
    EXPECT_EQ((*rows)[0].values, (V{{"단가", 229.16}, {"건물", 87.22}, {"수분", 12.78}, {"조단백", 8.46}}));
    EXPECT_EQ((*rows)[1].values, (V{{"TDN", 44.79}}));

    // And written as a library: one value row per value.
    const std::string lib = path("lib.std");
    ASSERT_TRUE(writeStandardLibrary(lib, *rows, error)) << error;
    SQLite::Database db(lib);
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

TEST_F(FeedFactsTest, TheShippedLibraryIsCopiedIntoTheDataFolderOnlyWhenMissing) {
    EXPECT_EQ(locateShippedLibrary(), fs::path(RUVANTA_STD_LIBRARY).string());
    const std::string target = dataPath("원료성분표.std");
    EXPECT_EQ(standardLibraryPath(), target);
    ASSERT_TRUE(installStandardLibrary());
    EXPECT_EQ(test::readBytes(target), test::readBytes(RUVANTA_STD_LIBRARY));

    test::writeBytes(target, "the farm's own library");  // written by an import: kept
    ASSERT_TRUE(installStandardLibrary());
    EXPECT_EQ(test::readBytes(target), "the farm's own library");
}

}  // namespace
}  // namespace ruvanta
