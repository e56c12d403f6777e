#pragma once
// The ration calculation window: a toolbar over the parameter, requirement, nutrient and
// ingredient tables of the worksheet. Every rule is in RationWindowModel; this window shows
// it, forwards keys, edits and button presses, and opens the dialogs it asks for.
#include <QWidget>
#include <functional>

#include "formulation/ration_window_model.h"
#include "ui/shell/paint_first_messages.h"
#include "ui/shell/work_window.h"

class QComboBox;
class QFrame;
class QGridLayout;
class QLabel;
class QScrollArea;
class QTabWidget;
class QPushButton;
class QToolButton;

namespace ruvanta::ui {

class EditGridView;
class RationChartsPanel;
class frm_Main;

class frm_배합비_계산 : public QWidget,
                        public WorkWindow,
                        public PrintCommand,
                        public MixingSheetCommand,
                        public GroupCommands {
    // The model's messages: the window is drawn before each of them. Declared before the
    // model, which keeps a reference to it.
    PaintFirstMessages messages_;

public:
    explicit frm_배합비_계산(frm_Main& main, QWidget* parent = nullptr);
    ~frm_배합비_계산() override;

    RationWindowModel model;

    QFrame* toolbar;
    QToolButton* cmd저장;
    QToolButton* cmd인쇄;
    QPushButton* cmd배합_지시서;  // the mixing sheet of the group (Ctrl+M)
    QPushButton* cmd축군_메뉴;
    QComboBox* cmb축군_선택;
    QPushButton* cmd원료_선택;
    QPushButton* cmd표준_요구량;
    QPushButton* cmd배합비_계산;
    QLabel* pic계산;
    QPushButton* cmd조정안_보기;  // the repair plan, while no ration fits the limits
    QPushButton* cmd한눈에_보기;  // shows and hides the charts panel (F6), kept in the settings
    QPushButton* cmd닫기;
    QLabel* lbl배합비용;  // the ration's cost per kg, per head and day and per group and day
    EditGridView* pGrid;
    EditGridView* rGrid;
    EditGridView* sGrid;
    EditGridView* iGrid;
    EditGridView* xGrid;  // the extra limits, on a tab beside the requirement table
    QTabWidget* reqTabs;  // 요구량 (rGrid) and 추가 제한 (xGrid)
    QScrollArea* charts;  // the "한눈에 보기" panel beside the tables
    RationChartsPanel* pic한눈에_보기;

    // Commands (buttons, F5 and the main menu).
    void calc배합비();     // F5: ends a cell edit with its checks first
    bool cmd저장_Click();  // false when the save failed (the message was shown)
    void cmd원료_선택_Click();
    void cmd표준_요구량_Click();
    // 조정안 보기: the plan dialog; its "조정안 적용" writes the plan into the tables.
    void cmd조정안_보기_Click();
    // 한눈에 보기: shows or hides the charts beside the tables and keeps the choice.
    void cmd한눈에_보기_Click();
    void cmd인쇄_Click() override;
    // 배합 지시서: the mixing sheet of a calculated ration (refused with the reason otherwise).
    void cmd배합_지시서_Click() override;
    void cmd축군_추가_Click() override;
    void cmd축군_다른_이름으로_저장_Click() override;
    void cmd축군명_수정_Click() override;
    void cmd축군_삭제_Click() override;
    bool queryClose(CloseReason reason) override;

    // Shows the model: tables, group list, enabled states, status indicator, focus.
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildToolbar();
    void buildCharts();
    void refreshCharts();
    void wireTable(EditGridView* view, RationControl control);
    bool tableKey(EditGridView* view, RationControl control, int key, Qt::KeyboardModifiers mods,
                  bool editing);
    bool validate(RationControl control, int row, int col, std::string& text);
    void applyFocus();
    void fitTableHeights();
    // Columns with a list of choices are wide enough for the longest choice.
    void widenChoiceColumns(EditGridView* view);
    // The tables one below the other, or (in a window wide enough for both) the requirement
    // table beside the ingredient table.
    void arrangeTables(bool sideBySide);
    void chooseArrangement();
    static int tableWidth(EditGridView* view);
    // Drawn before a message: the tables of a group just loaded are shown first.
    void paintBeforeMessage();
    // Shows a group the model has just loaded (opening, a switch of group) before its messages.
    void loading(const std::function<void()>& f);
    QWidget* widgetOf(RationControl control) const;
    std::optional<std::string> askGroupName(const std::string& caption, const std::string& name);
    frm_Main& main_;
    QScrollArea* scroll_ = nullptr;  // the window scrolls as a whole below its smallest size
    QGridLayout* tables_ = nullptr;
    bool arranged_ = false;
    bool sideBySide_ = false;
    bool activated_ = false;
    bool loading_ = false;
};

}  // namespace ruvanta::ui
