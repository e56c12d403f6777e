#pragma once
// The feeding day's windows: the mixing sheet of the group on display in the ration window
// (head count and batches editable, rows moved up and down, the order kept per group,
// preview and print), and the farm's feed plan (days editable, preview and print, .xlsx).
// The core makes every figure and text; these windows show them and forward the edits.
#include <QDialog>
#include <functional>
#include <string>

#include "formulation/feed_plan.h"
#include "formulation/feeding_commands.h"
#include "formulation/mixing_sheet.h"
#include "reports/report_document.h"

class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace ruvanta::ui {

class frm_Main;

class frm_배합_지시서 : public QDialog {
public:
    frm_배합_지시서(frm_Main& main, QWidget* parent, MixingSheetEditor editor);

    MixingSheetEditor editor;
    QLabel* lbl요약;
    QSpinBox* txt급여두수;
    QSpinBox* txt배합횟수;
    QTableWidget* tbl원료;
    QPushButton* cmd위로;
    QPushButton* cmd아래로;
    QPushButton* cmd미리보기;
    QPushButton* cmd닫기;

    // Moves the current row up or down; the new order is stored for the group at once.
    void move(bool up);
    // The preview window of the sheet (print, PDF).
    void cmd미리보기_Click();
    void showSheet();

private:
    void storeOrder();
    frm_Main& main_;
};

class frm_사료_수급_계획 : public QDialog {
public:
    frm_사료_수급_계획(frm_Main& main, QWidget* parent);

    FeedPlan plan;
    QSpinBox* txt일수;
    QLabel* lbl요약;
    QTableWidget* tbl원료;
    QTableWidget* tbl축군;
    QPushButton* cmd미리보기;
    QPushButton* cmd엑셀저장;
    QPushButton* cmd닫기;

    // Reads the plan anew for the days shown.
    void reload();
    void cmd미리보기_Click();
    void cmd엑셀저장_Click();

private:
    frm_Main& main_;
};

// The report window of a document laid out by `layout` (A4 portrait): preview, print, PDF.
void openFeedingReport(frm_Main& main, QWidget* parent, const QString& caption,
                       std::function<void(ReportDocument&)> layout, const std::string& pdfSubject);

}  // namespace ruvanta::ui
