#pragma once
// Writes a zip archive from (entry name, bytes) pairs with libzip: the tests build raw
// .xlsx parts with it where a workbook library would not write what they need.
#include <zip.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace ruvanta::test {

using ZipEntries = std::vector<std::pair<std::string, std::string>>;

// `stored`: every entry kept uncompressed, as some programs write them.
inline bool writeZip(const std::string& path, const ZipEntries& entries, bool stored = false) {
    int code = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!z) return false;
    for (const auto& [name, bytes] : entries) {
        // libzip reads the buffer at close time: keep a copy it frees itself.
        void* copy = malloc(bytes.size() ? bytes.size() : 1);
        memcpy(copy, bytes.data(), bytes.size());
        zip_source_t* src = zip_source_buffer(z, copy, bytes.size(), 1);
        const zip_int64_t index =
            src ? zip_file_add(z, name.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0 ||
            (stored && zip_set_file_compression(z, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0) < 0)) {
            if (src && index < 0) zip_source_free(src);
            zip_discard(z);
            return false;
        }
    }
    return zip_close(z) == 0;
}

// A worksheet part around the rows of its <sheetData>.
inline std::string worksheetXml(const std::string& sheetData) {
    return "<?xml version=\"1.0\"?><worksheet "
           "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
           "<sheetData>" +
           sheetData + "</sheetData></worksheet>";
}

// The parts of a minimal workbook: sheets (name, state, sheet XML body inside <sheetData>)
// and an optional shared-strings part.
struct RawSheet {
    std::string name;
    std::string state;  // "", "hidden", "veryHidden"
    std::string sheetData;
};

inline ZipEntries rawWorkbook(const std::vector<RawSheet>& sheets, const std::string& sharedStrings = "") {
    const std::string ns = "http://schemas.openxmlformats.org/";
    ZipEntries e;
    e.emplace_back("[Content_Types].xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types xmlns=\"" + ns +
                                              "package/2006/content-types\"/>");
    e.emplace_back("_rels/.rels", "<?xml version=\"1.0\"?><Relationships xmlns=\"" + ns +
                                      "package/2006/relationships\"><Relationship Id=\"rId1\" Type=\"" + ns +
                                      "officeDocument/2006/relationships/officeDocument\" "
                                      "Target=\"xl/workbook.xml\"/></Relationships>");
    std::string wb = "<?xml version=\"1.0\"?><workbook xmlns=\"" + ns +
                     "spreadsheetml/2006/main\" xmlns:r=\"" + ns +
                     "officeDocument/2006/relationships\"><sheets>";
    std::string rels =
        "<?xml version=\"1.0\"?><Relationships xmlns=\"" + ns + "package/2006/relationships\">";
    for (size_t i = 0; i < sheets.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        wb += "<sheet name=\"" + sheets[i].name + "\" sheetId=\"" + n + "\"" +
              (sheets[i].state.empty() ? "" : " state=\"" + sheets[i].state + "\"") + " r:id=\"rId" + n +
              "\"/>";
        rels += "<Relationship Id=\"rId" + n + "\" Type=\"" + ns +
                "officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet" + n + ".xml\"/>";
        e.emplace_back("xl/worksheets/sheet" + n + ".xml", worksheetXml(sheets[i].sheetData));
    }
    if (!sharedStrings.empty()) {
        rels += "<Relationship Id=\"rIdS\" Type=\"" + ns +
                "officeDocument/2006/relationships/sharedStrings\" Target=\"sharedStrings.xml\"/>";
        e.emplace_back("xl/sharedStrings.xml", "<?xml version=\"1.0\"?><sst xmlns=\"" + ns +
                                                   "spreadsheetml/2006/main\">" + sharedStrings + "</sst>");
    }
    e.emplace_back("xl/workbook.xml", wb + "</sheets></workbook>");
    e.emplace_back("xl/_rels/workbook.xml.rels", rels + "</Relationships>");
    return e;
}

}  // namespace ruvanta::test
