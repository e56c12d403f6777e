#pragma once
// Commands that work on several farm files at once (reprice, solve-all): each farm runs in a
// process of its own, as many at a time as --jobs says; each is all or nothing, and a farm
// that cannot be opened (in use, damaged) is reported and skipped.
#include <functional>
#include <string>
#include <vector>

#include "command.h"

namespace ruvanta::cli {

// Runs `single` on the one farm of `args`, or, with several, each farm in a process of its own
// (a copy of this one, running `single` on that farm alone) and gathers what each printed: with --json
// one object {"farms": [{"farm", "ok", "error", …the farm's own members}]}, otherwise each
// farm's output after a heading line. Exit status 1 when a farm failed, else 0.
int runFarms(const Args& args, const std::function<int(const std::string& farm)>& single);

// The JSON fields of a command's single-farm output, followed by the same fields under
// "farms[]" (all optional: present with several farms) and the members "farms[]" adds.
std::vector<JsonField> batchJsonFields(const std::vector<JsonField>& single);

// Whether this process runs one farm of several (the process runFarms started for it).
bool oneOfSeveralFarms();

// The --jobs option every batch command declares.
OptionDecl jobsOption();

}  // namespace ruvanta::cli
