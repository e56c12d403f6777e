// The feeding stage window's model on a real farm file: the kinds offered, a kind's
// stages, add, edit, delete, save, the kind change and the close question.
#include <SQLiteCpp/Statement.h>
#include <gtest/gtest.h>

#include <optional>

#include "animals/stage_window_model.h"
#include "farmfile/farm_file.h"
#include "shell/scripted_messages.h"
#include "support/temp_home.h"

using namespace ruvanta;
using namespace ruvanta::test;

namespace {

class StageWindow : public ::testing::Test {
protected:
    void SetUp() override {
        home.installLibrary();
        path = home.path("farm.mdb");
        ASSERT_TRUE(CreateFarmFile(farm, path, msgs));
        msgs.clear();
    }
    void TearDown() override {
        model.reset();
        farm.connection.reset();
        farm.path.clear();
    }
    StageWindowModel& open() {
        model = std::make_unique<StageWindowModel>(farm, msgs);
        model->open();
        return *model;
    }
    std::vector<std::string> column(int col) const {
        std::vector<std::string> out;
        for (int r = kStageFirstRow; r < model->eGrid.rows(); ++r) out.push_back(model->eGrid.text(r, col));
        return out;
    }
    std::vector<std::string> stored(int kind) {
        SQLite::Statement q(
            farm.db(),
            "select 사양단계 || ':' || 개시월령 || '-' || 종료월령 || ':' || 표시순서 from 사양단계 "
            "where 축종 = ? order by 표시순서, 사양단계");
        q.bind(1, kind);
        std::vector<std::string> out;
        while (q.executeStep()) out.push_back(q.getColumn(0).getString());
        return out;
    }
    bool edit(int row, int col, const std::string& typed) {
        if (!model->startEdit(row, col)) return false;
        std::string text = typed;
        return model->editCell(row, col, text);
    }
    void reopen() {
        model.reset();
        farm.connection.reset();
        farm.path.clear();
        ASSERT_TRUE(OpenFarmFile(farm, path, msgs));
    }

    TempHome home{"ruvanta-stage"};
    std::string path;
    FarmDb farm;
    ScriptedMessages msgs;
    std::unique_ptr<StageWindowModel> model;
};

TEST_F(StageWindow, OffersThreeKindsAndShowsTheFirstKindsStagesInOrder) {
    StageWindowModel& m = open();
    EXPECT_EQ(m.kindNames(),
              (std::vector<std::string>{"숫소 육성 및 비육", "거세우 육성 및 비육", "암소 육성"}));
    EXPECT_EQ(m.cur축종, 1);
    EXPECT_EQ(m.prevKindName, "숫소 육성 및 비육");
    EXPECT_EQ(column(scol::사양단계),
              (std::vector<std::string>{"육성기", "비육 전기", "비육 중기", "비육 후기"}));
    EXPECT_EQ(column(scol::순서), (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_EQ(column(scol::축종), std::vector<std::string>(4, "숫소 육성 및 비육"));
    EXPECT_EQ(m.eGrid.text(0, scol::개시체중), "개시체중");
    EXPECT_EQ(m.eGrid.column(scol::개시체중).pattern, "#0.0");
    EXPECT_EQ(m.eGrid.column(scol::사양단계).maxLength, 20);
    EXPECT_EQ(m.eGrid.column(scol::순서).align, Align::Center);
    EXPECT_EQ(m.eGrid.row(), 1);
    EXPECT_EQ(m.eGrid.col(), scol::사양단계);
    EXPECT_TRUE(m.inTransaction());
    EXPECT_FALSE(m.saveEnabled());
    EXPECT_TRUE(m.check빈칸());
    EXPECT_TRUE(msgs.log.empty());
}

TEST_F(StageWindow, AddNameAndSave) {
    open();
    model->cmd추가_Click();
    EXPECT_EQ(model->eGrid.rows(), 6);
    EXPECT_EQ(model->eGrid.text(5, scol::순서), "5");
    EXPECT_EQ(model->eGrid.row(), 5);
    EXPECT_EQ(model->eGrid.col(), scol::사양단계);
    EXPECT_TRUE(model->saveEnabled());
    EXPECT_EQ(stored(1).back(), ":0-0:5");
    // A second add before the first has a name is refused and its row removed.
    model->cmd추가_Click();
    EXPECT_EQ(msgs.texts(), std::vector<std::string>{kMsgStageNameFirst});
    EXPECT_EQ(msgs.log[0].icon, Icon::Error);
    EXPECT_EQ(model->eGrid.rows(), 6);
    // Saving waits for every cell of the new row, although its record holds zeros.
    EXPECT_FALSE(model->cmd저장_Click());
    EXPECT_EQ(msgs.lastText(), kMsgStageBlankCells);
    EXPECT_TRUE(edit(5, scol::사양단계, " 출하기 "));
    EXPECT_EQ(model->eGrid.text(5, scol::사양단계), "출하기");
    for (int col : {scol::개시월령, scol::종료월령, scol::개시체중, scol::종료체중}) {
        EXPECT_FALSE(model->cmd저장_Click());
        EXPECT_TRUE(edit(5, col, col == scol::개시월령 ? "30" : col == scol::종료월령 ? "32" : "700.5"));
    }
    EXPECT_TRUE(model->cmd저장_Click());
    EXPECT_FALSE(model->saveEnabled());
    EXPECT_TRUE(model->inTransaction());  // the next one begins with the reload
    reopen();
    EXPECT_EQ(stored(1).back(), "출하기:30-32:5");
}

TEST_F(StageWindow, EditRefusals) {
    open();
    // Another stage's name of the same kind: refused, the editor stays open.
    EXPECT_FALSE(edit(1, scol::사양단계, "비육 후기"));
    EXPECT_EQ(msgs.lastText(), kMsgStageTaken);
    EXPECT_EQ(msgs.log.back().icon, Icon::Warning);
    EXPECT_EQ(model->eGrid.text(1, scol::사양단계), "육성기");
    // A name of another kind's stage is fine.
    EXPECT_TRUE(edit(1, scol::사양단계, "송아지"));
    // Text or a fraction in a whole-number column.
    msgs.clear();
    EXPECT_FALSE(edit(2, scol::개시월령, "abc"));
    EXPECT_FALSE(edit(2, scol::종료월령, "12.5"));
    EXPECT_EQ(msgs.texts(), (std::vector<std::string>{"개시월령에는 알맞은 숫자를 입력하여야 합니다.",
                                                      "종료월령에는 알맞은 숫자를 입력하여야 합니다."}));
    EXPECT_TRUE(edit(2, scol::개시체중, "250.5"));
    // Unchanged text writes nothing; column 0 is not editable.
    const int beeps = msgs.beeps;
    EXPECT_FALSE(model->startEdit(2, scol::축종));
    EXPECT_EQ(msgs.beeps, beeps + 1);
}

TEST_F(StageWindow, DeleteAsksWithNoAsDefault) {
    open();
    model->eGrid.setCursor(2, scol::사양단계);
    model->cmd삭제_Click();  // the default answer: No
    EXPECT_EQ(msgs.log.back().text, "선택한 사양단계(비육 전기)를 삭제할까요?");
    EXPECT_EQ(msgs.log.back().defaultAnswer, Answer::No);
    EXPECT_EQ(msgs.log.back().icon, Icon::None);
    EXPECT_EQ(model->dataRows(), 4);
    msgs.answers = {Answer::Yes};
    model->cmd삭제_Click();
    EXPECT_EQ(column(scol::사양단계), (std::vector<std::string>{"육성기", "비육 중기", "비육 후기"}));
    EXPECT_EQ(stored(1).size(), 3u);
    EXPECT_TRUE(model->saveEnabled());
    // No at the close question brings back every change, the deletion included.
    msgs.answers = {Answer::No};
    EXPECT_TRUE(model->queryClose(CloseReason::User));
    EXPECT_EQ(stored(1).size(), 4u);
}

TEST_F(StageWindow, KindChangeAsksAboutUnsavedChanges) {
    open();
    ASSERT_TRUE(edit(1, scol::순서, "9"));
    // Cancel: the selector goes back.
    msgs.answers = {Answer::Cancel};
    EXPECT_FALSE(model->selectKind(1));
    EXPECT_EQ(model->cur축종, 1);
    EXPECT_EQ(msgs.log.back().icon, Icon::None);
    // Yes with an empty cell: refused with the message.
    model->cmd추가_Click();
    msgs.answers = {Answer::Yes};
    EXPECT_FALSE(model->selectKind(1));
    EXPECT_EQ(msgs.lastText(), kMsgStageBlankCells);
    // No: discarded, the other kind shown.
    msgs.answers = {Answer::No};
    EXPECT_TRUE(model->selectKind(1));
    EXPECT_EQ(model->cur축종, 2);
    EXPECT_EQ(model->prevKindName, "거세우 육성 및 비육");
    EXPECT_FALSE(model->saveEnabled());
    EXPECT_EQ(stored(1)[0], "육성기:6-11:1");
    // Yes: kept.
    ASSERT_TRUE(edit(1, scol::사양단계, "육성 초기"));
    msgs.answers = {Answer::Yes};
    EXPECT_TRUE(model->selectKind(0));
    reopen();
    EXPECT_EQ(stored(2)[0].substr(0, stored(2)[0].find(':')), "육성 초기");
}

TEST_F(StageWindow, OrderChangeReloadsInTheNewOrder) {
    open();
    ASSERT_TRUE(edit(1, scol::순서, "9"));
    EXPECT_TRUE(model->cmd저장_Click());
    EXPECT_EQ(column(scol::사양단계),
              (std::vector<std::string>{"비육 전기", "비육 중기", "비육 후기", "육성기"}));
}

TEST_F(StageWindow, CloseQuestion) {
    open();
    model->cmd추가_Click();
    msgs.answers = {Answer::Yes};
    EXPECT_FALSE(model->queryClose(CloseReason::Program));
    EXPECT_EQ(msgs.lastText(), kMsgStageBlankOnClose);
    msgs.answers = {Answer::Cancel};
    EXPECT_FALSE(model->queryClose(CloseReason::User));
    // The session ends: rolled back without a question.
    msgs.clear();
    EXPECT_TRUE(model->queryClose(CloseReason::System));
    EXPECT_TRUE(msgs.log.empty());
    EXPECT_EQ(stored(1).size(), 4u);
}

}  // namespace
