/*
 * Lays out the feeding printouts and writes the feed plan workbook. The printouts are a mixing
 * sheet for one group and a feed supply plan across groups. Each report sets a page-start hook
 * that draws the common frame, starts the document, and adds tables whose column widths come from
 * the usable page width. Section titles and notes move to a new page when they do not fit. Each
 * report then clears the hook and numbers the pages. The same FeedPlan is also written as a
 * two-sheet workbook by writeFeedPlanWorkbook, which exportFeedPlan calls after asking for a file
 * name.
 */
#include "reports/feeding_reports.h"

#include <algorithm>
#include <filesystem>

#include "farmfile/composition_export.h"
#include "reports/ration_report.h"
#include "shell/colors.h"
#include "shell/numbers.h"
#include "shell/text.h"
#include "workbooks/table_writer.h"

namespace ruvanta {

namespace {

constexpr double kSectionPt = 11.5;
constexpr double kTablePt = 10;
constexpr const char* kTickBox = "□";
constexpr const char* kApartMark = " ※";

FontSpec sectionFont() { return FontSpec{kFontFace, kSectionPt, true}; }
FontSpec noteFont() { return FontSpec{kFontFace, kTablePt, false}; }

TableCell header(std::string text) {
    TableCell c;
    c.text = std::move(text);
    c.shaded = true;
    c.align = static_cast<int>(HAlign::Center);
    return c;
}

// Result cells carry their own shade, clrCalcBack, instead of the plain header shading.
TableCell big(std::string text, double pt, bool result = false) {
    TableCell c;
    c.text = std::move(text);
    c.sizePt = pt;
    c.bold = true;
    if (result) {
        c.shaded = true;
        c.ownShade = true;
        c.shade = clrCalcBack;
    }
    return c;
}

TableCell plain(std::string text) {
    TableCell c;
    c.text = std::move(text);
    return c;
}

// A section title at the left margin, `gap` mm below the current position; a new page when
// the title and the first rows of its table would not fit.
void section(ReportDocument& doc, double gap, const std::string& title, const TableSpec* table) {
    const FontMeasure& m = doc.measure();
    // The space needed is the title line plus 2 mm, plus the header rows and the first body row of
    // the table. For example, 5 + 2 + 10 + 7 = 24 mm.
    double need = m.lineHeight(sectionFont()) + 2;
    if (table)
        for (int r = 0; r < std::min(table->rows(), table->headerRows + 1); ++r)
            need += table->rowHeights[static_cast<size_t>(r)];
    // A title already at the top of a page is never pushed on, even when its table does not fit,
    // so no blank page is ever produced.
    if (doc.y + gap + need > doc.setup().bodyBottom() && doc.y > doc.setup().top + 1e-6) doc.newPage();
    const double top = doc.y + gap;
    doc.text(doc.setup().left, top, title, sectionFont());
    // The next content starts 1.5 mm below the title line.
    doc.y = top + m.lineHeight(sectionFont()) + 1.5;
}

// Lines of notes under a table, each as wide as the body.
void notes(ReportDocument& doc, double gap, const std::vector<std::string>& lines) {
    const FontMeasure& m = doc.measure();
    doc.y += gap;
    for (const std::string& line : lines) {
        const double h = m.lineHeight(noteFont());
        // Each note line is checked on its own, so a block of notes can split across pages.
        if (doc.y + h > doc.setup().bodyBottom()) doc.newPage();
        doc.add(doc.fittedText(doc.setup().left, doc.y, doc.setup().usableWidth(), line, noteFont(),
                               HAlign::Left));
        doc.y += h + 0.8;
    }
}

constexpr double kEatersPt = 8;

// The groups that eat a feed, as a cell of `width` mm can show them: every group, their
// names, or their number when the names do not fit.
std::string eatersText(const std::vector<std::string>& groups, size_t planGroups, double width) {
    // The all-groups text is used only when the plan has more than one group. In a one-group plan
    // the group's name is shown instead.
    if (groups.size() == planGroups && planGroups > 1) return "모든 축군";
    std::string names;
    for (const std::string& g : groups) names += (names.empty() ? "" : ", ") + printableText(g);
    // A double-byte character is about one em wide, another character half an em.
    const double em = kEatersPt * 25.4 / 72;
    if (AnsiByteLen(names) * em / 2 <= width - 2) return names;
    return std::to_string(groups.size()) + "개 축군";
}

// Runs of equal texts in column `col` of rows first .. first + count - 1 become one cell.
void mergeRuns(TableSpec& t, int col, int first, int count) {
    int start = first;
    // The loop runs one past the last row so the final run is closed. For example, A, A, B gives
    // rowSpan 2 on the first A, and B gets no span.
    for (int r = first + 1; r <= first + count; ++r) {
        if (r < first + count && t.cell(r, col).text == t.cell(start, col).text) continue;
        if (r - start > 1) t.cell(start, col).rowSpan = r - start;
        start = r;
    }
}

void setWidths(TableSpec& t, std::vector<double> widths, double W, int flexible) {
    double fixed = 0;
    for (size_t c = 0; c < widths.size(); ++c)
        if (static_cast<int>(c) != flexible) fixed += widths[c];
    // The flexible column takes the width the others leave, but at least 20 mm. Its entry in
    // widths is only a placeholder.
    widths[static_cast<size_t>(flexible)] = std::max(20.0, W - fixed);
    t.colWidths = std::move(widths);
}

}  // namespace

std::string farmNameOf(const std::string& farmPath) {
    // The farm name is the file name without its folder or extension.
    return std::filesystem::path(farmPath).stem().string();
}

TableSpec mixingSheetHeaderTable(const MixingSheetReportInput& in, double W) {
    const MixingSheet& s = *in.sheet;
    TableSpec t;
    t.resize(4, 4);
    // The four fractions add up to 1, so the table fills the usable width.
    t.colWidths = {W * 0.17, W * 0.33, W * 0.17, W * 0.33};
    t.colAlign = {HAlign::Center, HAlign::Left, HAlign::Center, HAlign::Right};
    t.rowHeights = {10, 10, 10, 10};
    const std::string batchText = std::to_string(s.batches) + " 배치";
    // Each table row holds two label and value pairs. Labels go in the even columns and values in
    // the odd ones.
    const std::pair<std::string, std::string> cells[4][2] = {
        {{"농장", printableText(farmNameOf(in.farmPath))}, {"배합일", in.date}},
        {{"축군", printableText(s.group)}, {"급여두수", std::to_string(s.head) + " 두"}},
        {{"하루 배합량", kgText(s.dayKg) + " kg"}, {"배치 수", batchText}},
        {{"배치당 배합량", kgText(s.batchKg) + " kg"},
         {"배합기용량", formatNumber(s.capacity, "#,##0") + " kg"}},
    };
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 2; ++k) {
            t.cell(r, 2 * k) = header(cells[r][k].first);
            t.cell(r, 2 * k + 1) = big(cells[r][k].second, kSheetHeaderPt);
        }
    return t;
}

TableSpec mixingSheetTable(const MixingSheet& s, double W) {
    TableSpec t;
    const int n = static_cast<int>(s.lines.size());
    // The table has the lines plus a header row and a total row, over 9 columns.
    t.resize(2 + n, 9);
    t.headerRows = 1;
    t.keepLastWithPrevious = true;
    // The fixed columns add up to 139 mm, so the name column gets W − 139, but at least 20 mm.
    setWidths(t, {9, 0, 16, 17, 16, 26, 26, 18, 11}, W, 1);
    t.colAlign = {HAlign::Center, HAlign::Left,  HAlign::Center, HAlign::Right, HAlign::Right,
                  HAlign::Right,  HAlign::Right, HAlign::Right,  HAlign::Center};
    t.rowHeights.assign(static_cast<size_t>(2 + n), 11);
    t.rowHeights[0] = 13;
    const char* heads[] = {"순서",
                           "원료명",
                           "원료구분",
                           "원물\n(kg/두/일)",
                           "건물\n(kg/두/일)",
                           "배치당 배합량\n(kg)",
                           "저울 눈금\n(kg)",
                           "하루 양\n(kg/축군)",
                           "확인"};
    for (int c = 0; c < 9; ++c) t.cell(0, c) = header(heads[c]);
    for (int i = 0; i < n; ++i) {
        const MixLine& l = s.lines[static_cast<size_t>(i)];
        const int r = 1 + i;
        t.cell(r, 0) = plain(std::to_string(i + 1));
        t.cell(r, 1) = plain(printableText(l.name));
        t.cell(r, 1).sizePt = 11;
        t.cell(r, 2) = plain(printableText(l.category));
        t.cell(r, 3) = plain(kgHeadText(l.kgHeadDay));
        t.cell(r, 4) = plain(kgHeadText(l.dmKgHeadDay));
        // An amount the mixer's scale cannot show is printed to the gram, marked to be
        // weighed apart.
        t.cell(r, 5) =
            big(l.weighApart ? kgHeadText(l.kgBatch) + kApartMark : kgText(l.kgBatch), kSheetDigitsPt, true);
        // The scale reading is shaded as a result, the same as the batch amount.
        t.cell(r, 6) = big(kgText(l.scaleAfter), kSheetDigitsPt, true);
        t.cell(r, 7) = plain(kgText(l.kgDay));
        t.cell(r, 8) = big(kTickBox, kSheetDigitsPt);
        // The tick box keeps the large size but is not bold.
        t.cell(r, 8).bold = false;
    }
    const int last = 1 + n;
    // The total label spans the order, name and category columns.
    t.cell(last, 0) = big(" 합    계", kTablePt);
    t.cell(last, 0).colSpan = 3;
    t.cell(last, 0).align = static_cast<int>(HAlign::Left);
    t.cell(last, 3) = big(kgHeadText(s.kgHeadDay), kTablePt);
    t.cell(last, 4) = big(kgHeadText(s.dmKgHeadDay), kTablePt);
    t.cell(last, 5) = big(kgText(s.batchKg), kSheetDigitsPt, true);
    // The last scale reading equals the batch amount, so both total cells show batchKg.
    t.cell(last, 6) = big(kgText(s.batchKg), kSheetDigitsPt, true);
    t.cell(last, 7) = big(kgText(s.dayKg), kTablePt);
    return t;
}

void buildMixingSheetReport(ReportDocument& doc, const MixingSheetReportInput& in) {
    const MixingSheet& s = *in.sheet;
    doc.title = s.group + " 배합 지시서";
    // doc.title keeps the raw group name, while the printed heading passes it through
    // printableText.
    const std::string title = printableText(s.group) + "  배합 지시서";
    // The hook captures the input and title by value, so it does not depend on this function's
    // locals when pages are added.
    doc.onPageStart = [in, title](ReportDocument& d) { drawReportFrame(d, title, in.farmPath, in.date); };
    doc.start();
    const double W = doc.setup().usableWidth(), L = doc.setup().left;
    doc.y += 3;
    doc.addTable(mixingSheetHeaderTable(in, W), L);
    const TableSpec lines = mixingSheetTable(s, W);
    // The section title comes 6 mm below the header table and receives the lines table, so the
    // title is not left alone at a page foot.
    section(doc, 6, "넣는 순서", &lines);
    doc.addTable(lines, L);

    std::vector<std::string> text = {
        "건물 함량 " + formatNumber(s.dmPercent, "#,##0.0") + " %  ·  배치당 건물 " + kgText(s.dmKgBatch) +
            " kg  ·  배합비용 " + wonText(s.costPerHeadDay) + " 원/두/일, " + wonText(s.costPerGroupDay) +
            " 원/일(축군), " + wonText(s.costPerPeriod) + " 원/" + std::to_string(kMixCostDays) + "일",
        "저울 눈금은 빈 배합기에서 시작하여 그 원료까지 넣었을 때의 누계입니다. 마지막 눈금이 배치당 "
        "배합량입니다.",
    };
    // The batch note appears only when the day's mix is split into more than one batch.
    if (s.batches > 1)
        text.push_back("같은 배합을 하루 " + std::to_string(s.batches) +
                       "배치로 나누어 합니다. 배치마다 저울을 0에 맞추고 시작하십시오.");
    // The weigh-apart note appears only when at least one line is marked.
    if (std::any_of(s.lines.begin(), s.lines.end(), [](const MixLine& l) { return l.weighApart; }))
        text.push_back("※ 배치당 0.1 kg 미만인 원료는 배합기 저울로 달 수 없으므로 따로 달아 넣으십시오.");
    text.push_back("배합한 사람: ____________      확인한 사람: ____________");
    notes(doc, 4, text);
    // The hook is cleared once layout is done, and numberPages then runs over the finished pages.
    doc.onPageStart = nullptr;
    numberPages(doc);
}

TableSpec feedPlanIngredientTable(const FeedPlan& plan, double W) {
    TableSpec t;
    const int n = static_cast<int>(plan.ingredients.size());
    t.resize(2 + n, 7);
    t.headerRows = 1;
    t.keepLastWithPrevious = true;
    t.font.sizePt = 9;
    // The fixed columns add up to 150 mm, so the eaters column gets W − 150, but at least 20 mm.
    setWidths(t, {19, 40, 22, 25, 17, 27, 0}, W, 6);
    t.colAlign = {HAlign::Center, HAlign::Left,  HAlign::Right, HAlign::Right,
                  HAlign::Right,  HAlign::Right, HAlign::Left};
    t.rowHeights.assign(static_cast<size_t>(2 + n), 7);
    t.rowHeights[0] = 10;
    const std::string d = std::to_string(plan.days) + "일";
    const std::string heads[] = {"원료구분",      "원료명",          "하루\n(kg)", d + "\n(kg)",
                                 "단가\n(원/kg)", d + " 금액\n(원)", "먹는 축군"};
    for (int c = 0; c < 7; ++c) t.cell(0, c) = header(heads[c]);
    for (int i = 0; i < n; ++i) {
        const PlanIngredient& p = plan.ingredients[static_cast<size_t>(i)];
        const int r = 1 + i;
        t.cell(r, 0) = plain(printableText(p.category));
        t.cell(r, 1) = plain(printableText(p.name));
        t.cell(r, 2) = plain(kgText(p.kgDay));
        t.cell(r, 3) = big(formatNumber(p.kgPeriod, "#,##0"), 0, true);
        t.cell(r, 4) = plain(formatNumber(p.price, "#,##0.0"));
        t.cell(r, 5) = plain(wonText(p.costPeriod));
        // This uses colWidths[6], so it must come after setWidths.
        t.cell(r, 6) = plain(eatersText(p.groups, plan.groups.size(), t.colWidths[6]));
        t.cell(r, 6).sizePt = kEatersPt;
    }
    // Only adjacent equal categories merge, so one category spans a single cell only when the plan
    // lists its ingredients together.
    mergeRuns(t, 0, 1, n);
    const int last = 1 + n;
    // The total label spans the category and name columns.
    t.cell(last, 0) = big(" 합    계", 0);
    t.cell(last, 0).colSpan = 2;
    t.cell(last, 0).align = static_cast<int>(HAlign::Left);
    t.cell(last, 2) = big(kgText(plan.kgDay), 0);
    t.cell(last, 3) = big(formatNumber(plan.kgPeriod, "#,##0"), 0, true);
    t.cell(last, 5) = big(wonText(plan.costPeriod), 0);
    return t;
}

TableSpec feedPlanGroupTable(const FeedPlan& plan, double W) {
    TableSpec t;
    const int n = static_cast<int>(plan.groups.size());
    t.resize(2 + n, 7);
    t.headerRows = 1;
    t.keepLastWithPrevious = true;
    t.font.sizePt = 9;
    // The fixed columns add up to 141 mm, so the group name column gets W − 141, but at least 20
    // mm.
    setWidths(t, {0, 16, 22, 24, 27, 30, 22}, W, 0);
    t.colAlign = {HAlign::Left,  HAlign::Right, HAlign::Right, HAlign::Right,
                  HAlign::Right, HAlign::Right, HAlign::Center};
    t.rowHeights.assign(static_cast<size_t>(2 + n), 7);
    t.rowHeights[0] = 10;
    const std::string d = std::to_string(plan.days) + "일";
    const std::string heads[] = {"축군명",
                                 "급여두수",
                                 "원물\n(kg/두/일)",
                                 "배합비용\n(원/두/일)",
                                 "배합비용\n(원/일)",
                                 d + " 배합비용\n(원)",
                                 "비고"};
    for (int c = 0; c < 7; ++c) t.cell(0, c) = header(heads[c]);
    for (int i = 0; i < n; ++i) {
        const PlanGroup& g = plan.groups[static_cast<size_t>(i)];
        const int r = 1 + i;
        t.cell(r, 0) = plain(printableText(g.group));
        t.cell(r, 1) = plain(std::to_string(g.head));
        t.cell(r, 2) = plain(kgHeadText(g.kgHeadDay));
        t.cell(r, 3) = plain(wonText(g.costPerHeadDay));
        t.cell(r, 4) = plain(wonText(g.costPerDay));
        // The period cost is worked out here as the daily cost times plan.days. For example, 1,200
        // per day over 30 days gives 36,000.
        t.cell(r, 5) = plain(wonText(g.costPerDay * plan.days));
        t.cell(r, 6) = plain(g.stale ? "재계산 필요" : "");
        t.cell(r, 6).bold = g.stale;
    }
    const int last = 1 + n;
    t.cell(last, 0) = big(" 합    계", 0);
    // The per-head columns are left blank in the total row because they do not add across groups.
    t.cell(last, 1) = big(std::to_string(plan.head), 0);
    t.cell(last, 4) = big(wonText(plan.costDay), 0);
    t.cell(last, 5) = big(wonText(plan.costPeriod), 0);
    return t;
}

void buildFeedPlanReport(ReportDocument& doc, const FeedPlanReportInput& in) {
    const FeedPlan& plan = *in.plan;
    doc.title = "사료 수급 계획";
    const std::string title = "사료 수급 계획 (" + std::to_string(plan.days) + "일)";
    doc.onPageStart = [in, title](ReportDocument& d) { drawReportFrame(d, title, in.farmPath, in.date); };
    doc.start();
    const double W = doc.setup().usableWidth(), L = doc.setup().left;
    const TableSpec feeds = feedPlanIngredientTable(plan, W);
    section(doc, 3, "원료별 필요량", &feeds);
    doc.addTable(feeds, L);
    const TableSpec groups = feedPlanGroupTable(plan, W);
    section(doc, 7, "축군별 배합비용", &groups);
    doc.addTable(groups, L);
    std::vector<std::string> text = {
        "합계: " + std::to_string(plan.head) + "두, 하루 " + kgText(plan.kgDay) + " kg, " +
            wonText(plan.costDay) + " 원/일, " + std::to_string(plan.days) + "일 " +
            wonText(plan.costPeriod) + " 원 (원료성분표의 오늘 단가)",
        "밑사료는 그 배합비의 원료로 나누어 셉니다.",
    };
    // The stale-group note is added only when at least one group is stale.
    if (plan.staleGroups() > 0)
        text.push_back(
            "\"재계산 필요\" 축군은 계산한 뒤 원료성분표가 바뀌었습니다. 합계에는 저장된 배합비로 넣었으니 "
            "다시 계산하여 저장하십시오.");
    notes(doc, 4, text);
    doc.onPageStart = nullptr;
    numberPages(doc);
}

bool writeFeedPlanWorkbook(const FeedPlanReportInput& in, const std::string& path, std::string& error) {
    using workbooks::SheetCell;
    const FeedPlan& plan = *in.plan;
    const std::string d = std::to_string(plan.days) + "일";
    // The workbook heading uses the raw farm name without printableText.
    const std::string heading = farmNameOf(in.farmPath) + " 사료 수급 계획 (" + d + ", " + in.date + ")";
    workbooks::SheetTable feeds;
    feeds.name = "원료별";
    feeds.title = heading;
    feeds.headers = {"원료구분",    "원료명",        "하루(kg)", d + "(kg)",
                     "단가(원/kg)", d + " 금액(원)", "먹는 축군"};
    // Each entry formats the column at the same position. An empty string gives no number format.
    feeds.formats = {"", "", "#,##0.0", "#,##0", "#,##0.0", "#,##0", ""};
    for (const PlanIngredient& p : plan.ingredients) {
        std::string groups;
        // The workbook joins every group name in full, whereas the printed cell may show only a
        // count.
        for (const std::string& g : p.groups) groups += (groups.empty() ? "" : ", ") + g;
        feeds.rows.push_back({SheetCell::of(p.category), SheetCell::of(p.name), SheetCell::of(p.kgDay),
                              SheetCell::of(p.kgPeriod), SheetCell::of(p.price), SheetCell::of(p.costPeriod),
                              SheetCell::of(groups)});
    }
    feeds.totals = {SheetCell::of("합계"),        SheetCell::of(""), SheetCell::of(plan.kgDay),
                    SheetCell::of(plan.kgPeriod), SheetCell::of(""), SheetCell::of(plan.costPeriod)};
    workbooks::SheetTable groups;
    groups.name = "축군별";
    groups.title = heading;
    groups.headers = {
        "축군명", "급여두수", "원물(kg/두/일)", "배합비용(원/두/일)", "배합비용(원/일)", d + " 배합비용(원)",
        "비고"};
    groups.formats = {"", "#,##0", "#,##0.000", "#,##0", "#,##0", "#,##0", ""};
    for (const PlanGroup& g : plan.groups)
        groups.rows.push_back({SheetCell::of(g.group), SheetCell::of(g.head), SheetCell::of(g.kgHeadDay),
                               SheetCell::of(g.costPerHeadDay), SheetCell::of(g.costPerDay),
                               SheetCell::of(g.costPerDay * plan.days),
                               SheetCell::of(g.stale ? std::string("재계산 필요") : std::string())});
    groups.totals = {SheetCell::of("합계"), SheetCell::of(plan.head),    SheetCell::of(""),
                     SheetCell::of(""),     SheetCell::of(plan.costDay), SheetCell::of(plan.costPeriod)};
    // Both sheets go into one file. On failure the function returns false and error holds the
    // reason.
    return workbooks::writeTableWorkbook(path, {feeds, groups}, error);
}

bool exportFeedPlan(const FeedPlanReportInput& in, Messages& messages,
                    const std::function<void(const std::string&)>& openWorkbook) {
    FileRequest request;
    request.title = "사료 수급 계획 엑셀 저장";
    // The save dialog opens in the farm file's folder, with the farm name and date as the
    // suggested name.
    request.initialFolder = std::filesystem::path(in.farmPath).parent_path().string();
    request.initialName = farmNameOf(in.farmPath) + "_사료수급계획_" + in.date + ".xlsx";
    request.filter = kExportFilter;
    request.defaultExt = "xlsx";
    request.confirmOverwrite = true;
    const auto chosen = messages.chooseSaveFile(request);
    // A cancelled dialog returns false without any message.
    if (!chosen) return false;
    std::string error;
    {
        // The busy guard covers only the write. Its scope ends before the warning or the question.
        BusyGuard busy(messages);
        if (!writeFeedPlanWorkbook(in, *chosen, error)) {
            messages.show("사료 수급 계획을 엑셀 파일로 저장할 수 없습니다.\n" + error, Icon::Warning);
            return false;
        }
    }
    // The workbook is opened only if the answer is Yes and a callback was given. The function
    // returns true once the file is saved, whatever the answer.
    if (messages.ask("작성한 엑셀파일을 열까요?", Buttons::YesNo, Answer::Yes) == Answer::Yes && openWorkbook)
        openWorkbook(*chosen);
    return true;
}

}  // namespace ruvanta
