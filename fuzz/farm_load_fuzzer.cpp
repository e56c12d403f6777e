// libFuzzer target: any bytes as a farm file, through everything that reads one — the farm
// check, the read-only open with its quick and column checks, the full integrity check,
// the group list, and loading and calculating each group as the ration window does.
// Refusals and exceptions (the core's failures, which the commands report) are expected;
// crashes, hangs and sanitizer reports are what the fuzzer looks for.
#include <SQLiteCpp/Statement.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

#include "farmfile/farm_db.h"
#include "farmfile/farm_file.h"
#include "farmfile/farm_integrity.h"
#include "formulation/group_manage.h"
#include "formulation/group_store.h"
#include "formulation/ration_window_model.h"
#include "shell/scripted_messages.h"

namespace fs = std::filesystem;

namespace {

// Most groups loaded and calculated per input.
constexpr int kMostGroups = 3;

const fs::path& workFolder() {
    static const fs::path folder = [] {
        const fs::path shm = "/dev/shm";
        fs::path base = fs::exists(shm) ? shm : fs::temp_directory_path();
        fs::path dir = base / ("ruvanta-fuzz-" + std::to_string(getpid()));
        fs::create_directories(dir / "logs");
        fs::create_directories(dir / "home");
        setenv("RUVANTA_HOME", (dir / "home").c_str(), 1);
        return dir;
    }();
    return folder;
}

void loadEverything(const std::string& path) {
    using namespace ruvanta;
    ScriptedMessages messages;
    FarmDb farm;
    farm.busyTimeoutMs = 0;
    if (!CheckFarmFile(farm, path, messages)) return;
    if (!OpenFarmFile(farm, path, messages, OpenMode::ReadOnly)) return;
    try {
        (void)integrityCheckProblem(farm.db());
        (void)listGroups(farm.db());
        SolveRunOptions options;
        options.folder = (workFolder() / "logs").string();
        options.clock = [] { return std::string("2024-01-01 00:00:00"); };
        RationWindowModel w(farm, messages, options);
        w.ws.species.load(farm.db());
        load요구항목명(w.ws, farm.db(), messages);
        SQLite::Statement q(farm.db(), "select 축군명 from 축군명 order by 축군명");
        while (q.executeStep() && static_cast<int>(w.groups.size()) < kMostGroups)
            w.groups.push_back(q.getColumn(0).getString());
        for (size_t i = 0; i < w.groups.size(); ++i) {
            w.listIndex = static_cast<int>(i);
            w.cur축군명 = w.groups[i];
            w.loadGroup(w.groups[i]);
            if (!w.unusable) w.calc배합비();
        }
    } catch (const std::exception&) {
        // A failure the command reports: fine.
    }
    CloseFarmFile(farm, messages);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = (workFolder() / "farm.mdb").string();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
    std::error_code ec;
    fs::remove(path + "-journal", ec);
    loadEverything(path);
    return 0;
}
