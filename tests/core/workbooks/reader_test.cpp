// The workbook readers: what they read from real .xlsx and .xls files, and that every
// kind of broken or hostile file ends in a clear message instead of a crash.
#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "support/composition_books.h"
#include "support/temp_home.h"
#include "support/xls_writer.h"
#include "support/zip_writer.h"
#include "workbooks/read_workbook.h"
#include "workbooks/workbook.h"
#include "workbooks/xls_reader.h"
#include "workbooks/xlsx_reader.h"

namespace fs = std::filesystem;
using namespace ruvanta::workbooks;
using ruvanta::test::RawSheet;

namespace {

class ReaderTest : public ::testing::Test {
protected:
    std::string path(const std::string& name) const { return temp.path(name); }
    // Writes the bytes exactly as given, in binary mode so no newline is translated. The temporary
    // stream closes at the end of the statement, so the file is complete before any reader opens
    // it. It builds files that are not workbooks at all.
    void writeBytes(const std::string& name, const std::string& bytes) const {
        std::ofstream(path(name), std::ios::binary) << bytes;
    }
    // Zips a minimal workbook made of the given raw sheet XML and shared-string items. It uses
    // EXPECT_TRUE because gtest's ASSERT macros only work in functions returning void. The path is
    // returned even when writing failed, so the test still goes on and fails at reading.
    std::string raw(const std::string& name, const std::vector<RawSheet>& sheets,
                    const std::string& sst = "") {
        EXPECT_TRUE(ruvanta::test::writeZip(path(name), ruvanta::test::rawWorkbook(sheets, sst)));
        return path(name);
    }
    // Every file of a test is made inside this folder and named only by its short name through
    // path().
    ruvanta::test::TempFolder temp{"ruvanta-workbooks"};
};

// The texts of a sheet's first `rows` x `cols` cells, row by row, "|" between cells.
std::string dump(const Sheet& s, int rows, int cols) {
    std::string out;
    for (int r = 1; r <= rows; ++r) {
        // The separator goes before every cell but the first, and an empty cell still adds its
        // separator. Three empty cells in a row give "||", and a row of "a", "", "" gives "a||".
        for (int c = 1; c <= cols; ++c) out += (c > 1 ? "|" : "") + s.text(r, c);
        out += "\n";
    }
    return out;
}

TEST_F(ReaderTest, XlsxFromAWorkbookLibraryKeepsSheetOrderValuesAndVisibility) {
    const std::string file = path("book.xlsx");
    lxw_workbook* wb = workbook_new(file.c_str());
    lxw_worksheet* first = workbook_add_worksheet(wb, "첫째");
    lxw_worksheet* hidden = workbook_add_worksheet(wb, "숨김");
    lxw_worksheet* second = workbook_add_worksheet(wb, "둘째");
    // libxlsxwriter counts rows and columns from 0, while Sheet::text and Sheet::cell count from
    // 1: (0, 0) here is read back as text(1, 1).
    worksheet_write_string(first, 0, 0, "조사료", nullptr);
    worksheet_write_string(first, 0, 1, " 볏짚 ", nullptr);
    worksheet_write_number(first, 0, 2, 12.345, nullptr);
    worksheet_write_boolean(first, 1, 0, 1, nullptr);
    // The formula is stored with the cached result 2, and that cached value is what the reader
    // keeps, so the cell shows "2".
    worksheet_write_formula_num(first, 1, 1, "=1+1", nullptr, 2);
    worksheet_write_number(first, 9999, 255, 7, nullptr);  // IV10000: the last cell read
    worksheet_write_number(first, 10000, 0, 8, nullptr);   // row 10001: outside
    worksheet_write_number(first, 0, 256, 9, nullptr);     // IW1: outside
    worksheet_write_string(hidden, 0, 0, "안 읽음", nullptr);
    worksheet_hide(hidden);
    worksheet_write_string(second, 2, 1, "둘째 시트", nullptr);
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);

    std::string error;
    const auto book = readWorkbook(file, error);
    ASSERT_TRUE(book) << error;
    ASSERT_EQ(book->sheets.size(), 3u);
    EXPECT_EQ(book->sheets[0].name, "첫째");
    EXPECT_TRUE(book->sheets[0].visible);
    EXPECT_FALSE(book->sheets[1].visible);
    // The hidden sheet is still listed but keeps no cells, so its last row is 0.
    EXPECT_EQ(book->sheets[1].lastRow(), 0);
    EXPECT_TRUE(book->sheets[2].visible);
    // The spaces around " 볏짚 " are kept, the boolean 1 shows as TRUE, and the empty third cell of
    // row 2 still leaves its trailing "|".
    EXPECT_EQ(dump(book->sheets[0], 2, 3), "조사료| 볏짚 |12.345\nTRUE|2|\n");
    EXPECT_EQ(book->sheets[0].cell(1, 3)->kind, CellKind::Number);
    // The reading window is 10000 rows by 256 columns (A to IV). IV10000 is kept, row 10001 is
    // dropped, so lastRow stays 10000, and column 257 yields no cell at all.
    EXPECT_EQ(book->sheets[0].text(10000, 256), "7");
    EXPECT_EQ(book->sheets[0].lastRow(), 10000);
    EXPECT_EQ(book->sheets[0].cell(1, 257), nullptr);
    EXPECT_EQ(book->sheets[2].text(3, 2), "둘째 시트");
}

TEST_F(ReaderTest, XlsxPartsWrittenByOtherProgramsAreReadAsTheyMean) {
    // Rich text runs joined (the phonetic run left out), an inline string, an error cell,
    // a cached formula string, rows and cells without references following the one
    // before, a very hidden sheet, and an entity that must not be expanded.
    const std::string sst =
        "<si><t>단순</t></si>"
        "<si><r><t>조</t></r><r><rPr><b/></rPr><t xml:space=\"preserve\">사 "
        "료</t></r><rPh><t>x</t></rPh></si>";
    // Row 2 starts at C2, and the next two cells, which have no reference, take D2 and E2. The row
    // without r follows row 2 and becomes row 3. In row 7 the first cell is A7, and the reference
    // "C" has letters only, which sets column 3 (C7).
    const std::string data =
        "<row r=\"2\"><c r=\"C2\" t=\"s\"><v>0</v></c><c t=\"s\"><v>1</v></c>"
        "<c t=\"inlineStr\"><is><t>인라인</t></is></c></row>"
        "<row><c r=\"A3\" t=\"e\"><v>#N/A</v></c><c t=\"str\"><f>A1</f><v>수식</v></c><c><v> 1.5E2 "
        "</v></c></row>"
        "<row r=\"7\"><c t=\"b\"><v>0</v></c><c r=\"C\"><v>-0.5</v></c></row>";
    // Both sheets hold the same data; only the state "veryHidden" on the second one is checked,
    // and it must come out as not visible.
    const std::string file = raw("parts.xlsx", {{"보임", "", data}, {"아주숨김", "veryHidden", data}}, sst);

    std::string error;
    const auto book = readXlsx(file, error);
    ASSERT_TRUE(book) << error;
    ASSERT_EQ(book->sheets.size(), 2u);
    EXPECT_FALSE(book->sheets[1].visible);
    const Sheet& s = book->sheets[0];
    // Row 1 is empty. " 1.5E2 " is read as a number despite its surrounding spaces and shown as
    // 150. The two rich-text runs join to "조사 료", with the phonetic run left out.
    EXPECT_EQ(dump(s, 3, 5), "||||\n||단순|조사 료|인라인\n#N/A|수식|150||\n");
    EXPECT_EQ(s.cell(3, 1)->kind, CellKind::Error);
    // A boolean cell written as 0 reads back as the text FALSE.
    EXPECT_EQ(s.text(7, 1), "FALSE");
    EXPECT_EQ(s.text(7, 3), "-0.5");

    // The replacement shared-string part declares an entity in its document type declaration and
    // uses it as the only item.
    const std::string entity =
        "<?xml version=\"1.0\"?><!DOCTYPE sst [<!ENTITY big \"AAAAAAAAAA\">]>"
        "<sst "
        "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><si><t>&big;</t></si></sst>";
    auto entries = ruvanta::test::rawWorkbook(
        {{"s", "", "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>"}}, "<si><t>x</t></si>");
    // rawWorkbook returns name/bytes pairs. Only the shared-string part is swapped after the
    // workbook is built, so the rest of the package stays valid.
    for (auto& [name, bytes] : entries)
        if (name == "xl/sharedStrings.xml") bytes = entity;
    ASSERT_TRUE(ruvanta::test::writeZip(path("entity.xlsx"), entries));
    const auto withEntity = readXlsx(path("entity.xlsx"), error);
    ASSERT_TRUE(withEntity) << error;
    // The reference stays as the literal text "&big;", which shows that entities declared in the
    // file are never expanded.
    EXPECT_EQ(withEntity->sheets[0].text(1, 1), "&big;");
}

TEST_F(ReaderTest, XlsKeepsSheetOrderValuesAndVisibilityFromTheWorkbookStream) {
    using ruvanta::test::XlsCell;
    // The second field is the sheet state: 0 for a visible sheet, while 1 and 2 must both read
    // back as not visible.
    std::vector<ruvanta::test::XlsSheet> sheets = {
        {"첫째",
         0,
         {{1, 1, std::string("조사료")}, {1, 2, std::string("볏짚")}, {1, 3, 12.345}, {4, 256, 7.0}}},
        {"숨김", 1, {{1, 1, std::string("안 읽음")}}},
        {"아주숨김", 2, {{1, 1, std::string("안 읽음")}}},
        {"둘째", 0, {{3, 2, std::string("둘째 시트")}, {3, 3, -0.5}}},
    };
    // Enough texts that some go past the shared-string table into LABEL records.
    for (int r = 10; r < 400; ++r)
        sheets[0].cells.push_back({r, 2, std::string("원료 이름 ") + std::to_string(r)});
    ASSERT_TRUE(ruvanta::test::writeXls(path("book.xls"), sheets));

    std::string error;
    const auto book = readWorkbook(path("book.xls"), error);
    ASSERT_TRUE(book) << error;
    ASSERT_EQ(book->sheets.size(), 4u);
    EXPECT_EQ(book->sheets[0].name, "첫째");
    EXPECT_EQ(book->sheets[3].name, "둘째");
    EXPECT_TRUE(book->sheets[0].visible);
    EXPECT_FALSE(book->sheets[1].visible);
    EXPECT_FALSE(book->sheets[2].visible);
    EXPECT_TRUE(book->sheets[3].visible);
    // Hidden .xls sheets keep no cells either, the same as hidden .xlsx sheets.
    EXPECT_EQ(book->sheets[1].lastRow(), 0);
    EXPECT_EQ(dump(book->sheets[0], 1, 3), "조사료|볏짚|12.345\n");
    EXPECT_EQ(book->sheets[0].text(4, 256), "7");
    EXPECT_EQ(book->sheets[0].text(399, 2), "원료 이름 399");
    // Rows 1 and 2 of the last sheet are empty, and the row-3 cells sit in columns B and C, so
    // each empty row dumps as "||".
    EXPECT_EQ(dump(book->sheets[3], 3, 3), "||\n||\n|둘째 시트|-0.5\n");
}

TEST_F(ReaderTest, BrokenOrHostileFilesEndInAClearMessage) {
    // A valid one-cell workbook whose bytes are read back in full, so that a cut-down copy can be
    // written from them.
    const std::string valid = raw("valid.xlsx", {{"s", "", "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"}});
    std::ifstream in(valid, std::ios::binary);
    const std::string validBytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};

    writeBytes("text.xlsx", "이것은 엑셀 파일이 아닙니다");
    writeBytes("empty.xlsx", "");
    // Cutting the zip in half loses the central directory at its end. The file still starts like a
    // zip, so the message is about damage, not about a file that is not Excel.
    writeBytes("truncated.xlsx", validBytes.substr(0, validBytes.size() / 2));
    // Eight fixed header bytes followed by filler. They are enough for the file to be taken as
    // .xls, so the expected message is the damaged-file one.
    writeBytes("fake.xls", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(600, 'x'));
    ruvanta::test::writeZip(path("noworkbook.xlsx"), {{"hello.txt", "hi"}});
    // The cell's closing </c> is missing. The message must name the sheet and a byte position.
    auto badXml = ruvanta::test::rawWorkbook({{"s", "", "<row r=\"1\"><c r=\"A1\"><v>1</v></row>"}});
    ruvanta::test::writeZip(path("badxml.xlsx"), badXml);
    // Shared index 5 in a one-item table: the message names the cell A1.
    raw("sst.xlsx", {{"s", "", "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>5</v></c></row>"}}, "<si><t>a</t></si>");
    raw("ref.xlsx", {{"s", "", "<row r=\"1\"><c r=\"A1B\"><v>1</v></c></row>"}});
    raw("rowref.xlsx", {{"s", "", "<row r=\"0\"><c><v>1</v></c></row>"}});
    // A single 3 MB shared string is larger than the 2 MB part limit set below.
    raw("bigsst.xlsx", {{"s", "", ""}}, "<si><t>" + std::string(3 << 20, 'A') + "</t></si>");
    // One 64 KB shared string referenced from many cells.
    std::string many;
    // 100 uses of one 64 KB string make 6.4 MB of text against the 2 MB allowance. Each use
    // counts, even though the part itself is small.
    for (int r = 1; r <= 100; ++r)
        many += "<row r=\"" + std::to_string(r) + "\"><c t=\"s\"><v>0</v></c></row>";
    raw("manyrefs.xlsx", {{"s", "", many}}, "<si><t>" + std::string(64 << 10, 'B') + "</t></si>");
    ruvanta::test::writeXls(path("password.xls"), {{"s", 0, {{1, 1, 1.0}}}}, true);
    // A compound file under an .xlsx name: holding these two streams, it must be reported as
    // password-protected rather than as not a zip.
    ruvanta::test::writeCompoundFile(path("encrypted.xlsx"),
                                     {{"EncryptionInfo", "x"}, {"EncryptedPackage", "y"}});
    // A compound file without the stream the .xls reader needs.
    ruvanta::test::writeCompoundFile(path("nostream.xls"), {{"Other", "x"}});

    // Both limits are 2 MB here, which is what sends bigsst.xlsx and manyrefs.xlsx to their
    // messages.
    ReadLimits small;
    small.maxPartBytes = 2 << 20;
    small.maxTextBytes = 2 << 20;
    const struct {
        const char* file;
        const char* message;
    } cases[] = {
        {"text.xlsx", "엑셀 파일(.xls, .xlsx)이 아닙니다"},
        {"empty.xlsx", "엑셀 파일(.xls, .xlsx)이 아닙니다"},
        {"truncated.xlsx", "엑셀 파일이 손상되었거나 형식이 올바르지 않습니다"},
        {"fake.xls", "엑셀 파일이 손상되었거나 형식이 올바르지 않습니다."},
        {"noworkbook.xlsx", "엑셀 파일이 손상되었거나 형식이 올바르지 않습니다."},
        {"badxml.xlsx", "올바르지 않습니다 (시트 s, 위치 "},
        {"sst.xlsx", "올바르지 않습니다 (시트 s, 칸 A1)."},
        {"ref.xlsx", "올바르지 않습니다 (시트 s, 칸 A1B)."},
        {"rowref.xlsx", "올바르지 않습니다 (시트 s, 행 0)."},
        {"bigsst.xlsx", "너무 큽니다"},
        {"manyrefs.xlsx", "글자가 너무 많습니다(모든 시트를 합해 2MB 초과)"},
        {"password.xls", "암호가 걸린 엑셀 파일"},
        {"encrypted.xlsx", "암호가 걸린 엑셀 파일"},
        {"nostream.xls", "엑셀 파일이 손상되었거나 형식이 올바르지 않습니다."},
        {"missing.xlsx", "파일을 열 수 없습니다"},
    };
    // missing.xlsx is never written, so it exercises the can't-open path. The messages are matched
    // as substrings because the full text can carry more, such as the position.
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(readWorkbook(path(c.file), error, small)) << c.file;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.file << ": " << error;
        // The user is told what to do, not what the reading libraries or the XML parser saw.
        for (const char* internal : {"FreeXL", "zip", "XML", "BOF", "스트림", "통합문서", "Workbook"})
            EXPECT_EQ(error.find(internal), std::string::npos) << c.file << ": " << error;
    }
}

// With no limits given, the default reading window of 10000 rows applies.
TEST_F(ReaderTest, AMillionRowSheetIsReadOnlyUpToItsReadingWindow) {
    std::string rows;
    // Each row string is at most 38 bytes (31 fixed plus up to 7 digits), so 1,000,000 rows need
    // about 38 MB. Reserving 48 MB avoids regrowing the string.
    rows.reserve(48u << 20);
    for (int r = 1; r <= 1000000; ++r) rows += "<row r=\"" + std::to_string(r) + "\"><c><v>1</v></c></row>";
    const std::string file = raw("million.xlsx", {{"s", "", rows}});
    std::string error;
    const auto book = readXlsx(file, error);
    ASSERT_TRUE(book) << error;
    EXPECT_EQ(book->sheets[0].lastRow(), 10000);
}

// Numbers are read bit for bit as from_chars reads their text: short decimals, long ones,
// exponents, and values at the edges of what a double holds.
TEST_F(ReaderTest, XlsxNumbersAreTheDoublesTheirTextsSay) {
    std::vector<std::string> texts = {"0",
                                      "-0",
                                      "12.345",
                                      "0.1",
                                      "1.5E2",
                                      "1e-22",
                                      "1e22",
                                      "9e23",
                                      "1e-23",
                                      "123456789012345",
                                      "1234567890123456",
                                      "0.000000000000000000000001",
                                      "4.9e-324",
                                      "1.7976931348623157e308",
                                      "2.675",
                                      "-99.995",
                                      "7.",
                                      "000123.4500",
                                      "1E+5"};
    // A fixed seed, so the same 3000 candidate texts are made on every run.
    std::mt19937_64 rng(7);
    for (int i = 0; i < 3000; ++i) {
        std::string t = rng() % 4 == 0 ? "-" : "";
        // Up to 11 digits, since the value is below 100000000000, with a minus sign on about a
        // quarter of the texts.
        t += std::to_string(rng() % 100000000000ULL);
        // The dot is placed a number of characters from the end, capped at the digit count so it
        // never lands before the minus sign. For "-4512" and a draw of 7, the cap 4 puts it at
        // index 1, giving "-.4512", which the next check drops.
        if (rng() % 2) t.insert(t.size() - std::min<size_t>(t.size() - (t[0] == '-'), rng() % 12), ".");
        // Exponents run from -30 to 29.
        if (rng() % 5 == 0) t += "e" + std::to_string(static_cast<int>(rng() % 60) - 30);
        // Texts with a trailing dot, a dot just before the exponent, or a dot with no leading
        // digit are left out of the random set.
        if (t.back() == '.' || t.find(".e") != std::string::npos || t.front() == '.' || t.rfind("-.", 0) == 0)
            continue;
        texts.push_back(t);
    }
    std::string rows;
    for (size_t i = 0; i < texts.size(); ++i)
        rows += "<row r=\"" + std::to_string(i + 1) + "\"><c r=\"A" + std::to_string(i + 1) + "\"><v>" +
                texts[i] + "</v></c></row>";
    std::string error;
    const auto book = readXlsx(raw("numbers.xlsx", {{"s", "", rows}}), error);
    ASSERT_TRUE(book) << error;
    for (size_t i = 0; i < texts.size(); ++i) {
        double expected = 0;
        // from_chars with its default general format gives the reference double for each text.
        std::from_chars(texts[i].data(), texts[i].data() + texts[i].size(), expected);
        const CellValue* v = book->sheets[0].cell(static_cast<int>(i) + 1, 1);
        ASSERT_TRUE(v && v->kind == CellKind::Number) << texts[i];
        // The bits are compared, not the values: == would take "-0" and "0" as equal, while memcmp
        // tells them apart.
        EXPECT_EQ(std::memcmp(&v->number, &expected, sizeof expected), 0) << texts[i];
    }
}

TEST(CellReference, LettersAndDigits) {
    const struct {
        const char* ref;
        bool ok;
        int col, row;
    } cases[] = {
        {"A1", true, 1, 1},
        {"$IV$10000", true, 256, 10000},
        {"XFD1048576", true, 16384, 1048576},
        {"b", true, 2, 0},
        {"12", true, 0, 12},
        {"XFE1", false, 0, 0},
        {"A1048577", false, 0, 0},
        {"A0", false, 0, 0},
        {"", false, 0, 0},
        {"1A", false, 0, 0},
    };
    for (const auto& c : cases) {
        // Both outputs start at -1, so a passing case proves the parse wrote them. Letters alone
        // leave row 0, as in "b", and digits alone leave column 0, as in "12". "$" marks are
        // skipped, lowercase letters are accepted, and the largest reference is XFD1048576.
        int col = -1, row = -1;
        EXPECT_EQ(parseCellReference(c.ref, col, row), c.ok) << c.ref;
        if (c.ok) {
            EXPECT_EQ(col, c.col) << c.ref;
            EXPECT_EQ(row, c.row) << c.ref;
        }
    }
}

}  // namespace
