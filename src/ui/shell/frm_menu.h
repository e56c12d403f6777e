#pragma once
// The picture menu: large picture buttons for the main commands and the list of recently
// used farm files, filling the main window while no work window is open.
#include <QWidget>

class QComboBox;
class QGroupBox;
class QToolButton;

namespace ruvanta::ui {

class frm_Main;

class frm_Menu : public QWidget {
public:
    explicit frm_Menu(frm_Main& main, QWidget* parent = nullptr);

    // Refills the recent-file list from the File menu's entries. Unless a file was just
    // closed, an unselected non-empty list chooses its first entry, which opens it.
    // With openFirst false the list is only refilled.
    void init_form(bool openFirst = true);
    bool ready() const { return ready_; }

    QWidget* pic_Back;
    QToolButton* pic_농장자료_열기;
    QToolButton* pic_새_농장_등록;
    QToolButton* pic_다른이름으로_저장;
    QToolButton* pic_사양단계_등록;
    QToolButton* pic_원료_등록;
    QToolButton* pic_배합비_계산;
    QToolButton* pic_사용설명서;
    QToolButton* pic_프로그램_닫기;
    QGroupBox* fraRecent;
    QComboBox* cmb자료파일;

    // A choice in the recent-file list, as the user makes it.
    void cmb자료파일_Click(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void centre();
    frm_Main& main_;
    bool ready_ = false;
};

}  // namespace ruvanta::ui
