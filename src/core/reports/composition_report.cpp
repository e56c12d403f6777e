/*
 * Produces the printed composition table. It first builds a CompositionSource of header and cell
 * texts, either from the farm database or from a grid on show, and fits columns that have no width
 * to their texts. compositionBlocks splits the nutrient columns into groups that fit across the
 * page, and compositionPages pairs each 30-row group with each block. buildCompositionReport then
 * draws each page: the category and name columns on every page, two header bands, rows with a
 * guide line every five, and a footer. Columns 0 and 1 are always the category and the name, and
 * nutrient columns start at index 2.
 */
#include "reports/composition_report.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <algorithm>
#include <map>

#include "farmfile/name_lookup.h"
#include "shell/grid.h"
#include "shell/messages.h"
#include "shell/numbers.h"

namespace ruvanta {

namespace {

constexpr double kFixedHeaderPad = 0;
constexpr double kLineWidth = twips(7);
constexpr double kTitleScale = 1.8;
constexpr double kLogoAbove = twips(1200);
constexpr double kLogoSize = 100;  // the logo picture's own size, mm
// The logo is drawn kLogoSize times kLogoScale, 100 × 0.15 = 15 mm square.
constexpr double kLogoScale = 0.15;

// The same font is used both to measure and to draw, so the fitted widths match the printed text.
FontSpec printFont() { return FontSpec{kFontFace, static_cast<double>(kPrintFontPt), false}; }

// Fits every column without a width to its texts, measured in the font they are printed in.
void fitWidths(CompositionSource& s, const FontMeasure& measure) {
    const FontSpec f = printFont();
    for (size_t c = 0; c < s.columns.size(); ++c) {
        // A width that is already set, for example one taken from a grid, is kept.
        if (s.columns[c].width > 0) continue;
        double w = measure.width(s.columns[c].header, f);
        for (const auto& row : s.rows)
            if (c < row.size()) w = std::max(w, measure.width(row[c], f));
        // The column gets the widest text plus an indent on each side plus 1 mm. For example, a 12
        // mm text with a 1 mm indent gives 15 mm.
        s.columns[c].width = w + 2 * s.indent + 1.0;
    }
}

}  // namespace

bool loadCompositionSource(SQLite::Database& db, const FontMeasure& measure, Messages& messages,
                           CompositionSource& out) {
    // The output is reset first, so no columns from an earlier read survive.
    out = CompositionSource{};
    out.columns.push_back({"원료 구분", 0});
    out.columns.push_back({"원료명", 0});
    std::map<std::string, size_t> nutrientCol;  // 영양소명 -> column
    for (const NutrientName& n : nutrientNames(db)) {
        // When a nutrient name repeats, only its first column is mapped. The later duplicate
        // column is still added but stays blank.
        if (!nutrientCol.count(n.name)) nutrientCol[n.name] = out.columns.size();
        out.columns.push_back({n.name + "\n(" + n.unit + ")", 0});
    }
    std::map<std::string, size_t> ingredientRow;
    {
        SQLite::Statement q(db,
                            "select  원료명.*, 원료구분.* FROM 원료명, 원료구분 where 원료명.원료구분 = "
                            "원료구분.원료구분 order by 원료구분.표시순서, 원료명.원료구분, 원료명.원료명");
        while (q.executeStep()) {
            // Each row is sized to all columns, so every nutrient cell exists and stays an empty
            // string until a value arrives.
            std::vector<std::string> row(out.columns.size());
            row[0] = q.getColumn(1).getString();  // 원료명.원료구분
            row[1] = q.getColumn(0).getString();  // 원료명.원료명
            // When an ingredient name repeats, every value goes to its first row.
            if (!ingredientRow.count(row[1])) ingredientRow[row[1]] = out.rows.size();
            out.rows.push_back(std::move(row));
        }
    }
    std::vector<int> decimals(out.columns.size(), 0);
    std::vector<std::vector<double>> values(out.rows.size(), std::vector<double>(out.columns.size(), 0.0));
    // A presence grid is kept apart from the values because a cell without a stored amount must
    // print blank, not as 0.
    std::vector<std::vector<char>> present(out.rows.size(), std::vector<char>(out.columns.size(), 0));
    {
        // Zero amounts are filtered out here, so they also print as blank cells.
        SQLite::Statement q(db, "select * FROM 원료성분표 where 함량 <> 0 order by 원료명, 영양소명");
        while (q.executeStep()) {
            const std::string ing = q.getColumn("원료명").getString();
            const std::string nut = q.getColumn("영양소명").getString();
            auto r = ingredientRow.find(ing);
            // An unknown ingredient or nutrient stops the whole read at the first such row. The
            // function returns false and leaves out partly filled.
            if (r == ingredientRow.end()) {
                messages.show("원료성분표 읽기오류: 원료명을 찾을 수 없습니다.\n" + ing, Icon::Error);
                return false;
            }
            auto c = nutrientCol.find(nut);
            if (c == nutrientCol.end()) {
                messages.show("원료성분표 읽기오류: 영양소명을 찾을 수 없습니다.\n" + nut, Icon::Error);
                return false;
            }
            const double v = q.getColumn("함량").getDouble();
            values[r->second][c->second] = v;
            present[r->second][c->second] = 1;
            // A column's decimal count is the largest over its values, capped at 2. For example,
            // if decimalsOf gives 1 and 3 for two values, the column uses 2.
            decimals[c->second] = std::max(decimals[c->second], std::min(2, decimalsOf(v)));
        }
    }
    // Formatting waits until every value is read, because a column's decimal count is known only
    // at the end. Columns 0 and 1 are left as read.
    for (size_t r = 0; r < out.rows.size(); ++r)
        for (size_t c = 2; c < out.columns.size(); ++c)
            if (present[r][c]) out.rows[r][c] = formatNumber(values[r][c], numberPattern(decimals[c]));
    fitWidths(out, measure);
    return true;
}

CompositionSource compositionSourceFromGrid(const Grid& table, const FontMeasure& measure) {
    CompositionSource s;
    std::vector<int> shown;
    // Columns 0 and 1 are kept even when hidden. Other hidden columns are dropped.
    for (int c = 0; c < table.cols(); ++c)
        if (c < 2 || !table.column(c).hidden) shown.push_back(c);
    // Headers break their lines with "\r" in the table; the report splits them at "\n".
    auto header = [&](int c) {
        // A grid with no rows gives empty headers.
        std::string h = table.rows() > 0 ? table.text(0, c) : std::string();
        std::string out;
        for (size_t i = 0; i < h.size(); ++i) {
            if (h[i] == '\r') {
                out += '\n';
                // A "\r\n" pair becomes a single "\n", and a lone "\r" becomes "\n" as well.
                if (i + 1 < h.size() && h[i + 1] == '\n') ++i;
            } else {
                out += h[i];
            }
        }
        return out;
    };
    for (int c : shown)
        s.columns.push_back({header(c), table.column(c).width > 0 ? twips(table.column(c).width) : 0.0});
    // Row 0 is the header row, so body rows start at 1. displayText gives the texts in the format
    // the grid shows.
    for (int r = 1; r < table.rows(); ++r) {
        std::vector<std::string> row;
        row.reserve(shown.size());
        for (int c : shown) row.push_back(table.displayText(r, c));
        s.rows.push_back(std::move(row));
    }
    fitWidths(s, measure);
    return s;
}

std::vector<std::vector<int>> compositionBlocks(double fixedWidth, const std::vector<double>& nutrientWidths,
                                                double usableWidth) {
    std::vector<std::vector<int>> blocks;
    // No nutrient columns gives no blocks, and then compositionPages gives no pages.
    if (nutrientWidths.empty()) return blocks;
    blocks.emplace_back();
    double running = fixedWidth;
    for (size_t i = 0; i < nutrientWidths.size(); ++i) {
        const double w = nutrientWidths[i];
        // A column that does not fit begins the next block; a block never stays empty,
        // so a column wider than the page alone still gets a page.
        if (running + w >= usableWidth && !blocks.back().empty()) {
            blocks.emplace_back();
            // A new block starts again from the fixed width, because the two fixed columns repeat
            // on every page.
            running = fixedWidth;
        }
        blocks.back().push_back(static_cast<int>(i));
        running += w;
    }
    return blocks;
}

std::vector<CompositionPageRef> compositionPages(int rowCount, int blockCount) {
    std::vector<CompositionPageRef> pages;
    if (rowCount <= 0 || blockCount <= 0) return pages;
    // This is ceiling division: 31 rows give 2 row groups, and 30 rows give 1.
    const int groups = (rowCount + kCompRowsPerPage - 1) / kCompRowsPerPage;
    for (int g = 0; g < groups; ++g)
        for (int b = 0; b < blockCount; ++b) pages.push_back({g, b});
    return pages;
}

PageSetup compositionPageSetup(double paperWidth, double paperHeight) {
    PageSetup s;
    s.paperWidth = paperWidth;
    s.paperHeight = paperHeight;
    s.landscape = true;
    s.left = 15;
    s.right = 15;
    // The title, product name and logo are drawn above this top margin, so it is larger than the
    // others.
    s.top = 30;
    s.bottom = 15;
    return s;
}

void buildCompositionReport(ReportDocument& doc, const CompositionReportInput& in,
                            const std::function<void()>& between) {
    // in.source must point to a source.
    const CompositionSource& src = *in.source;
    const PageSetup& ps = doc.setup();
    const FontMeasure& m = doc.measure();
    const double W = ps.usableWidth();
    const double L = ps.left, T = ps.top;
    // The usable height is split into 33 equal bands: two header bands, 30 row bands, and one band
    // for the footer under a full page.
    const double band = ps.usableHeight() / kCompBands;

    // These guards keep a source with fewer than two columns from being indexed past its end.
    const double fixed0 = src.columns.size() > 0 ? src.columns[0].width : 0;
    const double fixed1 = src.columns.size() > 1 ? src.columns[1].width : 0;
    std::vector<double> widths;
    for (size_t c = 2; c < src.columns.size(); ++c) widths.push_back(src.columns[c].width);
    const auto blocks = compositionBlocks(fixed0 + fixed1, widths, W);
    const auto pages = compositionPages(static_cast<int>(src.rows.size()), static_cast<int>(blocks.size()));

    // Any page-start hook left from another report is cleared, because this report draws its own
    // heading on each page.
    doc.onPageStart = nullptr;
    doc.title = "원료성분표";
    // The title is set, but start() is never called, so the document has no pages.
    if (pages.empty()) return;  // the document stays without pages
    doc.start();
    const int pageCount = static_cast<int>(pages.size());
    const FontSpec body = printFont();
    FontSpec title = body;
    title.sizePt = body.sizePt * kTitleScale;
    title.bold = true;
    const double bodyH = m.lineHeight(body);

    for (int p = 0; p < pageCount; ++p) {
        // start() opens the first page, so newPage is only needed from the second page on.
        if (p > 0) doc.newPage();
        doc.pen = Rgb{0, 0, 0};
        const CompositionPageRef ref = pages[static_cast<size_t>(p)];
        const auto& block = blocks[static_cast<size_t>(ref.block)];

        // Title, product name, logo.
        const double titleH = m.lineHeight(title);
        // The title sits two title lines above the top margin, and the product name sits just
        // above the margin on the right.
        doc.add(doc.fittedText(L, T - 2 * titleH, W, "원료성분표", title, HAlign::Center));
        TextItem product = doc.fittedText(L, T - 1.2 * bodyH, W - 1, kAppTitle, body, HAlign::Right);
        doc.add(product);
        doc.add(PictureItem{L, T - kLogoAbove, kLogoSize * kLogoScale, kLogoSize * kLogoScale, "logo"});

        // Header rules and header texts.
        doc.line(L, T, L + W, T, kLineWidth);
        doc.line(L, T + 2 * band, L + W, T + 2 * band, kLineWidth);
        struct Col {
            double left, width;
            size_t source;
        };
        // source is the index into src.columns. Nutrient entries add 2 to their block position.
        std::vector<Col> cols{{L, fixed0, 0}, {L + fixed0, fixed1, 1}};
        double x = L + fixed0 + fixed1;
        for (int n : block) {
            const size_t c = static_cast<size_t>(n) + 2;
            cols.push_back({x, src.columns[c].width, c});
            x += src.columns[c].width;
        }
        auto cellText = [&](const Col& col, double top, const std::string& text, HAlign align) {
            TextItem t;
            t.x = col.left + src.indent;
            // The text width is clipped at the right edge of the usable area, so a column wider
            // than the page, alone in its block, does not overrun. It never goes below 0.
            t.w = std::max(0.0, std::min(col.width, L + W - col.left) - 2 * src.indent);
            t.y = top;
            t.h = band;
            t.text = text;
            t.font = body;
            t.align = align;
            t.vCenter = true;
            t.clip = true;
            doc.add(std::move(t));
        };
        for (size_t k = 0; k < cols.size(); ++k) {
            const std::string& header = src.columns[cols[k].source].header;
            // Fixed headers are one line in the second band. Nutrient headers put the name in the
            // first band and the unit in the second.
            if (k < 2) {
                cellText(cols[k], T + band + kFixedHeaderPad, header, HAlign::Left);
            } else {
                const size_t nl = header.find('\n');
                std::string first = header.substr(0, nl);
                std::string second = nl == std::string::npos ? std::string() : header.substr(nl + 1);
                // A trailing "\r" is dropped in case the header held "\r\n".
                if (!first.empty() && first.back() == '\r') first.pop_back();
                cellText(cols[k], T, first, HAlign::Right);
                if (!second.empty()) cellText(cols[k], T + band, second, HAlign::Right);
            }
        }

        // Rows, guides every five rows, the closing rule.
        const size_t firstRow = static_cast<size_t>(ref.rowGroup) * kCompRowsPerPage;
        // The last row group may hold fewer than 30 rows.
        const size_t lastRow = std::min(src.rows.size(), firstRow + kCompRowsPerPage);
        double rowTop = T + 2 * band;
        for (size_t r = firstRow; r < lastRow; ++r) {
            const auto& row = src.rows[r];
            for (size_t k = 0; k < cols.size(); ++k) {
                const size_t c = cols[k].source;
                // A row shorter than the column list gives empty text, and empty cells draw
                // nothing.
                const std::string& text = c < row.size() ? row[c] : std::string();
                if (!text.empty()) cellText(cols[k], rowTop, text, k < 2 ? HAlign::Left : HAlign::Right);
            }
            rowTop += band;
            // Guides fall after the 5th, 10th and later rows counted within the page, not within
            // the table.
            if ((r - firstRow + 1) % 5 == 0) doc.line(L, rowTop, L + W, rowTop, kLineWidth, true);
        }
        // The closing rule ends at the last row drawn, and the footer hangs 1 mm below it.
        doc.line(L, rowTop, L + W, rowTop, kLineWidth);

        // Footer: the farm file and date on the left, the page number on the right.
        const std::string number = std::to_string(p + 1) + " / " + std::to_string(pageCount);
        const double numberW = m.width(number, body);
        // The print date always shows in full; a long path is shortened at its start.
        const double footerW = std::max(1.0, W - numberW - 4);
        const std::string printed = " (" + in.date + " 인쇄)";
        // The path gets only the width that remains after the date text, so only the path is cut.
        const std::string path =
            elidedFront(m, printableText(in.farmPath), body, std::max(0.0, footerW - m.width(printed, body)));
        doc.add(doc.fittedText(L + 1, rowTop + 1, footerW, path + printed, body, HAlign::Left));
        doc.add(doc.fittedText(L, rowTop + 1, W - 1, number, body, HAlign::Right));
        // between runs after every page, including the last.
        if (between) between();
    }
}

}  // namespace ruvanta
