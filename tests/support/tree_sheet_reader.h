#pragma once
// A second reading of a worksheet part, from a pugixml tree, for comparing with the
// one-pass reader: the same cells from the same rules (the first <sheetData> of the
// root, its <row>s and their <c>s, the first <v> or <is> of a cell, prefixes ignored),
// written as plainly as a tree allows. Used by the tests and the differential fuzz target.
#include <charconv>
#include <cstring>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "workbooks/sheet_xml.h"
#include "workbooks/workbook.h"

namespace ruvanta::test {

namespace tree_sheet {

inline std::string_view localName(const char* name) {
    std::string_view n(name);
    const auto colon = n.find(':');
    return colon == std::string_view::npos ? n : n.substr(colon + 1);
}

inline bool is(const pugi::xml_node& node, std::string_view local) {
    return node.type() == pugi::node_element && localName(node.name()) == local;
}

inline pugi::xml_node child(const pugi::xml_node& node, std::string_view local) {
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (is(c, local)) return c;
    return {};
}

inline void appendText(const pugi::xml_node& node, std::string& out) {
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) out += c.value();
}

inline std::string stringItem(const pugi::xml_node& item) {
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

// The first plain (unprefixed) attribute or the last, by name.
inline const char* attribute(const pugi::xml_node& node, const char* name, bool last) {
    const char* found = nullptr;
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
        if (std::strcmp(a.name(), name) != 0) continue;
        found = a.value();
        if (!last) break;
    }
    return found;
}

}  // namespace tree_sheet

// False when the XML is not well-formed or a cell is wrong; `error` then says which.
inline bool readSheetFromTree(std::string xml, const std::vector<std::string>& shared,
                              const workbooks::ReadLimits& limits, workbooks::Sheet& sheet,
                              std::string& error) {
    using namespace tree_sheet;
    using workbooks::CellKind;
    using workbooks::CellValue;
    pugi::xml_document doc;
    if (!doc.load_buffer_inplace(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8)) {
        error = "xml";
        return false;
    }
    const pugi::xml_node data = child(doc.document_element(), "sheetData");
    int row = 0;
    std::size_t textBytes = 0;
    for (pugi::xml_node r = data.first_child(); r; r = r.next_sibling()) {
        if (!is(r, "row")) continue;
        if (const char* ref = attribute(r, "r", false)) {
            int n = 0;
            const std::string_view v(ref);
            const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
            if (ec != std::errc() || end != v.data() + v.size() || n < 1 || n > 1048576) {
                error = "row";
                return false;
            }
            row = n;
        } else {
            ++row;
        }
        if (row > limits.maxRow) continue;
        int col = 0;
        for (pugi::xml_node c = r.first_child(); c; c = c.next_sibling()) {
            if (!is(c, "c")) continue;
            const char* ref = attribute(c, "r", true);
            const char* typeAttr = attribute(c, "t", true);
            if (ref) {
                int refCol = 0, refRow = 0;
                if (!workbooks::parseCellReference(ref, refCol, refRow) || (refRow != 0 && refRow != row)) {
                    error = "ref";
                    return false;
                }
                col = refCol != 0 ? refCol : col + 1;
            } else {
                ++col;
            }
            if (col > limits.maxCol) continue;
            CellValue value;
            const std::string_view type = typeAttr ? typeAttr : "n";
            if (type == "inlineStr") {
                if (pugi::xml_node is = child(c, "is")) {
                    value.kind = CellKind::Text;
                    value.text = stringItem(is);
                }
            } else if (pugi::xml_node v = child(c, "v")) {
                const std::string_view raw = v.child_value();
                double number = 0;
                if (type == "s") {
                    if (!workbooks::parseNumberText(raw, number) || number < 0 ||
                        number >= static_cast<double>(shared.size()) ||
                        number != static_cast<double>(static_cast<std::size_t>(number))) {
                        error = "shared";
                        return false;
                    }
                    value.kind = CellKind::Text;
                    value.text = shared[static_cast<std::size_t>(number)];
                } else if (type == "str" || type == "d") {
                    value.kind = CellKind::Text;
                    value.text = raw;
                } else if (type == "e") {
                    value.kind = CellKind::Error;
                    value.text = raw;
                } else if (type == "b") {
                    value.kind = CellKind::Boolean;
                    value.number = raw == "1" || raw == "true" ? 1 : 0;
                } else if (workbooks::parseNumberText(raw, number)) {
                    value.kind = CellKind::Number;
                    value.number = number;
                } else if (!raw.empty()) {
                    value.kind = CellKind::Text;
                    value.text = raw;
                }
            }
            if (value.kind == CellKind::Empty) continue;
            textBytes += value.text.size();
            if (textBytes > limits.maxPartBytes) {
                error = "size";
                return false;
            }
            sheet.set(row, col, std::move(value));
        }
    }
    return true;
}

// Every cell of a sheet as one line of text, for comparing two readings.
inline std::string sheetDump(const workbooks::Sheet& sheet) {
    std::string out;
    sheet.forEachCell([&](int row, int col, const workbooks::CellValue& v) {
        char number[40];
        const auto [end, ec] = std::to_chars(number, number + sizeof number, v.number);
        out += std::to_string(row) + "," + std::to_string(col) + ":" +
               std::to_string(static_cast<int>(v.kind)) + ":" +
               std::string(number, ec == std::errc() ? end : number) + ":" + v.text + "\n";
    });
    return out;
}

}  // namespace ruvanta::test
