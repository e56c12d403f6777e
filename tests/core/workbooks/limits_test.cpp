// Small workbooks that would take a great deal of memory: the whole workbook shares one
// allowance of text and cells, the shared-string table is read as a stream, and the .xls
// reader runs with a memory limit. Also what the readers keep of formula and date cells.
#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <string>
#include <vector>

#include "support/temp_home.h"
#include "support/xls_writer.h"
#include "support/zip_writer.h"
#include "workbooks/read_workbook.h"
#include "workbooks/sheet_xml.h"
#include "workbooks/workbook.h"
#include "workbooks/xls_reader.h"

using namespace ruvanta::workbooks;
using ruvanta::test::RawSheet;

namespace {

class LimitsTest : public ::testing::Test {
protected:
    std::string raw(const std::string& name, const std::vector<RawSheet>& sheets,
                    const std::string& sst = "") {
        EXPECT_TRUE(ruvanta::test::writeZip(temp.path(name), ruvanta::test::rawWorkbook(sheets, sst)));
        return temp.path(name);
    }
    ruvanta::test::TempFolder temp{"ruvanta-limits"};
};

// `rows` rows of one cell each, every one the shared string 0.
std::string sharedStringRows(int rows) {
    std::string xml;
    for (int r = 1; r <= rows; ++r)
        xml += "<row r=\"" + std::to_string(r) + "\"><c t=\"s\"><v>0</v></c></row>";
    return xml;
}

TEST_F(LimitsTest, BombsMadeSmallAreRefusedWithAMessageForTheWholeWorkbook) {
    ReadLimits limits;
    limits.maxTextBytes = 4 << 20;
    limits.maxCells = 100000;

    // One 64 KB shared string used by 20 cells on each of 8 sheets: 1.25 MB a sheet, within
    // the allowance, 10 MB for the workbook, beyond it.
    const std::string big = "<si><t>" + std::string(64 << 10, 'B') + "</t></si>";
    std::vector<RawSheet> sheets;
    for (int i = 1; i <= 8; ++i) sheets.push_back({"s" + std::to_string(i), "", sharedStringRows(20)});
    const std::string everySheet = raw("everysheet.xlsx", sheets, big);
    const std::string oneSheet = raw("onesheet.xlsx", {sheets[0]}, big);

    // A shared-string table of many small items: more items than the workbook may have
    // cells, and items whose texts together pass the allowance.
    std::string items, longItems;
    for (int i = 0; i < 100001; ++i) items += "<si><t>a</t></si>";
    for (int i = 0; i < 50; ++i) longItems += "<si><r><t>" + std::string(100 << 10, 'C') + "</t></r></si>";
    const std::string manyItems = raw("manyitems.xlsx", {{"s", "", ""}}, items);
    const std::string longTable = raw("longtable.xlsx", {{"s", "", ""}}, longItems);

    // Cells over several sheets, none of them large.
    std::string cells;
    for (int r = 1; r <= 40000; ++r) cells += "<row r=\"" + std::to_string(r) + "\"><c><v>1</v></c></row>";
    limits.maxRow = 40000;
    const std::string manyCells =
        raw("manycells.xlsx", {{"a", "", cells}, {"b", "", cells}, {"c", "", cells}});

    const struct {
        std::string file;
        std::string message;
    } cases[] = {
        {everySheet, tooMuchTextMessage(limits)},
        {manyItems, tooManyCellsMessage(limits)},
        {longTable, tooMuchTextMessage(limits)},
        {manyCells, tooManyCellsMessage(limits)},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(readWorkbook(c.file, error, limits)) << c.file;
        EXPECT_EQ(error, c.message) << c.file;
    }
    EXPECT_NE(tooMuchTextMessage(limits).find("모든 시트를 합해 4MB 초과"), std::string::npos);

    std::string error;
    const auto book = readWorkbook(oneSheet, error, limits);
    ASSERT_TRUE(book) << error;
    EXPECT_EQ(book->sheets[0].text(20, 1).size(), std::size_t{64} << 10);
}

// A .xls whose sheets claim 65536 x 256 cells makes FreeXL ask for memory for all of them:
// the reader stops at its memory limit with a message, and the next file reads as usual.
TEST_F(LimitsTest, AXlsClaimingMillionsOfCellsStopsAtTheReadersMemoryLimit) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "a sanitizer build runs the reader without its memory limit";
#endif
    std::vector<ruvanta::test::XlsSheet> sheets;
    for (int i = 1; i <= 4; ++i)
        sheets.push_back({"s" + std::to_string(i), 0, {{1, 1, 1.0}, {65536, 256, 2.0}}});
    ASSERT_TRUE(ruvanta::test::writeXls(temp.path("claims.xls"), sheets));
    ReadLimits limits;
    limits.maxReaderMemory = std::size_t{256} << 20;
    std::string error;
    EXPECT_FALSE(readWorkbook(temp.path("claims.xls"), error, limits));
    EXPECT_TRUE(error.find("메모리가 너무 많이 필요합니다(256MB 초과)") != std::string::npos ||
                error.find("손상되었거나") != std::string::npos)
        << error;

    ASSERT_TRUE(ruvanta::test::writeXls(temp.path("small.xls"), {{"s", 0, {{2, 2, std::string("볏짚")}}}}));
    const auto book = readWorkbook(temp.path("small.xls"), error, limits);
    ASSERT_TRUE(book) << error;
    EXPECT_EQ(book->sheets[0].text(2, 2), "볏짚");
}

TEST_F(LimitsTest, XlsFormulaCellsKeepTheirCachedResults) {
    ASSERT_TRUE(ruvanta::test::writeXls(temp.path("formulas.xls"), {{"s",
                                                                     0,
                                                                     {{1, 1, std::string("볏짚")},
                                                                      {1, 2, 12.5, true},
                                                                      {1, 3, std::string("합계 원료"), true},
                                                                      {2, 2, -0.25, true}}}}));
    std::string error;
    const auto book = readWorkbook(temp.path("formulas.xls"), error);
    ASSERT_TRUE(book) << error;
    const Sheet& s = book->sheets[0];
    EXPECT_EQ(s.text(1, 1), "볏짚");
    ASSERT_TRUE(s.cell(1, 2));
    EXPECT_EQ(s.cell(1, 2)->kind, CellKind::Number);
    EXPECT_EQ(s.cell(1, 2)->number, 12.5);
    EXPECT_EQ(s.text(1, 3), "합계 원료");
    EXPECT_EQ(s.text(2, 2), "-0.25");
}

// A number shown as a date is a Date, not its serial number; a number with another
// format stays a number.
TEST_F(LimitsTest, XlsxNumbersShownAsDatesAreDates) {
    const std::string file = temp.path("dates.xlsx");
    lxw_workbook* wb = workbook_new(file.c_str());
    lxw_worksheet* ws = workbook_add_worksheet(wb, "s");
    lxw_format* date = workbook_add_format(wb);
    format_set_num_format(date, "yyyy-mm-dd");
    lxw_format* builtIn = workbook_add_format(wb);
    format_set_num_format_index(builtIn, 14);
    lxw_format* money = workbook_add_format(wb);
    format_set_num_format(money, "#,##0.00\"원\"");
    worksheet_write_number(ws, 0, 0, 45000, date);
    worksheet_write_number(ws, 0, 1, 45001, builtIn);
    worksheet_write_number(ws, 0, 2, 1200, money);
    worksheet_write_number(ws, 0, 3, 7, nullptr);
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);

    std::string error;
    const auto book = readWorkbook(file, error);
    ASSERT_TRUE(book) << error;
    const Sheet& s = book->sheets[0];
    EXPECT_EQ(s.cell(1, 1)->kind, CellKind::Date);
    EXPECT_EQ(s.cell(1, 2)->kind, CellKind::Date);
    EXPECT_EQ(s.cell(1, 3)->kind, CellKind::Number);
    EXPECT_EQ(s.cell(1, 4)->kind, CellKind::Number);

    const struct {
        const char* code;
        bool date;
    } codes[] = {{"General", false}, {"0.00_ ", false},     {"[Red]#,##0", false}, {"\"day\"0", false},
                 {"yy/m/d", true},   {"[$-412]h:mm", true}, {"[h]:mm", true},      {"0;[Red]-0;d", false}};
    for (const auto& c : codes) EXPECT_EQ(isDateFormat(200, c.code), c.date) << c.code;
}

}  // namespace
