/*
 * Reads an .xlsx workbook from a file or from memory. Archive wraps libzip, uses libdeflate for
 * one-shot inflation, and hands out whole entries up to a size cap. XlsxReader finds the workbook
 * part through the package relationships and reads the workbook's own relationships. It then reads
 * the styles, to learn which cell styles are dates, and the shared strings, and finally each
 * visible worksheet in the order of <sheets>. The shared strings, date styles and one ReadBudget
 * live in XlsxReader and are passed to readSheetXml, so styles and shared strings must be read
 * before any sheet. Every failure sets `error` and gives an empty result.
 */
#include "workbooks/xlsx_reader.h"

#include <libdeflate.h>
#include <sys/mman.h>
#include <zip.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <pugixml.hpp>
#include <string_view>
#include <unordered_map>

#include "workbooks/sheet_xml.h"
#include "workbooks/xml_tree.h"

namespace ruvanta::workbooks {
namespace {

constexpr const char* kDamaged = kDamagedWorkbook;

// Asks the kernel to back a large buffer with 2 MB pages where it can: a worksheet's few
// megabytes are then touched in a handful of page faults instead of a thousand, which
// is most of the cost of a first reading on a virtual machine. Only advice: nothing
// changes if the kernel does not take it.
void adviseLargePages(void* data, std::size_t size) {
    // Rounds the start up and the end down to 2 MiB boundaries. For data at 0x1000 with a size of
    // 5 MiB, begin is 0x200000 and end is 0x501000 rounded down to 0x400000, so one 2 MiB page is
    // advised. A buffer with no whole aligned page inside it gets no advice.
    constexpr std::uintptr_t kLarge = std::uintptr_t{2} << 20;
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + kLarge - 1) & ~(kLarge - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + size) & ~(kLarge - 1);
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

// Owns the libzip handle and the decompressor and frees both when destroyed, so it cannot be
// copied. Callers open it once, with openPath or openMemory, before any other call.
class Archive {
public:
    Archive() = default;
    ~Archive() {
        if (zip_) zip_discard(zip_);
        if (inflater_) libdeflate_free_decompressor(inflater_);
    }
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    bool openPath(const std::string& path, std::string& error) {
        int code = 0;
        // ZIP_CHECKCONS makes libzip check the archive's consistency when opening it, so a
        // mismatched archive fails here instead of during a read.
        zip_ = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
        if (!zip_) return fail(code, error);
        return true;
    }

    bool openMemory(const void* data, std::size_t size, std::string& error) {
        zip_error_t ze;
        zip_error_init(&ze);
        // With 0 as the free flag, libzip does not take ownership of `data`, so the caller's bytes
        // must stay valid for as long as the archive is used.
        zip_source_t* src = zip_source_buffer_create(data, size, 0, &ze);
        if (!src) {
            zip_error_fini(&ze);
            error = kDamaged + std::string(".");
            return false;
        }
        zip_ = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &ze);
        if (!zip_) {
            // The source is freed here only on failure. Once zip_open_from_source succeeds, the
            // archive owns it.
            zip_source_free(src);
            const int code = zip_error_code_zip(&ze);
            zip_error_fini(&ze);
            return fail(code, error);
        }
        zip_error_fini(&ze);
        return true;
    }

    // The name must match the entry exactly (flags 0).
    bool has(const std::string& name) const { return zip_name_locate(zip_, name.c_str(), 0) >= 0; }

    // The whole entry, inflated, with at most `cap` bytes.
    bool read(const std::string& name, std::size_t cap, std::string& out, std::string& error) {
        // Works in up to three steps. The recorded size is checked against `cap` first. Then
        // inflateWhole tries a one-shot inflation. If neither decides, the entry is streamed in 64
        // KiB chunks.
        out.clear();
        const zip_int64_t index = zip_name_locate(zip_, name.c_str(), 0);
        if (index < 0) {
            error = kDamaged + std::string(".");
            return false;
        }
        zip_stat_t st;
        zip_stat_init(&st);
        const bool stated = zip_stat_index(zip_, static_cast<zip_uint64_t>(index), 0, &st) == 0;
        // Refuses by recorded size before inflating anything.
        if (stated && (st.valid & ZIP_STAT_SIZE) && st.size > cap) return tooBig(name, cap, error);
        std::string inflateError;
        // An error from inflateWhole means the entry is damaged, and there is no fallback. An
        // empty error means the streaming read should take over.
        if (stated && inflateWhole(index, st, out, inflateError)) return true;
        if (!inflateError.empty()) {
            error = inflateError;
            return false;
        }
        if (stated && (st.valid & ZIP_STAT_SIZE)) out.reserve(static_cast<std::size_t>(st.size));
        zip_file_t* file = zip_fopen_index(zip_, static_cast<zip_uint64_t>(index), 0);
        if (!file) {
            error = kDamaged + std::string(".");
            return false;
        }
        char buffer[1 << 16];
        bool ok = true;
        for (;;) {
            const zip_int64_t n = zip_fread(file, buffer, sizeof buffer);
            if (n < 0) {
                error = kDamaged + std::string(".");
                ok = false;
                break;
            }
            if (n == 0) break;
            // The cap is also enforced on the bytes actually produced, since the recorded size may
            // be missing or wrong.
            if (out.size() + static_cast<std::size_t>(n) > cap) {
                ok = tooBig(name, cap, error);
                break;
            }
            out.append(buffer, static_cast<std::size_t>(n));
        }
        zip_fclose(file);
        // `out` is emptied on every failure.
        if (!ok) out.clear();
        return ok;
    }

private:
    // Shows the entry name and the cap in whole MiB, rounded down.
    static bool tooBig(const std::string& name, std::size_t cap, std::string& error) {
        error = "엑셀 파일이 너무 큽니다(" + name + ", " + std::to_string(cap >> 20) + "MB 초과).";
        return false;
    }

    // A deflated, unencrypted entry whose sizes are on record is inflated in one call
    // and its checksum compared; true when done. False with `error` empty leaves the
    // entry to the streaming read (stored entries, other methods, sizes not on record,
    // or a size no deflate stream of that length can reach).
    bool inflateWhole(zip_int64_t index, const zip_stat_t& st, std::string& out, std::string& error) {
        // The one-shot path needs every one of these fields on record.
        constexpr zip_uint64_t kNeeded = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD |
                                         ZIP_STAT_ENCRYPTION_METHOD | ZIP_STAT_CRC;
        // Refuses a recorded size that no deflate stream of that length can reach. 10,000,000
        // bytes from 1,000 packed bytes gives 10,000,000 / 1032 = 9689, which is more than 1000.
        // Such an entry goes to the streaming read, which enforces the cap byte by byte.
        constexpr zip_uint64_t kMostRatio = 1032;  // deflate's best: 258 bytes from 2 bits
        if ((st.valid & kNeeded) != kNeeded || st.comp_method != ZIP_CM_DEFLATE ||
            st.encryption_method != ZIP_EM_NONE || st.size == 0 || st.comp_size == 0 ||
            st.size / kMostRatio > st.comp_size)
            return false;
        // ZIP_FL_COMPRESSED reads the raw deflate stream, without libzip inflating it.
        zip_file_t* file = zip_fopen_index(zip_, static_cast<zip_uint64_t>(index), ZIP_FL_COMPRESSED);
        if (!file) return false;
        std::string packed(static_cast<std::size_t>(st.comp_size), '\0');
        const zip_int64_t n = zip_fread(file, packed.data(), st.comp_size);
        zip_fclose(file);
        // A short read is not an error here; the entry falls back to the streaming read.
        if (n < 0 || static_cast<zip_uint64_t>(n) != st.comp_size) return false;
        // The decompressor is made once per Archive and reused for every entry.
        if (!inflater_) inflater_ = libdeflate_alloc_decompressor();
        if (!inflater_) return false;
        // The capacity is reserved and advised before resize writes into it, so the advice comes
        // before the pages are first touched.
        out.reserve(static_cast<std::size_t>(st.size));
        adviseLargePages(out.data(), out.capacity());
        out.resize(static_cast<std::size_t>(st.size));
        std::size_t got = 0;
        const libdeflate_result result = libdeflate_deflate_decompress(
            inflater_, packed.data(), packed.size(), out.data(), out.size(), &got);
        // The output must fill exactly the recorded size and match the recorded CRC. Otherwise the
        // entry counts as damaged, with `error` set, so read does not retry it by streaming.
        if (result != LIBDEFLATE_SUCCESS || got != out.size() ||
            libdeflate_crc32(0, out.data(), out.size()) != st.crc) {
            out.clear();
            error = kDamaged + std::string(".");
            return false;
        }
        return true;
    }

    bool fail(int code, std::string& error) {
        if (code == ZIP_ER_NOZIP)  // no zip directory at its end: cut short, or not a zip
            error = kDamaged + std::string(".");
        else {
            zip_error_t ze;
            zip_error_init_with_code(&ze, code);
            error = kDamaged + std::string(".");
            zip_error_fini(&ze);
        }
        return false;
    }

    zip_t* zip_ = nullptr;
    libdeflate_decompressor* inflater_ = nullptr;
};

// Parses a part in place (the document keeps pointing into `text`).
bool parsePart(const std::string& name, std::string& text, pugi::xml_document& doc, std::string& error) {
    // Parses in place: pugixml writes into `text`, and the document keeps pointing into it.
    // Callers declare `text` before `doc`, so the document is destroyed first.
    const pugi::xml_parse_result result =
        doc.load_buffer_inplace(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result) {
        // The message names the part and the byte offset where parsing failed.
        error = kDamaged + std::string(" (") + name + ", 위치 " + std::to_string(result.offset) + ").";
        return false;
    }
    return true;
}

// A relationship target resolved against the folder of the part that names it.
std::string resolveTarget(const std::string& base, const std::string& target) {
    // A leading '/' means the target is given from the package root.
    if (!target.empty() && target.front() == '/') return target.substr(1);
    // Takes the base's folder with its trailing slash, and each leading "../" drops one folder.
    // With base "xl/workbook.xml" and target "../a/b.xml", the folder goes from "xl/" to "",
    // giving "a/b.xml". Only leading "../" and "./" are handled.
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
    // A part with no folder has its relationships at "_rels/<name>.rels" in the root.
    const std::string folder = slash == std::string::npos ? "" : part.substr(0, slash + 1);
    const std::string file = slash == std::string::npos ? part : part.substr(slash + 1);
    return folder + "_rels/" + file + ".rels";
}

struct Relationship {
    std::string type;    // the last segment of the type URI ("worksheet", "sharedStrings")
    std::string target;  // resolved part name
};

// A part with no relationships part is not an error and adds nothing. Relationships missing Id,
// Type or Target are skipped, and so are those whose TargetMode is "External". When an Id repeats,
// the later one wins.
bool readRelationships(Archive& zip, const std::string& part, const ReadLimits& limits,
                       std::unordered_map<std::string, Relationship>& out, std::string& error) {
    const std::string name = relsOf(part);
    if (!zip.has(name)) return true;
    std::string text;
    pugi::xml_document doc;
    if (!zip.read(name, limits.maxPartBytes, text, error) || !parsePart(name, text, doc, error)) return false;
    for (pugi::xml_node r = childElement(doc.document_element(), "Relationship"); r; r = r.next_sibling()) {
        if (!isElement(r, "Relationship")) continue;
        const char* id = attributeValue(r, "Id");
        const char* type = attributeValue(r, "Type");
        const char* target = attributeValue(r, "Target");
        const char* mode = attributeValue(r, "TargetMode");
        if (!id || !type || !target || (mode && std::strcmp(mode, "External") == 0)) continue;
        std::string t(type);
        // Keeps the type only after its last '/' and resolves the target against the part that
        // names it.
        out[id] = {t.substr(t.rfind('/') + 1), resolveTarget(part, target)};
    }
    return true;
}

// Holds references to the archive and the limits, so it must not outlive either. The parts it
// reads one after another share shared_, dateStyles_ and used_.
class XlsxReader {
public:
    XlsxReader(Archive& zip, const ReadLimits& limits) : zip_(zip), limits_(limits) {}

    // Sequence: locate the workbook part, read its relationships, parse it, read styles and then
    // shared strings, and finally read each sheet.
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

        std::string sharedPart, stylesPart;
        for (const auto& [id, rel] : rels) {
            if (rel.type == "sharedStrings") sharedPart = rel.target;
            if (rel.type == "styles") stylesPart = rel.target;
        }
        // Falls back to the usual paths when no relationship names the styles or shared strings.
        if (stylesPart.empty()) stylesPart = "xl/styles.xml";
        // Styles and shared strings are read before any sheet, because readSheet passes
        // dateStyles_ and shared_ to readSheetXml.
        if (zip_.has(stylesPart) && !readDateStyles(stylesPart, error)) return std::nullopt;
        if (sharedPart.empty() && zip_.has("xl/sharedStrings.xml")) sharedPart = "xl/sharedStrings.xml";
        if (!sharedPart.empty() && zip_.has(sharedPart) && !readSharedStrings(sharedPart, error))
            return std::nullopt;

        Workbook book;
        const pugi::xml_node sheets = childElement(doc.document_element(), "sheets");
        for (pugi::xml_node s = sheets.first_child(); s; s = s.next_sibling()) {
            if (!isElement(s, "sheet")) continue;
            Sheet sheet;
            if (const char* name = attributeValue(s, "name")) sheet.name = name;
            const char* state = attributeValue(s, "state");
            // A sheet is visible unless its state is "hidden" or "veryHidden". Any other value, or
            // no state at all, counts as visible.
            sheet.visible =
                !state || (std::strcmp(state, "hidden") != 0 && std::strcmp(state, "veryHidden") != 0);
            const char* rid = attributeValue(s, "id", true);
            // Hidden sheets are kept with their name and state but without cells.
            if (sheet.visible && rid) {
                auto rel = rels.find(rid);
                // A chart sheet or a dialog sheet has no cells to read.
                if (rel != rels.end() && rel->second.type == "worksheet") {
                    // A worksheet relationship whose target is not in the archive fails the whole
                    // workbook, and the message names the sheet.
                    if (!zip_.has(rel->second.target)) {
                        error = kDamaged + std::string(" (시트 ") + sheet.name + ").";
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
    // Returns the first officeDocument target in "_rels/.rels" that exists in the archive, and
    // otherwise "xl/workbook.xml" if present. If neither is found, or "_rels/.rels" cannot be read
    // or parsed, it returns an empty string with `error` set.
    std::string findWorkbookPart(std::string& error) {
        std::unordered_map<std::string, Relationship> rels;
        if (zip_.has("_rels/.rels")) {
            std::string text;
            pugi::xml_document doc;
            if (!zip_.read("_rels/.rels", limits_.maxPartBytes, text, error) ||
                !parsePart("_rels/.rels", text, doc, error))
                return {};
            for (pugi::xml_node r = doc.document_element().first_child(); r; r = r.next_sibling()) {
                if (!isElement(r, "Relationship")) continue;
                const char* type = attributeValue(r, "Type");
                const char* target = attributeValue(r, "Target");
                if (!type || !target) continue;
                const std::string_view t(type);
                // 15 is the length of "/officeDocument", the type's last segment.
                if (t.size() >= 15 && t.substr(t.size() - 15) == "/officeDocument") {
                    // Resolved from the package root, so "xl/workbook.xml" and "/xl/workbook.xml"
                    // both give "xl/workbook.xml".
                    std::string part = resolveTarget("", target);
                    if (zip_.has(part)) return part;
                }
            }
        }
        if (zip_.has("xl/workbook.xml")) return "xl/workbook.xml";
        error = kDamaged + std::string(".");
        return {};
    }

    bool readSharedStrings(const std::string& part, std::string& error) {
        // Read as a stream: a tree of millions of tiny items would take many times the
        // part's size.
        std::string text;
        return zip_.read(part, limits_.maxPartBytes, text, error) &&
               readSharedStringsXml(text, part, limits_, used_, shared_, error);
    }

    bool readSheet(const std::string& part, Sheet& sheet, std::string& error) {
        std::string text;
        // readSheetXml draws on used_, the same budget the shared strings drew on, so the limits
        // hold for the workbook as a whole.
        return zip_.read(part, limits_.maxPartBytes, text, error) &&
               readSheetXml(text, part, shared_, limits_, used_, dateStyles_, sheet, error);
    }

    // Which cell styles (<cellXfs> entries) show numbers as dates or times.
    bool readDateStyles(const std::string& part, std::string& error) {
        // A style part is small; a large one is read as a tree, so it is kept smaller still.
        constexpr std::size_t kMostStyleBytes = std::size_t{16} << 20;
        std::string text;
        pugi::xml_document doc;
        // The cap is the smaller of maxPartBytes and 16 MiB.
        if (!zip_.read(part, std::min(limits_.maxPartBytes, kMostStyleBytes), text, error) ||
            !parsePart(part, text, doc, error))
            return false;
        const pugi::xml_node root = doc.document_element();
        std::unordered_map<int, std::string> codes;
        // Maps each custom number format id to its format code. atoi turns an id that is not a
        // number into 0.
        for (pugi::xml_node f = childElement(childElement(root, "numFmts"), "numFmt"); f;
             f = f.next_sibling()) {
            if (!isElement(f, "numFmt")) continue;
            const char* id = attributeValue(f, "numFmtId");
            const char* code = attributeValue(f, "formatCode");
            if (id && code) codes[std::atoi(id)] = code;
        }
        for (pugi::xml_node xf = childElement(childElement(root, "cellXfs"), "xf"); xf;
             xf = xf.next_sibling()) {
            if (!isElement(xf, "xf")) continue;
            const char* id = attributeValue(xf, "numFmtId");
            const int n = id ? std::atoi(id) : 0;
            const auto code = codes.find(n);
            // Adds one entry per <xf>, in order, so a cell's style index picks its own entry. A
            // built-in format id has no code in the map and is checked with an empty code.
            dateStyles_.push_back(isDateFormat(n, code == codes.end() ? std::string_view() : code->second));
        }
        return true;
    }

    Archive& zip_;
    const ReadLimits& limits_;
    std::vector<std::string> shared_;
    ReadBudget used_;  // of the whole workbook
    std::vector<bool> dateStyles_;
};

}  // namespace

// The Archive stays alive until read has finished with it.
std::optional<Workbook> readXlsx(const std::string& path, std::string& error, const ReadLimits& limits) {
    Archive zip;
    if (!zip.openPath(path, error)) return std::nullopt;
    return XlsxReader(zip, limits).read(error);
}

// `data` must stay valid until this returns, since the archive reads from it without copying.
std::optional<Workbook> readXlsxMemory(const void* data, std::size_t size, std::string& error,
                                       const ReadLimits& limits) {
    Archive zip;
    if (!zip.openMemory(data, size, error)) return std::nullopt;
    return XlsxReader(zip, limits).read(error);
}

}  // namespace ruvanta::workbooks
