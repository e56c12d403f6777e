// The composition report window over the example farm's composition table as its window
// loads it: the preview's pages and the page range rules.
#include <QApplication>
#include <QComboBox>
#include <QPrintPreviewWidget>

#include "formulation/demo_farm.h"
#include "ingredients/composition_window_model.h"
#include "ui/reports/frm_report.h"
#include "ui/shell/frm_main.h"
#include "ui_fixture.h"

using namespace ruvanta;
using namespace ruvanta::ui;
using namespace ruvanta::ui::test;

namespace {

struct CompositionReportWindowTest : UiFixture {
    std::unique_ptr<frm_Main> main;

    void SetUp() override {
        UiFixture::SetUp();
        const std::string path = dataFolder() + "/예제농장.mdb";
        ScriptedMessages quiet;
        ASSERT_TRUE(createDemoFarm(path, quiet)) << quiet.lastText();
        main = std::make_unique<frm_Main>(farm, messages, *settings);
        ASSERT_TRUE(OpenFarmFile(farm, path, quiet)) << quiet.lastText();
    }
    void TearDown() override {
        main.reset();
        UiFixture::TearDown();
    }
};

TEST_F(CompositionReportWindowTest, PagesAndTheirRangeRules) {
    // The table as the composition window shows it.
    QtFontMeasure measure;
    CompositionWindowModel table(farm, messages);
    ASSERT_TRUE(table.load원료성분표());
    frm_원료성분표_인쇄 w(*main, main.get(), compositionSourceFromGrid(table.grid, measure));
    w.show();
    QApplication::processEvents();
    const int pages = w.document()->pageCount();
    ASSERT_GE(pages, 2);
    EXPECT_EQ(w.vPrt->pageCount(), pages);
    EXPECT_EQ(w.cmb쪽[1]->count(), pages);
    EXPECT_EQ(w.cmb쪽[1]->currentIndex(), pages - 1);
    // First page set after the last: the last follows; last set before the first: the first follows.
    w.cmb쪽[1]->setCurrentIndex(0);
    emit w.cmb쪽[1]->activated(0);
    w.cmb쪽[0]->setCurrentIndex(1);
    emit w.cmb쪽[0]->activated(1);
    EXPECT_EQ(w.cmb쪽[0]->currentText(), QStringLiteral("2"));
    EXPECT_EQ(w.cmb쪽[1]->currentText(), QStringLiteral("2"));
    emit w.cmb쪽[1]->activated(0);
    EXPECT_EQ(w.cmb쪽[0]->currentText(), QStringLiteral("1"));
}

}  // namespace
