// Reading .xls files in a child process: whatever the child does (crash, hang, answer too
// much, answer garbage), the caller gets a message and goes on.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

#include "support/temp_home.h"
#include "support/xls_writer.h"
#include "workbooks/child_process.h"
#include "workbooks/read_workbook.h"
#include "workbooks/workbook.h"
#include "workbooks/xls_reader.h"

using namespace ruvanta::workbooks;

namespace {

// The message for a reader child that ended abnormally; it is compared in full for the two
// library-crashing files.
const std::string kCrashMessage =
    "엑셀 파일이 손상되었거나 형식이 올바르지 않습니다 (읽는 도중 멈추었습니다).";

// Beyond a crash, a non-zero exit counts as Crashed, a reply over the 4096 limit as TooLarge, and
// a child that closes its output but keeps running still times out.
TEST(ChildProcess, EveryWayTheProgramCanEndIsToldApart) {
    const struct {
        const char* what;
        const char* script;
        ChildOutcome outcome;
    } cases[] = {
        {"answers", "printf '네, 읽었습니다'", ChildOutcome::Finished},
        {"aborts", "kill -ABRT $$", ChildOutcome::Crashed},
        {"segfaults", "kill -SEGV $$", ChildOutcome::Crashed},
        {"exits", "printf x; exit 4", ChildOutcome::Crashed},
        {"hangs", "exec sleep 60", ChildOutcome::TimedOut},
        {"answers too much", "head -c 5000 /dev/zero", ChildOutcome::TooLarge},
        {"answers, then lingers", "printf x; exec >&-; exec sleep 60", ChildOutcome::TimedOut},
    };
    for (const auto& c : cases) {
        std::string reply;
        EXPECT_EQ(runProgram("/bin/sh", {"-c", c.script}, 4096, 500, reply), c.outcome) << c.what;
        if (c.outcome == ChildOutcome::Finished) {
            EXPECT_EQ(reply, "네, 읽었습니다");
        }
    }
    std::string reply;
    // A program that cannot be run is reported as NotStarted, not as Crashed.
    EXPECT_EQ(runProgram("/없는/프로그램", {}, 4096, 500, reply), ChildOutcome::NotStarted);
}

// The reader is a program of its own, found from the running executable (here: the test
// program in the build tree); it refuses limits that are not numbers.
TEST(ChildProcess, TheReaderProgramIsFoundFromTheRunningExecutable) {
    const std::string program = xlsReaderProgram();
    ASSERT_FALSE(program.empty());
    EXPECT_EQ(access(program.c_str(), X_OK), 0);

    ruvanta::test::TempFolder temp{"ruvanta-reader"};
    std::string reply;
    // The limit 5000 is used here instead of 500 as in the other runs, since the real reader
    // program is started.
    EXPECT_EQ(runProgram(program, {temp.path("없음.xls"), "10", "10", "1000", "1000", "10", "abc"}, 4096,
                         5000, reply),
              ChildOutcome::Crashed);  // refused with status 2
}

TEST(XlsInChild, FilesThatCrashTheLibraryEndInAMessageAndReadingGoesOn) {
    const std::string dir = std::string(RUVANTA_TEST_DATA_DIR) + "/workbooks/";
    std::string error;
    for (const char* file : {"sst_skip_crash.xls", "fuzzed_segv.xls"}) {
        // Cleared before each file, so a message left from the previous file cannot satisfy the
        // check.
        error.clear();
        EXPECT_FALSE(readWorkbook(dir + file, error));
        EXPECT_EQ(error, kCrashMessage) << file;
    }

    // The sanitizer build stops on this one; a plain build reads past FreeXL's buffer and
    // fails on the characters found there. A message either way.
    error.clear();
    EXPECT_FALSE(readWorkbook(dir + "dir_name_overread.xls", error));
    // Only the prefix is compared, because the text after it differs between builds.
    EXPECT_EQ(error.rfind("엑셀 파일이 손상되었거나 형식이 올바르지 않습니다", 0), 0u) << error;

    ruvanta::test::TempFolder temp{"ruvanta-child"};
    // A well-formed file still reads after the crashes, so a failed child does not stop later
    // reads.
    ASSERT_TRUE(ruvanta::test::writeXls(temp.path("good.xls"), {{"s", 0, {{2, 3, std::string("볏짚")}}}}));
    const auto book = readWorkbook(temp.path("good.xls"), error);
    ASSERT_TRUE(book) << error;
    EXPECT_EQ(book->sheets.at(0).text(2, 3), "볏짚");
}

// A workbook with every kind of cell, a hidden sheet and an empty one.
Workbook sampleBook() {
    Workbook book;
    Sheet a;
    a.name = "성분표";
    a.set(1, 1, {CellKind::Text, 0, "조사료"});
    a.set(1, 3, {CellKind::Number, 12.345, ""});
    a.set(2, 1, {CellKind::Boolean, 1, ""});
    a.set(2, 2, {CellKind::Error, 0, "#N/A"});
    // Row 10000 and column 256 are the farthest cell the decoder accepts; 10001 and 257 are
    // refused below.
    a.set(10000, 256, {CellKind::Number, -0.5, ""});
    Sheet hidden;
    hidden.name = "숨김";
    hidden.visible = false;
    Sheet empty;
    empty.name = "빈 시트";
    book.sheets = {a, hidden, empty};
    return book;
}

// Writes each sheet's name, hidden mark and every cell as row,col=kind/text, so equal dumps mean
// the decoded book kept all of these.
std::string dump(const Workbook& book) {
    std::string out;
    for (const auto& s : book.sheets) {
        out += s.name + (s.visible ? "" : " (숨김)") + ":";
        s.forEachCell([&](int r, int c, const CellValue& v) {
            out += " " + std::to_string(r) + "," + std::to_string(c) + "=" + std::to_string(int(v.kind)) +
                   "/" + s.text(r, c);
        });
        out += "\n";
    }
    return out;
}

TEST(XlsReply, RoundTripsAWorkbookAndAMessage) {
    std::optional<Workbook> book;
    std::string error;
    ASSERT_TRUE(decodeXlsReply(encodeXlsReply(sampleBook(), ""), {}, book, error));
    ASSERT_TRUE(book);
    EXPECT_EQ(dump(*book), dump(sampleBook()));

    // A reply without a book but with a message decodes successfully, and the message becomes the
    // error.
    ASSERT_TRUE(decodeXlsReply(encodeXlsReply(std::nullopt, "암호가 걸린 파일"), {}, book, error));
    EXPECT_FALSE(book);
    EXPECT_EQ(error, "암호가 걸린 파일");
}

TEST(XlsReply, ADamagedOrOversizedReplyIsRefused) {
    const std::string good = encodeXlsReply(sampleBook(), "");
    // Every cut short, at any byte.
    for (size_t n = 0; n < good.size(); ++n) {
        std::optional<Workbook> book;
        std::string error;
        ASSERT_FALSE(decodeXlsReply(std::string_view(good).substr(0, n), {}, book, error)) << n;
    }

    // Builds a one-sheet book with a single cell, optionally hidden, so that each case breaks
    // exactly one rule.
    auto withCell = [](int row, int col, CellValue v, bool visible = true) {
        Workbook b;
        b.sheets.emplace_back();
        b.sheets[0].visible = visible;
        b.sheets[0].set(row, col, std::move(v));
        return encodeXlsReply(b, "");
    };
    std::string badKind = withCell(1, 1, {CellKind::Number, 1, ""});
    badKind[4 + 1 + 1 + 4 + 4 + 1 + 4 + 8] = 9;  // the cell's kind byte
    std::string badMagic = good;
    badMagic[0] = 'X';
    const struct {
        const char* what;
        std::string reply;
    } cases[] = {
        {"trailing bytes", good + "x"},
        {"not a reply", badMagic},
        {"unknown cell kind", badKind},
        {"row beyond the window", withCell(10001, 1, {CellKind::Number, 1, ""})},
        {"column beyond IV", withCell(1, 257, {CellKind::Number, 1, ""})},
        {"number not finite", withCell(1, 1, {CellKind::Number, std::nan(""), ""})},
        {"boolean neither 0 nor 1", withCell(1, 1, {CellKind::Boolean, 2, ""})},
        {"text not UTF-8", withCell(1, 1, {CellKind::Text, 0, "\xED\xA0\x80"})},
        {"cells on a hidden sheet", withCell(1, 1, {CellKind::Number, 1, ""}, false)},
        {"empty message", encodeXlsReply(std::nullopt, "")},
    };
    for (const auto& c : cases) {
        std::optional<Workbook> book;
        std::string error;
        EXPECT_FALSE(decodeXlsReply(c.reply, {}, book, error)) << c.what;
        // A refused reply also leaves no book behind.
        EXPECT_FALSE(book) << c.what;
    }
}

}  // namespace
