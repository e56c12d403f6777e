/*
 * Checks the group-name and ingredient-name entry dialogs against an in-memory farm. Each case
 * sets the current name, types text and confirms with a lookup built from the farm. It then checks
 * the returned focus target, procOK, the warnings logged in ScriptedMessages and the beeps.
 */
#include "shell/name_entry.h"

#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>

#include "farmfile/name_lookup.h"
#include "shell/numbers.h"
#include "shell/scripted_messages.h"

using namespace ruvanta;

namespace {

// An in-memory farm with the name tables the dialogs consult.
struct NameFixture : ::testing::Test {
    FarmDb farm;
    ScriptedMessages messages;

    // The NOCASE primary keys make "herd a" and "CORN" count as taken, and 표시순서 gives a display
    // order unlike the insertion order, which the category test relies on.
    void SetUp() override {
        farm.path = ":memory:";
        farm.connection = std::make_unique<SQLite::Database>(":memory:", SQLite::OPEN_READWRITE);
        farm.db().exec(
            "CREATE TABLE 원료구분 (원료구분 TEXT COLLATE NOCASE PRIMARY KEY, 표시순서 INTEGER);"
            "INSERT INTO 원료구분 VALUES ('조사료', 2), ('농후사료', 1), ('보충사료', 3);"
            "CREATE TABLE 원료명 (원료명 TEXT COLLATE NOCASE PRIMARY KEY, 원료구분 TEXT);"
            "INSERT INTO 원료명 VALUES ('Corn', '농후사료'), ('볏짚', '조사료');"
            "CREATE TABLE 축군명 (축군명 TEXT COLLATE NOCASE PRIMARY KEY);"
            "INSERT INTO 축군명 VALUES ('비육우 1'), ('Herd A');");
    }
    // Repeats one Hangul syllable n times; the 15 and 16 syllable cases bracket the length limit,
    // while 20 ASCII letters still pass, so the limit is not a plain count of characters.
    static std::string syllables(int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += "가";
        return s;
    }
};

}  // namespace

TEST_F(NameFixture, GroupNameChecks) {
    struct Case {
        std::string current, typed;
        NameEntryResult want;
        std::string message;  // empty: none
        // Only the empty and too-long cases expect a beep; a taken name warns without one.
        bool beep;
    } cases[] = {
        {"", "   ", NameEntryResult::FocusName, kGroupNameEmpty, true},
        {"", syllables(16), NameEntryResult::FocusName, kGroupNameTooLong, true},
        {"", syllables(15), NameEntryResult::Accepted, "", false},
        {"", std::string(20, 'x'), NameEntryResult::Accepted, "", false},
        {"", "herd a", NameEntryResult::FocusName, kGroupNameTaken, false},
        {"", " 비육우 1 ", NameEntryResult::FocusName, kGroupNameTaken, false},
        {"Herd A", "Herd A", NameEntryResult::Accepted, "", false},  // own name
        {"Herd A", "  새 축군 ", NameEntryResult::Accepted, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        messages.clear();
        GroupNameEntry entry;
        entry.str축군명 = c.current;
        // load and activate put the current name into text, checked next, before the typed text
        // replaces it.
        entry.load();
        entry.activate();
        EXPECT_EQ(entry.text, c.current);
        entry.text = c.typed;
        // " 비육우 1 " being taken shows the text is trimmed before the lookup, and the ("Herd A",
        // "Herd A") case shows the own name is not counted as taken.
        EXPECT_EQ(entry.confirm(messages, groupNameTaken(farm)), c.want);
        EXPECT_EQ(entry.procOK, c.want == NameEntryResult::Accepted);
        if (c.message.empty()) {
            EXPECT_TRUE(messages.log.empty());
        } else {
            ASSERT_EQ(messages.log.size(), 1u);
            EXPECT_EQ(messages.log[0].text, c.message);
            EXPECT_EQ(messages.log[0].icon, Icon::Warning);
        }
        EXPECT_EQ(messages.beeps, c.beep ? 1 : 0);
        if (c.want == NameEntryResult::Accepted) {
            // On acceptance the stored name is the trimmed text, e.g. "  새 축군 " becomes "새 축군".
            EXPECT_EQ(entry.str축군명, trim(c.typed));
        }
    }
}

TEST_F(NameFixture, OwnNamePassesWithoutQueryingTheDatabase) {
    GroupNameEntry entry;
    entry.str축군명 = "Herd A";
    entry.text = "Herd A";
    // With 축군명 dropped any lookup query would fail, so acceptance shows the unchanged own name
    // passes before the lookup is consulted.
    farm.db().exec("DROP TABLE 축군명");
    EXPECT_EQ(entry.confirm(messages, groupNameTaken(farm)), NameEntryResult::Accepted);
}

TEST_F(NameFixture, IngredientCategoriesInDisplayOrderWithPreselection) {
    IngredientNameEntry entry;
    entry.str원료명 = "볏짚";
    entry.str원료구분 = "조사료";
    // Categories come back in 표시순서 order 1, 2, 3, so 조사료 sits at index 1 and is preselected.
    EXPECT_TRUE(entry.activate(ingredientCategories(farm, messages)));  // a name: focus and select it
    EXPECT_EQ(entry.categories, (std::vector<std::string>{"농후사료", "조사료", "보충사료"}));
    EXPECT_EQ(entry.selected, 1);

    IngredientNameEntry unknown;
    unknown.str원료구분 = "없는구분";
    // A category absent from the table leaves selected at -1, and with no current name activate
    // returns false.
    EXPECT_FALSE(unknown.activate(ingredientCategories(farm, messages)));
    EXPECT_EQ(unknown.selected, -1);
}

TEST_F(NameFixture, IngredientNameChecks) {
    struct Case {
        int category;
        std::string current, typed;
        NameEntryResult want;
        std::string message;
    } cases[] = {
        {-1, "", "", NameEntryResult::FocusCategory, kCategoryMissing},  // category first
        {0, "", " ", NameEntryResult::FocusName, kIngredientNameEmpty},
        {0, "", syllables(16), NameEntryResult::FocusName, kIngredientNameTooLong},
        {0, "", syllables(15), NameEntryResult::Accepted, ""},
        {0, "", "CORN", NameEntryResult::FocusName, kIngredientNameTaken},
        {0, "볏짚", "볏짚", NameEntryResult::Accepted, ""},
        {2, "볏짚", " 옥수수 ", NameEntryResult::Accepted, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        messages.clear();
        IngredientNameEntry entry;
        entry.str원료명 = c.current;
        entry.activate(ingredientCategories(farm, messages));
        // selected is overwritten after activate so each case picks its own category; -1 is none,
        // which is reported before any name check.
        entry.selected = c.category;
        entry.text = c.typed;
        EXPECT_EQ(entry.confirm(messages, ingredientNameTaken(farm)), c.want);
        if (c.message.empty()) {
            EXPECT_TRUE(messages.log.empty());
            EXPECT_TRUE(entry.procOK);
            EXPECT_EQ(entry.name(), trim(c.typed));
            EXPECT_EQ(entry.category(), entry.categories[static_cast<size_t>(c.category)]);
            // Unlike the group dialog, acceptance leaves str원료명 as it was; the new name is read
            // through name().
            EXPECT_EQ(entry.str원료명, c.current);
        } else {
            ASSERT_EQ(messages.log.size(), 1u);
            EXPECT_EQ(messages.log[0].text, c.message);
        }
    }
}
