#pragma once
// The program's own pictures, drawn with QPainter: the picture menu's button icons,
// its background, and the information window's picture.
#include <QPixmap>
#include <QSize>

namespace ruvanta::ui {

enum class MenuIcon {
    OpenFarm,      // 농장자료 열기: an open folder with a farm document
    NewFarm,       // 새 농장 등록: a barn with a plus badge
    SaveAs,        // 다른이름으로 저장: a document copied into a second one
    FeedingStage,  // 사양단계 등록: growth steps with a calf and a grown animal
    Ingredients,   // 원료 등록: a feed sack with an ear of grain
    Ration,        // 배합비 계산: a feed trough with mixed feed and a scale
    FeedPlan,      // 사료 수급 계획: a calendar page with bars and two feed sacks
    Manual,        // 사용설명서: a book with a question mark
    Exit,          // 프로그램 닫기: a door with an arrow
};

QPixmap menuIcon(MenuIcon icon, int size, qreal devicePixelRatio = 1.0);

// The head of a Hanwoo steer, used as the program's emblem.
QPixmap emblem(int size, qreal devicePixelRatio = 1.0);

// The information window's picture with the title and subtitle.
QPixmap aboutPicture(QSize size, qreal devicePixelRatio = 1.0);

}  // namespace ruvanta::ui
