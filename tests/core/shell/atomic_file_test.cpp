// Replacing a file: the old one stays whole until the new one is complete, whatever fails
// on the way; only a regular file is ever replaced.
#include "shell/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/full_disk.h"
#include "support/temp_home.h"

namespace fs = std::filesystem;

namespace {

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::size_t entries(const std::string& folder) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST(ReplacingFile, AFailedWriteLeavesTheOldFileAndNoTemporaryFile) {
    ruvanta::test::TempFolder temp{"ruvanta-replace"};
    const std::string target = temp.path("보고서.pdf");
    std::ofstream(target) << "이전 내용";
    chmod(target.c_str(), 0640);

    // At every size the disk may fill up: before the first byte, inside, at the end.
    const std::string bytes(100000, 'x');
    for (rlim_t room : {rlim_t{0}, rlim_t{4096}, rlim_t{99999}}) {
        std::string error;
        const bool written = ruvanta::test::withFileSizeLimit(
            room, [&] { return ruvanta::replaceFileContents(target, bytes, error); });
        EXPECT_FALSE(written) << room;
        EXPECT_NE(error.find("파일이 허용된 크기를 넘습니다"), std::string::npos) << error;
        EXPECT_EQ(contents(target), "이전 내용");
        EXPECT_EQ(entries(temp.path("")), 1u);
    }

    std::string error;
    ASSERT_TRUE(ruvanta::replaceFileContents(target, bytes, error)) << error;
    EXPECT_EQ(contents(target), bytes);
    struct stat st {};
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);  // the replaced file's permissions stay
    EXPECT_EQ(entries(temp.path("")), 1u);
}

TEST(ReplacingFile, OnlyARegularFileIsReplaced) {
    ruvanta::test::TempFolder temp{"ruvanta-replace"};
    fs::create_directory(temp.path("폴더.pdf"));
    ASSERT_EQ(mkfifo(temp.path("파이프.pdf").c_str(), 0600), 0);
    for (const char* name : {"폴더.pdf", "파이프.pdf"}) {
        std::string error;
        EXPECT_FALSE(ruvanta::replaceFileContents(temp.path(name), "%PDF", error)) << name;
        EXPECT_EQ(error, "같은 이름으로 일반 파일이 아닌 것(폴더, 장치 등)이 있어 저장할 수 없습니다.");
    }
    EXPECT_TRUE(fs::is_directory(temp.path("폴더.pdf")));
    EXPECT_TRUE(fs::is_fifo(temp.path("파이프.pdf")));

    // A link stays a link; the file it points to gets the new content.
    std::ofstream(temp.path("실제.pdf")) << "old";
    fs::create_symlink(temp.path("실제.pdf"), temp.path("링크.pdf"));
    std::string error;
    ASSERT_TRUE(ruvanta::replaceFileContents(temp.path("링크.pdf"), "new", error)) << error;
    EXPECT_TRUE(fs::is_symlink(temp.path("링크.pdf")));
    EXPECT_EQ(contents(temp.path("실제.pdf")), "new");

    EXPECT_FALSE(ruvanta::replaceFileContents(temp.path("없는 폴더/a.pdf"), "x", error));
    EXPECT_NE(error.find("폴더가 없습니다"), std::string::npos) << error;
}

}  // namespace
