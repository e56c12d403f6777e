#pragma once
// A second reading of a worksheet part, from a pugixml tree, for comparing with the
// one-pass reader: the same cells from the same rules (the first <sheetData> of the
// root, its <row>s and their <c>s, the first <v> or <is> of a cell, prefixes ignored),
// written as plainly as a tree allows. What a cell's type and text make of its value is
// shared with the reader; what is compared is the reading of the XML. Used by the tests
// and the differential fuzz target.
#include <charconv>
#include <cstring>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "workbooks/sheet_xml.h"
#include "workbooks/workbook.h"
#include "workbooks/xml_tree.h"

namespace ruvanta::test {

// The first plain (unprefixed) attribute of that name, or the last.
inline const char* plainAttribute(const pugi::xml_node& node, const char* name, bool last) {
    const char* found = nullptr;
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
        if (std::strcmp(a.name(), name) != 0) continue;
        found = a.value();
        if (!last) break;
    }
    return found;
}

// False when the XML is not well-formed or a cell is wrong; `error` then says which.
inline bool readSheetFromTree(std::string xml, const std::vector<std::string>& shared,
                              const workbooks::ReadLimits& limits, workbooks::Sheet& sheet,
                              std::string& error) {
    using workbooks::CellKind;
    using workbooks::CellValue;
    using workbooks::childElement;
    using workbooks::isElement;
    pugi::xml_document doc;
    if (!doc.load_buffer_inplace(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8)) {
        error = "xml";
        return false;
    }
    const pugi::xml_node data = childElement(doc.document_element(), "sheetData");
    int row = 0;
    std::size_t textBytes = 0, cells = 0;
    for (pugi::xml_node r = data.first_child(); r; r = r.next_sibling()) {
        if (!isElement(r, "row")) continue;
        if (const char* ref = plainAttribute(r, "r", false)) {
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
            if (!isElement(c, "c")) continue;
            const char* ref = plainAttribute(c, "r", true);
            const char* typeAttr = plainAttribute(c, "t", true);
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
                if (pugi::xml_node is = childElement(c, "is")) {
                    value.kind = CellKind::Text;
                    value.text = workbooks::stringItem(is);
                }
            } else if (pugi::xml_node v = childElement(c, "v")) {
                if (!workbooks::cellValueOf(type, v.child_value(), shared, value)) {
                    error = "shared";
                    return false;
                }
            }
            if (value.kind == CellKind::Empty) continue;
            textBytes += value.text.size();
            if (textBytes > limits.maxTextBytes || ++cells > limits.maxCells) {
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
