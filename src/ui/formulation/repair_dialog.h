#pragma once
// 조정안: the repair plan of an infeasible group, as the ration window model words it (which
// limits to change, from what to what, and the cost of the ration that then fits), with
// "조정안 적용" (Enter) and "닫기" (Esc). The window applies the plan when the dialog was
// accepted; the dialog itself changes nothing.
#include <QDialog>

#include "formulation/ration_window_model.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace ruvanta::ui {

class RepairPlanDialog : public QDialog {
public:
    RepairPlanDialog(const RepairView& view, QWidget* parent = nullptr);

    QLabel* lbl안내;
    QTableWidget* tbl요구항목;
    QLabel* lbl원료;  // the second tier, shown only with ingredient limits to change
    QTableWidget* tbl원료;
    QLabel* lbl배합비용;
    QPushButton* cmd적용;
    QPushButton* cmd닫기;
};

}  // namespace ruvanta::ui
