#include "workbooks/sheet_xml.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "workbooks/xml_pull.h"

namespace ruvanta::workbooks {
namespace {

// Exact powers of ten as doubles.
constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// A plain decimal ("-12.345", "7", "1.5E2") whose digits make a whole number up to 2^53,
// with a small exponent: that number and the power of ten are both exact doubles, so one
// division or multiplication rounds correctly, as from_chars does. False for anything
// else, which from_chars then reads.
bool fastDecimal(std::string_view text, double& out) {
    std::size_t i = 0;
    const bool negative = i < text.size() && text[i] == '-';
    if (negative) ++i;
    std::uint64_t mantissa = 0;
    int digits = 0, scale = 0;
    bool any = false;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        mantissa = mantissa * 10 + static_cast<unsigned>(text[i++] - '0');
        if (mantissa != 0) ++digits;
        any = true;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            mantissa = mantissa * 10 + static_cast<unsigned>(text[i++] - '0');
            if (mantissa != 0) ++digits;
            --scale;
            any = true;
        }
    }
    if (!any || digits > 19 || mantissa > (std::uint64_t{1} << 53)) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        const bool minus = i < text.size() && text[i] == '-';
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
        int e = 0;
        bool expDigits = false;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9' && e < 1000) {
            e = e * 10 + (text[i++] - '0');
            expDigits = true;
        }
        if (!expDigits) return false;
        scale += minus ? -e : e;
    }
    if (i != text.size() || scale < -22 || scale > 22) return false;
    double v = static_cast<double>(mantissa);
    v = scale < 0 ? v / kPow10[-scale] : v * kPow10[scale];
    out = negative ? -v : v;
    return true;
}

// An element's name is `local`, with or without a namespace prefix.
bool named(std::string_view name, std::string_view local) { return XmlPull::localName(name) == local; }

// An attribute's value; the raw text itself when there is nothing to decode.
std::string_view attributeText(std::string_view raw, std::string& scratch) {
    for (const char ch : raw) {
        if (ch == '&' || ch == '\t' || ch == '\n' || ch == '\r') {
            scratch = XmlPull::attributeValue(raw);
            return scratch;
        }
    }
    return raw;
}

// Whether character data needs decoding: a reference, or a line end to turn into "\n".
bool needsDecoding(std::string_view raw) {
    for (const char ch : raw)
        if (ch == '&' || ch == '\r') return true;
    return false;
}

class SheetXmlReader {
public:
    SheetXmlReader(std::string_view xml, const std::vector<std::string>& shared, const ReadLimits& limits,
                   ReadBudget& used, const std::vector<bool>& dateStyles, Sheet& sheet, std::string& error)
        : xml_(xml),
          shared_(shared),
          limits_(limits),
          used_(used),
          dateStyles_(dateStyles),
          sheet_(sheet),
          error_(error) {}

    // The cells are the <c> children of the <row> children of the first <sheetData> child
    // of the root element; a cell's value is its first <v> child's first text, or for an
    // inline string its first <is> child: its <t> and the <t> of its rich-text runs <r>.
    bool read() {
        for (;;) {
            switch (xml_.next()) {
                case XmlPull::Token::Error:
                    error_ = std::string(kDamagedWorkbook) + " (시트 " + sheet_.name + ", 위치 " +
                             std::to_string(xml_.errorOffset()) + ").";
                    return false;
                case XmlPull::Token::End:
                    return true;
                case XmlPull::Token::StartTag:
                    if (!start()) return false;
                    break;
                case XmlPull::Token::EndTag:
                    if (!end()) return false;
                    break;
                case XmlPull::Token::Text:
                    text();
                    break;
            }
        }
    }

private:
    bool start() {
        const std::string_view name = xml_.name();
        switch (xml_.depth()) {
            case 2:
                if (!sheetDataSeen_ && named(name, "sheetData")) inSheetData_ = sheetDataSeen_ = true;
                break;
            case 3:
                if (inSheetData_ && named(name, "row")) return startRow();
                break;
            case 4:
                if (inRow_ && named(name, "c")) return startCell();
                break;
            case 5:
                if (!inCell_) break;
                if (!cell_.hasV && named(name, "v")) {
                    cell_.hasV = inV_ = true;
                } else if (!cell_.hasIs && named(name, "is")) {
                    cell_.hasIs = inIs_ = true;
                }
                break;
            case 6:
                if (inIs_) {
                    inT_ = named(name, "t");
                    inRun_ = !inT_ && named(name, "r");
                }
                break;
            case 7:
                if (inRun_) inRunT_ = named(name, "t");
                break;
            default:
                break;
        }
        return true;
    }

    bool end() {
        switch (xml_.depth()) {
            case 2:
                inSheetData_ = false;
                break;
            case 3:
                inRow_ = false;
                break;
            case 4:
                if (inCell_) {
                    inCell_ = false;
                    return finishCell();
                }
                break;
            case 5:
                inV_ = inIs_ = false;
                break;
            case 6:
                inT_ = inRun_ = false;
                break;
            case 7:
                inRunT_ = false;
                break;
            default:
                break;
        }
        return true;
    }

    // Character data and CDATA sections; whitespace-only character data is not text.
    void text() {
        const int depth = xml_.depth();
        const bool wanted =
            (inV_ && depth == 5 && !cell_.vTextSeen) || (inT_ && depth == 6) || (inRunT_ && depth == 7);
        if (!wanted || (!xml_.cdata() && XmlPull::isSpace(xml_.raw()))) return;
        if (depth == 5) {
            cell_.vTextSeen = true;
            const std::string_view raw = xml_.raw();
            if (xml_.cdata() ? raw.find('\r') == std::string_view::npos : !needsDecoding(raw)) {
                cell_.v = raw;  // the usual case: nothing to decode, nothing to copy
            } else {
                cell_.vDecoded.clear();
                XmlPull::appendText(raw, xml_.cdata(), cell_.vDecoded);
                cell_.v = cell_.vDecoded;
            }
        } else {
            XmlPull::appendText(xml_.raw(), xml_.cdata(), cell_.is);
        }
    }

    bool startRow() {
        std::string_view ref;
        bool hasRef = false;
        for (const auto& a : xml_.attributes()) {
            if (a.name == "r") {  // the first one counts
                ref = attributeText(a.raw, scratch_);
                hasRef = true;
                break;
            }
        }
        if (hasRef) {
            int n = 0;
            const auto [stop, ec] = std::from_chars(ref.data(), ref.data() + ref.size(), n);
            if (ec != std::errc() || stop != ref.data() + ref.size() || n < 1 || n > 1048576) {
                error_ = std::string(kDamagedWorkbook) + " (시트 " + sheet_.name + ", 행 " +
                         std::string(ref) + ").";
                return false;
            }
            row_ = n;
        } else {
            ++row_;
        }
        // Rows beyond the reading window are stepped over, their cells unread.
        inRow_ = row_ <= limits_.maxRow;
        col_ = 0;
        return true;
    }

    bool startCell() {
        std::string_view ref, type = "n", style;
        bool hasRef = false;
        for (const auto& a : xml_.attributes()) {  // the last "r", "t" and "s" count
            if (a.name == "r") {
                ref = attributeText(a.raw, refScratch_);
                hasRef = true;
            } else if (a.name == "t") {
                type = attributeText(a.raw, typeScratch_);
            } else if (a.name == "s") {
                style = a.raw;
            }
        }
        if (hasRef) {
            int refCol = 0, refRow = 0;
            if (!parseCellReference(ref, refCol, refRow) || (refRow != 0 && refRow != row_)) {
                error_ = std::string(kDamagedWorkbook) + " (시트 " + sheet_.name + ", 칸 " +
                         std::string(ref) + ").";
                return false;
            }
            col_ = refCol != 0 ? refCol : col_ + 1;
        } else {
            ++col_;
        }
        inCell_ = col_ <= limits_.maxCol;  // cells beyond the window are stepped over
        if (inCell_) {
            std::size_t s = 0;
            const auto [stop, ec] = std::from_chars(style.data(), style.data() + style.size(), s);
            cell_.date = !style.empty() && ec == std::errc() && stop == style.data() + style.size() &&
                         s < dateStyles_.size() && dateStyles_[s];
            cell_.type = std::string(type);
            cell_.hasV = cell_.hasIs = cell_.vTextSeen = false;
            cell_.v = {};
            cell_.is.clear();
        }
        return true;
    }

    bool finishCell() {
        CellValue value;
        const std::string& type = cell_.type;
        if (type == "inlineStr") {
            if (cell_.hasIs) {
                value.kind = CellKind::Text;
                value.text = std::move(cell_.is);
                cell_.is.clear();
            }
        } else if (cell_.hasV && !cellValueOf(type, cell_.v, shared_, value)) {
            error_ = std::string(kDamagedWorkbook) + " (시트 " + sheet_.name + ", 칸 " +
                     cellName(row_, col_) + ").";
            return false;
        }
        if (value.kind == CellKind::Empty) return true;
        if (value.kind == CellKind::Number && cell_.date) value.kind = CellKind::Date;
        // One long shared string referenced from every cell of every sheet would otherwise
        // grow without bound: the whole workbook shares one allowance.
        used_.textBytes += value.text.size();
        if (used_.textBytes > limits_.maxTextBytes) {
            error_ = tooMuchTextMessage(limits_);
            return false;
        }
        if (++used_.cells > limits_.maxCells) {
            error_ = tooManyCellsMessage(limits_);
            return false;
        }
        if (row_ != filledRow_) {  // room for as many cells as the row before had
            sheet_.reserveRow(row_, std::max<std::size_t>(rowCells_, 4));
            filledRow_ = row_;
            rowCells_ = 0;
        }
        ++rowCells_;
        sheet_.set(row_, col_, std::move(value));
        return true;
    }

    struct Cell {
        std::string type;
        bool hasV = false, hasIs = false, vTextSeen = false, date = false;
        std::string_view v;    // the first text of <v>
        std::string vDecoded;  // ... when it had to be decoded
        std::string is;        // the inline string's text
    };

    XmlPull xml_;
    const std::vector<std::string>& shared_;
    const ReadLimits& limits_;
    ReadBudget& used_;
    const std::vector<bool>& dateStyles_;
    Sheet& sheet_;
    std::string& error_;

    bool sheetDataSeen_ = false, inSheetData_ = false, inRow_ = false, inCell_ = false;
    bool inV_ = false, inIs_ = false, inT_ = false, inRun_ = false, inRunT_ = false;
    int row_ = 0, col_ = 0;
    int filledRow_ = 0;         // the last row a cell was written to
    std::size_t rowCells_ = 0;  // ... and how many
    Cell cell_;
    std::string scratch_, refScratch_, typeScratch_;
};

}  // namespace

bool readSheetXml(std::string_view xml, const std::string& part, const std::vector<std::string>& shared,
                  const ReadLimits& limits, Sheet& sheet, std::string& error) {
    ReadBudget used;
    return readSheetXml(xml, part, shared, limits, used, {}, sheet, error);
}

// The messages name the sheet, not the part: the user knows the sheet by its name.
bool readSheetXml(std::string_view xml, const std::string& /*part*/, const std::vector<std::string>& shared,
                  const ReadLimits& limits, ReadBudget& used, const std::vector<bool>& dateStyles,
                  Sheet& sheet, std::string& error) {
    return SheetXmlReader(xml, shared, limits, used, dateStyles, sheet, error).read();
}

bool isDateFormat(int id, std::string_view code) {
    // Built-in: 14-22 dates and times, 27-36 and 50-58 the East Asian dates, 45-47 times.
    if ((id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58))
        return true;
    if (code.empty()) return false;
    // Only the first section (positive numbers) decides.
    bool quoted = false;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (quoted) {
            quoted = c != '"';
            continue;
        }
        if (c == '"') {
            quoted = true;
        } else if (c == '\\' || c == '_' || c == '*') {
            ++i;  // the next character is shown as it is (or is padding)
        } else if (c == '[') {
            // [h], [mm], [ss]: elapsed time; other sections are colours and conditions.
            const std::size_t close = code.find(']', i);
            if (close == std::string_view::npos) return false;
            const std::string_view inside = code.substr(i + 1, close - i - 1);
            if (!inside.empty() && inside.find_first_not_of("hHmMsS") == std::string_view::npos) return true;
            i = close;
        } else if (c == ';') {
            return false;
        } else if (std::string_view("yYmMdDhHsS").find(c) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

bool readSharedStringsXml(std::string_view xml, const std::string& part, const ReadLimits& limits,
                          ReadBudget& used, std::vector<std::string>& shared, std::string& error) {
    // The items are the <si> children of the root; an item's text is its <t> children and
    // the <t> children of its <r> runs (phonetic runs <rPh> are not part of it).
    XmlPull in(xml);
    bool inItem = false, inT = false, inRun = false, inRunT = false;
    std::string text;
    for (;;) {
        switch (in.next()) {
            case XmlPull::Token::Error:
                error = std::string(kDamagedWorkbook) + " (" + part + ", 위치 " +
                        std::to_string(in.errorOffset()) + ").";
                return false;
            case XmlPull::Token::End:
                return true;
            case XmlPull::Token::StartTag:
                if (in.depth() == 2) {
                    inItem = named(in.name(), "si");
                    text.clear();
                } else if (in.depth() == 3 && inItem) {
                    inT = named(in.name(), "t");
                    inRun = !inT && named(in.name(), "r");
                } else if (in.depth() == 4 && inRun) {
                    inRunT = named(in.name(), "t");
                }
                break;
            case XmlPull::Token::EndTag:
                if (in.depth() == 2 && inItem) {
                    inItem = false;
                    // The table itself is held while the sheets are read.
                    used.textBytes += text.size();
                    if (used.textBytes > limits.maxTextBytes) {
                        error = tooMuchTextMessage(limits);
                        return false;
                    }
                    if (shared.size() >= limits.maxCells) {
                        error = tooManyCellsMessage(limits);
                        return false;
                    }
                    shared.push_back(std::move(text));
                    text.clear();
                } else if (in.depth() == 3) {
                    inT = inRun = false;
                } else if (in.depth() == 4) {
                    inRunT = false;
                }
                break;
            case XmlPull::Token::Text:
                if (((inT && in.depth() == 3) || (inRunT && in.depth() == 4)) &&
                    (in.cdata() || !XmlPull::isSpace(in.raw()))) {
                    XmlPull::appendText(in.raw(), in.cdata(), text);
                    if (text.size() > limits.maxTextBytes) {
                        error = tooMuchTextMessage(limits);
                        return false;
                    }
                }
                break;
        }
    }
}

bool cellValueOf(std::string_view type, std::string_view raw, const std::vector<std::string>& shared,
                 CellValue& value) {
    if (type == "s") {
        double index = 0;
        if (!parseNumberText(raw, index) || index < 0 || index >= static_cast<double>(shared.size()) ||
            index != static_cast<double>(static_cast<std::size_t>(index)))
            return false;
        value.kind = CellKind::Text;
        value.text = shared[static_cast<std::size_t>(index)];
    } else if (type == "str") {
        value.kind = CellKind::Text;
        value.text = raw;
    } else if (type == "d") {  // an ISO 8601 date
        value.kind = CellKind::Date;
        value.text = raw;
    } else if (type == "e") {
        value.kind = CellKind::Error;
        value.text = raw;
    } else if (type == "b") {
        value.kind = CellKind::Boolean;
        value.number = raw == "1" || raw == "true" ? 1 : 0;
    } else {  // "n", and any type not known, reads as a number
        double number = 0;
        if (parseNumberText(raw, number)) {
            value.kind = CellKind::Number;
            value.number = number;
        } else if (!raw.empty()) {
            value.kind = CellKind::Text;  // not a number after all: keep what it says
            value.text = raw;
        }
    }
    return true;
}

bool parseNumberText(std::string_view text, double& out) {
    if (fastDecimal(text, out)) return true;  // the usual case: nothing to trim
    while (!text.empty() &&
           (text.front() == ' ' || text.front() == '\t' || text.front() == '\n' || text.front() == '\r'))
        text.remove_prefix(1);
    while (!text.empty() &&
           (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' || text.back() == '\r'))
        text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    if (fastDecimal(text, out)) return true;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

std::string cellName(int row, int col) {
    std::string letters;
    for (int c = col; c > 0; c = (c - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
    return letters + std::to_string(row);
}

}  // namespace ruvanta::workbooks
