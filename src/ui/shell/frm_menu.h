#pragma once
// The picture menu: large picture buttons for the main commands and the list of recently
// used farm files, filling the main window while no work window is open.
#include <QWidget>
#include <array>
#include <functional>
#include <string>

#include "shell/recent_files.h"

class QComboBox;
class QGroupBox;
class QScrollArea;
class QToolButton;

namespace ruvanta::ui {

// What the picture menu's buttons and list do; the main window fills it in.
struct PictureMenuActions {
    std::function<void()> openFarm;                         // 농장자료 열기
    std::function<void()> newFarm;                          // 새 농장 등록
    std::function<void()> saveAs;                           // 다른 이름으로 저장
    std::function<void()> feedingStages;                    // 사양단계 등록
    std::function<void()> ingredients;                      // 원료 등록
    std::function<void()> ration;                           // 배합비 계산
    std::function<void()> feedPlan;                         // 사료 수급 계획
    std::function<void()> help;                             // 사용설명서
    std::function<void()> exit;                             // 프로그램 닫기
    std::function<void(const std::string& path)> openFile;  // a recent-file entry chosen
    std::function<void()> closeFarm;                        // the list left without a choice
};

class frm_Menu : public QWidget {
public:
    // Shows `recent` (the File menu's entries) in its list.
    frm_Menu(const RecentList& recent, PictureMenuActions actions, QWidget* parent = nullptr);

    // Refills the recent-file list from the File menu's entries. Unless a file was just
    // closed (`justClosed`), an unselected non-empty list chooses its first entry, which
    // opens it. With openFirst false the list is only refilled.
    void init_form(bool openFirst = true, bool justClosed = false);
    bool ready() const { return ready_; }

    QWidget* pic_Back;
    QToolButton* pic_농장자료_열기;
    QToolButton* pic_새_농장_등록;
    QToolButton* pic_다른이름으로_저장;
    QToolButton* pic_사양단계_등록;
    QToolButton* pic_원료_등록;
    QToolButton* pic_배합비_계산;
    QToolButton* pic_사료_수급_계획;
    QToolButton* pic_사용설명서;
    QToolButton* pic_프로그램_닫기;
    QGroupBox* fraRecent;
    QComboBox* cmb자료파일;

    // A choice in the recent-file list, as the user makes it.
    void cmb자료파일_Click(int index);

    // The picture buttons by their places in the grid (rows of five, the last row shorter).
    static constexpr int kColumns = 5;
    const std::array<QToolButton*, 9>& buttons() const { return buttons_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void focusButton(int index);
    const RecentList& recent_;
    PictureMenuActions actions_;
    QScrollArea* scroll_;
    std::array<QToolButton*, 9> buttons_{};
    bool ready_ = false;
};

}  // namespace ruvanta::ui
