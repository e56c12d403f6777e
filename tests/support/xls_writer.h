#pragma once
// A small writer of .xls workbooks (BIFF8 in a compound file written by libgsf), for the
// tests, the benchmark and the fuzzing seeds: sheets with their visibility, numbers and
// texts (the first texts through the shared-string table, the rest as LABEL records),
// and optionally a FILEPASS record as a password-protected workbook has.
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-utils.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <variant>
#include <vector>

// GCC 12 takes the string alternative of a freshly built variant for uninitialised.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

namespace ruvanta::test {

struct XlsCell {
    int row = 1;  // from 1
    int col = 1;  // from 1 (A)
    std::variant<double, std::string> value;
    bool formula = false;  // a FORMULA record (=1) with `value` as its cached result
};

struct XlsSheet {
    std::string name;
    int state = 0;  // 0 visible, 1 hidden, 2 very hidden
    std::vector<XlsCell> cells;
};

class XlsBytes {
public:
    void u8(unsigned v) { bytes.push_back(static_cast<char>(v & 0xFF)); }
    void u16(unsigned v) {
        u8(v);
        u8(v >> 8);
    }
    void u32(std::uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    }
    void f64(double d) {
        std::uint64_t b;
        std::memcpy(&b, &d, 8);
        u32(static_cast<std::uint32_t>(b));
        u32(static_cast<std::uint32_t>(b >> 32));
    }
    void record(unsigned type, const XlsBytes& body) {
        u16(type);
        u16(static_cast<unsigned>(body.bytes.size()));
        bytes += body.bytes;
    }
    std::string bytes;
};

// UTF-8 to UTF-16 code units (the Basic Multilingual Plane is enough here).
inline std::vector<std::uint16_t> utf16Of(const std::string& s) {
    std::vector<std::uint16_t> out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        unsigned code = c;
        size_t n = 1;
        if (c >= 0xE0 && i + 2 < s.size()) {
            code = ((c & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F);
            n = 3;
        } else if (c >= 0xC0 && i + 1 < s.size()) {
            code = ((c & 0x1F) << 6) | (s[i + 1] & 0x3F);
            n = 2;
        }
        out.push_back(static_cast<std::uint16_t>(code));
        i += n;
    }
    return out;
}

// The workbook stream.
inline std::string xlsWorkbookStream(const std::vector<XlsSheet>& sheets, bool password = false) {
    constexpr unsigned kXf = 15;  // the first cell format after the 15 style formats
    auto bof = [](XlsBytes& out, unsigned kind) {
        XlsBytes b;
        b.u16(0x0600);
        b.u16(kind);
        b.u16(0x0DBB);
        b.u16(0x07CC);
        b.u32(0);
        b.u32(0x06);
        out.record(0x0809, b);
    };
    auto eof = [](XlsBytes& out) { out.record(0x000A, XlsBytes{}); };

    // Shared strings: the texts that fit into one SST record.
    std::vector<std::string> sst;
    XlsBytes sstItems;
    std::vector<std::vector<long>> sstIndex(sheets.size());
    for (size_t s = 0; s < sheets.size(); ++s)
        for (const auto& c : sheets[s].cells) {
            long index = -1;
            if (const auto* text = std::get_if<std::string>(&c.value); text && !c.formula) {
                const auto units = utf16Of(*text);
                if (sstItems.bytes.size() + 3 + 2 * units.size() < 8000) {
                    sstItems.u16(static_cast<unsigned>(units.size()));
                    sstItems.u8(0x01);
                    for (auto u : units) sstItems.u16(u);
                    index = static_cast<long>(sst.size());
                    sst.push_back(*text);
                }
            }
            sstIndex[s].push_back(index);
        }

    // Sheet substreams first, to know their sizes.
    std::vector<std::string> subs;
    for (size_t s = 0; s < sheets.size(); ++s) {
        XlsBytes sub;
        bof(sub, 0x0010);
        int lastRow = 0, lastCol = 0;
        for (const auto& c : sheets[s].cells) {
            lastRow = std::max(lastRow, c.row);
            lastCol = std::max(lastCol, c.col);
        }
        XlsBytes dim;
        dim.u32(0);
        dim.u32(static_cast<std::uint32_t>(lastRow));
        dim.u16(0);
        dim.u16(static_cast<unsigned>(lastCol));
        dim.u16(0);
        sub.record(0x0200, dim);
        for (size_t i = 0; i < sheets[s].cells.size(); ++i) {
            const auto& c = sheets[s].cells[i];
            XlsBytes b;
            b.u16(static_cast<unsigned>(c.row - 1));
            b.u16(static_cast<unsigned>(c.col - 1));
            b.u16(kXf);
            if (c.formula) {
                const auto* number = std::get_if<double>(&c.value);
                if (number) {
                    b.f64(*number);
                } else {  // a text result: marked here, the text in the STRING record after
                    for (unsigned k : {0u, 0u, 0u, 0u, 0u, 0u, 0xFFu, 0xFFu}) b.u8(k);
                }
                b.u16(0);  // options
                b.u32(0);  // not used
                b.u16(3);  // formula size: ptgInt 1
                b.u8(0x1E);
                b.u16(1);
                sub.record(0x0006, b);
                if (!number) {
                    const auto units = utf16Of(std::get<std::string>(c.value));
                    XlsBytes t;
                    t.u16(static_cast<unsigned>(units.size()));
                    t.u8(0x01);
                    for (auto u : units) t.u16(u);
                    sub.record(0x0207, t);
                }
            } else if (const auto* number = std::get_if<double>(&c.value)) {
                b.f64(*number);
                sub.record(0x0203, b);
            } else if (sstIndex[s][i] >= 0) {
                b.u32(static_cast<std::uint32_t>(sstIndex[s][i]));
                sub.record(0x00FD, b);
            } else {
                const auto units = utf16Of(std::get<std::string>(c.value));
                b.u16(static_cast<unsigned>(units.size()));
                b.u8(0x01);
                for (auto u : units) b.u16(u);
                sub.record(0x0204, b);
            }
        }
        eof(sub);
        subs.push_back(sub.bytes);
    }

    // Globals: their size does not depend on the sheet offsets written into them.
    auto globals = [&](const std::vector<std::uint32_t>& offsets) {
        XlsBytes g;
        bof(g, 0x0005);
        if (password) {
            XlsBytes fp;
            fp.u16(0);  // XOR obfuscation
            fp.u16(0x1234);
            fp.u16(0x5678);
            g.record(0x002F, fp);
        }
        XlsBytes cp;
        cp.u16(1200);
        g.record(0x0042, cp);
        for (int i = 0; i < 16; ++i) {
            XlsBytes xf;
            xf.u16(0);
            xf.u16(0);
            xf.u16(i < 15 ? 0xFFF5 : 0x0001);
            for (int k = 0; k < 14; ++k) xf.u8(0);
            g.record(0x00E0, xf);
        }
        for (size_t s = 0; s < sheets.size(); ++s) {
            XlsBytes b;
            b.u32(offsets.empty() ? 0 : offsets[s]);
            b.u8(static_cast<unsigned>(sheets[s].state));
            b.u8(0);
            const auto units = utf16Of(sheets[s].name);
            b.u8(static_cast<unsigned>(units.size()));
            b.u8(0x01);
            for (auto u : units) b.u16(u);
            g.record(0x0085, b);
        }
        XlsBytes sstRecord;
        sstRecord.u32(static_cast<std::uint32_t>(sst.size()));
        sstRecord.u32(static_cast<std::uint32_t>(sst.size()));
        sstRecord.bytes += sstItems.bytes;
        g.record(0x00FC, sstRecord);
        eof(g);
        return g.bytes;
    };
    const size_t globalsSize = globals({}).size();
    std::vector<std::uint32_t> offsets;
    size_t at = globalsSize;
    for (const auto& sub : subs) {
        offsets.push_back(static_cast<std::uint32_t>(at));
        at += sub.size();
    }
    std::string stream = globals(offsets);
    for (const auto& sub : subs) stream += sub;
    return stream;
}

// Writes a compound file holding one stream per (name, bytes); true on success.
inline bool writeCompoundFile(const std::string& path,
                              const std::vector<std::pair<std::string, std::string>>& streams) {
    gsf_init();
    GError* err = nullptr;
    GsfOutput* out = gsf_output_stdio_new(path.c_str(), &err);
    if (!out) {
        if (err) g_error_free(err);
        return false;
    }
    GsfOutfile* ole = gsf_outfile_msole_new(out);
    bool ok = ole != nullptr;
    for (const auto& [name, bytes] : streams) {
        if (!ok) break;
        GsfOutput* child = gsf_outfile_new_child(ole, name.c_str(), FALSE);
        ok = child && gsf_output_write(child, bytes.size(), reinterpret_cast<const guint8*>(bytes.data()));
        if (child) {
            gsf_output_close(child);
            g_object_unref(child);
        }
    }
    if (ole) {
        gsf_output_close(GSF_OUTPUT(ole));
        g_object_unref(ole);
    }
    g_object_unref(out);  // closed with the compound file
    return ok;
}

inline bool writeXls(const std::string& path, const std::vector<XlsSheet>& sheets, bool password = false) {
    return writeCompoundFile(path, {{"Workbook", xlsWorkbookStream(sheets, password)}});
}

}  // namespace ruvanta::test

#pragma GCC diagnostic pop
