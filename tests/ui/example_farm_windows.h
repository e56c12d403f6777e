#pragma once
// Window tests of the feeding day over the example farm: made in the data folder, opened as
// the user's last farm under a main window with its work windows, the ration window on a
// group.
#include <gtest/gtest.h>

#include <QTableWidget>
#include <memory>
#include <string>

#include "formulation/demo_farm.h"
#include "shell/paths.h"
#include "ui/formulation/frm_ration.h"
#include "ui/shell/frm_main.h"
#include "ui/work_windows.h"

namespace ruvanta::ui::test {

// The example farm opened as the user's last farm, the ration window on `group`.
template <class Base>
struct ExampleFarm : Base {
    std::unique_ptr<frm_Main> main;
    void TearDown() override {
        main.reset();
        Base::TearDown();
    }
    frm_배합비_계산* openRation(const std::string& group) {
        const std::string path = ruvanta::dataFolder() + "/예제 농장.mdb";
        EXPECT_TRUE(createDemoFarm(path, this->messages)) << this->messages.lastText();
        this->storeRecent({path});
        this->messages.clear();
        main = std::make_unique<frm_Main>(this->farm, this->messages, *this->settings);
        registerWorkWindows(*main);
        main->resize(1280, 1000);
        main->show();
        if (!this->farm.isOpen()) return nullptr;
        main->openWorkWindow(WorkWindowKind::Ration);
        auto* w = dynamic_cast<frm_배합비_계산*>(main->activeWorkWindow());
        if (w && w->model.cur축군명 != group) w->model.select축군(group);
        if (w) w->refresh();
        return w;
    }
    QString cell(QTableWidget* t, int r, int c) { return t->item(r, c) ? t->item(r, c)->text() : QString(); }
};

}  // namespace ruvanta::ui::test
