/*
 * Pulls XML tokens one at a time from a document held as a string_view: start tag, end tag, text,
 * end or error. Comments, processing instructions and a DOCTYPE are skipped. A stack of open
 * element names makes every end tag match its start tag. Names, attribute values and text are
 * views into the document, left raw until appendText or attributeValue decodes them on demand. The
 * first error sets done_, so every later next() returns Error again with the same offset and text,
 * and the document must outlive the parser and every view it returns.
 */
#include "workbooks/xml_pull.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace ruvanta::workbooks {
namespace {

// Bit flags, combined in one byte per character in the table.
enum : std::uint8_t { kSpace = 1, kNameStart = 2, kName = 4 };

// Character classes of the bytes: names are letters, '_', ':' and any byte of a
// multibyte UTF-8 sequence, then also digits, '-' and '.'.
constexpr auto kClasses = [] {
    struct Table {
        std::uint8_t c[256] = {};
    } t;
    t.c[' '] = t.c['\t'] = t.c['\n'] = t.c['\r'] = kSpace;
    for (int ch = 0; ch < 256; ++ch) {
        const bool start =
            (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || ch == '_' || ch == ':' || ch >= 0x80;
        const bool inner = start || (ch >= '0' && ch <= '9') || ch == '-' || ch == '.';
        if (start) t.c[ch] |= kNameStart;
        if (inner) t.c[ch] |= kName;
    }
    return t;
}();

inline bool has(char ch, std::uint8_t cls) { return (kClasses.c[static_cast<unsigned char>(ch)] & cls) != 0; }

// The first `ch` in doc[from, doc.size()), or doc.size(). Most spans searched are short
// (a number, an attribute value): a plain loop first, memchr for the long ones.
std::size_t findChar(std::string_view doc, std::size_t from, char ch) {
    const std::size_t shortEnd = std::min(doc.size(), from + 32);
    for (std::size_t p = from; p < shortEnd; ++p)
        if (doc[p] == ch) return p;
    if (shortEnd == doc.size()) return doc.size();
    const void* hit = std::memchr(doc.data() + shortEnd, ch, doc.size() - shortEnd);
    return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - doc.data()) : doc.size();
}

// A code point as UTF-8, written the way the tree parser writes it (no check that it is
// a valid character).
void appendCodePoint(std::uint32_t ch, std::string& out) {
    if (ch < 0x80) {
        out += static_cast<char>(ch);
    } else if (ch < 0x800) {
        out += static_cast<char>(0xC0 | (ch >> 6));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        out += static_cast<char>(0xE0 | (ch >> 12));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
        out += static_cast<char>(static_cast<std::uint8_t>(0xF0 | (ch >> 18)));
        out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    }
}

// The reference that starts at raw[i] == '&': appends what it stands for and returns the
// index after it. What is not a reference is kept as written: the '&' is appended and
// what follows it is read again as text.
std::size_t decodeReference(std::string_view raw, std::size_t i, std::string& out) {
    if (raw.substr(i + 1, 1) == "#") {
        const bool hex = raw.substr(i + 2, 1) == "x";
        std::size_t k = i + (hex ? 3 : 2);
        std::uint32_t code = 0;  // wraps on overflow, as the tree parser's does
        const std::size_t first = k;
        for (; k < raw.size(); ++k) {
            const char ch = raw[k];
            // Or-ing with a space lowercases an ASCII letter: 'A' (0x41) becomes 'a' (0x61).
            const char lower = static_cast<char>(ch | ' ');
            if (ch >= '0' && ch <= '9')
                code = (hex ? 16 : 10) * code + static_cast<std::uint32_t>(ch - '0');
            else if (hex && lower >= 'a' && lower <= 'f')
                code = 16 * code + static_cast<std::uint32_t>(lower - 'a' + 10);
            else
                break;
        }
        if (k == first || k >= raw.size() || raw[k] != ';') {
            out += '&';
            return i + 1;
        }
        appendCodePoint(code, out);
        return k + 1;
    }
    // The five predefined entities; anything else, a declared entity included, stays text.
    static constexpr struct {
        std::string_view name;
        char ch;
    } kEntities[] = {{"amp;", '&'}, {"apos;", '\''}, {"gt;", '>'}, {"lt;", '<'}, {"quot;", '"'}};
    for (const auto& e : kEntities) {
        if (raw.substr(i + 1, e.name.size()) == e.name) {
            out += e.ch;
            return i + 1 + e.name.size();
        }
    }
    out += '&';
    return i + 1;
}

// `entities` is false for CDATA, which keeps '&' as written. `blanks` is true for attribute
// values, where tab, newline and carriage return all become a space. A CR LF pair counts as one:
// "a\r\nb" gives "a\nb" as text and "a b" in an attribute.
void decode(std::string_view raw, bool entities, bool blanks, std::string& out) {
    const std::size_t start = out.size();
    for (std::size_t i = 0; i < raw.size();) {
        const char ch = raw[i];
        if (ch == '\r') {
            out += blanks ? ' ' : '\n';
            i += i + 1 < raw.size() && raw[i + 1] == '\n' ? 2 : 1;
        } else if (blanks && (ch == '\n' || ch == '\t')) {
            out += ' ';
            ++i;
        } else if (entities && ch == '&') {
            i = decodeReference(raw, i, out);
        } else {
            // A run of plain characters at once.
            std::size_t j = i + 1;
            while (j < raw.size() && raw[j] != '\r' && raw[j] != '&' &&
                   !(blanks && (raw[j] == '\n' || raw[j] == '\t')))
                ++j;
            out.append(raw.substr(i, j - i));
            i = j;
        }
    }
    // A reference to character 0 ends the text.
    const auto nul = out.find('\0', start);
    if (nul != std::string::npos) out.resize(nul);
}

}  // namespace

// A NUL anywhere is recorded as an error at once, so the first next() returns Error.
XmlPull::XmlPull(std::string_view document) : doc_(document) {
    if (doc_.size() >= 3 && doc_.compare(0, 3, "\xEF\xBB\xBF") == 0) pos_ = 3;  // byte order mark
    open_.reserve(16);
    attributes_.reserve(8);
    if (const void* nul = std::memchr(doc_.data(), 0, doc_.size()))
        fail(static_cast<std::size_t>(static_cast<const char*>(nul) - doc_.data()),
             "문서에 NUL 문자가 있습니다");
}

// Storing Error in last_ makes every later next() repeat it.
XmlPull::Token XmlPull::fail(std::size_t offset, const char* text) {
    done_ = true;
    errorOffset_ = offset;
    errorText_ = text;
    return last_ = Token::Error;
}

// A start beyond the document's end finds nothing, and pos_ stays where it was.
bool XmlPull::skipPast(std::string_view terminator, std::size_t from) {
    const auto at = from <= doc_.size() ? doc_.find(terminator, from) : std::string_view::npos;
    if (at == std::string_view::npos) return false;
    pos_ = at + terminator.size();
    return true;
}

// For an empty element such as <a/>, next() returns StartTag and then EndTag, with the same name_
// and depth_.
XmlPull::Token XmlPull::next() {
    if (done_) return last_;
    if (pendingEnd_) {
        pendingEnd_ = false;
        return last_ = Token::EndTag;  // name_ and depth_ are still the empty element's
    }
    for (;;) {
        // At the end, any open element or a document with no element at all is an error.
        if (pos_ >= doc_.size()) {
            if (!open_.empty()) return fail(doc_.size(), "닫히지 않은 요소가 있습니다");
            if (!rootSeen_) return fail(doc_.size(), "요소가 하나도 없습니다");
            done_ = true;
            return last_ = Token::End;
        }
        // Text outside the root element may only be whitespace. Inside, raw_ is the undecoded text
        // and depth_ is the number of open elements.
        if (doc_[pos_] != '<') {
            const std::size_t stop = findChar(doc_, pos_, '<');
            raw_ = doc_.substr(pos_, stop - pos_);
            const std::size_t at = pos_;
            pos_ = stop;
            if (open_.empty()) {
                if (!isSpace(raw_)) return fail(at, "최상위 요소 밖에 글자가 있습니다");
                continue;
            }
            cdata_ = false;
            depth_ = static_cast<int>(open_.size());
            return last_ = Token::Text;
        }
        const std::string_view rest = doc_.substr(pos_);
        if (rest.size() < 2) return fail(pos_, "태그가 끝나지 않았습니다");
        const char second = rest[1];
        if (second == '/') return endTag();
        if (second == '?') {
            // "<?" must be followed by a name start character.
            if (rest.size() < 3 || !has(rest[2], kNameStart))
                return fail(pos_, "처리 지시의 이름이 올바르지 않습니다");
            if (!skipPast("?>", pos_ + 2)) return fail(pos_, "처리 지시가 끝나지 않았습니다");
            continue;
        }
        if (second == '!') {
            if (rest.substr(0, 4) == "<!--") {
                if (!skipPast("-->", pos_ + 4)) return fail(pos_, "주석이 끝나지 않았습니다");
                continue;
            }
            if (rest.substr(0, 9) == "<![CDATA[") {
                if (open_.empty()) return fail(pos_, "최상위 요소 밖에 CDATA가 있습니다");
                const std::size_t from = pos_ + 9;
                if (!skipPast("]]>", from)) return fail(pos_, "CDATA가 끝나지 않았습니다");
                // raw_ is what lies between "<![CDATA[" and "]]>", without either marker.
                raw_ = doc_.substr(from, pos_ - 3 - from);
                cdata_ = true;
                depth_ = static_cast<int>(open_.size());
                return last_ = Token::Text;
            }
            // A DOCTYPE is allowed only before the root element.
            if (rest.substr(0, 9) == "<!DOCTYPE") {
                if (rootSeen_) return fail(pos_, "문서형 선언의 위치가 올바르지 않습니다");
                if (!skipDoctype()) return fail(pos_, "문서형 선언이 올바르지 않습니다");
                continue;
            }
            return fail(pos_, "알 수 없는 태그입니다");
        }
        return startTag();
    }
}

// Attributes are stored as raw views, in document order, and are decoded only when asked for.
XmlPull::Token XmlPull::startTag() {
    const std::size_t at = pos_;
    const std::size_t n = doc_.size();
    std::size_t p = pos_ + 1;
    if (!has(doc_[p], kNameStart)) return fail(at, "태그 이름이 올바르지 않습니다");
    const std::size_t nameStart = p;
    while (p < n && has(doc_[p], kName)) ++p;
    // A second top-level element is refused.
    if (rootSeen_ && open_.empty()) return fail(at, "최상위 요소가 둘 이상입니다");
    name_ = doc_.substr(nameStart, p - nameStart);
    attributes_.clear();
    bool empty = false;
    for (;;) {
        if (p >= n) return fail(at, "태그가 끝나지 않았습니다");
        char ch = doc_[p];
        if (ch == '>') {
            ++p;
            break;
        }
        if (ch == '/') {
            if (p + 1 < n && doc_[p + 1] == '>') {
                p += 2;
                empty = true;
                break;
            }
            return fail(p, "태그가 올바르게 끝나지 않았습니다");
        }
        // Attributes must be separated by whitespace: in <a x="1"y="2"> the 'y' is refused.
        if (!has(ch, kSpace)) return fail(p, "태그 안의 글자가 올바르지 않습니다");
        while (p < n && has(doc_[p], kSpace)) ++p;
        if (p >= n) return fail(at, "태그가 끝나지 않았습니다");
        ch = doc_[p];
        // Whitespace just before '>' or "/>" loops back to end the tag.
        if (ch == '>' || ch == '/') continue;
        if (!has(ch, kNameStart)) return fail(p, "속성 이름이 올바르지 않습니다");
        const std::size_t attrStart = p;
        while (p < n && has(doc_[p], kName)) ++p;
        const std::string_view attrName = doc_.substr(attrStart, p - attrStart);
        while (p < n && has(doc_[p], kSpace)) ++p;
        if (p >= n || doc_[p] != '=') return fail(p, "속성에 '='가 없습니다");
        ++p;
        while (p < n && has(doc_[p], kSpace)) ++p;
        if (p >= n || (doc_[p] != '"' && doc_[p] != '\'')) return fail(p, "속성 값에 따옴표가 없습니다");
        const char quote = doc_[p++];
        // The value runs to the first matching quote, so the other quote character may appear
        // inside it.
        const std::size_t valueEnd = findChar(doc_, p, quote);
        if (valueEnd == n) return fail(p, "속성 값이 끝나지 않았습니다");
        attributes_.push_back({attrName, doc_.substr(p, valueEnd - p)});
        p = valueEnd + 1;
    }
    pos_ = p;
    rootSeen_ = true;
    cdata_ = false;
    // An empty element is never pushed onto the stack. depth_ is still one more than the open
    // count, as for a start tag, and pendingEnd_ makes the next call return its end tag.
    if (empty) {
        depth_ = static_cast<int>(open_.size()) + 1;
        pendingEnd_ = true;
    } else {
        open_.push_back(name_);
        depth_ = static_cast<int>(open_.size());
    }
    return last_ = Token::StartTag;
}

// The name must equal the innermost open element exactly. depth_ is taken before popping, so an
// end tag reports the same depth as its start tag.
XmlPull::Token XmlPull::endTag() {
    const std::size_t at = pos_;
    const std::size_t n = doc_.size();
    std::size_t p = pos_ + 2;
    const std::size_t nameStart = p;
    while (p < n && has(doc_[p], kName)) ++p;
    const std::string_view name = doc_.substr(nameStart, p - nameStart);
    if (open_.empty() || open_.back() != name) return fail(at, "여는 태그와 닫는 태그가 맞지 않습니다");
    while (p < n && has(doc_[p], kSpace)) ++p;
    if (p >= n || doc_[p] != '>') return fail(p, "닫는 태그가 올바르게 끝나지 않았습니다");
    pos_ = p + 1;
    name_ = name;
    depth_ = static_cast<int>(open_.size());
    open_.pop_back();
    return last_ = Token::EndTag;
}

// <!DOCTYPE ...>: markup declarations (<!ENTITY ...>, <!ATTLIST ...>), conditional
// sections (<![ ... ]]>), quoted literals, comments and processing instructions are
// stepped over, never interpreted; any other '<' inside is refused.
bool XmlPull::skipDoctype() {
    const std::string_view d = doc_;
    auto startsAt = [&](std::size_t p, std::string_view what) {
        return d.compare(p, what.size(), what) == 0;
    };
    // Starts just after "<!", so "DOCTYPE" is read as ordinary text. Each inner "<!" declaration
    // raises `nested`, so its '>' does not end the DOCTYPE. In <!DOCTYPE a [<!ENTITY e "x">]>, the
    // ENTITY's '>' brings `nested` back to 0 and the final '>' ends the DOCTYPE.
    std::size_t p = pos_ + 2;
    int nested = 0;
    while (p < d.size()) {
        const char ch = d[p];
        if (startsAt(p, "<!") && !startsAt(p, "<!-")) {
            // `sections` counts inner openings. The first "]]>" found at zero closes the outer
            // section.
            if (startsAt(p, "<![")) {  // a conditional section, which may nest
                p += 3;
                int sections = 0;
                for (;;) {
                    if (p >= d.size()) return false;
                    if (startsAt(p, "<![")) {
                        p += 3;
                        ++sections;
                    } else if (startsAt(p, "]]>")) {
                        p += 3;
                        if (sections-- == 0) break;
                    } else {
                        ++p;
                    }
                }
            } else {
                p += 2;
                ++nested;
            }
        } else if (ch == '"' || ch == '\'') {
            const auto close = d.find(ch, p + 1);
            if (close == std::string_view::npos) return false;
            p = close + 1;
        } else if (startsAt(p, "<?")) {
            const auto close = d.find("?>", p + 2);
            if (close == std::string_view::npos) return false;
            p = close + 2;
        } else if (startsAt(p, "<!--")) {
            const auto close = d.find("-->", p + 4);
            if (close == std::string_view::npos) return false;
            p = close + 3;
        } else if (ch == '<') {
            // Any other '<' is refused.
            return false;
        } else if (ch == '>') {
            ++p;
            if (nested == 0) {
                pos_ = p;
                return true;
            }
            --nested;
        } else {
            ++p;
        }
    }
    return false;
}

// CDATA is copied as written. Other text has its references decoded and carriage returns turned
// into newlines, while tabs and newlines are kept.
void XmlPull::appendText(std::string_view raw, bool cdata, std::string& out) {
    decode(raw, !cdata, false, out);
}

std::string XmlPull::attributeValue(std::string_view raw) {
    std::string out;
    decode(raw, true, true, out);
    return out;
}

// An empty span counts as whitespace.
bool XmlPull::isSpace(std::string_view raw) {
    for (const char ch : raw)
        if (!has(ch, kSpace)) return false;
    return true;
}

// Drops the prefix without looking up any namespace, so "x:row" and "row" both give "row".
std::string_view XmlPull::localName(std::string_view name) {
    const auto colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

}  // namespace ruvanta::workbooks
