#pragma once
// A forward-only reader of an XML document held in memory, for the large parts of a
// workbook: it hands out start tags, end tags and character data one at a time, without
// building a tree. It checks what the readers rely on: tags nest and match, names and
// attributes are well made, comments, processing instructions, CDATA sections and a
// document type declaration are closed, there is one root element and no text outside
// it, and the document holds no NUL byte. A document type declaration is skipped and its
// entities are never expanded; only the five predefined entities and character
// references are decoded. Texts read as a tree parser with its default options reads
// them: whitespace-only character data is skipped, line ends become "\n", whitespace in
// attribute values becomes a blank, and a reference to character 0 ends the text.
//
// Why not expat: a reading of the sheet and shared-string parts through expat 2.5 was
// measured on the 10 000-row workbook of bench/workbook_bench.cpp. expat alone, with
// empty handlers, takes about 28 ms CPU over its 5.9 MB sheet part, more than this
// reader, the inflation and the cells together (about 19 ms); reading into the import
// table took about 52 ms against 23 ms, some 7 times openpyxl's read-only speed instead
// of 16. It is also stricter than a tree parser (it refuses undeclared entities and
// repeated attributes) and applies a document type declaration's attribute defaults
// and entities inside attribute values, so it would have to refuse such a declaration.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ruvanta::workbooks {

class XmlPull {
public:
    enum class Token { StartTag, EndTag, Text, End, Error };

    struct Attribute {
        std::string_view name;  // qualified ("r:id")
        std::string_view raw;   // the value as written, between its quotes
    };

    explicit XmlPull(std::string_view document);

    // The next token. After End or Error, the same again.
    Token next();

    // StartTag and EndTag: the qualified name; an empty element (<c/>) gives a StartTag
    // followed at once by its EndTag.
    std::string_view name() const { return name_; }
    // StartTag and EndTag: the element's depth (the root is 1). Text: the depth of the
    // element holding it.
    int depth() const { return depth_; }
    // StartTag: its attributes in the order written.
    const std::vector<Attribute>& attributes() const { return attributes_; }
    // Text: character data as written (entities not decoded), or a CDATA section's content.
    std::string_view raw() const { return raw_; }
    bool cdata() const { return cdata_; }
    // Error: where it was found (bytes from the start) and what it is, in Korean.
    std::size_t errorOffset() const { return errorOffset_; }
    const char* errorText() const { return errorText_; }

    // Appends a Text token's value: entities and character references decoded (not in
    // CDATA), line ends as "\n".
    static void appendText(std::string_view raw, bool cdata, std::string& out);
    // An attribute's value: the same, with tabs and line ends as blanks.
    static std::string attributeValue(std::string_view raw);
    // Whether character data is blanks, tabs and line ends only.
    static bool isSpace(std::string_view raw);
    // The name without its namespace prefix ("x:c" -> "c").
    static std::string_view localName(std::string_view name);

private:
    Token fail(std::size_t offset, const char* text);
    Token startTag();
    Token endTag();
    bool skipPast(std::string_view terminator, std::size_t from);
    bool skipDoctype();

    std::string_view doc_;
    std::size_t pos_ = 0;
    std::vector<std::string_view> open_;  // names of the open elements, root first
    std::vector<Attribute> attributes_;
    std::string_view name_, raw_;
    int depth_ = 0;
    bool cdata_ = false;
    bool pendingEnd_ = false;  // an empty element's EndTag is due
    bool rootSeen_ = false;
    bool done_ = false;
    Token last_ = Token::End;
    std::size_t errorOffset_ = 0;
    const char* errorText_ = "";
};

}  // namespace ruvanta::workbooks
