// The pictures of the manual: every picture the page shows is in docs/manual/, and is built
// into the program (the manual's resource file), so that F1 shows it as the installed manual
// does.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "docs_support.h"

using namespace ruvanta::docs_test;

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
        EXPECT_TRUE(listed) << name << " is not in src/ui/shell/manual.qrc";
    }
    EXPECT_GE(count, 12);
}
