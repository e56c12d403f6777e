#pragma once
// The ingredient search dialog: the ingredients whose name contains a text, chosen or
// dropped in the selection window with a double-click or Space.
#include <QDialog>
#include <functional>

#include "ingredients/search_model.h"

class QLineEdit;
class QPushButton;

namespace ruvanta::ui {

class GridView;

class frm_원료_검색 : public QDialog {
public:
    // Opened by the selection window `owner` on its model with the text typed there;
    // `chosenChanged` shows the owner's lists again after a row is chosen or dropped.
    frm_원료_검색(QWidget& owner, SelectionWindowModel& selection, std::function<void()> chosenChanged,
                  const std::string& text);
    ~frm_원료_검색() override;

    IngredientSearchModel model;

    QLineEdit* txt검색;
    QPushButton* cmd검색;
    QPushButton* cmd닫기;
    GridView* fGrid;

    void cmd검색_Click();
    void toggle(int row);
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::function<void()> chosenChanged_;
    std::string text_;
    bool activated_ = false;
};

}  // namespace ruvanta::ui
