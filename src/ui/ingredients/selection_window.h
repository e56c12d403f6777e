#pragma once
// The ingredient selection window: the four category lists and the base-feed list beside
// the group's chosen ingredients; a double-click or Space chooses or drops a row. The
// rules are in SelectionWindowModel; this dialog shows it and forwards the user's actions.
#include <QDialog>
#include <array>

#include "ingredients/selection_model.h"

class QLineEdit;
class QPushButton;
class QToolButton;

namespace ruvanta::ui {

class GridView;
class frm_Main;

class frm_원료_선택 : public QDialog {
public:
    // `group` is the ration window's chosen group; the lists load when the window first shows.
    frm_원료_선택(frm_Main& main, const std::string& group, QWidget* parent = nullptr);
    ~frm_원료_선택() override;

    SelectionWindowModel model;

    QToolButton* cmd저장;
    QLineEdit* txt검색;
    QPushButton* cmd검색;
    QPushButton* cmd닫기;
    std::array<GridView*, kSourceLists> lists{};
    GridView* selectedList = nullptr;

    void cmd저장_Click();
    void cmd검색_Click();
    // Shows the model: the six lists, the marks, the save button, the tooltip.
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void fitNameColumns();
    frm_Main& main_;
    std::string group_;
    bool activated_ = false;
    bool opening_ = false;
    bool closing_ = false;  // the save button closes without asking again
};

}  // namespace ruvanta::ui
