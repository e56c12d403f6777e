// Build step: turns the feed facts table into the standard ingredient library
// "원료성분표.std", with the prices and the filled composition gaps laid over it.
// Usage: make_standard_library FEED_FACTS.csv PRICES.csv GAPS.csv OUT.std
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "farmfile/standard_library.h"

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: make_standard_library FEED_FACTS.csv PRICES.csv GAPS.csv OUT.std\n");
        return 2;
    }
    const std::string csv = argv[1];
    const std::string out = argv[4];
    std::string error;
    auto rows = ruvanta::readFeedFacts(csv, error);
    if (!rows || !ruvanta::applyPrices(*rows, argv[2], error) ||
        !ruvanta::applyCompositionGaps(*rows, argv[3], error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    // Written beside the target and moved into place, so a failed build leaves no half file.
    const std::string temp = out + ".tmp";
    if (!ruvanta::writeStandardLibrary(temp, *rows, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::error_code ec;
    std::filesystem::rename(temp, out, ec);
    if (ec) {
        std::fprintf(stderr, "%s: %s\n", out.c_str(), ec.message().c_str());
        return 1;
    }
    std::printf("%s: %zu ingredients\n", out.c_str(), rows->size());
    return 0;
}
