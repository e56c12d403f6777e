#pragma once
// What the two feeding-day commands (mix, plan) share: one of their output options at a
// time, and the PDF writer, which the tool has only when it is built with Qt (the report
// part of the tool sets it; without it --pdf is refused with a reason).
#include <functional>
#include <string>
#include <vector>

#include "command.h"
#include "reports/report_document.h"
#include "shell/messages.h"

namespace ruvanta::cli {

// Lays the document out with `layout` on A4 portrait and writes it to `out`, printing the
// file and its page count; the exit status.
using FeedingPdfWriter = int (*)(const std::function<void(ReportDocument&)>& layout, const std::string& out,
                                 Messages& messages);
extern FeedingPdfWriter feedingPdfWriter;

// Refuses a command line that gives more than one of `outputs` (exit 2, as the parser
// refuses); kExitDone when at most one is given.
int checkOneOutput(const Args& args, const std::vector<std::string>& outputs);

// The farm file's full path for the footer.
std::string fullPathOf(const std::string& path);

// The PDF through feedingPdfWriter, or a refusal when this build has none.
int writeFeedingPdf(const std::function<void(ReportDocument&)>& layout, const std::string& out,
                    Messages& messages);

}  // namespace ruvanta::cli
