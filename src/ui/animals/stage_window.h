#pragma once
// The feeding stage window (사양단계 등록): the kind selector and the stage table of one
// kind. It shows StageWindowModel and forwards keys, edits and buttons to it.
#include <QWidget>

#include "animals/stage_window_model.h"
#include "ui/shell/work_window.h"

class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace ruvanta::ui {

class frm_Main;
class GridView;

class frm_사양단계_등록 : public QWidget, public WorkWindow {
public:
    explicit frm_사양단계_등록(frm_Main& main, QWidget* parent = nullptr);
    ~frm_사양단계_등록() override;

    StageWindowModel model;

    QWidget* pic툴바;
    QLabel* lbl축종;
    QComboBox* cmb축종;
    QToolButton* cmd저장;
    QPushButton* cmd추가;
    QPushButton* cmd삭제;
    QPushButton* cmd닫기;
    GridView* eGrid;

    bool queryClose(CloseReason reason) override;
    void cmd저장_Click();
    void cmd추가_Click();
    void cmd삭제_Click();
    void cmd닫기_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refreshView();
    void kindChosen(int index);
    frm_Main& main_;
    bool suppress_ = false;  // the program itself resets the selector
};

}  // namespace ruvanta::ui
