// The one-pass reading of worksheet parts: it must read every well-formed part exactly
// as a tree of the same XML reads, refuse what is not XML with the place of the fault,
// and the whole-entry inflation must notice damaged compressed data.
#include "workbooks/sheet_xml.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/temp_home.h"
#include "support/tree_sheet_reader.h"
#include "support/zip_writer.h"
#include "workbooks/xlsx_reader.h"
#include "workbooks/xml_pull.h"

using namespace ruvanta::workbooks;
using ruvanta::test::worksheetXml;

namespace {

// The third item is empty. Most cases below use index 1 ("볏짚") or index 0 ("조사료").
const std::vector<std::string> kShared = {"조사료", "볏짚", ""};

struct Reading {
    bool ok = false;
    std::string dump, error;
};

// Runs the one-pass reader on a sheet named "s", so every message it gives says "시트 s". The dump
// is taken even when reading fails.
Reading onePass(const std::string& xml, const ReadLimits& limits = {}) {
    Reading r;
    Sheet sheet;
    sheet.name = "s";
    r.ok = readSheetXml(xml, "xl/worksheets/sheet1.xml", kShared, limits, sheet, r.error);
    r.dump = ruvanta::test::sheetDump(sheet);
    return r;
}

// Runs the tree-based reader from the test support on the same XML, limits and shared strings. It
// is the reference that the one-pass result must match.
Reading tree(const std::string& xml, const ReadLimits& limits = {}) {
    Reading r;
    Sheet sheet;
    r.ok = ruvanta::test::readSheetFromTree(xml, kShared, limits, sheet, r.error);
    r.dump = ruvanta::test::sheetDump(sheet);
    return r;
}

// row,col:kind:number:text, kind 1 number, 2 text, 3 boolean, 4 error.
std::string text(int row, int col, const std::string& t) {
    // Builds the dump line of a text cell, whose number field is always 0: text(1, 1, "볏짚") gives
    // "1,1:2:0:볏짚\n". A cell of type "d" dumps with kind 5, as the types case shows.
    return std::to_string(row) + "," + std::to_string(col) + ":2:0:" + t + "\n";
}

}  // namespace

TEST(SheetXmlTest, ReadsEveryWellFormedPartAsATreeOfItReads) {
    const std::string ns = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const struct {
        const char* what;
        std::string xml;
        std::string expected;  // the cells, when the case is there to show one rule
    } cases[] = {
        {"namespace prefixes",
         "<x:worksheet xmlns:x=\"" + ns +
             "\"><x:sheetData><x:row r=\"1\"><x:c r=\"A1\" t=\"s\"><x:v>1</x:v></x:c></x:row></x:sheetData>"
             "</x:worksheet>",
         text(1, 1, "볏짚")},
        {"entities and character references",
         worksheetXml("<row><c t=\"str\"><v>&lt;&amp;&gt;&quot;&apos;&#xAC00;&#44032;&bogus;&#;&#x;&amp "
                      "&#12a;</v></c></row>"),
         text(1, 1, "<&>\"'가가&bogus;&#;&#x;&amp &#12a;")},
        {"a reference to character 0 ends the text",
         worksheetXml("<row><c t=\"str\"><v>ab&#0;cd</v></c><c "
                      "t=\"inlineStr\"><is><t>x&#0;y</t><t>z</t></is></c></row>"),
         text(1, 1, "ab") + text(1, 2, "xz")},
        {"line ends, CDATA, comments and processing instructions",
         worksheetXml("<row><c t=\"inlineStr\"><is><t>a\r\nb\rc</t></is></c><c "
                      "t=\"str\"><v><![CDATA[<&amp;>\r\n]]></v></c>"
                      "<c><v>1<!-- x -->2</v></c><c><v><?pi x?>3</v></c></row>"),
         text(1, 1, "a\nb\nc") + text(1, 2, "<&amp;>\n") + "1,3:1:1:\n1,4:1:3:\n"},
        {"whitespace-only text is not text; CDATA is",
         worksheetXml("<row><c t=\"inlineStr\"><is><t> </t><t>a</t></is></c><c><v> \n</v></c>"
                      "<c t=\"str\"><v>  <![CDATA[ ]]></v></c></row>"),
         text(1, 1, "a") + text(1, 3, " ")},
        {"empty elements and quotes of either kind",
         worksheetXml(
             "<row r = '2' ><c r='B2'/><c t=\"str\" ><v/></c></row><row/><row><c><v>4</v></c></row>"),
         text(2, 3, "") + "4,1:1:4:\n"},
        {"the first r of a row counts, the last r and t of a cell",
         worksheetXml("<row r=\"3\" r=\"9\"><c r=\"A3\" r=\"C3\" t=\"n\" t=\"s\"><v>0</v></c></row>"),
         text(3, 3, "조사료")},
        {"whitespace in attribute values",
         worksheetXml("<row r=\"5\"><c r=\"&#65;5\" t=\"str\"><v>v</v></c><c t=\"\tstr\"><v>2</v></c></row>"),
         text(5, 1, "v") + "5,2:1:2:\n"},
        {"elements out of place are not cells",
         "<worksheet><sheetData><c><v>1</v></c><row><x><c><v>2</v></c></x><c><x><v>3</v></x><v>4</v><v>5</"
         "v></c>"
         "</row></sheetData><sheetData><row><c><v>6</v></c></row></sheetData></worksheet>",
         "1,1:1:4:\n"},
        {"rich text runs, phonetic runs, a second <is>",
         worksheetXml(
             "<row><c t=\"inlineStr\"><v>9</v><is><r><t>조</t></r><r><rPr/><t>사</t><x><t>!</t></x></r>"
             "<rPh><t>x</t></rPh><t>료</t></is><is><t>no</t></is></c></row>"),
         text(1, 1, "조사료")},
        {"types: boolean, error, date text, unknown, shared index written as 1.0",
         worksheetXml(
             "<row><c t=\"b\"><v>true</v></c><c t=\"e\"><v>#N/A</v></c><c t=\"d\"><v>2026-12-16</v></c>"
             "<c t=\"zz\"><v>7</v></c><c t=\"s\"><v>1.0</v></c><c t=\"n\"><v>x1</v></c></row>"),
         "1,1:3:1:\n1,2:4:0:#N/A\n1,3:5:0:2026-12-16\n1,4:1:7:\n" + text(1, 5, "볏짚") + text(1, 6, "x1")},
        {"a document type declaration is stepped over, its entities never expanded",
         "\xEF\xBB\xBF<?xml version=\"1.0\"?><!DOCTYPE worksheet [<!ENTITY big \"AAAA\"><!-- ' --><!ATTLIST "
         "c r CDATA "
         "'x'>]><worksheet><sheetData><row><c t=\"str\"><v>&big;</v></c></row></sheetData></worksheet>",
         text(1, 1, "&big;")},
        {"a row or cell numbered out of order, cells overwritten",
         worksheetXml(
             "<row r=\"4\"><c r=\"C4\"><v>1</v></c><c r=\"A4\"><v>2</v></c><c r=\"C4\"><v>3</v></c></row>"
             "<row r=\"2\"><c><v>5</v></c></row>"),
         "2,1:1:5:\n4,1:1:2:\n4,3:1:3:\n"},
    };
    // Each case must be accepted by both readers and dump the same.
    for (const auto& c : cases) {
        const Reading fast = onePass(c.xml);
        const Reading slow = tree(c.xml);
        ASSERT_TRUE(fast.ok) << c.what << ": " << fast.error;
        ASSERT_TRUE(slow.ok) << c.what << ": " << slow.error;
        EXPECT_EQ(fast.dump, slow.dump) << c.what;
        // Where a case shows one rule, the exact cells are checked as well. Cases with an empty
        // expectation only have to match the tree reader.
        if (!c.expected.empty()) {
            EXPECT_EQ(fast.dump, c.expected) << c.what;
        }
    }
}

TEST(SheetXmlTest, OnlyTheReadingWindowIsReadAndChecked) {
    ReadLimits small;
    // A window of two rows by two columns.
    small.maxRow = 2;
    small.maxCol = 2;
    // Beyond the window a cell's reference and shared-string index are never looked at.
    const std::string xml = worksheetXml(
        "<row r=\"1\"><c><v>1</v></c><c><v>2</v></c><c t=\"s\"><v>99</v></c></row>"
        "<row r=\"3\"><c r=\"A1B\"><v>3</v></c></row><row r=\"2\"><c r=\"B2\" t=\"s\"><v>0</v></c></row>");
    // Index 99 is past the three shared strings, and "A1B" is not a valid reference, yet reading
    // succeeds because both lie outside the window. Row 2 comes after row 3 and is still read.
    const Reading fast = onePass(xml, small);
    ASSERT_TRUE(fast.ok) << fast.error;
    EXPECT_EQ(fast.dump, "1,1:1:1:\n1,2:1:2:\n" + text(2, 2, "조사료"));
    EXPECT_EQ(fast.dump, tree(xml, small).dump);
}

TEST(SheetXmlTest, WhatIsNotXmlIsRefusedWithItsPlace) {
    const struct {
        std::string xml;
        const char* says;
    } cases[] = {
        {worksheetXml("<row><c><v>1</v></row>"), "여는 태그와 닫는 태그가 맞지 않습니다"},
        {"<worksheet><sheetData>", "닫히지 않은 요소가 있습니다"},
        {"<worksheet><sheetData><row r=\"1></row></sheetData></worksheet>", "속성 값이 끝나지 않았습니다"},
        {"<worksheet a></worksheet>", "속성에 '='가 없습니다"},
        {"<worksheet a=1></worksheet>", "따옴표가 없습니다"},
        {"<worksheet a=\"1\"b=\"2\"></worksheet>", "태그 안의 글자가 올바르지 않습니다"},
        {"<worksheet><!-- x </worksheet>", "주석이 끝나지 않았습니다"},
        {"<worksheet><![CDATA[ x </worksheet>", "CDATA가 끝나지 않았습니다"},
        {"<worksheet><1a/></worksheet>", "태그 이름이 올바르지 않습니다"},
        {"</worksheet>", "여는 태그와 닫는 태그가 맞지 않습니다"},
        {"<worksheet/", "태그가 올바르게 끝나지 않았습니다"},
        {"<worksheet></worksheet ", "닫는 태그가 올바르게 끝나지 않았습니다"},
        {"<!DOCTYPE x [<!ENTITY a 'b'>", "문서형 선언이 올바르지 않습니다"},
        {"<? x?><worksheet/>", "처리 지시의 이름이 올바르지 않습니다"},
        {"<worksheet><!x></worksheet>", "알 수 없는 태그입니다"},
        {"", "요소가 하나도 없습니다"},
        {"  \n", "요소가 하나도 없습니다"},
        // What a tree parser lets by but no worksheet holds: refused as well.
        {std::string("<worksheet>\0</worksheet>", 24), "NUL 문자가 있습니다"},
        {"<worksheet/>text", "최상위 요소 밖에 글자가 있습니다"},
        {"<worksheet/><worksheet/>", "최상위 요소가 둘 이상입니다"},
        {"<worksheet><!DOCTYPE x></worksheet>", "문서형 선언의 위치가 올바르지 않습니다"},
    };
    // Every case must fail in the one-pass reader, with a message that starts with the fixed
    // damaged-file text, the sheet and "위치 ". rfind(…, 0) == 0 checks for that prefix.
    for (const auto& c : cases) {
        const Reading fast = onePass(c.xml);
        EXPECT_FALSE(fast.ok) << c.xml;
        // The user is told the sheet and the place; what the parser saw stays out of the message.
        EXPECT_EQ(fast.error.rfind("엑셀 파일이 손상되었거나 형식이 올바르지 않습니다 (시트 s, 위치 ", 0), 0u)
            << fast.error;
        // The XmlPull tokenizer is run on its own until it gives Error or End. It must end in
        // Error, and its own error text must name the fault.
        XmlPull pull(c.xml);
        XmlPull::Token t = pull.next();
        while (t != XmlPull::Token::Error && t != XmlPull::Token::End) t = pull.next();
        ASSERT_EQ(t, XmlPull::Token::Error) << c.xml;
        EXPECT_NE(std::string(pull.errorText()).find(c.says), std::string::npos)
            << c.xml << " -> " << pull.errorText();
        // The tokenizer's wording must never reach the user's message.
        EXPECT_EQ(fast.error.find(pull.errorText()), std::string::npos) << fast.error;
    }
    // The place is the byte where the fault was found.
    EXPECT_NE(onePass("<worksheet><a></b></worksheet>").error.find("위치 14)."), std::string::npos);
}

TEST(SheetXmlTest, DamagedCompressedDataIsNoticedAndStoredPartsAreRead) {
    ruvanta::test::TempHome temp;
    std::string rows;
    // Values r * 7919 % 1000 vary from row to row, so the sheet data is not trivially
    // compressible. Row 400 gives 3167600 % 1000 = 600.
    for (int r = 1; r <= 400; ++r)
        rows += "<row r=\"" + std::to_string(r) + "\"><c><v>" + std::to_string(r * 7919 % 1000) +
                "</v></c></row>";
    const auto entries = ruvanta::test::rawWorkbook({{"s", "", rows}});
    const std::string deflated = temp.path("deflated.xlsx"), stored = temp.path("stored.xlsx");
    ASSERT_TRUE(ruvanta::test::writeZip(deflated, entries));
    // The same entries are written a second time with the last argument true, which the file name
    // marks as stored rather than deflated.
    ASSERT_TRUE(ruvanta::test::writeZip(stored, entries, true));

    std::string error;
    const auto a = readXlsx(deflated, error);
    ASSERT_TRUE(a) << error;
    const auto b = readXlsx(stored, error);
    ASSERT_TRUE(b) << error;
    EXPECT_EQ(ruvanta::test::sheetDump(a->sheets[0]), ruvanta::test::sheetDump(b->sheets[0]));
    EXPECT_EQ(a->sheets[0].text(400, 1), "600");

    // One byte changed in the middle of the sheet's compressed data.
    std::ifstream in(deflated, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string name = "xl/worksheets/sheet1.xml";
    const auto at = bytes.find(name);  // in the entry's local header
    ASSERT_NE(at, std::string::npos);
    // Reads a little-endian 16-bit field at byte p of the file.
    auto u16 = [&](std::size_t p) {
        return static_cast<std::size_t>(static_cast<unsigned char>(bytes[p])) |
               static_cast<std::size_t>(static_cast<unsigned char>(bytes[p + 1])) << 8;
    };
    // A zip local file header has 30 fixed bytes before the entry name.
    const std::size_t header = at - 30;
    // The compressed size is the 32-bit field at offset 18 of the local header, joined from two
    // 16-bit halves.
    const std::size_t packed = u16(header + 18) | u16(header + 20) << 16;
    // The entry data starts after the name and the extra field, whose lengths are at offsets 26
    // and 28.
    const std::size_t data = at + u16(header + 26) + u16(header + 28);
    // More than 40 compressed bytes, so the byte changed below lies well inside the data.
    ASSERT_GT(packed, 40u);
    // Flips one bit of the middle byte of the compressed data.
    bytes[data + packed / 2] = static_cast<char>(bytes[data + packed / 2] ^ 0x10);
    std::ofstream(temp.path("damaged.xlsx"), std::ios::binary) << bytes;
    EXPECT_FALSE(readXlsx(temp.path("damaged.xlsx"), error));
    // The exact text is checked: for damaged compressed data the message carries no sheet and no
    // position.
    EXPECT_EQ(error, "엑셀 파일이 손상되었거나 형식이 올바르지 않습니다.");
}
