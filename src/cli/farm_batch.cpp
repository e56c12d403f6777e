/*
 * Spreads a command over several farm files. With one farm, the single-farm callback runs in this
 * process. With several, runInProcesses hands the farms to processes that run the callback on one
 * farm after another, and this process gathers each farm's stdout, stderr and exit status into one
 * JSON object or into text blocks under headings. severalFarms is set inside those processes so
 * the single-farm code can tell it is part of a batch.
 */
#include "farm_batch.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <thread>

#include "shell/process_pool.h"

namespace ruvanta::cli {

namespace {

// Set only inside the task that runInProcesses runs, never in the calling process; read through
// oneOfSeveralFarms.
bool severalFarms = false;

// Strips trailing newlines, carriage returns and spaces, so an error message or a farm's JSON line
// ends cleanly inside the combined output.
std::string trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    return text;
}

}  // namespace

bool oneOfSeveralFarms() { return severalFarms; }

// The parser checks the range of 1 to 64. The option is not required, and when it is absent
// number() returns the fallback 0, which runFarms replaces below.
OptionDecl jobsOption() {
    return {
        "--jobs",
        "농장 파일을 몇 개까지 동시에 처리할지 정합니다(그만큼의 프로세스가 농장을 하나씩 차례로 맡습니다). "
        "주지 않으면 CPU 코어 수입니다.",
        "N",
        ValueKind::Integer,
        1.0,
        64.0};
}

// Each single-farm field is kept at the top level, made optional because with several farms only
// "farms" is printed. It is also repeated under "farms[].", so "groups" also appears as
// "farms[].groups".
std::vector<JsonField> batchJsonFields(const std::vector<JsonField>& single) {
    std::vector<JsonField> out;
    for (JsonField f : single) {
        f.optional = true;
        out.push_back(f);
    }
    out.push_back({"farms", "array",
                   "농장 파일을 둘 이상 주었을 때만 있습니다. 주어진 순서로 농장마다 하나입니다.", true});
    out.push_back({"farms[]", "object",
                   "농장 하나입니다. 아래 항목과 함께, 처리했으면 농장 하나일 때의 항목이 모두 들어갑니다.",
                   true});
    out.push_back({"farms[].farm", "string", "농장 파일 경로입니다.", true});
    out.push_back(
        {"farms[].ok", "boolean", "처리했으면 true입니다. 사용 중이거나 손상된 농장은 false입니다.", true});
    out.push_back({"farms[].error", "string|null", "처리하지 못한 까닭입니다. 처리했으면 null입니다.", true});
    for (JsonField f : single) {
        f.path = "farms[]." + f.path;
        f.optional = true;
        out.push_back(f);
    }
    return out;
}

int runFarms(const Args& args, const std::function<int(const std::string& farm)>& single) {
    const std::vector<std::string>& farms = args.positionals;
    // A single farm runs in this process with its own output and exit status, and no wrapper
    // object is printed.
    if (farms.size() == 1) return single(farms.front());

    const bool json = args.has("--json");
    int jobs = static_cast<int>(args.number("--jobs", 0));
    // hardware_concurrency may return 0, so the max keeps at least one process.
    if (jobs <= 0) jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));

    // The farms in a few processes, each a copy of this one running the command on one farm
    // after another as `ruvanta-cli COMMAND OPTIONS FARM` would: on these machines starting a
    // program, or a process for each farm, costs more than most farms' work.
    const std::vector<TaskOutcome> outcomes = runInProcesses(
        farms.size(), jobs,
        [&](size_t i) {
            // Set in the process that runs the task before the command's code runs, so single sees
            // oneOfSeveralFarms() as true.
            severalFarms = true;
            return single(farms[i]);
        },
        kExitFailed);
    bool failed = false;
    std::string out = "{\"farms\":[";
    for (size_t i = 0; i < farms.size(); ++i) {
        const TaskOutcome& c = outcomes[i];
        // A farm whose process never started gets a fixed reason and counts as failed.
        const std::string err = c.started ? c.err : "처리 프로세스를 시작할 수 없습니다.";
        const bool ok = c.started && c.status == kExitDone;
        failed = failed || !ok;
        if (json) {
            if (i) out += ",";
            out += "{\"farm\":" + jsonString(farms[i]) + ",\"ok\":" + (ok ? "true" : "false") +
                   ",\"error\":" + (ok ? std::string("null") : jsonString(trimmed(err)));
            const std::string body = trimmed(c.out);
            // The farm's own JSON object is spliced in without its outer braces, so {"groups":[…]}
            // becomes members after "error". "{}" or output that is not one braced object adds
            // nothing.
            if (ok && body.size() > 2 && body.front() == '{' && body.back() == '}')
                out += "," + body.substr(1, body.size() - 2);
            out += "}";
        } else {
            std::printf("== %s: %s ==\n", terminalText(farms[i]).c_str(), ok ? "처리함" : "처리하지 못함");
            std::fputs(c.out.c_str(), stdout);
            if (!c.out.empty() && c.out.back() != '\n') std::fputs("\n", stdout);
            // Each stderr line is prefixed with its farm path, so lines from different farms stay
            // apart.
            std::istringstream lines(err);
            for (std::string line; std::getline(lines, line);)
                std::fprintf(stderr, "%s: %s\n", terminalText(farms[i]).c_str(), line.c_str());
        }
    }
    if (json) std::printf("%s]}\n", out.c_str());
    // One failed farm makes the whole run exit 1, while the results of the other farms are still
    // printed.
    return failed ? kExitFailed : kExitDone;
}

}  // namespace ruvanta::cli
