/*
 * Helpers that find elements and attributes in a pugixml tree by local name. Names are compared
 * after XmlPull::localName strips any namespace prefix, so "x:c" and "c" both match "c".
 * stringItem joins, in document order, the text of a string item's direct <t> children and of the
 * <t> children inside its <r> runs. The local appendText adds only the plain-text and CDATA
 * children of a node, so any other child element adds nothing to the result.
 */
#include "workbooks/xml_tree.h"

#include "workbooks/xml_pull.h"

namespace ruvanta::workbooks {
namespace {

// The text of a node's character data children.
void appendText(const pugi::xml_node& node, std::string& out) {
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) out += c.value();
}

}  // namespace

bool isElement(const pugi::xml_node& node, std::string_view local) {
    return node.type() == pugi::node_element && XmlPull::localName(node.name()) == local;
}

pugi::xml_node childElement(const pugi::xml_node& node, std::string_view local) {
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (isElement(c, local)) return c;
    return {};
}

const char* attributeValue(const pugi::xml_node& node, std::string_view local, bool prefixed) {
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
        const std::string_view name(a.name());
        // A name such as "r:id" counts as prefixed, so attributeValue(node, "id", true) finds it.
        // The default call skips "r:id" and finds only a plain id.
        const bool hasPrefix = name.find(':') != std::string_view::npos;
        if (hasPrefix == prefixed && XmlPull::localName(name) == local) return a.value();
    }
    return nullptr;
}

std::string stringItem(const pugi::xml_node& item) {
    std::string text;
    for (pugi::xml_node c = item.first_child(); c; c = c.next_sibling()) {
        if (isElement(c, "t")) {
            appendText(c, text);
        } else if (isElement(c, "r")) {
            for (pugi::xml_node t = c.first_child(); t; t = t.next_sibling())
                if (isElement(t, "t")) appendText(t, text);
        }
    }
    return text;
}

}  // namespace ruvanta::workbooks
