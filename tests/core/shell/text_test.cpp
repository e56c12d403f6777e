/*
 * Checks splitCells, which splits clipboard text into rows at LF, CRLF or CR and into cells at
 * tabs. One trailing line break adds no row, and empty text gives one empty cell.
 */
#include "shell/text.h"

#include <gtest/gtest.h>

using namespace ruvanta;

TEST(ClipboardCells, RowsByLineBreakCellsByTab) {
    using Cells = std::vector<std::vector<std::string>>;
    struct Case {
        const char* text;
        Cells want;
    } cases[] = {
        {"350", {{"350"}}},
        {"", {{""}}},
        {"350\n420\n", {{"350"}, {"420"}}},  // a spreadsheet column ends with a line break
        {"350\r\n420", {{"350"}, {"420"}}},
        {"350\r420\r", {{"350"}, {"420"}}},
        {"1\t2\n3\t4\n", {{"1", "2"}, {"3", "4"}}},
        {"1\t\t3", {{"1", "", "3"}}},
        {"\n", {{""}}},
        {"a\n\nb", {{"a"}, {""}, {"b"}}},
    };
    for (const auto& c : cases) EXPECT_EQ(splitCells(c.text), c.want) << '"' << c.text << '"';
}
