// A new user's very first start opens the example farm; later starts follow the recent list.
#include "shell/first_start.h"

#include <SQLiteCpp/Statement.h>

#include <QApplication>
#include <QComboBox>
#include <filesystem>
#include <memory>

#include "shell/main_window_model.h"
#include "ui/shell/frm_main.h"
#include "ui/shell/frm_menu.h"
#include "ui/shell/program.h"
#include "ui_fixture.h"

using namespace ruvanta;
using namespace ruvanta::ui;
using namespace ruvanta::ui::test;

namespace {

struct FirstStartTest : UiFixture {
    // The start-up as the program runs it, up to the shown main window.
    std::unique_ptr<frm_Main> startProgram() {
        prepareUserFolder(*settings);
        auto main = std::make_unique<frm_Main>(farm, messages, *settings);
        main->show();
        QApplication::processEvents();
        return main;
    }
};

}  // namespace

TEST_F(FirstStartTest, TheVeryFirstStartOpensTheExampleFarmAndLaterStartsFollowTheList) {
    ASSERT_TRUE(settings->empty());
    const std::string example = dataFolder() + "/" + kExampleFarmFileName;
    {
        auto main = startProgram();
        ASSERT_EQ(farm.path, example) << messages.lastText();
        EXPECT_EQ(main->windowTitle().toStdString(), "Ruvanta(" + example + ")");
        EXPECT_EQ(main->pictureMenu()->cmb자료파일->currentText().toStdString(), example);
        {
            // The example groups are in it.
            SQLite::Statement groups(farm.db(), "select count(*) from 축군명");
            ASSERT_TRUE(groups.executeStep());
            EXPECT_GE(groups.getColumn(0).getInt(), 1);
        }
        main->close();
    }
    EXPECT_FALSE(farm.isOpen());
    EXPECT_EQ(settings->text(kRecentSection, "0"), example);

    // The user removes the example farm: the next start opens nothing and makes no new one.
    std::filesystem::remove(example);
    {
        auto main = startProgram();
        EXPECT_FALSE(farm.isOpen());
        EXPECT_FALSE(std::filesystem::exists(example));
        EXPECT_EQ(main->windowTitle().toStdString(), std::string("Ruvanta") + kNoFileOpenCaption);
        main->close();
    }
}

TEST_F(FirstStartTest, AFarmAlreadyInTheDataFolderMeansNoExample) {
    makeFarm("우리 농장");
    auto main = startProgram();
    EXPECT_FALSE(farm.isOpen());
    EXPECT_FALSE(std::filesystem::exists(dataFolder() + "/" + kExampleFarmFileName));
    main->close();
}
