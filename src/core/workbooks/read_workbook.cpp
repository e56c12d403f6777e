/*
 * Picks the reader for a workbook from its first eight bytes, compared with the zip signature and
 * the compound-file signature; anything else is refused with a message for the user.
 */
#include "workbooks/read_workbook.h"

#include <algorithm>
#include <fstream>

#include "workbooks/xls_reader.h"
#include "workbooks/xlsx_reader.h"

namespace ruvanta::workbooks {

std::optional<Workbook> readWorkbook(const std::string& path, std::string& error, const ReadLimits& limits) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "파일을 열 수 없습니다: " + path;
        return std::nullopt;
    }
    unsigned char magic[8] = {};
    in.read(reinterpret_cast<char*>(magic), sizeof magic);
    const auto got = in.gcount();
    // Closed before the chosen reader opens the path again on its own.
    in.close();
    static const unsigned char kCompound[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    // A zip archive (an empty one begins with its end record, "PK\5\6").
    if (got >= 2 && magic[0] == 'P' && magic[1] == 'K') return readXlsx(path, error, limits);
    if (got >= 8 && std::equal(kCompound, kCompound + 8, magic)) return readXls(path, error, limits);
    // A file shorter than two bytes, an empty one included, also ends here.
    error = "엑셀 파일(.xls, .xlsx)이 아닙니다: " + path;
    return std::nullopt;
}

}  // namespace ruvanta::workbooks
