/*
 * Builds the printed ration report from a formulation worksheet: a frame drawn on each new page,
 * then the group information, nutrient and ingredient tables, the ration cost line and an optional
 * chart page. Each table is built as a TableSpec from the worksheet grids and stretched to the
 * usable width. addSection moves a table to a new page before its title would stand alone at the
 * page foot. Page numbers are added last, once the page count is known, into room the frame's
 * footer leaves for them. The report options live in the settings section shared with the chart
 * option.
 */
#include "reports/ration_report.h"

#include <SQLiteCpp/Statement.h>

#include <algorithm>
#include <array>

#include "farmfile/farm_db.h"
#include "formulation/extra_limits.h"
#include "formulation/feeding_commands.h"
#include "formulation/ration_lines.h"
#include "formulation/worksheet.h"
#include "reports/ration_chart_page.h"
#include "shell/messages.h"
#include "shell/numbers.h"
#include "shell/settings_store.h"

namespace ruvanta {

namespace {

constexpr double kTitleScale = 1.4;
constexpr double kSectionPt = 11.5;
constexpr double kTablePt = 10;
constexpr double kRulePen = twips(10);
constexpr double kLogoTop = 10 - twips(200);
constexpr double kLogoSize = 100;  // the logo picture's own size, mm
// The logo prints as a 15 mm square (100 × 0.15), and the status line starts 2 mm to its right.
constexpr double kLogoScale = 0.15;
constexpr const char *kOptionSection = "인쇄옵션";
constexpr const char *kOptionKey = "원료";

// Base widths of the group table's columns (mm), by parameter column.
constexpr std::array<double, pcol::count> kParamBase{37, 18, 18, 36, 19, 22, 27, 15, 15, 20, 28, 18};
// Base widths of the nutrient table's columns (mm), by requirement column.
constexpr std::array<double, rcol::count> kNutrientBase{34, 20, 20, 18, 20, 18, 25, 11, 19};
// Must equal the sum of kNutrientBase; each of the nine columns gets (W − 185) / 9 more, e.g. 1/9
// mm for a usable width of 186 mm.
constexpr double kNutrientBaseSum = 185;

FontSpec printFont() { return FontSpec{kFontFace, static_cast<double>(kPrintFontPt), false}; }
FontSpec sectionFont() { return FontSpec{kFontFace, kSectionPt, true}; }
FontSpec tableFont() { return FontSpec{kFontFace, kTablePt, false}; }

// A header text of the worksheet: the line break removed (joined) or kept for
// printing.
std::string joined(const std::string &header) {
    std::string out;
    for (char c : header)
        if (c != '\r' && c != '\n') out += c;
    return trim(out);
}
std::string twoLines(const std::string &header) {
    // Both CR and CRLF become one LF, so the table cell shows the header on two lines; a lone LF
    // passes through as is.
    std::string out;
    for (size_t i = 0; i < header.size(); ++i) {
        if (header[i] == '\r') {
            out += '\n';
            if (i + 1 < header.size() && header[i + 1] == '\n') ++i;
        } else {
            out += header[i];
        }
    }
    return out;
}

TableCell headerCell(std::string text) {
    TableCell c;
    c.text = std::move(text);
    c.shaded = true;
    c.align = static_cast<int>(HAlign::Center);
    return c;
}

// The body of the page starts where the previous table ended; a section title
// goes to a new page when it would stand alone at the foot of the page.
double sectionTop(ReportDocument &doc, double gap, const TableSpec &table) {
    const FontMeasure &m = doc.measure();
    // The title is kept with the table's headers and first body row: need adds the title height,
    // the line under the title, the header rows and one more row.
    double top = doc.y + gap;
    double need = m.height("가", sectionFont()) + m.lineHeight(tableFont()) + twips(100);
    const int firstRows = std::min(table.rows(), table.headerRows + 1);
    for (int r = 0; r < firstRows; ++r) need += table.rowHeights[static_cast<size_t>(r)];
    // A new page is started only when something is already on this one, so a section too tall for
    // an empty page is not pushed forward again.
    if (top + need > doc.setup().bodyBottom() && doc.y > doc.setup().top + 1e-6) {
        doc.newPage();
        top = doc.y + gap;
    }
    return top;
}

void addSection(ReportDocument &doc, double gap, const std::string &title, const TableSpec &table) {
    const double top = sectionTop(doc, gap, table);
    const double L = doc.setup().left;
    doc.text(L, top, title, sectionFont());
    // The table starts one table line plus 100 twips below the title's top, as counted in
    // sectionTop.
    doc.y = top + doc.measure().lineHeight(tableFont()) + twips(100);
    doc.addTable(table, L);
}

// A number cell with a column pattern of d decimals: empty when it rounds to 0.
std::string numberCell(double v, int d) {
    if (R(v, d) == 0) return std::string();
    return formatNumber(v, numberPattern(d));
}

}  // namespace

// Margins in millimetres; the 30 mm top leaves room for the title, logo and top rule the frame
// draws above the body.
PageSetup setupPage(double paperWidth, double paperHeight) {
    PageSetup s;
    s.paperWidth = paperWidth;
    s.paperHeight = paperHeight;
    s.left = 12;
    s.right = 12;
    s.top = 30;
    s.bottom = 12;
    s.landscape = false;
    return s;
}

TableSpec table축군정보(const FormulationWorksheet &ws, double W) {
    const Grid &g = ws.pGrid;
    std::vector<int> shown;
    for (int c = 0; c < pcol::count && c < g.cols(); ++c)
        if (!g.column(c).hidden && c != pcol::급여두수) shown.push_back(c);
    TableSpec t;
    t.resize(3, static_cast<int>(shown.size()));
    t.rowHeights = {5, 5, 9};
    t.font = tableFont();
    t.shade = kHeaderShade;
    double sum = 0;
    for (size_t k = 0; k < shown.size(); ++k) {
        const int c = shown[k];
        const int col = static_cast<int>(k);
        t.colAlign[k] = HAlign::Center;
        t.colWidths[k] = kParamBase[static_cast<size_t>(c)];
        sum += t.colWidths[k];
        const std::string h0 = joined(g.text(0, c));
        const std::string h1 = joined(g.text(1, c));
        t.cell(0, col) = headerCell(h0);
        t.cell(1, col) = headerCell(h1);
        // Equal texts in both header rows become one cell spanning the two rows.
        if (h0 == h1) t.cell(0, col).rowSpan = 2;
        // 수분하한's top header spans 수분상한 only when the two are shown next to each other.
        if (c == pcol::수분하한 && k + 1 < shown.size() && shown[k + 1] == pcol::수분상한)
            t.cell(0, col).colSpan = 2;
        TableCell &v = t.cell(2, col);
        v.text = g.displayText(kParamRow, c);
        v.bold = true;
    }
    if (!shown.empty()) {
        // The leftover width is shared out evenly, so the widths add up to W; e.g. columns of 37
        // and 18 mm with W = 186 become 102.5 and 83.5 mm. A negative remainder narrows every
        // column.
        const double extra = (W - sum) / static_cast<double>(shown.size());
        for (double &w : t.colWidths) w += extra;
    }
    return t;
}

TableSpec table영양소분석(const FormulationWorksheet &ws, double W) {
    const Grid &g = ws.rGrid;
    const int dataRows = std::max(0, g.rows() - kReqFirstRow);
    const int extraRows = static_cast<int>(ws.extraLimits.size());
    TableSpec t;
    t.resize(2 + dataRows + extraRows, rcol::count);
    t.font = tableFont();
    t.shade = kHeaderShade;
    t.headerRows = 2;
    std::fill(t.rowHeights.begin(), t.rowHeights.end(), 7.0);
    t.rowHeights[0] = t.rowHeights[1] = 5.0;
    const double extra = (W - kNutrientBaseSum) / rcol::count;
    for (int c = 0; c < rcol::count; ++c) {
        t.colWidths[static_cast<size_t>(c)] = kNutrientBase[static_cast<size_t>(c)] + extra;
        t.colAlign[static_cast<size_t>(c)] = c == rcol::항목   ? HAlign::Left
                                             : c == rcol::상태 ? HAlign::Center
                                                               : HAlign::Right;
        t.cell(0, c) = headerCell(twoLines(g.text(0, c)));
        t.cell(1, c) = headerCell(twoLines(g.text(1, c)));
        // All headers span both rows except 하한 and 상한, which share one top cell (set below) over
        // their own second-row texts.
        if (c != rcol::하한 && c != rcol::상한) t.cell(0, c).rowSpan = 2;
    }
    t.cell(0, rcol::하한).colSpan = 2;
    for (int p = 0; p < dataRows; ++p) {
        const int r = kReqFirstRow + p;
        const int row = 2 + p;
        t.cell(row, rcol::항목).text = g.displayText(r, rcol::항목);
        // Covers every rcol column from 요구량 to 공급량 in order; a zero prints as blank, and the
        // trailing space keeps right-aligned figures off the border.
        for (int c = rcol::요구량; c <= rcol::공급량; ++c) {
            const double v = orZero(cellFigure(g, r, c));
            t.cell(row, c).text = v == 0 ? std::string() : formatNumber(v, g.column(c).pattern) + " ";
        }
        for (int c = rcol::편차; c <= rcol::잠재가; ++c) t.cell(row, c).text = g.displayText(r, c);
        t.cell(row, rcol::요구량).bold = true;
        t.cell(row, rcol::공급량).bold = true;
        t.cell(row, rcol::공급량).ownShade = true;
        t.cell(row, rcol::공급량).shade = clrCalcBack;
    }
    // The extra limits follow the requirement items, their bounds in their own unit.
    auto figure = [](const std::optional<double> &v) {
        return v ? formatNumber(*v, "#,##0.00") + " " : std::string();
    };
    for (int i = 0; i < extraRows; ++i) {
        const ExtraLimit &l = ws.extraLimits[static_cast<size_t>(i)];
        const int row = 2 + dataRows + i;
        t.cell(row, rcol::항목).text = l.name + "(" + extraUnit(ws, l) + ")";
        t.cell(row, rcol::하한).text = figure(l.lower);
        t.cell(row, rcol::상한).text = figure(l.upper);
        t.cell(row, rcol::공급량).text = figure(l.supply);
        const auto deviation = extraDeviation(l);
        // A deviation of exactly zero prints blank, as a missing one does.
        t.cell(row, rcol::편차).text = deviation && *deviation != 0 ? figure(deviation) : std::string();
        t.cell(row, rcol::상태).text = l.status;
        t.cell(row, rcol::잠재가).text = figure(l.shadowPrice);
        t.cell(row, rcol::공급량).bold = true;
        t.cell(row, rcol::공급량).ownShade = true;
        t.cell(row, rcol::공급량).shade = clrCalcBack;
    }
    // The item column is set to 9 pt in every row, headers included.
    for (int r = 0; r < t.rows(); ++r) t.cell(r, rcol::항목).sizePt = 9;
    return t;
}

TableSpec table배합비분석(const FormulationWorksheet &ws, double W, bool usedOnly) {
    const Grid &g = ws.iGrid;
    // Columns of the printed table.
    enum { C구분, C원료명, C단가, C하한, C상한, C배합비, C금액, C배합량, C상태, C할인가, N };
    // Mixer capacity in kg from the parameter row, used to turn each share into a batch amount.
    const double cap = R(orZero(cellFigure(ws.pGrid, kParamRow, pcol::배합기용량)), 0);

    struct Line {
        std::string category, name, state;
        double price, share, cost, batch, reduced;
    };
    std::vector<Line> lines;
    for (const IngredientLine &l : ingredientLines(ws)) {
        const double share = orZero(l.share);
        // With usedOnly, lines with a zero share are left out.
        if (usedOnly && share == 0) continue;
        // The batch amount is share × capacity / 100: 12.5 % of a 2000 kg mixer gives 250 kg.
        lines.push_back({g.text(l.row, icol::원료구분), g.text(l.row, icol::원료명), l.status,
                         orZero(l.price), share, orZero(l.cost), R(share * cap / 100, 1),
                         orZero(l.reducedCost)});
    }
    double sumShare = 0, sumCost = 0, sumBatch = 0;
    for (const Line &l : lines) {
        sumShare += l.share;
        sumCost += l.cost;
        sumBatch += l.batch;
    }
    sumShare = R(sumShare, 2);
    sumCost = R(sumCost, 1);
    sumBatch = R(sumBatch, 0);
    // Each column prints with the largest number of decimals found among its lines, so the figures
    // line up; the totals use the same counts.
    int dPrice = 0, dShare = 0, dCost = 0, dBatch = 0, dReduced = 0;
    for (const Line &l : lines) {
        dPrice = std::max(dPrice, decimalsOf(l.price));
        dShare = std::max(dShare, decimalsOf(l.share));
        dCost = std::max(dCost, decimalsOf(l.cost));
        dBatch = std::max(dBatch, decimalsOf(l.batch));
        dReduced = std::max(dReduced, decimalsOf(l.reduced));
    }

    TableSpec t;
    const int rows = 2 + static_cast<int>(lines.size());
    t.resize(rows, N);
    t.font = tableFont();
    t.shade = kHeaderShade;
    t.headerRows = 1;
    std::fill(t.rowHeights.begin(), t.rowHeights.end(), 7.5);
    t.rowHeights[0] = 10;
    // The nine fixed columns add up to 148 mm, and the ingredient name column takes the rest of W.
    t.colWidths = {19, W - 148, 16, 16, 16, 18, 17, 18, 10, 18};
    t.colAlign = {HAlign::Center, HAlign::Left,  HAlign::Right, HAlign::Right,  HAlign::Right,
                  HAlign::Right,  HAlign::Right, HAlign::Right, HAlign::Center, HAlign::Right};
    const std::array<std::string, N> headers{twoLines(g.text(0, icol::원료구분)),
                                             twoLines(g.text(0, icol::원료명)),
                                             twoLines(g.text(0, icol::단가)),
                                             "배합비\n하한(%)",
                                             "배합비\n상한(%)",
                                             twoLines(g.text(0, icol::배합비)),
                                             twoLines(g.text(0, icol::금액)),
                                             "배합량\n(kg/배치)",
                                             "상태",
                                             twoLines(g.text(0, icol::할인가))};
    for (int c = 0; c < N; ++c) t.cell(0, c) = headerCell(headers[static_cast<size_t>(c)]);

    for (size_t i = 0; i < lines.size(); ++i) {
        const Line &l = lines[i];
        const int row = 1 + static_cast<int>(i);
        t.cell(row, C구분).text = l.category;
        t.cell(row, C원료명).text = l.name;
        t.cell(row, C단가).text = numberCell(l.price, dPrice);
        t.cell(row, C배합비).text = numberCell(l.share, dShare);
        t.cell(row, C금액).text = numberCell(l.cost, dCost);
        t.cell(row, C배합량).text = numberCell(l.batch, dBatch);
        t.cell(row, C상태).text = l.state;
        t.cell(row, C할인가).text = numberCell(l.reduced, dReduced);
    }
    // The totals row is always the last row, also when no line is printed (then it directly
    // follows the header).
    const int total = rows - 1;
    t.cell(total, C구분).text = " 합    계";
    t.cell(total, C구분).colSpan = 2;
    t.cell(total, C구분).align = static_cast<int>(HAlign::Left);
    t.cell(total, C배합비).text = numberCell(sumShare, dShare);
    t.cell(total, C금액).text = numberCell(sumCost, dCost);
    t.cell(total, C배합량).text = numberCell(sumBatch, dBatch);
    for (int c = 0; c < N; ++c) t.cell(total, c).bold = true;
    // Keeps the totals row on the page of the last ingredient line.
    t.keepLastWithPrevious = true;
    for (int r = 1; r <= total; ++r)
        for (int c : {static_cast<int>(C배합비), static_cast<int>(C배합량)}) {
            t.cell(r, c).bold = true;
            t.cell(r, c).ownShade = true;
            t.cell(r, c).shade = clrCalcBack;
        }
    // Runs of equal categories become one cell (the totals row never joins a
    // run).
    for (int r = 1; r < total;) {
        int end = r + 1;
        while (end < total && t.cell(end, C구분).text == t.cell(r, C구분).text) ++end;
        t.cell(r, C구분).rowSpan = end - r;
        r = end;
    }
    return t;
}

void drawReportFrame(ReportDocument &doc, const std::string &titleText, const std::string &farmPath,
                     const std::string &date, const std::string &statusLine, bool statusBold) {
    const PageSetup &s = doc.setup();
    const FontMeasure &m = doc.measure();
    const double L = s.left, W = s.usableWidth(), T = s.top, H = s.usableHeight();
    const FontSpec body = printFont();
    FontSpec title = body;
    title.sizePt = body.sizePt * kTitleScale;
    title.bold = true;

    // The title is centred three title lines above the body top, with the logo and the
    // right-aligned app title in the same band above the top rule.
    doc.add(doc.fittedText(L, T - 3 * m.lineHeight(title), W, titleText, title, HAlign::Center));
    doc.add(PictureItem{L, kLogoTop, kLogoSize * kLogoScale, kLogoSize * kLogoScale, "logo"});
    doc.add(doc.fittedText(L, T - m.lineHeight(body) - twips(150), W - 1, kAppTitle, body, HAlign::Right));
    doc.pen = kRuleColor;
    doc.line(L, T - twips(100), L + W, T - twips(100), kRulePen);
    doc.line(L, T + H, L + W, T + H, kRulePen);
    // The footer leaves room for the page number written later ("999 / 999"). The print
    // date always shows in full; a path too long for the rest is shortened at its start.
    const double numberRoom = m.width("999 / 999", body) + 3;
    const double footerWidth = std::max(1.0, W - 1 - numberRoom);
    const std::string printed = " (" + date + " 인쇄)";
    const std::string path =
        elidedFront(m, printableText(farmPath), body, std::max(0.0, footerWidth - m.width(printed, body)));
    doc.add(doc.fittedText(L + 1, T + H + 1, footerWidth, path + printed, body, HAlign::Left));
    if (!statusLine.empty()) {
        FontSpec statusFont = body;
        statusFont.bold = statusBold;
        doc.add(doc.fittedText(L + kLogoSize * kLogoScale + 2, T - m.lineHeight(body) - twips(150), W / 2,
                               statusLine, statusFont, HAlign::Left));
    }
    doc.pen = kBodyPen;
    // Resets the pen for body text and puts the body's cursor at the top margin.
    doc.y = T;
}

void drawPageFrame(ReportDocument &doc, const RationReportInput &in) {
    // The state of the calculation, on every page: a ration that was not calculated anew
    // after a change, or that breaks its limits, cannot pass for a valid one.
    const std::string status = statusText(in.ws->status);
    drawReportFrame(doc, in.groupName + "  배합비 분석", in.farmPath, in.date,
                    status.empty() ? std::string() : "계산 상태: " + status,
                    in.ws->status != CalcStatus::Done);
}

void add축군정보(ReportDocument &doc, const FormulationWorksheet &ws) {
    const TableSpec t = table축군정보(ws, doc.setup().usableWidth());
    addSection(doc, 3, "축군정보", t);
}

void add영양소분석(ReportDocument &doc, const FormulationWorksheet &ws) {
    const TableSpec t = table영양소분석(ws, doc.setup().usableWidth());
    addSection(doc, 7, "영양소 분석", t);
}

void add배합비분석(ReportDocument &doc, const FormulationWorksheet &ws, bool usedOnly) {
    const TableSpec t = table배합비분석(ws, doc.setup().usableWidth(), usedOnly);
    addSection(doc, 7, "배합비 분석", t);
}

void addRationCost(ReportDocument &doc, const FormulationWorksheet &ws) {
    const std::string text = rationCostText(ws);
    // No line at all when the worksheet has no cost text.
    if (text.empty()) return;
    const FontSpec font = tableFont();
    const double h = doc.measure().lineHeight(font);
    // Well apart from the table, so that a reader copying the text takes it as a line of its own.
    constexpr double kGap = 6;
    double top = doc.y + kGap;
    // If the line would cross the body bottom, it goes to a new page.
    if (top + h > doc.setup().bodyBottom()) {
        doc.newPage();
        top = doc.y + kGap;
    }
    doc.add(doc.fittedText(doc.setup().left, top, doc.setup().usableWidth(), text, font, HAlign::Left));
    doc.y = top + h;
}

void numberPages(ReportDocument &doc) {
    const PageSetup &s = doc.setup();
    const int n = doc.pageCount();
    // The total is known only now, so each page is revisited to write "p / n" at the right of the
    // footer.
    for (int p = 0; p < n; ++p) {
        doc.selectPage(p);
        const std::string text = std::to_string(p + 1) + " / " + std::to_string(n);
        doc.add(doc.fittedText(s.left, s.top + s.usableHeight() + 1, s.usableWidth() - 1, text, printFont(),
                               HAlign::Right));
    }
    doc.selectPage(-1);
}

void buildRationReport(ReportDocument &doc, const RationReportInput &in) {
    doc.title = in.groupName + " 배합비 분석";
    // The callback copies `in` and draws the frame whenever a page starts; it is set before
    // start() so it is in place for the first page.
    doc.onPageStart = [in](ReportDocument &d) { drawPageFrame(d, in); };
    doc.start();
    add축군정보(doc, *in.ws);
    add영양소분석(doc, *in.ws);
    add배합비분석(doc, *in.ws, in.usedOnly);
    addRationCost(doc, *in.ws);
    // The chart page comes last and gets the same frame through the callback.
    if (in.charts) addChartPage(doc, *in.ws);
    // The callback is cleared before the page numbers are written.
    doc.onPageStart = nullptr;
    numberPages(doc);
}

std::string recentGroupName(FarmDb &farm) {
    if (!farm.isOpen()) return std::string();
    // The first name in alphabetical order among the groups flagged as recent; empty when the farm
    // is closed or none is flagged.
    SQLite::Statement q(farm.db(), "select 축군명 FROM 축군명 where 최근축군 <> 0 order by 축군명");
    return q.executeStep() ? q.getColumn(0).getString() : std::string();
}

bool readUsedOnlyOption(const SettingsStore &settings) {
    // Missing counts as "1": unless a "0" is stored, only the ingredients in use are printed.
    return settings.read(kOptionSection, kOptionKey).value_or("1") != "0";
}

void writeUsedOnlyOption(SettingsStore &settings, bool usedOnly) {
    settings.write(kOptionSection, kOptionKey, usedOnly ? "1" : "0");
}

}  // namespace ruvanta
