// Saving a report as a PDF: a full disk is reported and leaves the PDF that was there.
#include <QGuiApplication>
#include <QString>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "reports/report_document.h"
#include "support/full_disk.h"
#include "ui/reports/report_painter.h"
#include "ui_fixture.h"

using namespace ruvanta;
using namespace ruvanta::ui;

namespace {

// Reads the whole file as raw bytes; a missing file gives an empty string.
std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct PdfSaveTest : ruvanta::ui::test::UiFixture {};

}  // namespace

TEST_F(PdfSaveTest, AFullDiskIsReportedAndThePreviousPdfStays) {
    QtFontMeasure measure;
    ReportDocument doc(measure, a4(false));
    doc.start();
    doc.text(20, 40, "배합비 보고서", FontSpec{});
    const std::string target = temp.path("보고서.pdf");

    QString error;
    ASSERT_TRUE(writePdf(doc, QString::fromStdString(target), &error)) << error.toStdString();
    const std::string first = contents(target);
    // rfind at position 0 only matches at the start, so this checks that the file begins with
    // "%PDF".
    EXPECT_EQ(first.rfind("%PDF", 0), 0u);

    // Three size limits: zero bytes, 1024 bytes, and one byte less than the PDF just written.
    // Under each one the full write cannot complete.
    for (rlim_t room : {rlim_t{0}, rlim_t{1024}, rlim_t{first.size() - 1}}) {
        error.clear();
        EXPECT_FALSE(ruvanta::test::withFileSizeLimit(room, [&] {
            return writePdf(doc, QString::fromStdString(target), &error);
        })) << room;
        EXPECT_TRUE(error.startsWith(QStringLiteral("파일을 쓰는 도중 오류가 났습니다.")))
            << error.toStdString();
        // After every failed write the earlier PDF must be byte-for-byte unchanged.
        EXPECT_EQ(contents(target), first);
    }
    for (const auto& e : std::filesystem::directory_iterator(temp.path("")))
        EXPECT_NE(e.path().extension(), ".tmp") << e.path();  // no temporary file left
}
