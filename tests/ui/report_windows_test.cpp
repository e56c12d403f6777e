// The report windows over a real example farm: the preview's pages, the page range lists,
// the ingredient option and its stored value, the zoom toggle, and PDF로 저장.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGraphicsView>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QTest>

#include "example_farm_fixture.h"
#include "formulation/ration_window_model.h"
#include "reports/ration_report.h"
#include "ui/reports/frm_report.h"

using namespace ruvanta;
using namespace ruvanta::ui;
using namespace ruvanta::ui::test;

namespace {

struct ReportWindowTest : ExampleFarmFixture {
    ScriptedMessages quiet;  // the ration model's messages, for as long as it lives
    std::unique_ptr<RationWindowModel> ration;

    void SetUp() override {
        ExampleFarmFixture::SetUp();
        ration = std::make_unique<RationWindowModel>(farm, quiet);
        ration->open();
        messages.clear();
    }
    void TearDown() override {
        ration.reset();
        ExampleFarmFixture::TearDown();
    }
    static QStringList items(QComboBox* c) {
        QStringList out;
        for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
        return out;
    }
};

// The stored "1" under 인쇄옵션/원료 is written before the window opens, so the window has to start with
// 사용원료만인쇄 checked. The inner block destroys that window before the stored value is read back.
TEST_F(ReportWindowTest, RationReportShowsItsPagesAndKeepsTheOption) {
    settings->write("인쇄옵션", "원료", "1");
    {
        frm_배합비_인쇄 w(*main, main.get(), ration->ws, ration->cur축군명);
        w.show();
        QApplication::processEvents();
        ASSERT_NE(w.document(), nullptr);
        // One page in the document must also give one page in the preview, a first-page list
        // holding only "1", and "1" as the range end.
        EXPECT_EQ(w.document()->pageCount(), 1);
        EXPECT_EQ(w.vPrt->pageCount(), 1);
        EXPECT_EQ(items(w.cmb쪽[0]), QStringList{QStringLiteral("1")});
        EXPECT_EQ(w.cmb쪽[1]->currentText(), QStringLiteral("1"));
        EXPECT_TRUE(w.chk사용원료만인쇄->isChecked());
        // The printer list has to hold exactly one entry for each printer the window's model
        // knows.
        EXPECT_EQ(w.cmb프린터->count(), static_cast<int>(w.model.printers.size()));

        // Double-clicking the preview switches between the whole page and the page width.
        auto views = w.vPrt->findChildren<QGraphicsView*>();
        ASSERT_FALSE(views.isEmpty());
        EXPECT_TRUE(w.wholePage());
        QTest::mouseDClick(views.front()->viewport(), Qt::LeftButton);
        EXPECT_FALSE(w.wholePage());
        QTest::mouseDClick(views.front()->viewport(), Qt::LeftButton);
        EXPECT_TRUE(w.wholePage());

        // Unchecking lays the document out again with every candidate ingredient.
        const size_t before = w.document()->pages()[0].items.size();
        QTest::mouseClick(w.chk사용원료만인쇄, Qt::LeftButton);
        EXPECT_FALSE(w.chk사용원료만인쇄->isChecked());
        EXPECT_GE(w.document()->pages()[0].items.size(), before);
        QTest::mouseClick(w.cmd닫기, Qt::LeftButton);
    }
    // Closing the window has to write the unchecked state back as "0". A fresh window then reads
    // it and opens unchecked.
    EXPECT_EQ(settings->text("인쇄옵션", "원료"), "0");
    frm_배합비_인쇄 again(*main, main.get(), ration->ws, ration->cur축군명);
    again.show();
    QApplication::processEvents();
    EXPECT_FALSE(again.chk사용원료만인쇄->isChecked());
}

TEST_F(ReportWindowTest, PdfIsSavedWithoutAPrinterAndAMissingFolderIsSaidPlainly) {
    frm_배합비_인쇄 w(*main, main.get(), ration->ws, ration->cur축군명);
    w.show();
    QApplication::processEvents();
    const std::string good = temp.path("배합비.pdf");
    // The scripted messages hand back this path as the answer to the save-file request that the
    // button raises.
    messages.files.push_back(good);
    QTest::mouseClick(w.cmdPdf저장, Qt::LeftButton);
    ASSERT_FALSE(messages.fileRequests.empty());
    // The proposed file name is the farm name, the current group and "배합비.pdf", joined with
    // spaces.
    EXPECT_EQ(messages.fileRequests.back().initialName, "예제농장 " + ration->cur축군명 + " 배합비.pdf");
    QFile pdf(QString::fromStdString(good));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");

    messages.clear();
    // This path is inside a folder that does not exist, so the write fails. It must fail with
    // exactly one error message. rfind with position 0 checks that the text starts with the fixed
    // prefix.
    messages.files.push_back(temp.path("없는폴더/배합비.pdf"));
    QTest::mouseClick(w.cmdPdf저장, Qt::LeftButton);
    ASSERT_EQ(messages.log.size(), 1u);
    EXPECT_EQ(messages.log[0].icon, Icon::Error);
    EXPECT_EQ(messages.log[0].text.rfind("PDF 파일을 저장할 수 없습니다.", 0), 0u);
}

}  // namespace
