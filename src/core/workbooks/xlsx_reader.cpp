#include "workbooks/xlsx_reader.h"

#include <zip.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <memory>
#include <pugixml.hpp>
#include <string_view>
#include <unordered_map>

namespace ruvanta::workbooks {
namespace {

constexpr const char* kDamaged = "엑셀 자료파일(.xlsx)이 손상되었습니다";

// An element's or attribute's name without its namespace prefix.
std::string_view localName(const char* name) {
    std::string_view n(name);
    const auto colon = n.find(':');
    return colon == std::string_view::npos ? n : n.substr(colon + 1);
}

bool is(const pugi::xml_node& node, std::string_view local) {
    return node.type() == pugi::node_element && localName(node.name()) == local;
}

// The same for the names met once per cell, without measuring the name first.
bool isElement(const pugi::xml_node& node, const char* local) {
    if (node.type() != pugi::node_element) return false;
    const char* name = node.name();
    if (std::strcmp(name, local) == 0) return true;  // the usual case: no prefix
    const char* colon = std::strchr(name, ':');
    return colon && std::strcmp(colon + 1, local) == 0;
}

pugi::xml_node child(const pugi::xml_node& node, std::string_view local) {
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (is(c, local)) return c;
    return {};
}

// An attribute by its local name; `prefixed` asks for one with a namespace prefix
// (r:id, as opposed to a plain id).
const char* attribute(const pugi::xml_node& node, std::string_view local, bool prefixed = false) {
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
        const std::string_view name(a.name());
        const bool hasPrefix = name.find(':') != std::string_view::npos;
        if (hasPrefix == prefixed && localName(a.name()) == local) return a.value();
    }
    return nullptr;
}

// The text of a node's character data children.
void appendText(const pugi::xml_node& node, std::string& out) {
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) out += c.value();
}

// A string item (<si> or <is>): its own <t> and the <t> of every rich-text run <r>;
// phonetic runs (<rPh>) are not part of the text.
std::string stringItem(const pugi::xml_node& item) {
    std::string text;
    for (pugi::xml_node c = item.first_child(); c; c = c.next_sibling()) {
        if (is(c, "t")) {
            appendText(c, text);
        } else if (is(c, "r")) {
            for (pugi::xml_node t = c.first_child(); t; t = t.next_sibling())
                if (is(t, "t")) appendText(t, text);
        }
    }
    return text;
}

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

bool parseNumber(std::string_view text, double& out) {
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

class Archive {
public:
    Archive() = default;
    ~Archive() {
        if (zip_) zip_discard(zip_);
    }
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    bool openPath(const std::string& path, std::string& error) {
        int code = 0;
        zip_ = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
        if (!zip_) return fail(code, error);
        return true;
    }

    bool openMemory(const void* data, std::size_t size, std::string& error) {
        zip_error_t ze;
        zip_error_init(&ze);
        zip_source_t* src = zip_source_buffer_create(data, size, 0, &ze);
        if (!src) {
            zip_error_fini(&ze);
            error = kDamaged + std::string(".");
            return false;
        }
        zip_ = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &ze);
        if (!zip_) {
            zip_source_free(src);
            const int code = zip_error_code_zip(&ze);
            zip_error_fini(&ze);
            return fail(code, error);
        }
        zip_error_fini(&ze);
        return true;
    }

    bool has(const std::string& name) const { return zip_name_locate(zip_, name.c_str(), 0) >= 0; }

    // The whole entry, inflated, with at most `cap` bytes.
    bool read(const std::string& name, std::size_t cap, std::string& out, std::string& error) {
        out.clear();
        const zip_int64_t index = zip_name_locate(zip_, name.c_str(), 0);
        if (index < 0) {
            error = kDamaged + std::string(": ") + name + " 이(가) 없습니다.";
            return false;
        }
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(zip_, static_cast<zip_uint64_t>(index), 0, &st) == 0 &&
            (st.valid & ZIP_STAT_SIZE) && st.size <= cap)
            out.reserve(static_cast<std::size_t>(st.size));
        zip_file_t* file = zip_fopen_index(zip_, static_cast<zip_uint64_t>(index), 0);
        if (!file) {
            error = kDamaged + std::string(": ") + name + " (" + zip_strerror(zip_) + ")";
            return false;
        }
        char buffer[1 << 16];
        bool ok = true;
        for (;;) {
            const zip_int64_t n = zip_fread(file, buffer, sizeof buffer);
            if (n < 0) {
                error = kDamaged + std::string(": ") + name + " (" + zip_file_strerror(file) + ")";
                ok = false;
                break;
            }
            if (n == 0) break;
            if (out.size() + static_cast<std::size_t>(n) > cap) {
                error = "엑셀 자료파일의 " + name + " 이(가) 너무 큽니다(" + std::to_string(cap >> 20) +
                        "MB 초과).";
                ok = false;
                break;
            }
            out.append(buffer, static_cast<std::size_t>(n));
        }
        zip_fclose(file);
        if (!ok) out.clear();
        return ok;
    }

private:
    bool fail(int code, std::string& error) {
        if (code == ZIP_ER_NOZIP)  // no zip directory at its end: cut short, or not a zip
            error = kDamaged + std::string(" (zip 목차가 없습니다).");
        else {
            zip_error_t ze;
            zip_error_init_with_code(&ze, code);
            error = kDamaged + std::string(" (") + zip_error_strerror(&ze) + ").";
            zip_error_fini(&ze);
        }
        return false;
    }

    zip_t* zip_ = nullptr;
};

// Parses a part in place (the document keeps pointing into `text`).
bool parsePart(const std::string& name, std::string& text, pugi::xml_document& doc, std::string& error) {
    const pugi::xml_parse_result result =
        doc.load_buffer_inplace(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result) {
        error = kDamaged + std::string(": ") + name + "의 XML 형식이 올바르지 않습니다(위치 " +
                std::to_string(result.offset) + ", " + result.description() + ").";
        return false;
    }
    return true;
}

// A relationship target resolved against the folder of the part that names it.
std::string resolveTarget(const std::string& base, const std::string& target) {
    if (!target.empty() && target.front() == '/') return target.substr(1);
    std::string folder = base.substr(0, base.rfind('/') + 1);
    std::string rest = target;
    while (rest.rfind("../", 0) == 0) {
        rest.erase(0, 3);
        if (!folder.empty()) folder.pop_back();
        folder = folder.substr(0, folder.rfind('/') + 1);
    }
    while (rest.rfind("./", 0) == 0) rest.erase(0, 2);
    return folder + rest;
}

// The relationships part of a part ("xl/workbook.xml" -> "xl/_rels/workbook.xml.rels").
std::string relsOf(const std::string& part) {
    const auto slash = part.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : part.substr(0, slash + 1);
    const std::string file = slash == std::string::npos ? part : part.substr(slash + 1);
    return folder + "_rels/" + file + ".rels";
}

struct Relationship {
    std::string type;    // the last segment of the type URI ("worksheet", "sharedStrings")
    std::string target;  // resolved part name
};

bool readRelationships(Archive& zip, const std::string& part, const ReadLimits& limits,
                       std::unordered_map<std::string, Relationship>& out, std::string& error) {
    const std::string name = relsOf(part);
    if (!zip.has(name)) return true;
    std::string text;
    pugi::xml_document doc;
    if (!zip.read(name, limits.maxPartBytes, text, error) || !parsePart(name, text, doc, error)) return false;
    for (pugi::xml_node r = child(doc.document_element(), "Relationship"); r; r = r.next_sibling()) {
        if (!is(r, "Relationship")) continue;
        const char* id = attribute(r, "Id");
        const char* type = attribute(r, "Type");
        const char* target = attribute(r, "Target");
        const char* mode = attribute(r, "TargetMode");
        if (!id || !type || !target || (mode && std::strcmp(mode, "External") == 0)) continue;
        std::string t(type);
        out[id] = {t.substr(t.rfind('/') + 1), resolveTarget(part, target)};
    }
    return true;
}

class XlsxReader {
public:
    XlsxReader(Archive& zip, const ReadLimits& limits) : zip_(zip), limits_(limits) {}

    std::optional<Workbook> read(std::string& error) {
        const std::string workbookPart = findWorkbookPart(error);
        if (workbookPart.empty()) return std::nullopt;

        std::unordered_map<std::string, Relationship> rels;
        if (!readRelationships(zip_, workbookPart, limits_, rels, error)) return std::nullopt;

        std::string text;
        pugi::xml_document doc;
        if (!zip_.read(workbookPart, limits_.maxPartBytes, text, error) ||
            !parsePart(workbookPart, text, doc, error))
            return std::nullopt;

        std::string sharedPart;
        for (const auto& [id, rel] : rels)
            if (rel.type == "sharedStrings") sharedPart = rel.target;
        if (sharedPart.empty() && zip_.has("xl/sharedStrings.xml")) sharedPart = "xl/sharedStrings.xml";
        if (!sharedPart.empty() && zip_.has(sharedPart) && !readSharedStrings(sharedPart, error))
            return std::nullopt;

        Workbook book;
        const pugi::xml_node sheets = child(doc.document_element(), "sheets");
        for (pugi::xml_node s = sheets.first_child(); s; s = s.next_sibling()) {
            if (!is(s, "sheet")) continue;
            Sheet sheet;
            if (const char* name = attribute(s, "name")) sheet.name = name;
            const char* state = attribute(s, "state");
            sheet.visible =
                !state || (std::strcmp(state, "hidden") != 0 && std::strcmp(state, "veryHidden") != 0);
            const char* rid = attribute(s, "id", true);
            if (sheet.visible && rid) {
                auto rel = rels.find(rid);
                // A chart sheet or a dialog sheet has no cells to read.
                if (rel != rels.end() && rel->second.type == "worksheet") {
                    if (!zip_.has(rel->second.target)) {
                        error = kDamaged + std::string(": 시트(") + sheet.name + ")의 " + rel->second.target +
                                " 이(가) 없습니다.";
                        return std::nullopt;
                    }
                    if (!readSheet(rel->second.target, sheet, error)) return std::nullopt;
                }
            }
            book.sheets.push_back(std::move(sheet));
        }
        return book;
    }

private:
    std::string findWorkbookPart(std::string& error) {
        std::unordered_map<std::string, Relationship> rels;
        if (zip_.has("_rels/.rels")) {
            std::string text;
            pugi::xml_document doc;
            if (!zip_.read("_rels/.rels", limits_.maxPartBytes, text, error) ||
                !parsePart("_rels/.rels", text, doc, error))
                return {};
            for (pugi::xml_node r = doc.document_element().first_child(); r; r = r.next_sibling()) {
                if (!is(r, "Relationship")) continue;
                const char* type = attribute(r, "Type");
                const char* target = attribute(r, "Target");
                if (!type || !target) continue;
                const std::string_view t(type);
                if (t.size() >= 15 && t.substr(t.size() - 15) == "/officeDocument") {
                    std::string part = resolveTarget("", target);
                    if (zip_.has(part)) return part;
                }
            }
        }
        if (zip_.has("xl/workbook.xml")) return "xl/workbook.xml";
        error = kDamaged + std::string(": 통합문서(workbook.xml)가 없습니다.");
        return {};
    }

    bool readSharedStrings(const std::string& part, std::string& error) {
        std::string text;
        pugi::xml_document doc;
        if (!zip_.read(part, limits_.maxPartBytes, text, error) || !parsePart(part, text, doc, error))
            return false;
        for (pugi::xml_node si = doc.document_element().first_child(); si; si = si.next_sibling())
            if (is(si, "si")) shared_.push_back(stringItem(si));
        return true;
    }

    bool readSheet(const std::string& part, Sheet& sheet, std::string& error) {
        std::string text;
        pugi::xml_document doc;
        if (!zip_.read(part, limits_.maxPartBytes, text, error) || !parsePart(part, text, doc, error))
            return false;
        const pugi::xml_node data = child(doc.document_element(), "sheetData");
        int row = 0;
        std::size_t textBytes = 0;
        for (pugi::xml_node r = data.first_child(); r; r = r.next_sibling()) {
            if (!isElement(r, "row")) continue;
            if (const char* ref = attribute(r, "r")) {
                int n = 0;
                const std::string_view v(ref);
                const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
                if (ec != std::errc() || end != v.data() + v.size() || n < 1 || n > 1048576) {
                    error = kDamaged + std::string(": 시트(") + sheet.name + ")의 행 번호(" + ref +
                            ")가 올바르지 않습니다.";
                    return false;
                }
                row = n;
            } else {
                ++row;
            }
            if (row > limits_.maxRow) continue;
            bool reserved = false;
            int col = 0;
            for (pugi::xml_node c = r.first_child(); c; c = c.next_sibling()) {
                if (!isElement(c, "c")) continue;
                // The cell's reference and type: plain attributes "r" and "t".
                const char* ref = nullptr;
                const char* typeAttr = nullptr;
                for (pugi::xml_attribute a = c.first_attribute(); a; a = a.next_attribute()) {
                    const char* n = a.name();
                    if (n[0] == 'r' && n[1] == 0)
                        ref = a.value();
                    else if (n[0] == 't' && n[1] == 0)
                        typeAttr = a.value();
                }
                if (ref) {
                    int refCol = 0, refRow = 0;
                    if (!parseCellReference(ref, refCol, refRow) || (refRow != 0 && refRow != row)) {
                        error = kDamaged + std::string(": 시트(") + sheet.name + ")의 셀 주소(" + ref +
                                ")가 올바르지 않습니다.";
                        return false;
                    }
                    col = refCol != 0 ? refCol : col + 1;
                } else {
                    ++col;
                }
                if (col > limits_.maxCol) continue;
                CellValue value;
                if (!readCell(c, typeAttr, value, sheet.name, row, col, error)) return false;
                if (value.kind == CellKind::Empty) continue;
                // One long shared string referenced from every cell would otherwise grow
                // without bound.
                textBytes += value.text.size();
                if (textBytes > limits_.maxPartBytes) {
                    error = "엑셀 자료파일의 시트(" + sheet.name + ")가 너무 큽니다(글자 " +
                            std::to_string(limits_.maxPartBytes >> 20) + "MB 초과).";
                    return false;
                }
                if (!reserved) {  // room for the row's cells, once it holds one
                    std::size_t cells = 0;
                    for (pugi::xml_node n = c; n; n = n.next_sibling()) ++cells;
                    sheet.reserveRow(row,
                                     std::min<std::size_t>(cells, static_cast<std::size_t>(limits_.maxCol)));
                    reserved = true;
                }
                sheet.set(row, col, std::move(value));
            }
        }
        return true;
    }

    bool readCell(const pugi::xml_node& c, const char* typeAttr, CellValue& value,
                  const std::string& sheetName, int row, int col, std::string& error) {
        const std::string_view type = typeAttr ? typeAttr : "n";
        if (type == "inlineStr") {
            if (pugi::xml_node is = child(c, "is")) {
                value.kind = CellKind::Text;
                value.text = stringItem(is);
            }
            return true;
        }
        pugi::xml_node v = c.first_child();
        while (v && !isElement(v, "v")) v = v.next_sibling();
        if (!v) return true;
        const char* raw = v.child_value();
        if (type == "s") {
            double index = 0;
            if (!parseNumber(raw, index) || index < 0 || index >= static_cast<double>(shared_.size()) ||
                index != static_cast<double>(static_cast<std::size_t>(index))) {
                error = kDamaged + std::string(": 시트(") + sheetName + ") 셀 " + cellName(row, col) +
                        "의 공유 문자열 번호(" + raw + ")가 범위를 벗어났습니다.";
                return false;
            }
            value.kind = CellKind::Text;
            value.text = shared_[static_cast<std::size_t>(index)];
        } else if (type == "str" || type == "d") {
            value.kind = CellKind::Text;
            value.text = raw;
        } else if (type == "e") {
            value.kind = CellKind::Error;
            value.text = raw;
        } else if (type == "b") {
            value.kind = CellKind::Boolean;
            value.number = std::string_view(raw) == "1" || std::string_view(raw) == "true" ? 1 : 0;
        } else {
            double number = 0;
            if (parseNumber(raw, number)) {
                value.kind = CellKind::Number;
                value.number = number;
            } else if (*raw) {
                value.kind = CellKind::Text;  // not a number after all: keep what it says
                value.text = raw;
            }
        }
        return true;
    }

    static std::string cellName(int row, int col) {
        std::string letters;
        for (int c = col; c > 0; c = (c - 1) / 26)
            letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
        return letters + std::to_string(row);
    }

    Archive& zip_;
    const ReadLimits& limits_;
    std::vector<std::string> shared_;
};

}  // namespace

std::optional<Workbook> readXlsx(const std::string& path, std::string& error, const ReadLimits& limits) {
    Archive zip;
    if (!zip.openPath(path, error)) return std::nullopt;
    return XlsxReader(zip, limits).read(error);
}

std::optional<Workbook> readXlsxMemory(const void* data, std::size_t size, std::string& error,
                                       const ReadLimits& limits) {
    Archive zip;
    if (!zip.openMemory(data, size, error)) return std::nullopt;
    return XlsxReader(zip, limits).read(error);
}

}  // namespace ruvanta::workbooks
