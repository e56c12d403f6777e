/*
 * Checks the recent-files list kept in settings. LoadList fills the fixed set of menu entries from
 * the stored slots and checks the open file. SaveList puts the saved file first, collapses
 * repeats, drops files no longer present and writes every slot back. The fixture pairs an
 * in-memory settings store with a set of paths that the exists callback treats as present. The
 * last tests cover the main window caption, the file menu state and the picture menu built from
 * the list.
 */
#include "shell/recent_files.h"

#include <gtest/gtest.h>

#include <set>

#include "shell/main_window_model.h"

using namespace ruvanta;

namespace {

struct RecentFixture : ::testing::Test {
    MemorySettings store;
    std::set<std::string> onDisk;
    // A path is reported present only while it is in onDisk, so a test removes a file by erasing
    // it.
    FileExistsTest exists = [this](const std::string& p) { return onDisk.count(p) > 0; };
    RecentList list;

    // Writes slot i for each path and marks each non-empty path as present; an empty string leaves
    // a gap.
    void storeList(const std::vector<std::string>& paths) {
        for (size_t i = 0; i < paths.size(); ++i) {
            store.write(kRecentSection, std::to_string(i), paths[i]);
            if (!paths[i].empty()) onDisk.insert(paths[i]);
        }
    }
    // Reads back all kRecentCount slots, with empty text for unwritten ones; the ten-element
    // expectations below rely on that count.
    std::vector<std::string> stored() const {
        std::vector<std::string> out;
        for (int i = 0; i < kRecentCount; ++i) out.push_back(store.text(kRecentSection, std::to_string(i)));
        return out;
    }
    static std::string f(int i) { return "/farms/f" + std::to_string(i) + ".mdb"; }
};

}  // namespace

// The gap at slot 2 keeps its position as an invisible entry; paths() lists only the visible ones,
// and the entry equal to the open file is checked.
TEST_F(RecentFixture, LoadShowsExistingEntriesAndChecksTheOpenFile) {
    storeList({f(0), f(1), "", f(3)});
    LoadList(list, store, f(1), exists);
    EXPECT_TRUE(list.separatorVisible);
    EXPECT_EQ(list.paths(), (std::vector<std::string>{f(0), f(1), f(3)}));
    EXPECT_FALSE(list.entries[0].checked);
    EXPECT_TRUE(list.entries[1].checked);
    EXPECT_FALSE(list.entries[2].visible);
    EXPECT_TRUE(list.entries[3].visible);
}

TEST_F(RecentFixture, EmptyStoreHidesTheSeparator) {
    LoadList(list, store, "", exists);
    EXPECT_FALSE(list.separatorVisible);
    for (const auto& e : list.entries) EXPECT_FALSE(e.visible);
}

// f(3) moves to slot 0, the three entries before it shift down one, and those after it stay in
// place.
TEST_F(RecentFixture, OpeningEntryThreeMovesItToTheFront) {
    storeList({f(0), f(1), f(2), f(3), f(4), f(5)});
    LoadList(list, store, "", exists);
    SaveList(list, store, f(3), exists);
    EXPECT_EQ(stored(), (std::vector<std::string>{f(3), f(0), f(1), f(2), f(4), f(5), "", "", "", ""}));
    EXPECT_TRUE(list.entries[0].checked);
}

// In a full list of ten, the new file goes first, f(9) falls out, and f(8) becomes last.
TEST_F(RecentFixture, EleventhFilePushesTheOldestOut) {
    std::vector<std::string> ten;
    for (int i = 0; i < 10; ++i) ten.push_back(f(i));
    storeList(ten);
    LoadList(list, store, "", exists);
    onDisk.insert(f(10));
    SaveList(list, store, f(10), exists);
    auto s = stored();
    EXPECT_EQ(s.front(), f(10));
    EXPECT_EQ(s.back(), f(8));
    EXPECT_EQ(std::count(s.begin(), s.end(), f(9)), 0);
}

// Load hides the missing f(1) but still shows the repeated f(0); the save then keeps f(0) only at
// its first position.
TEST_F(RecentFixture, RepeatsCollapseAndMissingFilesDropAtTheNextSave) {
    storeList({f(0), f(1), f(0), f(2)});
    onDisk.erase(f(1));
    LoadList(list, store, "", exists);
    EXPECT_EQ(list.paths(), (std::vector<std::string>{f(0), f(0), f(2)}));
    SaveList(list, store, "", exists);
    EXPECT_EQ(stored(), (std::vector<std::string>{f(0), f(2), "", "", "", "", "", "", "", ""}));
}

// Saving with no file open keeps the order and clears the check mark.
TEST_F(RecentFixture, ClosingKeepsTheOrderWithNothingChecked) {
    storeList({f(0), f(1)});
    LoadList(list, store, f(0), exists);
    SaveList(list, store, "", exists);
    EXPECT_EQ(list.paths(), (std::vector<std::string>{f(0), f(1)}));
    EXPECT_FALSE(list.entries[0].checked);
}

TEST(MainWindowModel, CaptionAndMenuStateFollowTheOpenFile) {
    EXPECT_EQ(mainCaption(""), "Ruvanta(열린 농장 자료파일 없음)");
    EXPECT_EQ(mainCaption("/d/a.mdb"), "Ruvanta(/d/a.mdb)");
    EXPECT_FALSE(fileMenuState("").ration);
    EXPECT_TRUE(fileMenuState("/d/a.mdb").saveAs);
}

// Items are the captions that are set, with gaps skipped. selected is the checked entry's index
// within items, or -1 when none is checked. openFirst holds only when nothing is checked, the list
// is not empty and no file was just closed.
TEST(MainWindowModel, PictureMenuOpensTheFirstEntryUnlessAFileWasJustClosed) {
    RecentList list;
    list.entries[0].caption = "/a.mdb";
    list.entries[2].caption = "/b.mdb";
    auto menu = pictureMenuList(list, false);
    EXPECT_EQ(menu.items, (std::vector<std::string>{"/a.mdb", "/b.mdb"}));
    EXPECT_EQ(menu.selected, -1);
    EXPECT_TRUE(menu.openFirst);
    EXPECT_FALSE(pictureMenuList(list, true).openFirst);
    list.entries[2].checked = true;
    menu = pictureMenuList(list, false);
    EXPECT_EQ(menu.selected, 1);
    EXPECT_FALSE(menu.openFirst);
    EXPECT_FALSE(pictureMenuList(RecentList{}, false).openFirst);
}
