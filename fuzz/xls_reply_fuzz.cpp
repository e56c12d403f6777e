// libFuzzer target: the parent's check of what a .xls reading process sends back. A reply
// it accepts must be exactly what the encoder writes for the workbook it yields. Run from a
// build of the "fuzz" preset: build/fuzz/fuzz/xls_reply_fuzz fuzz/corpus/xls_reply_fuzz
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "workbooks/xls_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view reply(reinterpret_cast<const char*>(data), size);
    ruvanta::workbooks::ReadLimits limits;
    std::optional<ruvanta::workbooks::Workbook> book;
    std::string error;
    if (!ruvanta::workbooks::decodeXlsReply(reply, limits, book, error)) return 0;
    if (!book && error.empty()) __builtin_trap();
    if (ruvanta::workbooks::encodeXlsReply(book, error) != reply) __builtin_trap();
    return 0;
}
