#pragma once
// The two name dialogs: a livestock group name, and an ingredient name with its category.
// The caller sets the caption (and position) and the input members, runs exec(), then
// reads procOK and the result.
#include <QDialog>

#include "farmfile/farm_db.h"
#include "shell/messages.h"
#include "shell/name_entry.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ruvanta::ui {

class frm_축군_입력 : public QDialog {
public:
    frm_축군_입력(FarmDb& farm, Messages& messages, QWidget* parent = nullptr);

    GroupNameEntry model;
    std::string& str축군명 = model.str축군명;  // in: current name; out: accepted name
    bool& procOK = model.procOK;

    QLabel* lbl축군명;
    QLineEdit* txt축군명;
    QPushButton* cmdOk;
    QPushButton* cmdCancel;

    void cmdOk_Click();
    void cmdCancel_Click();

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    FarmDb& farm_;
    Messages& messages_;
};

class frm_원료_입력 : public QDialog {
public:
    frm_원료_입력(FarmDb& farm, Messages& messages, QWidget* parent = nullptr);

    IngredientNameEntry model;
    std::string& str원료명 = model.str원료명;      // in: current name
    std::string& str원료구분 = model.str원료구분;  // in: category preselected
    bool& procOK = model.procOK;

    QLabel* lbl원료구분;
    QComboBox* cmb원료구분;
    QLabel* lbl원료명;
    QLineEdit* txt원료명;
    QPushButton* cmdOk;
    QPushButton* cmdCancel;

    void cmdOk_Click();
    void cmdCancel_Click();

    // After a confirmation: the trimmed name and category.
    std::string name() const { return model.name(); }
    std::string category() const { return model.category(); }

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    FarmDb& farm_;
    Messages& messages_;
};

}  // namespace ruvanta::ui
