#pragma once
// 단가 일괄 변경: the price change of the composition table window. It shows
// PriceChangeWindowModel on two pages (the change with its preview; the re-solve table) and
// forwards the buttons to it.
#include <QDialog>

#include "ingredients/price_change_window_model.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTableWidget;

namespace ruvanta::ui {

class frm_Main;

class frm_단가_일괄_변경 : public QDialog {
public:
    frm_단가_일괄_변경(frm_Main& main, CompositionWindowModel& composition, QWidget* parent = nullptr);

    PriceChangeWindowModel model;

    QStackedWidget* pages;
    // The change.
    QRadioButton* opt단가표;
    QLineEdit* txt단가표;
    QPushButton* cmd찾아보기;
    QRadioButton* opt비율;
    QLineEdit* txt비율;
    QListWidget* lst원료구분;
    QListWidget* lst원료;
    QPushButton* cmd미리보기;
    QTableWidget* tbl단가;
    QLabel* lbl없는원료;
    QPushButton* cmd적용;
    QPushButton* cmd닫기;
    // The re-solve table.
    QLabel* lbl결과;
    QTableWidget* tbl축군;
    QPushButton* cmd인쇄;
    QPushButton* cmd엑셀저장;
    QPushButton* cmd저장;
    QPushButton* cmd취소;

    void cmd미리보기_Click();
    void cmd적용_Click();
    void cmd저장_Click();
    void cmd취소_Click();
    void cmd인쇄_Click();
    void cmd엑셀저장_Click();

protected:
    void reject() override;  // Esc and the close box

private:
    void readInputs();
    void showPreview();
    void showResult();
    frm_Main& main_;
};

}  // namespace ruvanta::ui
