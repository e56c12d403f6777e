#pragma once
// The composition import window (원료 가져오기(엑셀)): the file-name box and its three
// buttons over the import table. The rules live in CompositionImport; the window copies
// the box into it, forwards the buttons and shows the table as it fills.
#include <QDialog>
#include <QElapsedTimer>

#include "farmfile/composition_import.h"
#include "farmfile/farm_db.h"
#include "shell/messages.h"
#include "ui/shell/paint_first_messages.h"

class QLineEdit;
class QPushButton;

namespace ruvanta::ui {

class GridView;

class frm_원료성분표_가져오기 : public QDialog {
    // The import's messages: the table is shown as it stands before each of them. Declared
    // before the model, which keeps a reference to it.
    PaintFirstMessages messages_;

public:
    frm_원료성분표_가져오기(FarmDb& farm, Messages& messages, QWidget* parent = nullptr);

    CompositionImport model;

    QLineEdit* txt자료파일;
    QPushButton* cmd찾아보기;
    QPushButton* cmd가져오기;
    QPushButton* cmd닫기;
    GridView* iGrid;

    void cmd찾아보기_Click();
    void cmd가져오기_Click();
    void cmd닫기_Click();

protected:
    void showEvent(QShowEvent* event) override;
    // Esc or the title bar's close while an import runs (its progress lets events through)
    // waits for the import: the window stays until its questions are answered.
    void done(int result) override;

private:
    void enableControls(bool on);
    void showProgress(bool force);
    void fitNameColumns();
    // The table as it stands now: names fitted, rows shown, the window drawn.
    void showTable();

    bool activated_ = false;
    bool importing_ = false;
    int lastRow_ = 0;       // the row last scrolled to
    int measuredRows_ = 0;  // rows whose names were measured for the column widths
    int nameWidths_[2] = {0, 0};
    QElapsedTimer sinceShown_;
};

}  // namespace ruvanta::ui
