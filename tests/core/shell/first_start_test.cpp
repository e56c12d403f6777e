// The very first start: the example farm is made and listed only when nothing is stored yet
// and no farm lies in the Data folder.
#include "shell/first_start.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "shell/recent_files.h"
#include "support/temp_home.h"

using namespace ruvanta;

namespace {

// Creates the file, or empties an existing one, and writes a single "x" into it, which is enough
// for every exists check below.
void touch(const std::filesystem::path& p) { std::ofstream(p) << "x"; }

}  // namespace

// Each case sets up the settings and the Data folder, checks isFirstStart, then runs
// prepareFirstStart with a maker that records each path it is asked for.
TEST(FirstStart, MakesAndListsTheExampleFarmOnlyOnTheVeryFirstStart) {
    struct Case {
        const char* what;
        bool settingsStored;
        const char* fileInData;  // nullptr: none
        bool first;              // isFirstStart
        bool makerSucceeds;
        bool wantMade;
    } cases[] = {
        {"a new user", false, nullptr, true, true, true},
        {"only the standard library in Data", false, "원료성분표.std", true, true, true},
        {"settings stored (an emptied recent list)", true, nullptr, false, true, false},
        {"a farm already in Data", false, "내 농장.mdb", false, true, false},
        {"the example farm cannot be made", false, nullptr, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempFolder data("ruvanta-first");
        MemorySettings settings;
        // All kRecentCount slots are written as empty strings, so the settings count as stored
        // although no path is listed; that case expects no first start.
        if (c.settingsStored)
            for (int i = 0; i < kRecentCount; ++i) settings.write(kRecentSection, std::to_string(i), "");
        // A .std library file in Data still allows a first start, while an .mdb farm file prevents
        // it.
        if (c.fileInData) touch(data.dir() / c.fileInData);
        EXPECT_EQ(isFirstStart(settings, data.dir().string()), c.first);

        std::vector<std::string> asked;
        const std::string made =
            prepareFirstStart(settings, data.dir().string(), [&](const std::string& path) {
                asked.push_back(path);
                // Because the maker always leaves a file behind, the exists check below shows that
                // a failed make leaves no example farm in Data.
                touch(path);  // a failing maker may leave a partial file behind
                return c.makerSucceeds;
            });
        const std::string expected = (data.dir() / "예제 농장.mdb").string();
        EXPECT_EQ(made, c.wantMade ? expected : "");
        EXPECT_EQ(std::filesystem::exists(expected), c.wantMade);
        // Recent slot "0" holds the new farm only when it was made; an attempt that failed lists
        // nothing.
        EXPECT_EQ(settings.text(kRecentSection, "0"), c.wantMade ? expected : "");
        // The maker is asked exactly once, with the full path, on a first start, even when it then
        // fails.
        EXPECT_EQ(asked, c.first ? std::vector<std::string>{expected} : std::vector<std::string>{});
    }
}

TEST(FirstStart, TheListedFarmIsWhatTheRecentListOpensFirst) {
    test::TempFolder data("ruvanta-first");
    MemorySettings settings;
    const std::string made = prepareFirstStart(settings, data.dir().string(), [](const std::string& path) {
        std::ofstream(path) << "x";
        return true;
    });
    ASSERT_FALSE(made.empty());
    RecentList list;
    // The list is loaded from the same settings with no file open.
    LoadList(list, settings, "");
    EXPECT_EQ(list.paths(), std::vector<std::string>{made});
    // The next start is no longer the first.
    EXPECT_FALSE(isFirstStart(settings, data.dir().string()));
}
