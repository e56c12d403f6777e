#pragma once
// A printed document as pages of positioned items, every length in millimetres from the
// top left corner of the paper: texts, lines, shaded boxes and pictures. Ruled tables are
// laid out onto the pages here, continuing on a new page (with their header rows again)
// when they reach the bottom of the body. A painter in the window layer draws the pages on
// the preview, a printer or a PDF; the core measures text through FontMeasure.
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "shell/colors.h"

namespace ruvanta {

// Twips per millimetre, the scale of the lengths given in twips.
inline constexpr double kTwipsPerMm = 56.69;
inline constexpr double twips(double t) { return t / kTwipsPerMm; }

struct FontSpec {
    std::string face = "굴림";
    double sizePt = 9;
    bool bold = false;
    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

// Text measurement in millimetres. A text may hold line breaks: its width is that of its
// widest line, its height the line height times the number of lines.
class FontMeasure {
public:
    virtual ~FontMeasure() = default;
    virtual double lineWidth(std::string_view line, const FontSpec& font) const = 0;
    virtual double lineHeight(const FontSpec& font) const = 0;

    double width(std::string_view text, const FontSpec& font) const;
    double height(std::string_view text, const FontSpec& font) const;
};

// A measure without any font machinery: a double-byte character is one em wide, any other
// character half an em, and a line is 1.2 em high. Layout tests and benchmarks use it.
class SimpleFontMeasure : public FontMeasure {
public:
    double lineWidth(std::string_view line, const FontSpec& font) const override;
    double lineHeight(const FontSpec& font) const override;
};

enum class HAlign { Left, Center, Right };

// Text in a box: aligned horizontally in it, and centred vertically when vCenter is set
// (else from the top). A clipped text is cut at the box.
struct TextItem {
    double x = 0, y = 0, w = 0, h = 0;
    std::string text;
    FontSpec font;
    HAlign align = HAlign::Left;
    bool vCenter = false;
    bool clip = false;
    Rgb color{0, 0, 0};
};

struct LineItem {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double width = 0.2;  // pen width, mm
    Rgb color{0, 0, 0};
    bool dotted = false;
};

struct BoxItem {  // a filled rectangle without outline
    double x = 0, y = 0, w = 0, h = 0;
    Rgb fill{255, 255, 255};
};

struct PictureItem {  // one of the program's own pictures, by name
    double x = 0, y = 0, w = 0, h = 0;
    std::string name;
};

using PageItem = std::variant<TextItem, LineItem, BoxItem, PictureItem>;

struct Page {
    std::vector<PageItem> items;
};

struct PageSetup {
    double paperWidth = 210, paperHeight = 297;  // as oriented
    double left = 12, right = 12, top = 30, bottom = 12;
    bool landscape = false;
    double usableWidth() const { return paperWidth - left - right; }
    double usableHeight() const { return paperHeight - top - bottom; }
    double bodyBottom() const { return paperHeight - bottom; }
};

// A4 paper in the given orientation.
PageSetup a4(bool landscape);

// A text as it may be printed: tabs and other control characters become blanks (line
// breaks stay), so a name typed with a tab prints as a gap, not as a control character.
std::string printableText(std::string_view text);

// The end of `text` that fits into `maxWidth`, after "…" when its start had to go (a
// long path keeps its folder and file name); the whole text when it fits.
std::string elidedFront(const FontMeasure& measure, const std::string& text, const FontSpec& font,
                        double maxWidth);

struct TableCell {
    std::string text;
    bool shaded = false;  // background in the table's shade colour (or `shade` when set)
    Rgb shade{255, 255, 255};
    bool ownShade = false;
    double sizePt = 0;  // 0 = the table's size
    bool bold = false;
    int align = -1;  // -1 = the column's, else an HAlign
    int rowSpan = 1, colSpan = 1;
};

// A ruled table: every cell is boxed with the table's pen; spans are given on the top left
// cell of the spanned block (the covered cells are not drawn).
struct TableSpec {
    std::vector<double> colWidths;
    std::vector<HAlign> colAlign;
    std::vector<double> rowHeights;
    std::vector<std::vector<TableCell>> cells;  // [row][col]
    int headerRows = 0;                         // repeated at the top of a continued table
    // The last row (a totals row) never starts a page on its own: the row before it goes
    // to the next page with it.
    bool keepLastWithPrevious = false;
    FontSpec font{"굴림", 10, false};
    Rgb shade{220, 220, 240};
    double padding = 1.0;  // text indent from the cell's sides, mm
    double penWidth = twips(10);

    void resize(int rows, int cols);
    int rows() const { return static_cast<int>(rowHeights.size()); }
    int cols() const { return static_cast<int>(colWidths.size()); }
    TableCell& cell(int r, int c) { return cells[static_cast<size_t>(r)][static_cast<size_t>(c)]; }
    const TableCell& cell(int r, int c) const {
        return cells[static_cast<size_t>(r)][static_cast<size_t>(c)];
    }
    double width() const;
};

class ReportDocument {
public:
    ReportDocument(const FontMeasure& measure, PageSetup setup);

    const FontMeasure& measure() const { return measure_; }
    // The document's title (the title of a PDF written from it).
    std::string title;
    const PageSetup& setup() const { return setup_; }

    // Called at the start of every page, the first included, before anything else is put
    // on it; the body then continues at the top margin.
    std::function<void(ReportDocument&)> onPageStart;

    // Empties the document and begins its first page.
    void start();
    // Begins a new page.
    void newPage();
    int pageCount() const { return static_cast<int>(pages_.size()); }
    const std::vector<Page>& pages() const { return pages_; }
    int currentPage() const { return current_; }  // from 0
    // Opens a finished page for writing (numbering the pages); -1 returns to the last.
    void selectPage(int index);

    // The current text position (y, mm from the top of the paper).
    double y = 0;

    // Pen colour of lines and rules drawn from now on.
    Rgb pen{0, 0, 0};

    // Items on the current page.
    void add(PageItem item);
    // Text with its top left corner at (x, top); returns its height.
    double text(double x, double top, const std::string& text, const FontSpec& font);
    // Text fitted into `maxWidth`: shrunk (down to 5 pt) and then clipped when wider.
    TextItem fittedText(double x, double top, double maxWidth, const std::string& text, const FontSpec& font,
                        HAlign align) const;
    void line(double x1, double y1, double x2, double y2, double width, bool dotted = false);

    // Lays a table out from the current position at x; rows that do not fit above the
    // bottom of the body go on to a new page, after the table's header rows repeated.
    // A row taller than a whole body is put on a page of its own. The position ends below
    // the table. Returns the number of page breaks the table made.
    int addTable(const TableSpec& table, double x);

private:
    void fitCellText(TextItem& ti) const;
    void drawRowBlock(const TableSpec& t, double x, const std::vector<int>& owner,
                      const std::vector<int>& rowsOnPage, const std::vector<double>& rowTop);
    const FontMeasure& measure_;
    PageSetup setup_;
    std::vector<Page> pages_;
    int current_ = -1;
};

}  // namespace ruvanta
