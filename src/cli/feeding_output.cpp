/*
 * Helpers for the feeding-day commands: refusing a command line that names two output options,
 * making a farm path absolute and normalized, and writing a PDF through a function pointer that
 * stays null until something sets it.
 */
#include "feeding_output.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace ruvanta::cli {

FeedingPdfWriter feedingPdfWriter = nullptr;

int checkOneOutput(const Args& args, const std::vector<std::string>& outputs) {
    std::vector<std::string> given;
    for (const std::string& o : outputs)
        if (args.has(o)) given.push_back(o);
    // Zero or one given option passes; with two or more, only the first two found, in the order of
    // `outputs`, are named in the message.
    if (given.size() <= 1) return kExitDone;
    const CommandDecl& decl = args.decl();
    std::fprintf(stderr,
                 "ruvanta-cli %s: 출력 옵션은 하나만 줄 수 있습니다: %s, %s\n사용법: ruvanta-cli %s\n자세한 "
                 "도움말: ruvanta-cli "
                 "%s --help\n",
                 decl.name.c_str(), given[0].c_str(), given[1].c_str(), usageLine(decl).c_str(),
                 decl.name.c_str());
    return kExitUsage;
}

std::string fullPathOf(const std::string& path) {
    std::error_code ec;
    auto p = std::filesystem::absolute(path, ec);
    // On a filesystem error the path comes back unchanged instead of failing.
    return ec ? path : p.lexically_normal().string();
}

int writeFeedingPdf(const std::function<void(ReportDocument&)>& layout, const std::string& out,
                    Messages& messages) {
    if (!feedingPdfWriter) {
        messages.show("이 ruvanta-cli는 화면 없이 만들어져 PDF를 쓸 수 없습니다.", Icon::Error);
        return kExitFailed;
    }
    return feedingPdfWriter(layout, out, messages);
}

}  // namespace ruvanta::cli
