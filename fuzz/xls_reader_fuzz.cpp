// libFuzzer target: the .xls reader (compound file, workbook stream records, FreeXL in its
// reading process) on arbitrary bytes, handed over as an in-memory file. A crash of FreeXL
// stays in the reading process and must come back as a message. Run from a build of the
// "fuzz" preset: build/fuzz/fuzz/xls_reader_fuzz fuzz/corpus/xls_reader_fuzz
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "workbooks/xls_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The records of the workbook globals on their own.
    ruvanta::workbooks::WorkbookGlobals globals;
    ruvanta::workbooks::parseWorkbookGlobals(data, size, globals);

    const int fd = memfd_create("xls", 0);
    if (fd < 0) return 0;
    std::size_t written = 0;
    while (written < size) {
        const ssize_t n = write(fd, data + written, size - written);
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    ruvanta::workbooks::ReadLimits limits;
    limits.maxPartBytes = std::size_t{16} << 20;
    std::string error;
    const auto book = ruvanta::workbooks::readXls("/proc/self/fd/" + std::to_string(fd), error, limits);
    close(fd);
    if (!book && error.empty()) __builtin_trap();  // a failure always says why
    return 0;
}
