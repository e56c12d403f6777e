/*
 * Tests the group-name and ingredient-name entry dialogs against a farm opened with one group, by
 * typing text, clicking OK and reading the recorded message log. A refused entry must give exactly
 * one message and leave the dialog open with procOK false. An accepted entry closes the dialog
 * with no message and exposes the trimmed name. The ingredient dialog must ask for a category
 * before it looks at the name at all.
 */
#include "ui/shell/name_dialogs.h"

#include <SQLiteCpp/Statement.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "shell/name_entry.h"
#include "ui_fixture.h"

using namespace ruvanta;
using namespace ruvanta::ui;
using namespace ruvanta::ui::test;

namespace {

// Returns n copies of one Hangul syllable, three bytes each in UTF-8. The tests use 15 as the
// longest accepted name and 16 as one too long; both are under the line edit's 20-character limit,
// so setText keeps the whole string.
std::string syllables(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "한";
    return s;
}

struct NameDialogTest : UiFixture {
    void SetUp() override {
        UiFixture::SetUp();
        // The single group "비육우 A" is the name the duplicate check is tested against.
        const std::string path = makeFarm("이름", {{.name = "비육우 A"}});
        ASSERT_TRUE(OpenFarmFile(farm, path, messages));
        // Clears whatever opening the file reported, because every test asserts an exact message
        // count.
        messages.clear();
    }
    std::string anyIngredient() {
        SQLite::Statement q(farm.db(), "SELECT 원료명 FROM 원료명 LIMIT 1");
        // Gives an empty string when the table has no rows; callers assert non-empty before
        // relying on it.
        return q.executeStep() ? q.getColumn(0).getString() : std::string();
    }
};

}  // namespace

TEST_F(NameDialogTest, GroupDialogRefusesEmptyTooLongAndTakenNamesAndAcceptsFifteenSyllables) {
    frm_축군_입력 dialog(farm, messages);
    dialog.setWindowTitle(QStringLiteral("축군 추가"));
    dialog.show();
    QApplication::processEvents();
    EXPECT_EQ(dialog.txt축군명->maxLength(), 20);
    EXPECT_FALSE(dialog.procOK);

    struct Step {
        std::string typed, message;
    } refused[] = {
        {"   ", "축군명을 입력하여야 합니다."},
        {syllables(16), "축군명의 길이가 너무 깁니다."},
        {"비육우 a", "축군명이 중복됩니다.\n다른 이름을 사용하세요."},
    };
    // The log is cleared before each attempt, so it must hold that one warning and nothing left
    // over from the previous step.
    for (const auto& step : refused) {
        messages.clear();
        dialog.txt축군명->setText(QString::fromStdString(step.typed));
        QTest::mouseClick(dialog.cmdOk, Qt::LeftButton);
        ASSERT_EQ(messages.log.size(), 1u) << step.typed;
        EXPECT_EQ(messages.log[0].text, step.message);
        EXPECT_EQ(messages.log[0].icon, Icon::Warning);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(dialog.procOK);
    }

    messages.clear();
    // Surrounding spaces are stripped before the length check: 17 characters with the spaces are
    // accepted, and str축군명 holds only the 15 syllables.
    dialog.txt축군명->setText(QString::fromStdString(" " + syllables(15) + " "));
    QTest::mouseClick(dialog.cmdOk, Qt::LeftButton);
    EXPECT_TRUE(messages.log.empty());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(dialog.procOK);
    EXPECT_EQ(dialog.str축군명, syllables(15));
}

TEST_F(NameDialogTest, GroupDialogShowsTheCurrentNameAndEscapeCancels) {
    frm_축군_입력 dialog(farm, messages);
    // A name set before show fills the line edit. OK with that unchanged name is accepted, so the
    // duplicate check does not count the group's own name.
    dialog.str축군명 = "비육우 A";
    dialog.show();
    QApplication::processEvents();
    EXPECT_EQ(dialog.txt축군명->text(), "비육우 A");
    QTest::mouseClick(dialog.cmdOk, Qt::LeftButton);  // its own name passes
    EXPECT_TRUE(dialog.procOK);

    frm_축군_입력 other(farm, messages);
    other.show();
    QApplication::processEvents();
    // Escape closes the dialog as a cancel, leaving procOK false.
    QTest::keyClick(&other, Qt::Key_Escape);
    EXPECT_FALSE(other.isVisible());
    EXPECT_FALSE(other.procOK);
}

TEST_F(NameDialogTest, IngredientDialogChecksCategoryFirstThenTheName) {
    const std::string taken = anyIngredient();
    ASSERT_FALSE(taken.empty());
    frm_원료_입력 dialog(farm, messages);
    dialog.setWindowTitle(QStringLiteral("원료 추가"));
    // A category missing from the list leaves the combo with no selection (index -1). The first OK
    // then reports the category, even though the name is also empty.
    dialog.str원료구분 = "없는 구분";
    dialog.show();
    QApplication::processEvents();
    EXPECT_GT(dialog.cmb원료구분->count(), 0);
    EXPECT_EQ(dialog.cmb원료구분->currentIndex(), -1);

    QTest::mouseClick(dialog.cmdOk, Qt::LeftButton);
    ASSERT_EQ(messages.log.size(), 1u);
    EXPECT_EQ(messages.log[0].text, "원료구분을 선택하십시오.");

    // Once a category is chosen, only name errors remain. The empty name here is "", where the
    // group test used spaces.
    dialog.cmb원료구분->setCurrentIndex(0);
    struct Step {
        std::string typed, message;
    } refused[] = {
        {"", "원료명을 입력하여야 합니다."},
        {syllables(16), "원료명의 길이가 너무 깁니다."},
        {taken, "원료명이 중복됩니다.\n다른 이름을 사용하세요."},
    };
    for (const auto& step : refused) {
        messages.clear();
        dialog.txt원료명->setText(QString::fromStdString(step.typed));
        QTest::mouseClick(dialog.cmdOk, Qt::LeftButton);
        ASSERT_EQ(messages.log.size(), 1u) << step.typed;
        EXPECT_EQ(messages.log[0].text, step.message);
        EXPECT_TRUE(dialog.isVisible());
    }

    messages.clear();
    dialog.txt원료명->setText(QString::fromStdString(syllables(15)));
    QTest::mouseClick(dialog.cmdOk, Qt::LeftButton);
    EXPECT_TRUE(messages.log.empty());
    EXPECT_TRUE(dialog.procOK);
    EXPECT_EQ(dialog.name(), syllables(15));
    // category() reports the text of the chosen combo item.
    EXPECT_EQ(dialog.category(), dialog.cmb원료구분->itemText(0).toStdString());
}

TEST_F(NameDialogTest, IngredientDialogPreselectsTheCategoryAndSelectsTheName) {
    SQLite::Statement q(farm.db(), "SELECT 원료명, 원료구분 FROM 원료명 LIMIT 1");
    ASSERT_TRUE(q.executeStep());
    frm_원료_입력 dialog(farm, messages);
    dialog.str원료명 = q.getColumn(0).getString();
    dialog.str원료구분 = q.getColumn(1).getString();
    dialog.show();
    QApplication::processEvents();
    EXPECT_EQ(dialog.cmb원료구분->currentText().toStdString(), dialog.str원료구분);
    // An existing name arrives fully selected, so typing replaces it.
    EXPECT_EQ(dialog.txt원료명->selectedText().toStdString(), dialog.str원료명);
}
