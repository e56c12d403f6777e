// The composition export: the workbook's cells, formats, merges, borders and widths read
// back from the file, the save and overwrite cases, and the round trip through the import.
#include "farmfile/composition_export.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "farm_test_support.h"
#include "farmfile/composition_import.h"
#include "farmfile/farm_file.h"
#include "shell/scripted_messages.h"
#include "support/full_disk.h"
#include "workbooks/xlsx_reader.h"

namespace fs = std::filesystem;

namespace ruvanta {
namespace {

using test::column;

std::string zipPart(const std::string& path, const std::string& name) {
    int code = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_RDONLY, &code);
    if (!z) return {};
    std::string out;
    if (zip_file_t* f = zip_fopen(z, name.c_str(), 0)) {
        char buf[4096];
        for (zip_int64_t n; (n = zip_fread(f, buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
        zip_fclose(f);
    }
    zip_discard(z);
    return out;
}

// The style index (s="...") of a cell in the sheet XML; -1 when the cell is not there.
int styleOf(const std::string& sheetXml, const std::string& ref) {
    std::smatch m;
    if (!std::regex_search(sheetXml, m, std::regex("<c r=\"" + ref + "\"( s=\"([0-9]+)\")?"))) return -1;
    return m[2].matched ? std::stoi(m[2].str()) : 0;
}

class ExportTest : public test::TempFolderTest {
protected:
    void SetUp() override {
        installLibrary();
        ASSERT_TRUE(CreateFarmFile(farm, path("우리농장.mdb"), messages));
        // A small library: one ingredient without values, one with a value of 0.5.
        farm.db().exec("DELETE FROM 원료성분표");
        farm.db().exec("DELETE FROM 원료명");
        farm.db().exec(
            "INSERT INTO 원료명 (원료구분, 원료명) VALUES ('조사료', '볏짚'), ('농후사료', '옥수수'), "
            "('조사료', '빈 원료')");
        farm.db().exec(
            "INSERT INTO 원료성분표 (원료명, 영양소명, 함량) VALUES ('볏짚', '건물', 88), ('볏짚', '수분', "
            "12), "
            "('볏짚', '인', 0.5), ('옥수수', '단가', 350.125), ('옥수수', 'TDN', 87)");
        messages.clear();
    }

    bool exportTo(const std::string& file, Answer open = Answer::No) {
        messages.files.push_back(file);
        messages.answers.push_back(open);
        return export원료성분표(
            farm, messages, [&](const std::string& p) { opened = p; }, "2012-05-01");
    }

    FarmDb farm;
    ScriptedMessages messages;
    std::string opened;
};

TEST(ExportName, FarmNameUpToItsLastDotThenTheDate) {
    EXPECT_EQ(proposedExportName("/farms/우리농장.mdb", "2012-05-01"), "우리농장_원료성분표_2012-05-01.xlsx");
    EXPECT_EQ(proposedExportName("/farms/a.b.mdb", "2012-05-01"), "a.b_원료성분표_2012-05-01.xlsx");
    EXPECT_EQ(proposedExportName("/farms/농장", "2012-05-01"), "농장_원료성분표_2012-05-01.xlsx");
}

TEST_F(ExportTest, TheWorkbookHoldsTheTableInTheImportLayoutWithItsFormats) {
    const std::string file = path("다른이름.xlsx");
    ASSERT_TRUE(exportTo(file)) << testing::PrintToString(messages.texts());
    ASSERT_EQ(messages.fileRequests.size(), 1u);
    const FileRequest& request = messages.fileRequests[0];
    EXPECT_EQ(request.title, "원료성분표 내보내기");
    EXPECT_EQ(request.initialName, "우리농장_원료성분표_2012-05-01.xlsx");
    EXPECT_EQ(fs::path(request.initialFolder), fs::path(dataPath("")).parent_path());
    EXPECT_TRUE(request.confirmOverwrite);
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"작성한 엑셀파일을 열까요?"});
    EXPECT_TRUE(opened.empty());

    std::string error;
    const auto book = workbooks::readXlsx(file, error);
    ASSERT_TRUE(book) << error;
    ASSERT_EQ(book->sheets.size(), 1u);
    const workbooks::Sheet& s = book->sheets[0];
    EXPECT_EQ(s.name, "Ruvanta 원료성분표");
    EXPECT_EQ(s.text(1, 1), "Ruvanta 원료성분표 - 우리농장_원료성분표_2012-05-01.xlsx");
    EXPECT_EQ(s.text(1, 2), "");
    // Headers: the nutrients in their display order with their units below.
    EXPECT_EQ(s.text(2, 1), "원료 구분");
    EXPECT_EQ(s.text(2, 2), "원료명");
    EXPECT_EQ(s.text(2, 3), "단가");
    EXPECT_EQ(s.text(3, 3), "(원/kg)");
    EXPECT_EQ(s.text(2, 14), "인");
    EXPECT_EQ(s.text(3, 14), "(%건물)");
    EXPECT_EQ(s.text(2, 15), "");
    // Rows by category order, then name; values as numbers, unrounded; zero cells empty.
    EXPECT_EQ(s.text(4, 1), "농후사료");
    EXPECT_EQ(s.text(4, 2), "옥수수");
    EXPECT_EQ(s.cell(4, 3)->kind, workbooks::CellKind::Number);
    EXPECT_EQ(s.cell(4, 3)->number, 350.125);
    EXPECT_EQ(s.text(5, 2), "볏짚");
    ASSERT_NE(s.cell(5, 14), nullptr);
    EXPECT_EQ(s.cell(5, 14)->number, 0.5);
    EXPECT_EQ(s.text(6, 2), "빈 원료");
    for (int c = 3; c <= 14; ++c) EXPECT_EQ(s.cell(6, c), nullptr) << c;
    EXPECT_EQ(s.lastRow(), 6);  // N + 3

    // Merges, the number format, right alignment and borders, as the file states them.
    const std::string sheet = zipPart(file, "xl/worksheets/sheet1.xml");
    const std::string styles = zipPart(file, "xl/styles.xml");
    EXPECT_NE(sheet.find("<mergeCell ref=\"A2:A3\"/>"), std::string::npos);
    EXPECT_NE(sheet.find("<mergeCell ref=\"B2:B3\"/>"), std::string::npos);
    EXPECT_NE(styles.find("formatCode=\"0.00_ \""), std::string::npos);
    std::smatch xfs;
    ASSERT_TRUE(std::regex_search(styles, xfs, std::regex("<cellXfs[^>]*>([\\s\\S]*?)</cellXfs>")));
    std::vector<std::string> xf;
    const std::string xfText = xfs[1].str();
    const std::regex one("<xf [\\s\\S]*?(/>|</xf>)");
    for (auto it = std::sregex_iterator(xfText.begin(), xfText.end(), one); it != std::sregex_iterator();
         ++it)
        xf.push_back(it->str());
    auto styleText = [&](const std::string& ref) {
        const int i = styleOf(sheet, ref);
        return i >= 0 && static_cast<size_t>(i) < xf.size() ? xf[static_cast<size_t>(i)] : std::string();
    };
    for (const char* ref : {"C2", "C3", "N5", "C6", "D4"}) {
        EXPECT_NE(styleText(ref).find("horizontal=\"right\""), std::string::npos) << ref;
        EXPECT_NE(styleText(ref).find("numFmtId=\"164\""), std::string::npos) << ref;
    }
    EXPECT_NE(styleText("A2").find("horizontal=\"center\""), std::string::npos);
    EXPECT_NE(styleText("A2").find("vertical=\"center\""), std::string::npos);
    for (const char* ref : {"A2", "B3", "A6", "B6", "N6", "C6", "N2"})
        EXPECT_NE(styleText(ref).find("borderId=\"1\""), std::string::npos) << ref;
    EXPECT_EQ(styleOf(sheet, "A7"), -1);  // nothing below the table
    EXPECT_EQ(styleOf(sheet, "O2"), -1);  // nor beside it
    EXPECT_NE(styles.find("<left style=\"thin\">"), std::string::npos);

    // Widths fitted to the texts, Hangul counted double: 원료 구분 (9) is wider than 옥수수
    // would need, and the width of column B follows 빈 원료 (7).
    std::smatch col;
    ASSERT_TRUE(std::regex_search(sheet, col, std::regex("<col min=\"1\" max=\"1\" width=\"([0-9.]+)\"")));
    EXPECT_GE(std::stod(col[1].str()), 9.0);
    ASSERT_TRUE(std::regex_search(sheet, col, std::regex("<col min=\"2\" max=\"2\" width=\"([0-9.]+)\"")));
    EXPECT_GE(std::stod(col[1].str()), 7.0);
    EXPECT_LT(std::stod(col[1].str()), 12.0);
}

TEST_F(ExportTest, AnExportReadBackByTheImportGivesTheSameLibrary) {
    // The shipped library, with every nutrient, out and in again: the same table as the
    // composition window shows it (a stored 0 is an empty cell, and is not written back).
    farm.db().exec("DELETE FROM 원료성분표");
    farm.db().exec("DELETE FROM 원료명");
    load_원료성분표_LIB(farm, messages);
    const auto dump = [&] {
        return column(farm.db(),
                      "SELECT 원료구분 || '/' || 원료명 || ':' || coalesce((SELECT group_concat(영양소명 || "
                      "'=' || 함량) "
                      "FROM (SELECT * FROM 원료성분표 c WHERE c.원료명 = 원료명.원료명 AND 함량 <> 0 "
                      "ORDER BY 영양소명)), '') "
                      "FROM 원료명 ORDER BY 원료명");
    };
    const auto before = dump();
    ASSERT_GT(before.size(), 10u);
    ASSERT_TRUE(exportTo(path("왕복.xlsx")));

    messages.clear();
    CompositionImport import(farm, messages);
    import.txt자료파일 = path("왕복.xlsx");
    messages.answers.push_back(Answer::No);
    ASSERT_TRUE(import.cmd가져오기_Click()) << testing::PrintToString(messages.texts());
    EXPECT_EQ(import.dataRows(), static_cast<int>(before.size()));
    const auto after = dump();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(after[i], before[i]);
}

TEST_F(ExportTest, CancelOverwriteAFullDiskAndAFolderOfTheSameName) {
    // Cancel: nothing said, nothing written.
    EXPECT_FALSE(export원료성분표(farm, messages, {}, "2012-05-01"));
    EXPECT_TRUE(messages.log.empty());

    // An existing workbook is replaced (the dialog asked); Yes opens the new one.
    const std::string file = path("표.xlsx");
    test::writeBytes(file, "old");
    ASSERT_TRUE(exportTo(file, Answer::Yes));
    EXPECT_EQ(opened, file);
    std::string error;
    EXPECT_TRUE(workbooks::readXlsx(file, error)) << error;

    // A full disk while the new workbook is written: the message, and the workbook that
    // was there is still whole (the new one goes beside it and replaces it only when done).
    std::ifstream in(file, std::ios::binary);
    const std::string old{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    for (rlim_t room : {rlim_t{0}, rlim_t{2048}}) {
        messages.clear();
        EXPECT_FALSE(test::withFileSizeLimit(room, [&] { return exportTo(file); }));
        ASSERT_EQ(messages.texts().size(), 1u);
        EXPECT_EQ(messages.texts()[0].rfind("원료성분표 엑셀저장 오류:\n", 0), 0u) << messages.texts()[0];
        EXPECT_EQ(messages.log[0].icon, Icon::Warning);
        std::ifstream again(file, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(again), std::istreambuf_iterator<char>()), old);
    }
    for (const auto& e : fs::directory_iterator(path("")))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();

    // A folder of that name is never replaced.
    messages.clear();
    fs::create_directories(fs::path(path("폴더.xlsx")) / "안");
    EXPECT_FALSE(exportTo(path("폴더.xlsx")));
    EXPECT_EQ(messages.texts(), std::vector<std::string>{
                                    "원료성분표 엑셀저장 오류:\n같은 이름으로 일반 파일이 아닌 것(폴더, 장치 "
                                    "등)이 있어 저장할 수 없습니다."});
    EXPECT_TRUE(fs::is_directory(fs::path(path("폴더.xlsx")) / "안"));
}

}  // namespace
}  // namespace ruvanta
