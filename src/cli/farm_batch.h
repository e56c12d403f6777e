#pragma once
// Commands that work on several farm files at once (reprice, solve-all): as many processes as
// --jobs says run the farms, each process one farm after another; each farm is all or nothing,
// and a farm that cannot be opened (in use, damaged) is reported and skipped.
#include <functional>
#include <string>
#include <vector>

#include "command.h"

namespace ruvanta::cli {

// Runs `single` on the one farm of `args`, or, with several, the farms in --jobs processes (copies
// of this one, each running `single` on one farm after another) and gathers what each farm
// printed: with --json
// one object {"farms": [{"farm", "ok", "error", …the farm's own members}]}, otherwise each
// farm's output after a heading line. Exit status 1 when a farm failed, else 0.
int runFarms(const Args& args, const std::function<int(const std::string& farm)>& single);

// The JSON fields of a command's single-farm output, followed by the same fields under
// "farms[]" (all optional: present with several farms) and the members "farms[]" adds.
std::vector<JsonField> batchJsonFields(const std::vector<JsonField>& single);

// Whether this process runs farms of several (a process runFarms started).
bool oneOfSeveralFarms();

// The --jobs option every batch command declares.
OptionDecl jobsOption();

}  // namespace ruvanta::cli
