#pragma once
// The composition table window (원료 등록): a toolbar over one table of every ingredient
// and nutrient. It shows CompositionWindowModel and forwards keys, mouse and buttons to it.
#include <QWidget>
#include <optional>

#include "ingredients/composition_window_model.h"
#include "shell/table_edit.h"
#include "ui/shell/work_window.h"

class QAction;
class QPushButton;
class QToolButton;

namespace ruvanta::ui {

class frm_Main;
class GridView;

class frm_원료_등록 : public QWidget, public WorkWindow, public PrintCommand, public IngredientCommands {
public:
    explicit frm_원료_등록(frm_Main& main, QWidget* parent = nullptr);
    ~frm_원료_등록() override;

    CompositionWindowModel model;

    QWidget* pic툴바;
    QToolButton* cmd저장;
    QToolButton* cmd인쇄;
    QPushButton* cmd원료_추가;
    QPushButton* cmd원료_복제;
    QPushButton* cmd원료명_수정;
    QPushButton* cmd원료_삭제;
    QPushButton* cmd엑셀저장;
    QPushButton* cmd가져오기;
    QPushButton* cmd단가_변경;
    QAction* mnu단가_변경;  // in the main window's 원료(&I) menu while this window is open
    QPushButton* cmd닫기;
    GridView* fGrid;

    bool queryClose(CloseReason reason) override;
    void cmd인쇄_Click() override;
    void cmd원료_추가_Click() override;
    void cmd원료_복제_Click() override;
    void cmd원료명_수정_Click() override;
    void cmd원료_삭제_Click() override;
    void cmd저장_Click();
    void cmd엑셀저장_Click();
    void cmd가져오기_Click();
    // 단가 일괄 변경: many prices at once, then every group re-solved.
    void cmd단가_변경_Click();
    void cmd닫기_Click();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refreshView();
    bool keyDown(int key, Qt::KeyboardModifiers modifiers, bool editing);
    std::optional<NameAnswer> askName(const NameQuestion& question);
    void showContextMenu(int row, const QPoint& globalPos);
    // The grid row under a point of the left header (the category and name cells), or -1.
    int headerRowAt(const QPoint& pos) const;
    void moveSelectionEnd(int step);

    frm_Main& main_;
    ColumnRegistry registry_;  // no registered columns: every nutrient column is editable
    bool activated_ = false;
};

}  // namespace ruvanta::ui
