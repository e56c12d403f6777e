// libFuzzer target: the .xls reader on arbitrary bytes. The records of the workbook globals
// are walked in this process for every input; one input in sixteen (chosen by its bytes,
// so a finding replays) also goes through the whole reader, whose reading process (libgsf,
// FreeXL) may crash on it: that must come back as a message. Coverage inside the reading
// process is not seen by the fuzzer, and starting a process per input is slow, hence the
// sampling. Run from a build of the "fuzz" preset:
//   build/fuzz/fuzz/xls_reader_fuzz fuzz/corpus/xls_reader_fuzz
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "workbooks/xls_reader.h"
#include "xlsreader/biff_records.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ruvanta::workbooks::WorkbookGlobals globals;
    ruvanta::workbooks::parseWorkbookGlobals(data, size, globals);

    unsigned sum = 0;
    for (std::size_t i = 0; i < size; ++i) sum += data[i];
    if (sum % 16 != 0) return 0;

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
    limits.maxSeconds = 20;
    std::string error;
    const auto book = ruvanta::workbooks::readXls("/proc/self/fd/" + std::to_string(fd), error, limits);
    close(fd);
    if (!book && error.empty()) __builtin_trap();  // a failure always says why
    return 0;
}
