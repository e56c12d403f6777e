// The composition import: reading a workbook into the import table, its checks, the
// all-or-nothing replacement of the farm's library, and writing the standard library.
#include "farmfile/composition_import.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "farm_test_support.h"
#include "farmfile/farm_file.h"
#include "shell/numbers.h"
#include "shell/scripted_messages.h"
#include "support/composition_books.h"

namespace fs = std::filesystem;

namespace ruvanta {
namespace {

using test::BookSheet;
using test::BookValue;
using test::column;
using test::countRows;

const std::string kRangeMessage =
    "영양소 함량이 0~100% 범위를 벗어나는 자료가 있습니다(노란색).\n영양소 함량을 수정 후 다시 가져오기 "
    "하십시오.";

BookValue t(const char* s) { return std::string(s); }
BookValue n(double d) { return d; }
const BookValue none{};

class ImportTest : public test::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        installLibrary();
        ASSERT_TRUE(CreateFarmFile(farm, path("농장.mdb"), messages));
        messages.clear();
    }

    // The farm's library as text: one line per ingredient, then one per value.
    std::string farmLibrary() {
        std::string out;
        for (const auto& s : column(farm.db(),
                                    "SELECT 원료구분 || '/' || 원료명 || '/' || 사용하한 || '/' || 사용상한 "
                                    "|| '/' || 사용여부 FROM 원료명 ORDER BY 원료명"))
            out += s + "\n";
        for (const auto& s :
             column(farm.db(), "SELECT 원료명 || '/' || 영양소명 || '=' || 함량 FROM 원료성분표 ORDER BY 1"))
            out += s + "\n";
        return out;
    }

    // Writes the sheets as a workbook of the given kind and imports it, answering the
    // library question with `answer`.
    bool import(const std::vector<BookSheet>& sheets, const std::string& ext = "xlsx",
                Answer answer = Answer::No) {
        const std::string file = path("book." + ext);
        EXPECT_TRUE(ext == "xlsx" ? test::writeCompositionXlsx(file, sheets)
                                  : test::writeCompositionXls(file, sheets));
        model.txt자료파일 = "  " + file + " ";
        messages.answers.push_back(answer);
        return model.cmd가져오기_Click();
    }

    FarmDb farm;
    ScriptedMessages messages;
    CompositionImport model{farm, messages};
};

// One sheet in the import's layout with the header given and the rows from row 4.
BookSheet sheet(std::vector<std::string> headers, std::vector<std::vector<BookValue>> rows) {
    BookSheet s;
    s.headers = std::move(headers);
    s.rows = std::move(rows);
    return s;
}

TEST_F(ImportTest, ReadsEveryVisibleSheetInEitherFormatAndReplacesTheFarmLibrary) {
    // Columns in their own order, a blank header (not read), moisture given and derived,
    // contents beyond 100 where allowed, rounding to two decimals half to even.
    BookSheet first =
        sheet({"조단백", "건물", "  ", "수분", "TDN", "단가", "칼슘"},
              {
                  {t("보충사료"), t("요소"), n(287), none, n(5), none, none, n(2500), n(0.004)},
                  {t("농후사료"), t(" 우지 "), n(9), n(88), none, n(50), n(180), t("1200"), n(12.344)},
                  {t("조사료"), t("볏짚"), n(4.5), none, none, n(60), n(40), none, n(12.346)},
              });
    BookSheet hidden = sheet({"칼슘"}, {{t("조사료"), t("숨은 원료"), n(1)}});
    hidden.name = "숨김";
    hidden.hidden = true;
    BookSheet second = sheet({"NDF"}, {{t("농산부산물"), t("비트펄프"), n(45.5)}});
    second.name = "Sheet2";
    const std::string expectedLibrary =
        "조사료/볏짚/0.0/0.0/0\n농산부산물/비트펄프/0.0/0.0/0\n보충사료/요소/0.0/0.0/0\n농후사료/우지/0.0/"
        "0.0/0\n"
        "볏짚/TDN=40.0\n볏짚/수분=60.0\n볏짚/조단백=4.5\n볏짚/칼슘=12.35\n"
        "비트펄프/NDF=45.5\n"
        "요소/단가=2500.0\n요소/조단백=287.0\n"
        "우지/TDN=180.0\n우지/건물=88.0\n우지/단가=1200.0\n우지/수분=12.0\n우지/조단백=9.0\n우지/"
        "칼슘=12.34\n";

    for (const std::string ext : {"xlsx", "xls"}) {
        SCOPED_TRACE(ext);
        messages.clear();
        ASSERT_TRUE(import({first, hidden, second}, ext)) << testing::PrintToString(messages.texts());
        ASSERT_EQ(model.dataRows(), 4);
        EXPECT_EQ(model.iGrid.text(1, impcol::원료명), "요소");
        EXPECT_EQ(model.iGrid.text(1, 12), "");  // 칼슘 0.004 -> none
        EXPECT_EQ(model.iGrid.text(2, impcol::원료명), "우지");
        EXPECT_EQ(model.iGrid.text(2, 4), "12");  // 수분 from 건물 88, not the sheet's 50
        EXPECT_EQ(model.iGrid.displayText(3, 12), "12.35");
        EXPECT_EQ(model.iGrid.text(4, impcol::원료명), "비트펄프");
        EXPECT_EQ(farmLibrary(), expectedLibrary);
        EXPECT_TRUE(model.controlsEnabled);
        ASSERT_EQ(messages.log.size(), 1u);
        EXPECT_EQ(messages.log[0].text, "원료 4개를 가져오기 하였습니다.\n원료 라이브러리를 생성할까요?");
        EXPECT_EQ(messages.log[0].icon, Icon::None);
        EXPECT_EQ(messages.busyCount, 1);
    }
}

TEST_F(ImportTest, EveryRefusalLeavesTheFarmUntouchedAndMarksWhatWasWrong) {
    const std::string before = farmLibrary();
    const struct {
        const char* what;
        std::vector<BookSheet> sheets;
        std::string message;
        std::vector<std::pair<int, int>> yellow;  // (row, col) of the import table
    } cases[] = {
        {"header with a leading blank",
         {sheet({"건물", " TDN"}, {{t("조사료"), t("볏짚"), n(90), n(40)}})},
         "영양소명( TDN)이 올바르지 않습니다.",
         {}},
        {"fat above 100, calcium below 0",
         {sheet({"조지방", "칼슘"},
                {{t("농후사료"), t("우지"), n(101), none}, {t("조사료"), t("볏짚"), none, n(-0.5)}})},
         kRangeMessage,
         {{1, 7}, {2, 12}}},
        {"dry matter above 100 in a second sheet",
         {sheet({"단가"}, {{t("조사료"), t("볏짚"), n(100000)}}),
          [] {
              BookSheet s = sheet({"건물"}, {{t("조사료"), t("건초"), n(100.01)}});
              s.name = "둘째";
              return s;
          }()},
         kRangeMessage,
         {{2, 3}}},
        {"category with a blank inside",
         {sheet({"건물"}, {{t("조사 료"), t("볏짚"), n(90)},
                           {t("조사료"), t("건초"), n(88)},
                           {t("조사 료"), t("갈대"), n(1)}})},
         "원료구분 (조사 료) 이 틀립니다.\n원료구분을 수정 후 다시 가져오기 하십시오.",
         {{1, 0}, {1, 13}, {3, 0}}},
        {"repeated name",
         {sheet({"건물"}, {{t("조사료"), t("볏짚"), n(90)}, {t("조사료"), t("볏짚 "), n(88)}})},
         "원료명 (볏짚) 이 중복됩니다.\n원료명을 수정 후 다시 가져오기 하십시오.",
         {{1, 1}, {2, 1}}},
        {"no ingredient at all",
         {sheet({"건물", "TDN"}, {})},
         "원료성분표 자료파일에 가져올 원료가 없습니다.\n농장의 원료성분표는 바꾸지 않았습니다.",
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        EXPECT_FALSE(import(c.sheets));
        EXPECT_EQ(messages.texts(), std::vector<std::string>{c.message});
        EXPECT_EQ(messages.log.back().icon, Icon::Warning);
        for (const auto& [r, col] : c.yellow)
            EXPECT_EQ(model.iGrid.cell(r, col).back, clrRejected) << r << "," << col;
        EXPECT_EQ(farmLibrary(), before);
        EXPECT_FALSE(model.replaced);
    }
    // Only the cells at fault are yellow.
    import({sheet({"조지방"}, {{t("농후사료"), t("우지"), n(101)}, { t("조사료"), t("볏짚"), n(3) }})});
    EXPECT_NE(model.iGrid.cell(2, 7).back, clrRejected);
}

// The contents are stored in the table's row order (rowid 1, 2, ...: what a reader of the
// table without an ORDER BY sees), whatever order their names sort in.
TEST_F(ImportTest, ContentsKeepTheRowOrderOfTheImportTable) {
    ASSERT_TRUE(
        import({sheet({"TDN", "조단백", "NDF"}, {
                                                    {t("조사료"), t("볏짚"), n(40), n(5), n(70)},
                                                    {t("조사료"), t("Alfalfa"), n(55), n(17), none},
                                                    {t("농후사료"), t("alfalfa 펠릿"), n(60), none, n(40)},
                                                    {t("농후사료"), t("가루"), none, n(12), none},
                                                })}));
    EXPECT_EQ(
        column(farm.db(), "SELECT rowid || ' ' || 원료명 || '/' || 영양소명 FROM 원료성분표 ORDER BY rowid"),
        (std::vector<std::string>{"1 볏짚/TDN", "2 볏짚/조단백", "3 볏짚/NDF", "4 Alfalfa/TDN",
                                  "5 Alfalfa/조단백", "6 alfalfa 펠릿/TDN", "7 alfalfa 펠릿/NDF",
                                  "8 가루/조단백"}));
}

TEST_F(ImportTest, ReadingStopsAtTheHundredthEmptyRowCountedOverTheWholeSheet) {
    BookSheet s = sheet({"건물"}, {});
    s.rows.resize(103);
    s.rows[0] = {t("조사료"), t("첫째"), n(90)};    // row 4
    s.rows[100] = {none, t("둘째"), n(90)};         // row 104, after 99 empty rows
    s.rows[102] = {t("조사료"), t("셋째"), n(90)};  // row 106, after the 100th empty row
    EXPECT_FALSE(import({s}));                      // 둘째 has no category: read, then refused
    ASSERT_EQ(model.dataRows(), 2);
    EXPECT_EQ(model.iGrid.text(2, impcol::원료명), "둘째");
    EXPECT_EQ(messages.lastText(), "원료구분 () 이 틀립니다.\n원료구분을 수정 후 다시 가져오기 하십시오.");
}

TEST_F(ImportTest, FileNameAndUnreadableWorkbookMessages) {
    const struct {
        std::string box;
        std::string message;
    } cases[] = {
        {"   ", "파일이름을 입력하십시오."},
        {path("없음.xlsx"), "파일을 찾을 수 없습니다."},
        {RUVANTA_STD_LIBRARY, "엑셀 자료파일(.xls, .xlsx)이 아닙니다: " + std::string(RUVANTA_STD_LIBRARY)},
        // A file on which FreeXL crashes: only the reading process goes down.
        {RUVANTA_TEST_DATA_DIR "/workbooks/sst_skip_crash.xls",
         "엑셀 자료파일(.xls)이 손상되었습니다: 파일을 읽는 도중 읽기가 비정상적으로 끝났습니다."},
    };
    const std::string before = farmLibrary();
    for (const auto& c : cases) {
        messages.clear();
        model.txt자료파일 = c.box;
        EXPECT_FALSE(model.cmd가져오기_Click());
        EXPECT_EQ(messages.texts(), std::vector<std::string>{c.message});
        EXPECT_EQ(messages.log[0].icon, Icon::Warning);
    }
    EXPECT_EQ(farmLibrary(), before);
}

TEST_F(ImportTest, YesWritesTheLibraryAndKeepsThePreviousOneAsItsBackup) {
    const std::string lib = dataPath("원료성분표.std");
    const std::string bak = dataPath("원료성분표.bak");
    const std::string shipped = test::readBytes(lib);
    ASSERT_TRUE(
        import({sheet({"건물", "TDN"}, {{t("조사료"), t("볏짚"), n(90), n(40.125)}})}, "xlsx", Answer::Yes));
    EXPECT_EQ(test::readBytes(bak), shipped);
    {
        SQLite::Database db(lib);
        EXPECT_EQ(column(db, "SELECT 원료구분 || '/' || 원료명 FROM 원료명"),
                  std::vector<std::string>{"조사료/볏짚"});
        EXPECT_EQ(column(db, "SELECT 영양소명 || '=' || 함량 FROM 원료성분표 ORDER BY 1"),
                  (std::vector<std::string>{"TDN=40.12", "건물=90.0", "수분=10.0"}));
        EXPECT_EQ(countRows(db, "SELECT count(*) FROM 영양소명"), 12);
        EXPECT_EQ(countRows(db, "SELECT count(*) FROM 원료구분"), 4);
    }
    const std::string first = test::readBytes(lib);
    ASSERT_TRUE(import({sheet({"건물"}, {{t("농후사료"), t("옥수수"), n(88)}})}, "xls", Answer::Yes));
    EXPECT_EQ(test::readBytes(bak), first);

    // A new farm takes its ingredients from the new library.
    FarmDb other;
    ASSERT_TRUE(CreateFarmFile(other, path("새농장.mdb"), messages));
    EXPECT_EQ(column(other.db(), "SELECT 원료명 FROM 원료명"), std::vector<std::string>{"옥수수"});
}

TEST_F(ImportTest, ALibraryThatCannotBeWrittenLeavesThePreviousOneInPlace) {
    // The backup cannot be deleted (a folder of that name that is not empty): the library
    // is not moved away, so it cannot be created anew either.
    const std::string lib = dataPath("원료성분표.std");
    const std::string shipped = test::readBytes(lib);
    fs::create_directories(fs::path(dataPath("원료성분표.bak")) / "x");
    ASSERT_TRUE(import({sheet({"건물"}, {{t("조사료"), t("볏짚"), n(90)}})}, "xlsx", Answer::Yes));
    const auto texts = messages.texts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[1], "기존 자료파일 백업(" + dataPath("원료성분표.bak") + ")을 삭제할 수 없습니다.");
    EXPECT_EQ(texts[2].rfind("자료파일 " + lib + "를 생성할 수 없습니다.\n", 0), 0u) << texts[2];
    EXPECT_EQ(messages.log[2].icon, Icon::None);
    EXPECT_EQ(test::readBytes(lib), shipped);
}

TEST_F(ImportTest, InsideAnOpenTransactionTheImportUndoesOnlyItsOwnPart) {
    farm.db().exec("BEGIN");
    farm.db().exec("UPDATE 원료성분표 SET 함량 = 함량 WHERE 0");
    farm.db().exec("INSERT INTO 원료구분 (원료구분, 표시순서) VALUES ('시험', 9)");
    const std::string before = farmLibrary();
    EXPECT_FALSE(
        import({sheet({"건물"}, {{t("조사료"), t("볏짚"), n(90)}, {t("없는구분"), t("건초"), n(88)}})}));
    EXPECT_EQ(farmLibrary(), before);
    EXPECT_EQ(countRows(farm.db(), "SELECT count(*) FROM 원료구분 WHERE 원료구분 = '시험'"), 1);
    farm.db().exec("ROLLBACK");
}

// The import's fast number paths give bit for bit what the general ones give: ties of the
// two-decimal rounding, values near a half, beyond the fast range, and a sweep of the
// magnitudes contents and prices take.
TEST(ImportNumbers, FastPathsMatchTheGeneralRoundingAndText) {
    std::vector<double> values = {0,        -0.0,      0.004,     0.005,      0.015,      1.005,  2.675,
                                  12.344,   12.345,    12.346,    12.355,     -0.125,     -0.004, 88,
                                  99.995,   100.005,   350,       99999.995,  100000.005, 1e-9,   123456.785,
                                  1e15 + 3, 0.1 + 0.2, 1.0 / 3.0, -1234.5678, 1e300,      1e-300};
    std::mt19937_64 rng(10);
    auto uniform = [&] { return static_cast<double>(rng() >> 11) / 9007199254740992.0; };
    for (int i = 0; i < 200000; ++i) {
        const double scale = std::pow(10.0, static_cast<int>(rng() % 11) - 3);
        double v = (2 * uniform() - 1) * scale;
        if (rng() % 10 < 3) v = std::round(v * 1000) / 1000;  // three decimals: many exact ties
        values.push_back(v);
    }
    auto same = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    for (const double x : values) {
        const double r = R(x, 2);
        ASSERT_TRUE(same(roundHundredths(x), r)) << x;
        ASSERT_EQ(hundredthsText(r), numberText(r)) << x;
        ASSERT_TRUE(same(tableValue(numberText(r)), valueOf(numberText(r)))) << x;
    }
    for (const char* text : {"", " 12", "+5", "-.5", "1e5", "inf", "12.5x", "-", "1,234"})
        EXPECT_TRUE(same(tableValue(text), valueOf(text))) << text;
}

}  // namespace
}  // namespace ruvanta
