// Each window under a monkey, on a copy of the example farm, with real message boxes and file
// dialogs (answered at random). After each run the program is still alive, every farm file
// left in the folder passes the engine's integrity check and has no journal once its window
// has closed, and every group saved in it loads and is calculated to an answer.
//
// Set by the environment (see README.md):
//   RUVANTA_MONKEY_EVENTS   events per run (default 1500)
//   RUVANTA_MONKEY_SEED     the seed of the first run (default: each window's own)
//   RUVANTA_MONKEY_SECONDS  keep making runs with the next seeds until this many seconds
//                           have passed (default: one run)
//   RUVANTA_MONKEY_TRACE    a file each event is appended to as it is sent
//   RUVANTA_MONKEY_SPARE_EDIT_ENDS=1  fewer keys that end a cell edit (see monkey.h)
#include "monkey/monkey.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QToolButton>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "farmfile/farm_db.h"
#include "farmfile/farm_file.h"
#include "formulation/demo_farm.h"
#include "formulation/group_params.h"
#include "formulation/group_store.h"
#include "formulation/ration_window_model.h"
#include "shell/paths.h"
#include "shell/recent_files.h"
#include "shell/scripted_messages.h"
#include "support/composition_books.h"
#include "support/temp_home.h"
#include "ui/animals/stage_window.h"
#include "ui/formulation/frm_ration.h"
#include "ui/ingredients/composition_window.h"
#include "ui/shell/frm_main.h"
#include "ui/shell/qt_messages.h"
#include "ui/shell/qt_settings.h"
#include "ui/work_windows.h"

using namespace ruvanta;
using namespace ruvanta::ui;
using namespace ruvanta::ui::test;

namespace {

std::optional<unsigned long long> envNumber(const char* name) {
    const char* text = std::getenv(name);
    if (!text || !*text) return std::nullopt;
    return std::strtoull(text, nullptr, 10);
}

// One run: a fresh user folder with the example farm opened in the main window.
struct MonkeyRun {
    ruvanta::test::TempHome temp{"ruvanta-monkey"};
    FarmDb farm;
    QtMessages messages;
    std::unique_ptr<QtSettingsStore> settings;
    std::unique_ptr<frm_Main> main;
    std::string farmPath;
    std::string files;  // what the file dialogs are offered and where they save
    int reopened = 0;

    bool setUp() {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                           QString::fromStdString(temp.path("config")));
        settings = std::make_unique<QtSettingsStore>();
        temp.installLibrary();
        farmPath = dataFolder() + "/예제 농장.mdb";
        ScriptedMessages quiet;
        if (!createDemoFarm(farmPath, quiet)) return false;
        files = temp.path("files");
        std::filesystem::create_directories(files);
        settings->write(kRecentSection, "0", farmPath);
        main = std::make_unique<frm_Main>(farm, messages, *settings);
        messages.setParent(main.get());
        registerWorkWindows(*main);
        main->resize(1280, 900);
        main->show();  // the picture menu opens the most recent farm
        main->activateWindow();
        return QTest::qWaitForWindowActive(main.get()) && farm.isOpen();
    }

    // Files a user might pick in a file dialog: a workbook that imports, one that is
    // refused, a file that is no workbook, another farm, and a name that does not exist.
    std::vector<std::string> offeredFiles() {
        std::vector<std::string> out;
        ruvanta::test::BookSheet good = ruvanta::test::generatedCompositionSheet(30);
        out.push_back(files + "/성분표.xlsx");
        ruvanta::test::writeCompositionXlsx(out.back(), {good});
        ruvanta::test::BookSheet refused = ruvanta::test::generatedCompositionSheet(6);
        refused.rows[2][0] = std::string("조사 료");
        out.push_back(files + "/틀린 성분표.xls");
        ruvanta::test::writeCompositionXls(out.back(), {refused});
        out.push_back(files + "/깨진.xlsx");
        std::ofstream(out.back()) << "이것은 통합 문서가 아닙니다";
        out.push_back(files + "/다른 농장.mdb");
        std::filesystem::copy_file(farmPath, out.back());
        out.push_back(files + "/없는 파일.xls");
        return out;
    }

    void showMain() {
        if (!main->isVisible()) {
            main->show();
            main->activateWindow();
        }
        if (!farm.isOpen()) OpenFarmFile(farm, farmPath, messages);
    }

    // The work window of `kind`, opened (again) when it is not the one open.
    template <class Window>
    Window* work(WorkWindowKind kind, bool open = true) {
        if (auto* w = dynamic_cast<Window*>(main->activeWorkWindow())) return w;
        if (!open) return nullptr;
        showMain();
        ++reopened;
        // As a user opens it: the menu item, when enabled.
        QAction* item = kind == WorkWindowKind::Ration        ? main->mnu배합비_계산
                        : kind == WorkWindowKind::Ingredients ? main->mnu원료_등록
                                                              : main->mnu_사양단계_등록;
        item->trigger();
        return dynamic_cast<Window*>(main->activeWorkWindow());
    }

    // Clicks a button of a work window that opens a modal window; the monkey drives that
    // window inside this call.
    template <class Window, class Button>
    QWidget* openFrom(WorkWindowKind kind, Button* Window::*button, bool open) {
        if (!open) return nullptr;
        Window* w = work<Window>(kind);
        if (!w) return nullptr;
        Button* b = w->*button;
        if (b->isEnabled() && b->isVisible()) {
            ++reopened;
            QTest::mouseClick(b, Qt::LeftButton);
        }
        return nullptr;
    }
};

struct Config {
    int events = 1500;
    std::optional<unsigned long long> seed;
    unsigned long long seconds = 0;
    std::string trace;
    bool spare = false;
};

Config config() {
    Config c;
    if (auto n = envNumber("RUVANTA_MONKEY_EVENTS")) c.events = static_cast<int>(*n);
    c.seed = envNumber("RUVANTA_MONKEY_SEED");
    if (auto n = envNumber("RUVANTA_MONKEY_SECONDS")) c.seconds = *n;
    if (const char* t = std::getenv("RUVANTA_MONKEY_TRACE")) c.trace = t;
    c.spare = envNumber("RUVANTA_MONKEY_SPARE_EDIT_ENDS").value_or(0) != 0;
    return c;
}

// Every group of the farm at `path` loads and is calculated to an answer (a ration, or the
// finding that none fits its limits).
void expectGroupsSolve(const std::string& path) {
    FarmDb farm;
    ScriptedMessages quiet;
    ASSERT_TRUE(OpenFarmFile(farm, path, quiet, OpenMode::ReadOnly)) << path << ": " << quiet.lastText();
    RationWindowModel w(farm, quiet);
    SQLite::Database& db = farm.db();
    w.ws.species.load(db);
    load요구항목명(w.ws, db, quiet);
    {
        SQLite::Statement q(db, "select 축군명 from 축군명 order by 축군명");
        while (q.executeStep()) w.groups.push_back(q.getColumn(0).getString());
    }
    for (size_t i = 0; i < w.groups.size(); ++i) {
        const std::string group = w.groups[i];
        w.listIndex = static_cast<int>(i);
        w.cur축군명 = group;
        w.loadGroup(group);
        EXPECT_FALSE(w.unusable) << path << ", 축군 " << group << ": " << quiet.lastText();
        if (w.unusable) continue;
        // A value the user saved outside its range (a gain of 2) is the user's to mend: F5
        // refuses it with the range message, which is the answer the window gives.
        ScriptedMessages probe;
        if (!checkAllParams(w.ws, probe)) continue;
        // So is a group saved before any feed was chosen: F5 asks for the feeds.
        if (w.ws.ingredientCount() == 0) continue;
        w.calc배합비();
        const SolveOutcome outcome = w.lastSolve.outcome;
        EXPECT_TRUE(outcome == SolveOutcome::Solved || outcome == SolveOutcome::Infeasible)
            << path << ", 축군 " << group << ": " << quiet.lastText();
    }
    CloseFarmFile(farm, quiet);
}

void expectSoundFile(const std::string& path) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(std::filesystem::exists(path + "-journal"));
    {
        SQLite::Database db(path, SQLite::OPEN_READONLY);
        SQLite::Statement q(db, "PRAGMA integrity_check");
        ASSERT_TRUE(q.executeStep());
        EXPECT_EQ(q.getColumn(0).getString(), "ok");
    }
    expectGroupsSolve(path);
}

using Base = std::function<QWidget*(MonkeyRun&, bool open)>;

// One run of `events` events with `seed`, then the checks.
void runOnce(const char* window, unsigned long long seed, const Config& c, const Base& base, bool altKeys) {
    std::fprintf(stderr, "monkey %s: seed %llu, %d events\n", window, seed, c.events);
    std::fflush(stderr);
    SCOPED_TRACE(std::string("replay: RUVANTA_MONKEY_SEED=") + std::to_string(seed) +
                 " RUVANTA_MONKEY_EVENTS=" + std::to_string(c.events) + ", window " + window);
    MonkeyRun run;
    ASSERT_TRUE(run.setUp());
    MonkeyOptions options;
    options.seed = seed;
    options.events = c.events;
    options.altKeys = altKeys;
    options.spareEditEnds = c.spare;
    options.tracePath = c.trace;
    options.openFiles = run.offeredFiles();
    options.saveFolder = run.files;
    Monkey monkey(options, [&](bool open) { return base(run, open); });
    monkey.run();

    // The window closes (the first questions answered at random, then 아니요), and leaves
    // no journal beside the farm file it had open.
    monkey.answering([&] {
        for (int i = 0; i < 6 && run.main->activeWorkWindow(); ++i) {
            // A refused value keeps its cell in editing and its window open: Esc in the cell's
            // editor gives it up (the focus may be elsewhere after a dialog).
            if (QWidget* work = run.main->activeWorkWindow())
                for (QLineEdit* editor : work->findChildren<QLineEdit*>())
                    if (editor->isVisible() && editor->parentWidget() &&
                        qobject_cast<QAbstractItemView*>(editor->parentWidget()->parentWidget()))
                        QTest::keyClick(editor, Qt::Key_Escape);
            run.main->mdiClose();
        }
    });
    EXPECT_EQ(run.main->activeWorkWindow(), nullptr) << monkey.recent();
    if (run.farm.isOpen()) {
        EXPECT_FALSE(std::filesystem::exists(run.farm.path + "-journal")) << run.farm.path;
    }
    monkey.answering([&] {
        if (run.main->isVisible()) run.main->close();
    });
    {
        ScriptedMessages quiet;
        CloseFarmFile(run.farm, quiet);
    }
    run.main.reset();

    // The example farm, and every other farm file the run left (a file dialog may have been
    // given a farm's name for a workbook or a PDF: that is no farm any more).
    expectSoundFile(run.farmPath);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(run.temp.dir())) {
        const std::string path = entry.path().string();
        if (entry.path().extension() != ".mdb" || path == run.farmPath) continue;
        char head[16] = {};
        std::ifstream(path, std::ios::binary).read(head, sizeof head);
        if (std::string(head, sizeof head) == std::string("SQLite format 3\0", 16)) expectSoundFile(path);
    }
    if (::testing::Test::HasFailure()) std::fprintf(stderr, "last events:\n%s", monkey.recent().c_str());
}

void runWindow(const char* window, unsigned long long ownSeed, const Base& base, bool altKeys = false) {
    const Config c = config();
    unsigned long long seed = c.seed.value_or(ownSeed);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(c.seconds);
    int runs = 0;
    do {
        runOnce(window, seed++, c, base, altKeys);
        ++runs;
    } while (std::chrono::steady_clock::now() < until && !::testing::Test::HasFailure());
    std::fprintf(stderr, "monkey %s: %d runs, %lld events\n", window, runs,
                 static_cast<long long>(runs) * c.events);
}

}  // namespace

TEST(Monkey, MainWindowAndPictureMenu) {
    runWindow(
        "main", 101,
        [](MonkeyRun& r, bool open) -> QWidget* {
            if (open) r.showMain();
            return r.main.get();
        },
        true);
}

TEST(Monkey, RationWindow) {
    runWindow("ration", 202, [](MonkeyRun& r, bool open) -> QWidget* {
        return r.work<frm_배합비_계산>(WorkWindowKind::Ration, open);
    });
}

TEST(Monkey, CompositionWindow) {
    runWindow("composition", 303, [](MonkeyRun& r, bool open) -> QWidget* {
        return r.work<frm_원료_등록>(WorkWindowKind::Ingredients, open);
    });
}

TEST(Monkey, FeedingStageWindow) {
    runWindow("stages", 404, [](MonkeyRun& r, bool open) -> QWidget* {
        return r.work<frm_사양단계_등록>(WorkWindowKind::FeedingStages, open);
    });
}

TEST(Monkey, SelectionWindow) {
    runWindow("selection", 505, [](MonkeyRun& r, bool open) {
        return r.openFrom(WorkWindowKind::Ration, &frm_배합비_계산::cmd원료_선택, open);
    });
}

TEST(Monkey, ImportWindow) {
    runWindow("import", 606, [](MonkeyRun& r, bool open) {
        return r.openFrom(WorkWindowKind::Ingredients, &frm_원료_등록::cmd가져오기, open);
    });
}

TEST(Monkey, ReportPreview) {
    // The ration report and the composition report by turns.
    runWindow("report", 707, [](MonkeyRun& r, bool open) {
        return r.reopened % 4 < 2 ? r.openFrom(WorkWindowKind::Ration, &frm_배합비_계산::cmd인쇄, open)
                                  : r.openFrom(WorkWindowKind::Ingredients, &frm_원료_등록::cmd인쇄, open);
    });
}
