#pragma once
// Window tests over the example farm: it is made in the data folder and opened under a
// main window, as the report windows find it.
#include <memory>
#include <string>

#include "formulation/demo_farm.h"
#include "ui/shell/frm_main.h"
#include "ui_fixture.h"

namespace ruvanta::ui::test {

struct ExampleFarmFixture : UiFixture {
    std::unique_ptr<frm_Main> main;

    void SetUp() override {
        UiFixture::SetUp();
        const std::string path = dataFolder() + "/예제농장.mdb";
        ScriptedMessages quiet;
        ASSERT_TRUE(createDemoFarm(path, quiet)) << quiet.lastText();
        main = std::make_unique<frm_Main>(farm, messages, *settings);
        ASSERT_TRUE(OpenFarmFile(farm, path, quiet)) << quiet.lastText();
    }
    void TearDown() override {
        main.reset();
        UiFixture::TearDown();
    }
};

}  // namespace ruvanta::ui::test
