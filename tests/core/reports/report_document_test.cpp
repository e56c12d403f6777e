// Tables flowing over pages, and the report windows' page range and printer rules.
#include "reports/report_document.h"

#include <gtest/gtest.h>

#include "reports/report_window_model.h"
#include "shell/scripted_messages.h"

namespace ruvanta {
namespace {

// Copies a page's text items in drawing order.
std::vector<TextItem> textsOf(const Page& p) {
    std::vector<TextItem> out;
    for (const auto& item : p.items)
        if (auto* t = std::get_if<TextItem>(&item)) out.push_back(*t);
    return out;
}

TEST(ReportDocumentTable, ContinuesOnANewPageWithItsHeaderAndSplitsSpans) {
    SimpleFontMeasure measure;
    // Top 30 and bottom 12 leave 297 − 42 = 255 mm of body: the 10 mm header plus 24 rows (240 mm)
    // make 250 mm, and a 25th row would need 260.
    PageSetup ps = a4(false);
    ps.top = 30;
    ps.bottom = 12;  // body 255 mm
    ReportDocument doc(measure, ps);
    int frames = 0;
    // onPageStart runs for the page start() opens and again for each page a table continues onto,
    // hence 2.
    doc.onPageStart = [&](ReportDocument&) { ++frames; };
    doc.start();
    TableSpec t;
    t.resize(1 + 40, 2);  // header + 40 rows of 10 mm: 25 fit below the 10 mm header
    t.headerRows = 1;
    t.colWidths = {20, 30};
    std::fill(t.rowHeights.begin(), t.rowHeights.end(), 10.0);
    t.cell(0, 0).text = "구분";
    t.cell(1, 0).text = "가";
    // The forty-row category is split at the page break: 24 rows (240 mm) on page 1 and 16 rows
    // (160 mm) on page 2.
    t.cell(1, 0).rowSpan = 40;  // one category over every row
    for (int r = 1; r <= 40; ++r) t.cell(r, 1).text = std::to_string(r);
    EXPECT_EQ(doc.addTable(t, ps.left), 1);
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(frames, 2);
    const auto p1 = textsOf(doc.pages()[0]);
    const auto p2 = textsOf(doc.pages()[1]);
    // Page 1: header, the category over rows 1-24, rows 1-24. Page 2: header again, the
    // category again over rows 25-40.
    ASSERT_EQ(p1.size(), 2u + 24u);
    EXPECT_DOUBLE_EQ(p1[1].h, 240);
    ASSERT_EQ(p2.size(), 2u + 16u);
    EXPECT_EQ(p2[0].text, "구분");
    // On page 2 the header sits at the body top of 30 mm, the category under it at 40 mm, and
    // after 16 rows the document's y stands at 40 + 160 = 200.
    EXPECT_DOUBLE_EQ(p2[0].y, 30);
    EXPECT_EQ(p2[1].text, "가");
    EXPECT_DOUBLE_EQ(p2[1].y, 40);
    EXPECT_DOUBLE_EQ(p2[1].h, 160);
    EXPECT_EQ(p2[2].text, "25");
    EXPECT_DOUBLE_EQ(doc.y, 200);
}

TEST(ReportDocumentText, OverlongTextShrinksAndThenClipsWithinItsWidth) {
    SimpleFontMeasure measure;
    ReportDocument doc(measure, a4(false));
    const FontSpec f{"굴림", 10, false};
    // A short text keeps its 10 pt; 80 x's shrink below 10 pt to exactly the 100 mm width,
    // unclipped; 400 x's stop at 5 pt and are clipped to a box filling x 10 and width 100 even
    // when aligned right.
    const TextItem fits = doc.fittedText(10, 0, 100, "짧은 제목", f, HAlign::Center);
    EXPECT_EQ(fits.font.sizePt, 10);
    EXPECT_FALSE(fits.clip);
    const TextItem shrunk = doc.fittedText(10, 0, 100, std::string(80, 'x'), f, HAlign::Center);
    EXPECT_LT(shrunk.font.sizePt, 10);
    EXPECT_NEAR(shrunk.w, 100, 1e-9);
    EXPECT_FALSE(shrunk.clip);
    const TextItem clipped = doc.fittedText(10, 0, 100, std::string(400, 'x'), f, HAlign::Right);
    EXPECT_EQ(clipped.font.sizePt, 5);
    EXPECT_TRUE(clipped.clip);
    EXPECT_DOUBLE_EQ(clipped.x, 10);
    EXPECT_DOUBLE_EQ(clipped.w, 100);
}

// setPageCount sets the range to the whole document, 1 to 2 here; after chooseLast(2), the count
// of 6 leaves the range at 1 to 6, as the first step shows.
TEST(ReportWindowModel, PageRangeRules) {
    ScriptedMessages messages;
    ReportWindowModel m(messages);
    m.setPageCount(2);
    EXPECT_EQ(m.first, 1);
    EXPECT_EQ(m.last, 2);
    m.chooseLast(2);
    m.setPageCount(6);
    struct Step {
        bool firstList;
        int page, first, last;
    };
    // Trace: first 5 gives 5–6; last 3 pulls the first down to 3–3; first 5 pushes the last up to
    // 5–5; last 6 gives 5–6; last 1 gives 1–1; page 9 is not in the list and leaves 1–1.
    const Step steps[] = {
        {true, 5, 5, 6},  {false, 3, 3, 3},                   // first 5 then last 3: the first follows down
        {true, 5, 5, 5},                                      // first 5 after last 3: the last follows up
        {false, 6, 5, 6}, {false, 1, 1, 1}, {true, 9, 1, 1},  // a page outside the list is ignored
    };
    for (const Step& s : steps) {
        s.firstList ? m.chooseFirst(s.page) : m.chooseLast(s.page);
        EXPECT_EQ(m.first, s.first) << s.page;
        EXPECT_EQ(m.last, s.last) << s.page;
    }
}

TEST(ReportWindowModel, PrinterChoiceWithoutPrintersWarnsAndChangesNothing) {
    ScriptedMessages messages;
    ReportWindowModel m(messages);
    // With no printers the index is −1 and a choice fails with a single warning; printing stays
    // off even once there is a page.
    m.setPrinters({}, "");
    EXPECT_EQ(m.printerIndex, -1);
    EXPECT_FALSE(m.choosePrinter(0));
    ASSERT_EQ(messages.log.size(), 1u);
    EXPECT_EQ(messages.log[0].text, "설치된 프린터가 없습니다.\n프린터를 설치하십시오.");
    EXPECT_EQ(messages.log[0].icon, Icon::Warning);
    m.setPageCount(1);
    EXPECT_FALSE(m.canPrint());

    // The named default "B" is chosen at first; printing needs both a printer and at least one
    // page.
    m.setPrinters({"A", "B"}, "B");
    EXPECT_EQ(m.chosenPrinter(), "B");
    EXPECT_TRUE(m.choosePrinter(0));
    EXPECT_EQ(m.chosenPrinter(), "A");
    EXPECT_TRUE(m.canPrint());
    m.setPageCount(0);
    EXPECT_FALSE(m.canPrint());
}

}  // namespace
}  // namespace ruvanta
