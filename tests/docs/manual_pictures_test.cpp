// The pictures of the manual: every picture the page shows is in docs/manual/, and is built
// into the program (the manual's resource file), so that F1 shows it as the installed manual
// does.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "docs_support.h"

using namespace ruvanta::docs_test;

namespace {

// Pictures of the manual that the resource file does not list yet; the lines to add to it are
// written up for the maintainers. Remove a name when the resource file lists it.
const std::set<std::string> kNotYetInResources = {
    "picture_menu.png",  "about.png",          "stage_window.png",  "composition_window.png",
    "import_window.png", "report_preview.png", "printer_setup.png",
};

}  // namespace

TEST(ManualPictures, EveryPictureIsThereAndBuiltIn) {
    const std::string html = readFile(sourcePath("docs/manual/index.html"));
    const std::string qrc = readFile(sourcePath("src/ui/shell/manual.qrc"));
    static const std::regex img(R"re(<img src="([^"]+)")re");
    int count = 0;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), img); it != std::sregex_iterator(); ++it) {
        const std::string name = (*it)[1];
        ++count;
        EXPECT_TRUE(std::filesystem::exists(sourcePath("docs/manual/" + name))) << name;
        const bool listed = qrc.find("alias=\"" + name + "\"") != std::string::npos;
        if (kNotYetInResources.count(name))
            EXPECT_FALSE(listed) << name << " is built in now: remove it from kNotYetInResources";
        else
            EXPECT_TRUE(listed) << name << " is not in src/ui/shell/manual.qrc";
    }
    EXPECT_GE(count, 12);
}
