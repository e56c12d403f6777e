/*
 * Lays out the price-change summary in a ReportDocument. buildRepriceReport sets a page-start hook
 * that draws the title, farm path, date and a rule on every page. It then writes the change
 * description and two captioned parts, group costs first and changed prices second. tableOf turns
 * each SummaryTable into a TableSpec with one header row and columns sized to their measured
 * texts. repricePageSetup gives the landscape margins, and its 30 mm top leaves room for the
 * header.
 */
#include "reports/reprice_report.h"

#include <algorithm>

#include "shell/colors.h"
#include "shell/messages.h"

namespace ruvanta {

namespace {

// Every table row is given this fixed height, both for body rows and for the header row.
constexpr double kRowHeight = 6.5;  // mm, one text line with room
constexpr double kGap = 6;          // mm between the parts

FontSpec bodyFont() { return FontSpec{kFontFace, static_cast<double>(kPrintFontPt), false}; }

TableSpec tableOf(const ReportDocument& doc, const SummaryTable& t) {
    TableSpec table;
    const int cols = static_cast<int>(t.headers.size());
    // The row count includes one extra row for the headers, so table row r holds data row r - 1.
    const int rows = static_cast<int>(t.rows.size()) + 1;
    table.font = bodyFont();
    table.resize(rows, cols);
    table.headerRows = 1;
    // When the source has a totals row, it is kept on the same page as the row before it.
    table.keepLastWithPrevious = t.totalsRow;
    std::vector<double> widths(static_cast<size_t>(cols), 0);
    const FontMeasure& m = doc.measure();
    FontSpec bold = table.font;
    bold.bold = true;
    for (int c = 0; c < cols; ++c) {
        TableCell& h = table.cell(0, c);
        h.text = t.headers[static_cast<size_t>(c)];
        h.shaded = true;
        h.bold = true;
        h.align = static_cast<int>(HAlign::Center);
        // Headers are measured in bold because they are drawn in bold, which makes them wider than
        // body text.
        widths[static_cast<size_t>(c)] = m.width(h.text, bold);
        table.colAlign[static_cast<size_t>(c)] =
            t.numeric[static_cast<size_t>(c)] ? HAlign::Right : HAlign::Left;
    }
    for (int r = 1; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            TableCell& cell = table.cell(r, c);
            cell.text = printableText(t.rows[static_cast<size_t>(r - 1)][static_cast<size_t>(c)].text);
            // Only the last row is bold, and only when the source marks it as a totals row.
            cell.bold = t.totalsRow && r == rows - 1;
            widths[static_cast<size_t>(c)] =
                std::max(widths[static_cast<size_t>(c)], m.width(cell.text, table.font));
        }
    // Columns as wide as their texts; when the table is wider than the page, the widest
    // columns give way (their texts shrink to fit).
    double total = 0;
    // Each width gets cell padding on both sides plus 1 mm. The sum of these widths is what gets
    // compared with the page.
    for (double& w : widths) total += (w += 2 * table.padding + 1);
    const double usable = doc.setup().usableWidth();
    if (total > usable)
        for (double& w : widths) w *= usable / total;
    for (int c = 0; c < cols; ++c) table.colWidths[static_cast<size_t>(c)] = widths[static_cast<size_t>(c)];
    for (double& h : table.rowHeights) h = kRowHeight;
    return table;
}

}  // namespace

PageSetup repricePageSetup(double paperWidth, double paperHeight) {
    PageSetup s;
    s.paperWidth = paperWidth;
    s.paperHeight = paperHeight;
    s.landscape = true;
    s.left = 15;
    s.right = 15;
    s.top = 30;
    s.bottom = 15;
    return s;
}

void buildRepriceReport(ReportDocument& doc, const RepriceReportInput& in) {
    const PageSetup& ps = doc.setup();
    const FontMeasure& m = doc.measure();
    const FontSpec body = bodyFont();
    FontSpec title = body;
    title.sizePt = body.sizePt * 1.6;
    title.bold = true;
    doc.title = kRepriceReportTitle;
    // The hook captures locals and `in` by reference, so it is valid only while this function
    // runs. It is cleared at the end for that reason.
    doc.onPageStart = [&](ReportDocument& d) {
        const double L = ps.left, T = ps.top, W = ps.usableWidth();
        // The title sits above the top margin, 2.2 title lines up. The farm path takes the left 70
        // % of the width and the date and program name take the right 30 %, both one body line
        // above the rule.
        d.add(d.fittedText(L, T - 2.2 * m.lineHeight(title), W, kRepriceReportTitle, title, HAlign::Center));
        d.add(d.fittedText(L, T - 1.3 * m.lineHeight(body), W * 0.7, printableText(in.farmPath), body,
                           HAlign::Left));
        d.add(d.fittedText(L + W * 0.7, T - 1.3 * m.lineHeight(body), W * 0.3, in.date + "  " + kAppTitle,
                           body, HAlign::Right));
        d.line(L, T, L + W, T, 0.3);
        // Body text starts 2 mm below the rule drawn at the top margin.
        d.y = T + 2;
    };
    doc.start();
    const double L = ps.left;
    FontSpec heading = body;
    heading.bold = true;
    doc.y += doc.text(L, doc.y, "변경 내용: " + printableText(in.source), body) + 2;

    auto part = [&](const char* caption, const SummaryTable* t) {
        // A missing table skips the whole part, caption included. An empty table prints its
        // caption with a single line of text instead.
        if (!t) return;
        // A caption is not left alone at the foot of a page. If it and about three rows will not
        // fit, the part starts on a new page.
        if (doc.y + 3 * kRowHeight > ps.bodyBottom()) doc.newPage();
        doc.y += doc.text(L, doc.y, caption, heading) + 1.5;
        if (t->rows.empty()) {
            doc.y += doc.text(L, doc.y, "없음", body);
        } else {
            doc.addTable(tableOf(doc, *t), L);
        }
        doc.y += kGap;
    };
    part("축군별 비용(원)", in.groups);
    part("바뀐 단가", in.prices);
    // Clearing the hook means later pages of the same document are not drawn with a dangling
    // header.
    doc.onPageStart = nullptr;
}

}  // namespace ruvanta
