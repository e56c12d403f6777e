/*
 * Lays out a printed document as pages of positioned items. Text width is measured line by line,
 * taking the widest line, and every text is made printable as it is added. addTable first maps
 * each cell to the top-left cell of the span block that covers it. It then walks the rows,
 * starting a new page through newPage, whose onPageStart hook can draw a frame, whenever a row
 * would cross the bottom of the body. Each page's rows go to drawRowBlock, which adds shades, then
 * texts, then rules, so the rules lie over the fills. Items go to the page chosen by current_.
 */
#include "reports/report_document.h"

#include <algorithm>
#include <utility>

namespace ruvanta {

namespace {

// One point is 1/72 inch and an inch is 25.4 mm, so 10 pt is about 3.53 mm.
constexpr double kMmPerPt = 25.4 / 72.0;
constexpr double kSmallestFittedPt = 5.0;
constexpr double kSmallestCellPt = 6.0;
// Tolerance so that a text measured exactly at the limit is not judged too wide through rounding.
constexpr double kFitSlack = 1e-6;

// Splits a text at its line breaks ("\r\n" or "\n").
std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (;;) {
        size_t nl = text.find('\n', start);
        // With npos the substr takes the rest of the text. "a\r\nb" gives "a" and "b". An empty
        // text gives one empty line, so its height is one line, and a trailing "\n" adds an empty
        // last line.
        std::string_view line = text.substr(start, nl == std::string_view::npos ? nl : nl - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return lines;
}

}  // namespace

double FontMeasure::width(std::string_view text, const FontSpec& font) const {
    double w = 0;
    for (auto line : linesOf(text)) w = std::max(w, lineWidth(line, font));
    return w;
}

double FontMeasure::height(std::string_view text, const FontSpec& font) const {
    return lineHeight(font) * static_cast<double>(linesOf(text).size());
}

double SimpleFontMeasure::lineWidth(std::string_view line, const FontSpec& font) const {
    double ems = 0;
    for (size_t i = 0; i < line.size();) {
        const auto c = static_cast<unsigned char>(line[i]);
        // The sequence length is read from the UTF-8 lead byte. For example "가A" at 10 pt is 1.5
        // em × 10 × 0.3528 ≈ 5.29 mm.
        size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        ems += len >= 3 ? 1.0 : 0.5;  // Hangul and other wide characters take a whole em
        i += len;
    }
    // Bold is taken as 5% wider.
    return ems * font.sizePt * kMmPerPt * (font.bold ? 1.05 : 1.0);
}

double SimpleFontMeasure::lineHeight(const FontSpec& font) const { return 1.2 * font.sizePt * kMmPerPt; }

std::string printableText(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\r') || c == '\x7f') c = ' ';
    return out;
}

std::string elidedFront(const FontMeasure& measure, const std::string& text, const FontSpec& font,
                        double maxWidth) {
    // A text that fits comes back unchanged, without the ellipsis.
    if (measure.width(text, font) <= maxWidth + kFitSlack) return text;
    static const std::string kEllipsis = "\u2026";
    // Drop whole characters from the front (never a part of a multi-byte one).
    size_t from = 0;
    while (from < text.size()) {
        // Steps past one lead byte, then past its continuation bytes (10xxxxxx), so a cut never
        // falls inside a character.
        ++from;
        while (from < text.size() && (static_cast<unsigned char>(text[from]) & 0xC0) == 0x80) ++from;
        const std::string shown = kEllipsis + text.substr(from);
        if (measure.width(shown, font) <= maxWidth + kFitSlack) return shown;
    }
    // Reached when even "…" plus the last character is too wide; "…" alone is returned whether or
    // not it fits.
    return kEllipsis;
}

PageSetup a4(bool landscape) {
    // The margins keep the PageSetup defaults.
    PageSetup s;
    s.paperWidth = landscape ? 297 : 210;
    s.paperHeight = landscape ? 210 : 297;
    s.landscape = landscape;
    return s;
}

void TableSpec::resize(int rows, int cols) {
    // assign drops any earlier content, so every cell comes back default, unspanned and empty.
    colWidths.assign(static_cast<size_t>(cols), 0.0);
    colAlign.assign(static_cast<size_t>(cols), HAlign::Left);
    rowHeights.assign(static_cast<size_t>(rows), 0.0);
    cells.assign(static_cast<size_t>(rows), std::vector<TableCell>(static_cast<size_t>(cols)));
}

double TableSpec::width() const {
    double w = 0;
    for (double c : colWidths) w += c;
    return w;
}

ReportDocument::ReportDocument(const FontMeasure& measure, PageSetup setup)
    : measure_(measure), setup_(setup) {}

void ReportDocument::start() {
    pages_.clear();
    current_ = -1;
    // The first page begins at once, so onPageStart also runs for page 1.
    newPage();
}

void ReportDocument::newPage() {
    pages_.emplace_back();
    current_ = pageCount() - 1;
    // y is at the top margin while the hook draws. It is reset afterwards so the body starts at
    // the top margin whatever the hook did to y.
    y = setup_.top;
    if (onPageStart) onPageStart(*this);
    y = setup_.top;
}

// A negative index selects the last page.
void ReportDocument::selectPage(int index) { current_ = index < 0 ? pageCount() - 1 : index; }

void ReportDocument::add(PageItem item) {
    // Allows adding before start(): the document starts itself.
    if (current_ < 0) start();
    // Sanitising here covers texts from every caller, including fittedText results.
    if (auto* t = std::get_if<TextItem>(&item)) t->text = printableText(t->text);
    pages_[static_cast<size_t>(current_)].items.push_back(std::move(item));
}

double ReportDocument::text(double x, double top, const std::string& text, const FontSpec& font) {
    TextItem t;
    t.x = x;
    t.y = top;
    t.w = measure_.width(text, font);
    t.h = measure_.height(text, font);
    t.text = text;
    t.font = font;
    add(t);
    // Callers advance y by the returned height.
    return t.h;
}

TextItem ReportDocument::fittedText(double x, double top, double maxWidth, const std::string& text,
                                    const FontSpec& font, HAlign align) const {
    TextItem t;
    t.text = printableText(text);
    t.font = font;
    t.align = align;
    double w = measure_.width(t.text, font);
    // The w > 0 guard avoids dividing by zero. Example: a 9 pt text 60 mm wide in 40 mm becomes 6
    // pt. Below 5 pt it is held at 5 pt, and clip is set if it is still too wide.
    if (w > maxWidth + kFitSlack && w > 0) {
        t.font.sizePt = std::max(kSmallestFittedPt, font.sizePt * maxWidth / w);
        w = measure_.width(t.text, t.font);
        t.clip = w > maxWidth + kFitSlack;
    }
    // Capping the width keeps the centre and right offsets from going negative.
    t.w = std::min(w, maxWidth);
    t.h = measure_.height(t.text, t.font);
    t.y = top;
    t.x = align == HAlign::Left ? x : align == HAlign::Center ? x + (maxWidth - t.w) / 2 : x + maxWidth - t.w;
    return t;
}

void ReportDocument::line(double x1, double y1, double x2, double y2, double width, bool dotted) {
    add(LineItem{x1, y1, x2, y2, width, pen, dotted});
}

int ReportDocument::addTable(const TableSpec& t, double x) {
    if (current_ < 0) start();
    const int nr = t.rows(), nc = t.cols();
    // The cell whose block covers each cell, as row * nc + col.
    std::vector<int> owner(static_cast<size_t>(nr * nc));
    for (int r = 0; r < nr; ++r)
        for (int c = 0; c < nc; ++c) owner[static_cast<size_t>(r * nc + c)] = r * nc + c;
    for (int r = 0; r < nr; ++r)
        for (int c = 0; c < nc; ++c) {
            const TableCell& cell = t.cell(r, c);
            // Cells already covered by an earlier block are skipped, so they never start a block
            // of their own. Spans are cut off at the table's edges.
            if (owner[static_cast<size_t>(r * nc + c)] != r * nc + c) continue;
            for (int rr = r; rr < std::min(nr, r + cell.rowSpan); ++rr)
                for (int cc = c; cc < std::min(nc, c + cell.colSpan); ++cc)
                    owner[static_cast<size_t>(rr * nc + cc)] = r * nc + c;
        }
    const double bottom = setup_.bodyBottom() + kFitSlack;
    int breaks = 0;
    std::vector<int> rows;
    std::vector<double> tops;
    // Draws the rows gathered for the current page and empties the lists for the next page.
    auto flush = [&] {
        if (!rows.empty()) drawRowBlock(t, x, owner, rows, tops);
        rows.clear();
        tops.clear();
    };
    const int last = t.rows() - 1;
    for (int r = 0; r < t.rows(); ++r) {
        const double h = t.rowHeights[static_cast<size_t>(r)];
        // The row before a kept last row needs room for both.
        double need = h;
        // Example: the penultimate row is 5 mm and the last 6 mm, with 8 mm left. need becomes 11
        // mm, so both move to the next page. This does not apply when the penultimate row is a
        // header row.
        if (t.keepLastWithPrevious && r == last - 1 && r >= t.headerRows)
            need += t.rowHeights[static_cast<size_t>(last)];
        // On a page with nothing yet in its body no break is made, so a row taller than the body
        // is placed anyway rather than breaking pages endlessly.
        const bool pageHasBody = y > setup_.top + kFitSlack;
        if (y + need > bottom && pageHasBody) {
            flush();
            newPage();
            ++breaks;
            // Header rows are repeated only when the break falls among body rows.
            if (r >= t.headerRows)
                for (int hr = 0; hr < t.headerRows; ++hr) {
                    rows.push_back(hr);
                    tops.push_back(y);
                    y += t.rowHeights[static_cast<size_t>(hr)];
                }
        }
        rows.push_back(r);
        tops.push_back(y);
        y += h;
    }
    // Draws the last page's rows; y is left below the table.
    flush();
    return breaks;
}

// A cell text wider than its cell goes on two lines when the cell is high enough, else
// it is set smaller (down to 6 pt); what still does not fit is clipped at the cell.
void ReportDocument::fitCellText(TextItem& ti) const {
    const double avail = ti.w + kFitSlack;
    double w = measure_.width(ti.text, ti.font);
    // A text that fits, or a cell with no width, is left as it is.
    if (w <= avail || ti.w <= 0) return;
    // Only a single-line text in a cell at least two lines high is split.
    if (ti.text.find('\n') == std::string::npos && 2 * measure_.lineHeight(ti.font) <= ti.h + kFitSlack) {
        // Break before "(" or at a blank, whichever gives the narrower pair of lines.
        size_t best = std::string::npos;
        double bestW = w;
        for (size_t i = 1; i < ti.text.size(); ++i) {
            if (ti.text[i] != '(' && ti.text[i] != ' ') continue;
            const std::string a = ti.text.substr(0, i);
            // A break at a blank drops the blank; a break before "(" keeps it at the start of the
            // second line.
            const std::string b = ti.text.substr(ti.text[i] == ' ' ? i + 1 : i);
            const double lw = std::max(measure_.width(a, ti.font), measure_.width(b, ti.font));
            if (lw < bestW) {
                bestW = lw;
                best = i;
            }
        }
        // The split is used only when both lines fit; otherwise the text is shrunk instead.
        if (best != std::string::npos && bestW <= avail) {
            ti.text = ti.text.substr(0, best) + "\n" + ti.text.substr(ti.text[best] == ' ' ? best + 1 : best);
            return;
        }
    }
    // The 0.98 leaves a little room. Example: a 9 pt text 30 mm wide in 20 mm gives 9 × 20/30 ×
    // 0.98 = 5.88, which is held at 6 pt; the rest is cut by the cell's clip.
    ti.font.sizePt = std::max(kSmallestCellPt, ti.font.sizePt * avail / w * 0.98);
}

// Draws the rows of one page: for each cell the segment of its (possibly spanned) block
// that lies on this page, shades first, then texts, then the rules.
void ReportDocument::drawRowBlock(const TableSpec& t, double x, const std::vector<int>& owner,
                                  const std::vector<int>& rowsOnPage, const std::vector<double>& rowTop) {
    const int nc = t.cols();
    // Cumulative left edges: with x = 10 and widths 20 and 30, colLeft is 10, 30, 60.
    std::vector<double> colLeft(static_cast<size_t>(nc) + 1, x);
    for (int c = 0; c < nc; ++c)
        colLeft[static_cast<size_t>(c) + 1] =
            colLeft[static_cast<size_t>(c)] + t.colWidths[static_cast<size_t>(c)];

    std::vector<BoxItem> boxes;
    std::vector<TextItem> texts;
    std::vector<LineItem> rules;
    const size_t n = rowsOnPage.size();
    for (size_t k = 0; k < n; ++k) {
        const int r = rowsOnPage[k];
        for (int c = 0; c < nc; ++c) {
            const int own = owner[static_cast<size_t>(r * nc + c)];
            const int orow = own / nc, ocol = own % nc;
            // A spanned block is drawn once, from its first column.
            if (ocol != c) continue;  // drawn by the block's first column
            // A block continued from the row above on this page was already drawn. After a page
            // break the row above is a header or absent, so the block's text and box are drawn
            // again on the new page.
            if (k > 0 && rowsOnPage[k - 1] == r - 1 && owner[static_cast<size_t>((r - 1) * nc + c)] == own)
                continue;  // drawn with the rows above on this page
            size_t end = k + 1;
            // Extends the segment over following consecutive rows of the same block.
            while (end < n && rowsOnPage[end] == rowsOnPage[end - 1] + 1 &&
                   owner[static_cast<size_t>(rowsOnPage[end] * nc + c)] == own)
                ++end;
            const TableCell& cell = t.cell(orow, ocol);
            const double left = colLeft[static_cast<size_t>(c)];
            // max(1, …) keeps a span of zero or less at one column; the right edge is clamped at
            // the table's last column.
            const double right = colLeft[static_cast<size_t>(std::min(nc, c + std::max(1, cell.colSpan)))];
            const double top = rowTop[k];
            const double bottomY = rowTop[end - 1] + t.rowHeights[static_cast<size_t>(rowsOnPage[end - 1])];
            // ownShade takes precedence over the table's shade.
            if (cell.shaded || cell.ownShade)
                boxes.push_back(
                    BoxItem{left, top, right - left, bottomY - top, cell.ownShade ? cell.shade : t.shade});
            if (!cell.text.empty()) {
                TextItem ti;
                ti.x = left + t.padding;
                ti.y = top;
                ti.w = std::max(0.0, right - left - 2 * t.padding);
                ti.h = bottomY - top;
                ti.text = printableText(cell.text);
                ti.font = t.font;
                if (cell.sizePt > 0) ti.font.sizePt = cell.sizePt;
                ti.font.bold = cell.bold;
                fitCellText(ti);
                ti.align =
                    cell.align >= 0 ? static_cast<HAlign>(cell.align) : t.colAlign[static_cast<size_t>(c)];
                ti.vCenter = true;
                ti.clip = true;
                texts.push_back(std::move(ti));
            }
            // Each block segment is boxed on all four sides, so an edge shared with a neighbouring
            // block is drawn twice.
            rules.push_back(LineItem{left, top, right, top, t.penWidth, pen, false});
            rules.push_back(LineItem{left, bottomY, right, bottomY, t.penWidth, pen, false});
            rules.push_back(LineItem{left, top, left, bottomY, t.penWidth, pen, false});
            rules.push_back(LineItem{right, top, right, bottomY, t.penWidth, pen, false});
        }
    }
    // Fills go first and rules last, so rules stay visible over the shading.
    for (auto& b : boxes) add(b);
    for (auto& ti : texts) add(std::move(ti));
    for (auto& l : rules) add(l);
}

}  // namespace ruvanta
