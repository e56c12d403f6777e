#pragma once
// Reading the small parts of an .xlsx (workbook, relationships, shared strings) from a
// pugixml tree: elements and attributes by their names without a namespace prefix.
#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace ruvanta::workbooks {

// Whether `node` is an element named `local`, with or without a prefix.
bool isElement(const pugi::xml_node& node, std::string_view local);
// The first child element named `local`; an empty node when there is none.
pugi::xml_node childElement(const pugi::xml_node& node, std::string_view local);
// An attribute's value by its name without a prefix; `prefixed` asks for one written with
// a prefix (r:id, as opposed to a plain id). Null when there is none.
const char* attributeValue(const pugi::xml_node& node, std::string_view local, bool prefixed = false);
// A string item (<si> or <is>): its own <t> and the <t> of every rich-text run <r>;
// phonetic runs (<rPh>) are not part of the text.
std::string stringItem(const pugi::xml_node& item);

}  // namespace ruvanta::workbooks
