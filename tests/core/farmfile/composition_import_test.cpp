// The composition import: reading a workbook into the import table, its checks, the
// all-or-nothing replacement of the farm's library, and writing the standard library.
#include "farmfile/composition_import.h"

#include <SQLiteCpp/Statement.h>
#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "farm_test_support.h"
#include "farmfile/farm_file.h"
#include "formulation/load_checks.h"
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
        // The question before a replacement that removes feeds has a test of its own.
        model.askBeforeReplacing = false;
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

// The import takes no value that the calculation would refuse to load: a group using the
// feed could then be neither calculated nor saved.
static_assert(kLargestImportedValue == kLargestStoredValue);

TEST_F(ImportTest, ValuesTheCalculationRefusesAndNamesLongerThanTheirColumnAreRefused) {
    const std::string before = farmLibrary();
    const std::string again = "\n노란색 칸을 수정 후 다시 가져오기 하십시오.";
    const std::string limit = kMsgBeyondLimit + again;
    const std::string tooLong =
        "원료구분이나 원료명이 30바이트(한글 15자)보다 긴 자료가 있습니다(노란색)." + again;
    const std::string hangul31 = "가나다라마바사아자차카타파하거A";  // 15 x 2 + 1 bytes
    const struct {
        const char* what;
        std::vector<std::vector<BookValue>> rows;
        std::string message;
        std::pair<int, int> yellow;
        std::string shown;  // the yellow cell's text, when it matters
    } cases[] = {
        {"price 1e308", {{t("농후사료"), t("옥수수"), n(1e308), n(80)}}, limit, {1, 2}, ""},
        {"price -5000", {{t("농후사료"), t("옥수수"), n(-5000), n(80)}}, limit, {1, 2}, "-5000"},
        {"price as text", {{t("농후사료"), t("옥수수"), t("2e9"), n(80)}}, limit, {1, 2}, ""},
        {"TDN 1e300", {{t("농후사료"), t("옥수수"), n(300), n(1e300)}}, limit, {1, 5}, ""},
        {"name of 31 bytes",
         {{t("농후사료"), t(hangul31.c_str()), n(300), n(80)}},
         tooLong,
         {1, 1},
         "가나다라마바사아자차카타파하거…"},
        {"name of 32000 bytes",
         {{t("농후사료"), std::string(32000, 'A'), n(300)}},
         tooLong,
         {1, 1},
         std::string(30, 'A') + "…"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string ext : {"xlsx", "xls"}) {
            if (ext == "xls" && std::string(c.what) == "name of 32000 bytes") continue;  // beyond a record
            messages.clear();
            EXPECT_FALSE(import({sheet({"단가", "TDN"}, c.rows)}, ext));
            EXPECT_EQ(messages.texts(), std::vector<std::string>{c.message}) << ext;
            EXPECT_EQ(model.iGrid.cell(c.yellow.first, c.yellow.second).back, clrRejected) << ext;
            if (!c.shown.empty()) {
                EXPECT_EQ(model.iGrid.text(c.yellow.first, c.yellow.second), c.shown);
            }
            EXPECT_EQ(farmLibrary(), before);
        }
    }

    // At the limits: a name of exactly 30 bytes, a price of 1,000,000,000.
    messages.clear();
    ASSERT_TRUE(import({sheet({"단가"}, {{t("농후사료"), t("가나다라마바사아자차카타파하거"), n(1e9)}})}))
        << testing::PrintToString(messages.texts());
    EXPECT_EQ(column(farm.db(), "SELECT 원료명 || '=' || 함량 FROM 원료성분표"),
              std::vector<std::string>{"가나다라마바사아자차카타파하거=1000000000.0"});
}

// A date in a nutrient column is refused: its serial number is no content.
TEST_F(ImportTest, ADateInANutrientCellIsRefusedAsTheSheetShowsIt) {
    const std::string before = farmLibrary();
    const std::string file = path("날짜.xlsx");
    lxw_workbook* wb = workbook_new(file.c_str());
    lxw_worksheet* ws = workbook_add_worksheet(wb, "s");
    lxw_format* date = workbook_add_format(wb);
    format_set_num_format(date, "yyyy-mm-dd");
    worksheet_write_string(ws, 1, 2, "TDN", nullptr);
    worksheet_write_string(ws, 3, 0, "조사료", nullptr);
    worksheet_write_string(ws, 3, 1, "볏짚", nullptr);
    worksheet_write_number(ws, 3, 2, 45, date);
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
    model.txt자료파일 = file;
    EXPECT_FALSE(model.cmd가져오기_Click());
    EXPECT_EQ(messages.texts(),
              std::vector<std::string>{"영양소 칸에 날짜가 들어 있는 자료가 있습니다(노란색).\n"
                                       "노란색 칸을 수정 후 다시 가져오기 하십시오."});
    EXPECT_EQ(model.iGrid.cell(1, 5).back, clrRejected);
    EXPECT_EQ(farmLibrary(), before);
}

// The import replaces the whole list: before it removes feeds, it says how many and how
// many of them groups use, and No leaves everything as it was.
TEST_F(ImportTest, ReplacingAListThatLosesFeedsAsksFirstAndNoLeavesEverything) {
    const auto names = column(farm.db(), "SELECT 원료명 FROM 원료명 ORDER BY 원료명");
    ASSERT_GE(names.size(), 3u);
    const auto count = static_cast<int>(names.size());
    SQLite::Statement choose(farm.db(),
                             "INSERT INTO 원료선택 (축군명, 원료명, 원료구분) VALUES ('한우', ?, '조사료')");
    for (const std::string& name : {names[0], names[1]}) {
        choose.bind(1, name);
        choose.exec();
        choose.reset();
    }
    const std::string before = farmLibrary();
    // The workbook keeps the first of the two chosen feeds and brings a new one.
    const auto book = std::vector<BookSheet>{
        sheet({"건물"}, {{t("조사료"), BookValue(names[0]), n(88)}, {t("조사료"), t("새 원료"), n(90)}})};
    const std::string question =
        "가져오기를 하면 농장의 원료 목록 전체가 이 엑셀 파일의 원료 2개로 바뀝니다.\n"
        "엑셀 파일에 없는 원료 " +
        std::to_string(count - 1) +
        "개가 원료 목록에서 삭제됩니다. 그 가운데 1개는 축군에서 쓰고 있습니다(원료선택).\n"
        "그 축군들은 축군에 저장된 성분과 단가로 계속 계산합니다.\n\n가져오기를 "
        "계속하시겠습니까?";
    model.askBeforeReplacing = true;

    EXPECT_FALSE(import(book, "xlsx", Answer::No));
    EXPECT_EQ(messages.texts(), std::vector<std::string>{question});
    EXPECT_EQ(messages.log[0].buttons, Buttons::YesNo);
    EXPECT_EQ(messages.log[0].defaultAnswer, Answer::No);
    EXPECT_EQ(farmLibrary(), before);
    EXPECT_FALSE(model.replaced);

    messages.clear();
    messages.answers.push_back(Answer::Yes);
    EXPECT_TRUE(import(book, "xlsx", Answer::No));
    ASSERT_EQ(messages.texts().size(), 2u);
    EXPECT_EQ(messages.texts()[0], question);
    EXPECT_EQ(model.removed.count, count - 1);
    EXPECT_EQ(model.removed.inUse, 1);
    EXPECT_EQ(column(farm.db(), "SELECT 원료명 FROM 원료명 ORDER BY 원료명"),
              (std::vector<std::string>{std::min(names[0], std::string("새 원료")),
                                        std::max(names[0], std::string("새 원료"))}));
    EXPECT_EQ(column(farm.db(), "SELECT count(*) FROM 원료선택"), std::vector<std::string>{"2"});

    // Nothing to remove: no question.
    messages.clear();
    EXPECT_TRUE(import(book, "xlsx", Answer::No));
    EXPECT_EQ(messages.texts().size(), 1u);
    EXPECT_EQ(model.removed.count, 0);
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
        {RUVANTA_STD_LIBRARY, "엑셀 파일(.xls, .xlsx)이 아닙니다: " + std::string(RUVANTA_STD_LIBRARY)},
        // A file on which FreeXL crashes: only the reading process goes down.
        {RUVANTA_TEST_DATA_DIR "/workbooks/sst_skip_crash.xls",
         "엑셀 파일이 손상되었거나 형식이 올바르지 않습니다 (읽는 도중 멈추었습니다).\n" RUVANTA_TEST_DATA_DIR
         "/workbooks/sst_skip_crash.xls"},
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

// The import's fast rounding gives bit for bit what the general one gives: ties of the
// two-decimal rounding, values near a half, beyond the fast range, and a sweep of the
// magnitudes contents and prices take.
TEST(ImportNumbers, FastRoundingMatchesTheGeneralOne) {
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
    }
}

}  // namespace
}  // namespace ruvanta
