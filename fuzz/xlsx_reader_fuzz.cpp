// libFuzzer target: the .xlsx reader on arbitrary bytes. Run from a build of the "fuzz"
// preset: build/fuzz/fuzz/xlsx_reader_fuzz fuzz/corpus/xlsx_reader_fuzz
#include <cstddef>
#include <cstdint>
#include <string>

#include "workbooks/xlsx_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ruvanta::workbooks::ReadLimits limits;
    limits.maxPartBytes = std::size_t{16} << 20;  // keeps every run within the fuzzer's memory
    std::string error;
    const auto book = ruvanta::workbooks::readXlsxMemory(data, size, error, limits);
    if (!book) {
        if (error.empty()) __builtin_trap();  // a failure always says why
        return 0;
    }
    std::size_t seen = 0;
    for (const auto& sheet : book->sheets)
        for (int r = 1; r <= sheet.lastRow() && r <= 200; ++r)
            for (int c = 1; c <= 20; ++c) seen += sheet.text(r, c).size();
    return seen == SIZE_MAX ? 1 : 0;
}
