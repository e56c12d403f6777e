#include "farm_batch.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace ruvanta::cli {

namespace {

bool severalFarms = false;

struct Child {
    std::string farm;
    pid_t pid = -1;
    std::string outPath, errPath;
    int status = -1;
    std::string out, err;
};

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    return text;
}

// A scratch file for a child's output; its name, or empty when none could be made.
std::string scratchFile() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ruvanta-cli-XXXXXX").string();
    const int fd = mkstemp(pattern.data());
    if (fd < 0) return {};
    close(fd);
    return pattern;
}

// Starts the process of one farm: a copy of this one (fork, without starting the program
// anew: on these machines starting a program costs more than most farms' work, and many
// programs starting at once slow each other in the kernel) that runs the command on the
// farm alone, as `ruvanta-cli COMMAND OPTIONS FARM` would, its output in scratch files.
bool startChild(Child& c, const std::function<int(const std::string& farm)>& single) {
    c.outPath = scratchFile();
    c.errPath = scratchFile();
    if (c.outPath.empty() || c.errPath.empty()) return false;
    std::fflush(nullptr);  // nothing buffered here is written twice
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid > 0) {
        c.pid = pid;
        return true;
    }
    const int out = open(c.outPath.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    const int err = open(c.errPath.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(kExitFailed);
    close(out);
    close(err);
    int status = kExitFailed;
    severalFarms = true;
    try {
        status = single(c.farm);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
    // The parent's exit work (its handlers, its objects' destructors) is not this process's.
    if (std::fflush(nullptr) != 0) status = kExitFailed;
    _exit(status);
}

void finish(Child& c) {
    int status = 0;
    while (waitpid(c.pid, &status, 0) < 0 && errno == EINTR) {
    }
    c.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    c.out = readAll(c.outPath);
    c.err = readAll(c.errPath);
    std::remove(c.outPath.c_str());
    std::remove(c.errPath.c_str());
}

}  // namespace

bool oneOfSeveralFarms() { return severalFarms; }

OptionDecl jobsOption() {
    return {"--jobs",
            "농장 파일을 몇 개까지 동시에 처리할지 정합니다(농장마다 프로세스 하나). 주지 않으면 CPU 코어 "
            "수입니다.",
            "N",
            ValueKind::Integer,
            1.0,
            64.0};
}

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
    if (farms.size() == 1) return single(farms.front());

    const bool json = args.has("--json");
    int jobs = static_cast<int>(args.number("--jobs", 0));
    if (jobs <= 0) jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));

    std::vector<Child> children(farms.size());
    size_t next = 0, running = 0, done = 0;
    std::vector<size_t> active;
    while (done < farms.size()) {
        while (running < static_cast<size_t>(jobs) && next < farms.size()) {
            Child& c = children[next];
            c.farm = farms[next];
            if (!startChild(c, single)) {
                c.status = 1;
                c.err = "처리 프로세스를 시작할 수 없습니다.";
                ++done;
            } else {
                active.push_back(next);
                ++running;
            }
            ++next;
        }
        if (active.empty()) continue;
        int status = 0;
        pid_t pid = wait(&status);
        if (pid < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (size_t k = 0; k < active.size(); ++k) {
            Child& c = children[active[k]];
            if (c.pid != pid) continue;
            c.status =
                WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
            c.out = readAll(c.outPath);
            c.err = readAll(c.errPath);
            std::remove(c.outPath.c_str());
            std::remove(c.errPath.c_str());
            active.erase(active.begin() + static_cast<std::ptrdiff_t>(k));
            --running;
            ++done;
            break;
        }
    }
    for (size_t k : active) finish(children[k]);

    bool failed = false;
    std::string out = "{\"farms\":[";
    for (size_t i = 0; i < children.size(); ++i) {
        const Child& c = children[i];
        const bool ok = c.status == kExitDone;
        failed = failed || !ok;
        if (json) {
            if (i) out += ",";
            out += "{\"farm\":" + jsonString(c.farm) + ",\"ok\":" + (ok ? "true" : "false") +
                   ",\"error\":" + (ok ? std::string("null") : jsonString(trimmed(c.err)));
            const std::string body = trimmed(c.out);
            if (ok && body.size() > 2 && body.front() == '{' && body.back() == '}')
                out += "," + body.substr(1, body.size() - 2);
            out += "}";
        } else {
            std::printf("== %s: %s ==\n", terminalText(c.farm).c_str(), ok ? "처리함" : "처리하지 못함");
            std::fputs(c.out.c_str(), stdout);
            if (!c.out.empty() && c.out.back() != '\n') std::fputs("\n", stdout);
            std::istringstream lines(c.err);
            for (std::string line; std::getline(lines, line);)
                std::fprintf(stderr, "%s: %s\n", terminalText(c.farm).c_str(), line.c_str());
        }
    }
    if (json) std::printf("%s]}\n", out.c_str());
    return failed ? kExitFailed : kExitDone;
}

}  // namespace ruvanta::cli
