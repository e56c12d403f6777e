// Writes the fuzzing seeds of the workbook readers: small workbooks of every kind the readers
// meet, what a .xls reading process sends back, and worksheet parts alone, into
// FOLDER/{xlsx_reader_fuzz,xls_reader_fuzz,xls_reply_fuzz,sheet_xml_fuzz}:
//   build/dev/tests/fuzz_seeds fuzz/corpus
// A tool, not a test: ctest does not run it.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "support/composition_books.h"
#include "support/xls_writer.h"
#include "support/zip_writer.h"
#include "workbooks/xls_reader.h"

namespace fs = std::filesystem;

namespace {

// Reports a seed that could not be written on stderr and passes `ok` back unchanged, so each seed
// can be chained as `written(...) && ok`.
bool written(bool ok, const fs::path& file) {
    if (!ok) std::fprintf(stderr, "could not write %s\n", file.c_str());
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const fs::path root(argv[1]);
    const fs::path xlsx = root / "xlsx_reader_fuzz";
    const fs::path xls = root / "xls_reader_fuzz";
    fs::create_directories(xlsx);
    fs::create_directories(xls);
    using ruvanta::test::BookSheet;
    BookSheet book = ruvanta::test::generatedCompositionSheet(6);
    BookSheet hidden = ruvanta::test::generatedCompositionSheet(2);
    hidden.name = "숨김";
    hidden.hidden = true;
    bool ok =
        written(ruvanta::test::writeCompositionXlsx((xlsx / "composition.xlsx").string(), {book, hidden}),
                xlsx / "composition.xlsx");
    // `written` comes before `&& ok` so every seed is still attempted and reported after an
    // earlier failure; with `ok` first, the short circuit would skip the rest.
    ok = written(ruvanta::test::writeCompositionXls((xls / "composition.xls").string(), {book, hidden}),
                 xls / "composition.xls") &&
         ok;
    // Cell forms a reader must handle: a shared-string index, an inline string and cells without
    // an `r` reference, an error, a boolean and a plain number. The second sheet is veryHidden,
    // and the shared strings hold one plain item and one rich-text item of two runs.
    ok = written(ruvanta::test::writeZip(
                     (xlsx / "parts.xlsx").string(),
                     ruvanta::test::rawWorkbook(
                         {{"보임", "",
                           "<row r=\"2\"><c r=\"C2\" t=\"s\"><v>1</v></c><c "
                           "t=\"inlineStr\"><is><t>x</t></is></c></row>"
                           "<row><c t=\"e\"><v>#N/A</v></c><c t=\"b\"><v>1</v></c><c><v>1.5</v></c></row>"},
                          {"숨김", "veryHidden", "<row r=\"1\"><c r=\"A1\"><v>2</v></c></row>"}},
                         "<si><t>a</t></si><si><r><t>b</t></r><r><t>c</t></r></si>")),
                 xlsx / "parts.xlsx") &&
         ok;
    // One sheet holding the number 1 at A1, with the FILEPASS record a password-protected workbook
    // carries.
    ok = written(ruvanta::test::writeXls((xls / "password.xls").string(), {{"s", 0, {{1, 1, 1.0}}}}, true),
                 xls / "password.xls") &&
         ok;
    // The reply seeds below read back composition.xls, so they are only made once every file above
    // was written.
    if (!ok) return 1;

    // What a .xls reading process sends back: a workbook and a message.
    const fs::path reply = root / "xls_reply_fuzz";
    fs::create_directories(reply);
    std::string error;
    const auto read = ruvanta::workbooks::readXls((xls / "composition.xls").string(), error);
    if (!read) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::ofstream((reply / "composition.reply").string(), std::ios::binary)
        << ruvanta::workbooks::encodeXlsReply(read, "");
    // An empty workbook, so this reply carries the message alone.
    const std::optional<ruvanta::workbooks::Workbook> none;
    std::ofstream((reply / "message.reply").string(), std::ios::binary)
        << ruvanta::workbooks::encodeXlsReply(none, "암호가 걸린 엑셀 파일은 읽을 수 없습니다.");

    // Worksheet parts alone: rows as a workbook program writes them, and the rarer forms.
    const fs::path sheets = root / "sheet_xml_fuzz";
    fs::create_directories(sheets);
    // Row 1 holds one shared-string cell, and the loop adds rows 4 to 7. Row 4, for example, gets
    // A4 and B4 as shared strings 1 and 2, C4 as a styled number, D4 as a number and E4 as a
    // boolean.
    std::string rows = "<row r=\"1\" spans=\"1:14\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>";
    for (int r = 4; r <= 7; ++r) {
        const std::string n = std::to_string(r);
        rows += "<row r=\"" + n + "\" spans=\"1:14\"><c r=\"A" + n + "\" t=\"s\"><v>1</v></c><c r=\"B" + n +
                "\" t=\"s\"><v>2</v></c><c r=\"C" + n + "\" s=\"1\"><v>307.2164948453608</v></c><c r=\"D" +
                n + "\"><v>60.3</v></c><c r=\"E" + n + "\" t=\"b\"><v>1</v></c></row>";
    }
    std::ofstream((sheets / "composition.xml").string(), std::ios::binary)
        << ruvanta::test::worksheetXml(rows);
    // Rarer forms: a byte-order mark, a DOCTYPE with an internal entity, a namespace prefix, a
    // single-quoted attribute, a CR LF inside text, a phonetic run, CDATA, character and entity
    // references, an empty cell, a comment, a processing instruction and an empty row.
    std::ofstream((sheets / "forms.xml").string(), std::ios::binary)
        << "\xEF\xBB\xBF<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY e \"A\">]><x:worksheet "
           "xmlns:x=\"urn:x\"><x:sheetData><x:row r='2'><x:c r=\"B2\" "
           "t=\"inlineStr\"><x:is><x:r><x:t>a&amp;\r\n"
           "</x:t></x:r><x:rPh><x:t>b</x:t></x:rPh></x:is></x:c><x:c "
           "t=\"str\"><x:v><![CDATA[c]]>&#xAC00;&e;</x:v>"
           "</x:c><x:c t=\"e\"><x:v>#N/A</x:v></x:c><x:c/><!-- d --><?p q?></x:row><x:row/></x:sheetData>"
           "</x:worksheet>";
    // The stream writes above are not checked, so 0 is returned even if one of those files could
    // not be written.
    return 0;
}
