#pragma once
// What the main window shows, as plain values: its caption, which file-dependent menu
// items are enabled, and the picture menu's list of recent farm files.
#include <string>
#include <vector>

#include "shell/recent_files.h"

namespace ruvanta {

inline constexpr const char* kNoFileOpenCaption = "(열린 농장 자료파일 없음)";
inline constexpr const char* kNoFileOpenMessage = "열려있는 자료파일이 없습니다.";
inline constexpr const char* kNoPrinterMessage = "설치된 프린터가 없습니다.\n프린터를 설치하십시오.";
inline constexpr const char* kMainWindowName = "frm_Main";

// "Ruvanta(path)" or "Ruvanta(열린 농장 자료파일 없음)".
std::string mainCaption(const std::string& openPath);

// 농장자료 닫기, 농장자료 다른 이름으로 저장, 원료 등록 and 배합비 계산 are enabled exactly
// when a farm file is open.
struct FileMenuState {
    bool close = false;
    bool saveAs = false;
    bool ingredients = false;
    bool ration = false;
};
FileMenuState fileMenuState(const std::string& openPath);

// The picture menu's drop-down list: the recent captions in order, the checked entry
// selected. When nothing is selected and the list is not empty, the first entry is
// chosen as if by the user (which opens it), unless a file was just closed.
struct PictureMenuList {
    std::vector<std::string> items;
    int selected = -1;       // index into items, -1 = none
    bool openFirst = false;  // select entry 0 and open it
};
PictureMenuList pictureMenuList(const RecentList& list, bool closingFarm);

}  // namespace ruvanta
