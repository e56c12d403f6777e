/*
 * Builds the picture menu: a fixed-size painted picture inside a centred scroll area, holding a
 * title row, a grid of nine picture buttons and a recent-file combo box. Each button's click and
 * the combo's activation run the matching PictureMenuActions callback, and an empty callback is
 * skipped. init_form refills the combo from the recent list through pictureMenuList, using ready_
 * so the refill itself opens nothing, and may then choose and open the first entry. An event
 * filter on every button and on the combo scrolls whichever takes the focus into view and gives
 * the buttons Enter and arrow-key movement over the five-column grid.
 */
#include "ui/shell/frm_menu.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "shell/main_window_model.h"
#include "ui/shell/look.h"
#include "ui/shell/picture_art.h"

namespace ruvanta::ui {
namespace {

// Used both as the pixel size the icon is rendered at and as the button's icon size, so the icon
// is shown at the size it was drawn.
constexpr int kIconSize = 84;
// Fixed size of the picture; because the scroll area does not resize its widget, a viewport
// smaller than this scrolls instead of squeezing the buttons.
const QSize kBackSize(980, 620);

// The background picture on which the buttons sit: a light card with a pasture below.
class MenuBackground : public QWidget {
public:
    explicit MenuBackground(QWidget* parent) : QWidget(parent) {}

protected:
    // The card is inset 6 px on each side so its antialiased 1.5 px border stays inside the
    // widget. With the 980 by 620 picture the card is 968 by 608, from (6, 6).
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(6, 6, -6, -6);
        QPainterPath card;
        card.addRoundedRect(r, 18, 18);
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, QColor(246, 251, 244));
        g.setColorAt(1, QColor(234, 244, 230));
        p.fillPath(card, g);
        // The hill is clipped to the card so it follows the rounded bottom corners; save and
        // restore drop the clip again before the border is stroked.
        p.save();
        p.setClipPath(card);
        QPainterPath hill;
        const qreal w = r.width(), h = r.height(), x = r.left(), y = r.top();
        // The hill starts at 90% of the card's height on the left, bends through control points at
        // 82% and 95%, and ends at 86% on the right: for the 608 px card the left edge is at y = 6
        // + 547.2 = 553.2 and the right end at 6 + 522.88 = 528.88.
        hill.moveTo(x, y + h * 0.90);
        hill.cubicTo(x + w * 0.3, y + h * 0.82, x + w * 0.65, y + h * 0.95, x + w, y + h * 0.86);
        hill.lineTo(x + w, y + h);
        hill.lineTo(x, y + h);
        hill.closeSubpath();
        p.fillPath(hill, QColor(200, 226, 186));
        p.restore();
        // Drawn after restore, so the outline is not clipped and lies over the hill's edge.
        p.setPen(QPen(QColor(168, 200, 170), 1.5));
        p.drawPath(card);
    }
};

// An unset callback does nothing, so a PictureMenuActions entry the main window leaves empty gives
// a button with no effect rather than a call on an empty std::function.
void run(const std::function<void()>& action) {
    if (action) action();
}

// The icon is rendered at the parent's device pixel ratio so it stays sharp on high-density
// screens; the fixed 172 by 150 size keeps every grid cell the same. With Qt::TabFocus a mouse
// click does not move the focus; Tab and focusButton do.
QToolButton* pictureButton(QWidget* parent, const char* name, const QString& caption, MenuIcon icon) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromUtf8(name));
    b->setText(caption);
    b->setIcon(QIcon(menuIcon(icon, kIconSize, parent->devicePixelRatioF())));
    b->setIconSize(QSize(kIconSize, kIconSize));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setCursor(Qt::PointingHandCursor);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::TabFocus);
    b->setFixedSize(172, 150);
    QFont f = screenFont();
    f.setPointSize(11);
    f.setBold(true);
    b->setFont(f);
    return b;
}

}  // namespace

frm_Menu::frm_Menu(const RecentList& recent, PictureMenuActions actions, QWidget* parent)
    : QWidget(parent), recent_(recent), actions_(std::move(actions)) {
    setObjectName(QStringLiteral("frm_Menu"));
    setWindowTitle(QStringLiteral("Ruvanta"));
    setAutoFillBackground(true);
    // The white palette is set on the widget, the scroll area and its viewport, so the space
    // around the centred picture is white rather than the default window colour.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    // The picture sits centred in a scrolling area: a window smaller than the picture scrolls,
    // so every button and the list stay reachable.
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("scrollBack"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setAlignment(Qt::AlignCenter);
    // Keeps pic_Back at kBackSize; scroll bars appear once the viewport is smaller.
    scroll_->setWidgetResizable(false);
    scroll_->setPalette(pal);
    scroll_->viewport()->setPalette(pal);
    scroll_->viewport()->setAutoFillBackground(true);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(scroll_);

    pic_Back = new MenuBackground(scroll_);
    pic_Back->setObjectName(QStringLiteral("pic_Back"));
    pic_Back->setFixedSize(kBackSize);
    // The style sheet covers every QToolButton under the picture; the dashed border shows which
    // button has keyboard focus.
    pic_Back->setStyleSheet(QStringLiteral(
        "QToolButton { color: #22402a; border: 1px solid transparent; border-radius: 12px; padding: 6px; }"
        "QToolButton:hover { background: rgba(255,255,255,210); border: 1px solid #8fbf95; }"
        "QToolButton:pressed { background: #d7e9d9; }"
        "QToolButton:focus { border: 1px dashed #5f8f66; }"
        "QToolButton:disabled { color: #9aa89c; }"));

    auto* outer = new QVBoxLayout(pic_Back);
    outer->setContentsMargins(40, 26, 40, 34);
    outer->setSpacing(10);

    // Title row: emblem, name, what the program is for.
    auto* titleRow = new QHBoxLayout;
    auto* logo = new QLabel(pic_Back);
    logo->setPixmap(emblem(76, devicePixelRatioF()));
    auto* titles = new QVBoxLayout;
    auto* title = new QLabel(QStringLiteral("Ruvanta"), pic_Back);
    QFont tf = screenFont();
    tf.setPointSize(24);
    tf.setBold(true);
    title->setFont(tf);
    title->setStyleSheet(QStringLiteral("color: #245a2c;"));
    auto* subtitle = new QLabel(QStringLiteral("한우 TMR 배합비 설계 프로그램"), pic_Back);
    QFont sf = screenFont();
    sf.setPointSize(12);
    subtitle->setFont(sf);
    subtitle->setStyleSheet(QStringLiteral("color: #3f5f45;"));
    titles->addWidget(title);
    titles->addWidget(subtitle);
    titleRow->addWidget(logo);
    titleRow->addSpacing(12);
    titleRow->addLayout(titles);
    titleRow->addStretch(1);
    outer->addLayout(titleRow);
    outer->addSpacing(8);

    auto* buttons = new QGridLayout;
    buttons->setHorizontalSpacing(14);
    buttons->setVerticalSpacing(10);
    pic_농장자료_열기 =
        pictureButton(pic_Back, "pic_농장자료_열기", QStringLiteral("농장자료 열기"), MenuIcon::OpenFarm);
    pic_새_농장_등록 =
        pictureButton(pic_Back, "pic_새_농장_등록", QStringLiteral("새 농장 등록"), MenuIcon::NewFarm);
    pic_다른이름으로_저장 = pictureButton(pic_Back, "pic_다른이름으로_저장",
                                          QStringLiteral("다른 이름으로 저장"), MenuIcon::SaveAs);
    pic_사양단계_등록 =
        pictureButton(pic_Back, "pic_사양단계_등록", QStringLiteral("사양단계 등록"), MenuIcon::FeedingStage);
    pic_원료_등록 =
        pictureButton(pic_Back, "pic_원료_등록", QStringLiteral("원료 등록"), MenuIcon::Ingredients);
    pic_배합비_계산 =
        pictureButton(pic_Back, "pic_배합비_계산", QStringLiteral("배합비 계산"), MenuIcon::Ration);
    pic_사료_수급_계획 =
        pictureButton(pic_Back, "pic_사료_수급_계획", QStringLiteral("사료 수급 계획"), MenuIcon::FeedPlan);
    pic_사용설명서 =
        pictureButton(pic_Back, "pic_사용설명서", QStringLiteral("사용설명서"), MenuIcon::Manual);
    pic_프로그램_닫기 =
        pictureButton(pic_Back, "pic_프로그램_닫기", QStringLiteral("프로그램 닫기"), MenuIcon::Exit);
    // The order here is the grid order that the event filter and focusButton index into.
    buttons_ = {pic_농장자료_열기,  pic_새_농장_등록, pic_다른이름으로_저장,
                pic_사양단계_등록,  pic_원료_등록,    pic_배합비_계산,
                pic_사료_수급_계획, pic_사용설명서,   pic_프로그램_닫기};
    // Button i goes to row i / 5, column i % 5: indexes 0 to 4 fill row 0 and 5 to 8 row 1, so
    // index 7 lands in row 1, column 2.
    for (int i = 0; i < static_cast<int>(buttons_.size()); ++i) {
        buttons->addWidget(buttons_[static_cast<size_t>(i)], i / kColumns, i % kColumns, Qt::AlignCenter);
        buttons_[static_cast<size_t>(i)]->installEventFilter(this);
    }
    outer->addLayout(buttons);
    outer->addSpacing(6);

    fraRecent = new QGroupBox(QStringLiteral("최근 사용 자료파일"), pic_Back);
    fraRecent->setObjectName(QStringLiteral("fraRecent"));
    fraRecent->setFont(screenFont());
    auto* recentLayout = new QVBoxLayout(fraRecent);
    recentLayout->setContentsMargins(12, 8, 12, 10);
    cmb자료파일 = new QComboBox(fraRecent);
    cmb자료파일->setObjectName(QStringLiteral("cmb자료파일"));
    cmb자료파일->setEditable(false);
    cmb자료파일->setFont(screenFont());
    cmb자료파일->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmb자료파일->setMinimumContentsLength(40);
    cmb자료파일->setMinimumHeight(28);
    recentLayout->addWidget(cmb자료파일);
    // Filtered so the list scrolls into view when it takes the focus.
    cmb자료파일->installEventFilter(this);
    outer->addWidget(fraRecent);
    outer->addStretch(1);

    scroll_->setWidget(pic_Back);

    QObject::connect(pic_농장자료_열기, &QToolButton::clicked, this, [this] { run(actions_.openFarm); });
    QObject::connect(pic_새_농장_등록, &QToolButton::clicked, this, [this] { run(actions_.newFarm); });
    QObject::connect(pic_다른이름으로_저장, &QToolButton::clicked, this, [this] { run(actions_.saveAs); });
    QObject::connect(pic_사양단계_등록, &QToolButton::clicked, this, [this] { run(actions_.feedingStages); });
    QObject::connect(pic_원료_등록, &QToolButton::clicked, this, [this] { run(actions_.ingredients); });
    QObject::connect(pic_배합비_계산, &QToolButton::clicked, this, [this] { run(actions_.ration); });
    QObject::connect(pic_사료_수급_계획, &QToolButton::clicked, this, [this] { run(actions_.feedPlan); });
    QObject::connect(pic_사용설명서, &QToolButton::clicked, this, [this] { run(actions_.help); });
    QObject::connect(pic_프로그램_닫기, &QToolButton::clicked, this, [this] { run(actions_.exit); });
    // QComboBox::activated is emitted only for a choice the user makes, not for setCurrentIndex,
    // so the refill in init_form does not open a file through this connection.
    QObject::connect(cmb자료파일, &QComboBox::activated, this,
                     [this](int index) { cmb자료파일_Click(index); });
}

void frm_Menu::init_form(bool openFirst, bool justClosed) {
    // ready_ stays false while the combo is cleared and refilled, so any call to cmb자료파일_Click in
    // between returns at once.
    ready_ = false;
    cmb자료파일->clear();
    const PictureMenuList list = pictureMenuList(recent_, justClosed);
    for (const auto& item : list.items) {
        cmb자료파일->addItem(QString::fromStdString(item));
        // Each entry's full text is also its tooltip, since a long path may not fit the combo's
        // width.
        cmb자료파일->setItemData(cmb자료파일->count() - 1, QString::fromStdString(item), Qt::ToolTipRole);
    }
    // In Qt an index outside the items, such as -1, leaves the combo with no current entry.
    cmb자료파일->setCurrentIndex(list.selected);
    ready_ = true;
    // The first entry is opened only when the caller asks for it and pictureMenuList allows it;
    // the combo is set to index 0 first so it shows the file being opened.
    if (openFirst && list.openFirst) {
        cmb자료파일->setCurrentIndex(0);
        cmb자료파일_Click(0);
    }
}

// An index outside the list, such as -1, or 3 when three entries exist, runs closeFarm; any other
// index hands that entry's text to openFile.
void frm_Menu::cmb자료파일_Click(int index) {
    if (!ready_) return;
    if (index < 0 || index >= cmb자료파일->count()) {
        run(actions_.closeFarm);
        return;
    }
    if (actions_.openFile) actions_.openFile(cmb자료파일->itemText(index).toStdString());
}

// A picture button or the recent list that takes the focus scrolls into view. Enter runs the focused button
// (as Space does); the arrow keys move to the neighbouring button in the grid and stop at its edges.
bool frm_Menu::eventFilter(QObject* watched, QEvent* event) {
    // The filter is installed only on the buttons, whose parent is pic_Back, and on the combo, so
    // both scroll into view on FocusIn.
    if (event->type() == QEvent::FocusIn && (watched == cmb자료파일 || watched->parent() == pic_Back))
        scroll_->ensureWidgetVisible(static_cast<QWidget*>(watched));
    const auto at = std::find(buttons_.begin(), buttons_.end(), watched);
    // The combo and any other watched object get only the scrolling above; the key handling below
    // is for buttons.
    if (at == buttons_.end()) return QWidget::eventFilter(watched, event);
    if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // A key with any modifier except the keypad one gets default handling, so Shift or Ctrl
    // combinations pass through while keypad Enter and arrows still work.
    if (key->modifiers() & ~Qt::KeypadModifier) return QWidget::eventFilter(watched, event);
    const int index = static_cast<int>(at - buttons_.begin());
    const int count = static_cast<int>(buttons_.size());
    const int col = index % kColumns;
    switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Auto-repeat is ignored so holding Enter clicks once; the key is consumed either way.
            if (!key->isAutoRepeat()) (*at)->click();
            return true;
        case Qt::Key_Left:
            // Left stays put in column 0.
            focusButton(col > 0 ? index - 1 : index);
            return true;
        case Qt::Key_Right:
            // Right stops at the last column or the last button: index 8 is in column 3, but no
            // index 9 exists, so the focus stays.
            focusButton(col < kColumns - 1 && index + 1 < count ? index + 1 : index);
            return true;
        case Qt::Key_Up:
            // Up from index 7 moves to 2; from the top row (0 to 4) it stays.
            focusButton(index >= kColumns ? index - kColumns : index);
            return true;
        case Qt::Key_Down:
            // Down from index 3 moves to 8; from index 4 it stays because 9 is not below the count
            // of 9.
            focusButton(index + kColumns < count ? index + kColumns : index);
            return true;
        default:
            return QWidget::eventFilter(watched, event);
    }
}

// setFocus works whatever the focus policy; the button is then scrolled into view.
void frm_Menu::focusButton(int index) {
    QToolButton* b = buttons_[static_cast<size_t>(index)];
    b->setFocus(Qt::TabFocusReason);
    scroll_->ensureWidgetVisible(b);
}

}  // namespace ruvanta::ui
