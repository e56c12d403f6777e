// The composition import window: typed file name, the buttons clicked, the table filled
// and the farm replaced; the controls come back after a refusal. With
// RUVANTA_SCREENSHOT_DIR set, the window after an import is saved as import_window.png.
#include <SQLiteCpp/Statement.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "support/composition_books.h"
#include "ui/farmfile/frm_import.h"
#include "ui/shell/grid_view.h"
#include "ui_fixture.h"

using namespace ruvanta;
using namespace ruvanta::ui;
using namespace ruvanta::ui::test;

namespace {

// Each test starts with a newly made farm open in `farm`, and the messages logged while opening it
// are cleared, so the assertions count only what the import window itself reports.
struct ImportWindowTest : UiFixture {
    void SetUp() override {
        UiFixture::SetUp();
        ASSERT_TRUE(OpenFarmFile(farm, makeFarm("가져오기"), messages));
        messages.clear();
    }
    // Counts the rows of the farm's 원료명 table; the tests compare this count to tell whether an
    // import replaced the farm's ingredient list or left it alone.
    long long ingredients() {
        SQLite::Statement q(farm.db(), "SELECT count(*) FROM 원료명");
        q.executeStep();
        return q.getColumn(0).getInt64();
    }
};

}  // namespace

TEST_F(ImportWindowTest, TypedFileIsImportedIntoTheTableAndTheFarm) {
    // Forty generated rows, one of them given a much longer name in column 1, so the width fitted
    // to that column can be checked after the import.
    ruvanta::test::BookSheet sheet = ruvanta::test::generatedCompositionSheet(40);
    sheet.rows[3][1] = std::string("아주 긴 이름을 가진 배합 원료");
    const std::string book = temp.path("성분표.xlsx");
    ASSERT_TRUE(ruvanta::test::writeCompositionXlsx(book, {sheet}));

    frm_원료성분표_가져오기 window(farm, messages);
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("원료 가져오기(엑셀)"));
    // Before any import the grid holds only its fixed header row, whose column 3 caption spans two
    // lines.
    EXPECT_EQ(window.model.iGrid.rows(), 1);
    EXPECT_EQ(window.model.iGrid.text(0, 3), "건물\n%원물");

    window.txt자료파일->setText(QString::fromStdString(book));  // QTest types ASCII only
    messages.answers.push_back(Answer::Yes);                    // replace the farm's list
    // The answers are used in order, so this second one declines the library question that follows
    // a successful replacement.
    messages.answers.push_back(Answer::No);
    QTest::mouseClick(window.cmd가져오기, Qt::LeftButton);
    // Exactly two questions: first the warning that the whole list will be replaced, then the
    // offer to build a library.
    ASSERT_EQ(messages.texts().size(), 2u);
    EXPECT_EQ(
        messages.texts()[0].rfind("가져오기를 하면 농장의 원료 목록 전체가 이 엑셀 파일의 원료 40개로", 0),
        0u);
    EXPECT_EQ(messages.texts()[1], "원료 40개를 가져오기 하였습니다.\n원료 라이브러리를 생성할까요?");
    EXPECT_TRUE(window.model.replaced);
    EXPECT_EQ(ingredients(), 40);
    // The view's model excludes the fixed header row, so 40 imported rows plus one header row make
    // 41.
    EXPECT_EQ(window.iGrid->model()->rowCount() + window.model.iGrid.fixedRows(), 41);
    EXPECT_GT(window.model.iGrid.column(1).width, 1000);  // fitted to the long name
    EXPECT_EQ(window.model.iGrid.column(2).width, 800);
    // After the import finishes, the file box and both buttons are enabled again.
    for (QWidget* w :
         std::initializer_list<QWidget*>{window.txt자료파일, window.cmd찾아보기, window.cmd가져오기})
        EXPECT_TRUE(w->isEnabled());

    const QString shots = qEnvironmentVariable("RUVANTA_SCREENSHOT_DIR");
    if (!shots.isEmpty()) window.grab().save(shots + QStringLiteral("/import_window.png"));

    // Browse: the chosen path lands in the box; an empty box is refused.
    messages.clear();
    // The scripted file dialog hands back this path when the browse button asks for a file.
    messages.files.push_back(std::string("/tmp/다른.xls"));
    QTest::mouseClick(window.cmd찾아보기, Qt::LeftButton);
    EXPECT_EQ(window.txt자료파일->text(), QStringLiteral("/tmp/다른.xls"));
    ASSERT_EQ(messages.fileRequests.size(), 1u);
    EXPECT_EQ(messages.fileRequests[0].title, "원료성분표 자료 열기");
    window.txt자료파일->clear();
    // With the box emptied, the import is refused with this single message before any file is
    // read.
    QTest::mouseClick(window.cmd가져오기, Qt::LeftButton);
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"파일이름을 입력하십시오."});

    QTest::mouseClick(window.cmd닫기, Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(ImportWindowTest, ARefusedWorkbookShowsItsYellowRowsAndLeavesTheFarm) {
    ruvanta::test::BookSheet sheet = ruvanta::test::generatedCompositionSheet(5);
    // A category value the import does not accept; the refusal message quotes it in parentheses.
    sheet.rows[2][0] = std::string("조사 료");
    const std::string book = temp.path("틀림.xls");
    ASSERT_TRUE(ruvanta::test::writeCompositionXls(book, {sheet}));
    const long long before = ingredients();

    frm_원료성분표_가져오기 window(farm, messages);
    window.show();
    QApplication::processEvents();
    window.txt자료파일->setText(QString::fromStdString(book));
    // Return in the file box starts the import just as the import button does.
    QTest::keyClick(window.txt자료파일, Qt::Key_Return);
    EXPECT_EQ(messages.texts(),
              std::vector<std::string>{
                  "원료구분 (조사 료) 이 틀립니다.\n원료구분을 수정 후 다시 가져오기 하십시오."});
    // The cell holding the refused category is painted with clrRejected.
    EXPECT_EQ(window.model.iGrid.cell(3, 0).back, clrRejected);
    EXPECT_FALSE(window.model.replaced);
    EXPECT_EQ(ingredients(), before);
    // After a refusal the import button is usable again, so the user can correct the workbook and
    // retry.
    EXPECT_TRUE(window.cmd가져오기->isEnabled());
}

// Esc while an import asks its question (the import lets events through) does not close the
// window under the running import: it stays until the import is over.
TEST_F(ImportWindowTest, ACloseWhileImportingWaitsForTheImport) {
    const std::string book = temp.path("성분표.xlsx");
    ASSERT_TRUE(ruvanta::test::writeCompositionXlsx(book, {ruvanta::test::generatedCompositionSheet(5)}));
    // Each question of the import rejects the window first, as Esc pressed while a message box is
    // open would, and then answers from the script.
    struct ClosingMessages : ScriptedMessages {
        QDialog* window = nullptr;
        Answer ask(const std::string& text, Buttons buttons, Answer defaultAnswer, Icon icon,
                   const std::string& title) override {
            if (window) window->reject();
            return ScriptedMessages::ask(text, buttons, defaultAnswer, icon, title);
        }
    } closing;
    frm_원료성분표_가져오기 window(farm, closing);
    window.show();
    QApplication::processEvents();
    // Set only after show, so every reject lands on the visible window while the import is
    // running.
    closing.window = &window;
    window.txt자료파일->setText(QString::fromStdString(book));
    closing.answers = {Answer::Yes, Answer::No};
    QTest::mouseClick(window.cmd가져오기, Qt::LeftButton);
    EXPECT_EQ(closing.texts().size(), 2u);
    EXPECT_TRUE(window.model.replaced);
    // Both rejects arrived during the import, yet the window is still shown.
    EXPECT_TRUE(window.isVisible());
    // Cleared so that no later question rejects the window; the direct reject that follows then
    // closes it at once.
    closing.window = nullptr;
    window.reject();
    EXPECT_FALSE(window.isVisible());
}
