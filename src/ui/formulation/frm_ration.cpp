/*
 * The ration calculation window: a toolbar, four editable tables and one read-only table, and an
 * optional charts panel, all on one page inside a scroll area. The edits and keys of each table go
 * through hooks to the model's TableEditor for its RationControl, and every change ends in
 * refresh. refresh redraws the tables, group list, buttons and charts, fits the table heights, and
 * chooses between a stacked and a side-by-side arrangement from the page's width. After the
 * constructor, the model calls refresh whenever one of its commands ends, and messages it shows
 * first paint the window through paintBeforeMessage.
 */
#include "ui/formulation/frm_ration.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

#include "formulation/feeding_commands.h"
#include "formulation/group_commands.h"
#include "formulation/group_manage.h"
#include "shell/startup.h"
#include "ui/document_windows.h"
#include "ui/formulation/edit_grid_view.h"
#include "ui/formulation/feeding_windows.h"
#include "ui/formulation/ration_charts_panel.h"
#include "ui/formulation/ration_window_factory.h"
#include "ui/formulation/repair_dialog.h"
#include "ui/ingredients/selection_window.h"
#include "ui/shell/elided_label.h"
#include "ui/shell/frm_main.h"
#include "ui/shell/look.h"
#include "ui/shell/name_dialogs.h"
#include "ui/shell/toolbar_icons.h"

namespace ruvanta::ui {
namespace {

// Toolbar height in twips; buildToolbar uses the larger of this and the font height plus 14
// pixels.
constexpr int kToolbarTwips = 510;
constexpr int kLeastIngredientRows = 5;  // the ingredient rows shown before the window scrolls
constexpr int kDialogLeftTwips = 100;    // the group name dialog, from the main window's corner
constexpr int kDialogTopTwips = 1200;
constexpr double kChartsPanelMm = 98;  // the charts panel's width
// Settings section and key that remember whether the charts panel is shown.
constexpr const char* kChartsSection = "화면";
constexpr const char* kChartsKey = "한눈에 보기";

QString q(const std::string& s) { return QString::fromStdString(s); }

// Twips to pixels at the widget's horizontal logical DPI, using 96 when the widget reports none.
int twips(const QWidget& w, int t) { return twipsToPixels(t, w.logicalDpiX() > 0 ? w.logicalDpiX() : 96); }

// Keys the tables leave to the window and the frame: modifiers alone, function keys, and
// combinations with Ctrl or Alt (menus, shortcuts).
bool isFrameKey(int key, Qt::KeyboardModifiers mods) {
    // Any combination with Ctrl, Alt or Meta goes to the frame, whatever the key.
    if (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return true;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35) return true;
    switch (key) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_Meta:
        case Qt::Key_AltGr:
        case Qt::Key_CapsLock:
        case Qt::Key_NumLock:
        case Qt::Key_unknown:
            return true;
        default:
            return false;
    }
}

}  // namespace

// messages_ is built before the model, which is handed it; its callback paints the window before a
// message appears.
frm_배합비_계산::frm_배합비_계산(frm_Main& main, QWidget* parent)
    : QWidget(parent),
      messages_(main.messages(), [this] { paintBeforeMessage(); }),
      model(main.farm(), messages_),
      main_(main) {
    setObjectName(QStringLiteral("frm_배합비_계산"));
    setWindowTitle(QStringLiteral("배합비 계산"));
    setFont(screenFont());
    buildToolbar();

    // Each view is built over a grid held in the model's workspace, so the model's changes show on
    // the next refresh.
    pGrid = new EditGridView(model.ws.pGrid, this);
    rGrid = new EditGridView(model.ws.rGrid, this);
    sGrid = new EditGridView(model.ws.sGrid, this);
    iGrid = new EditGridView(model.ws.iGrid, this);
    pGrid->setObjectName(QStringLiteral("pGrid"));
    rGrid->setObjectName(QStringLiteral("rGrid"));
    sGrid->setObjectName(QStringLiteral("sGrid"));
    iGrid->setObjectName(QStringLiteral("iGrid"));
    xGrid = new EditGridView(model.extraTable.table(), this);
    xGrid->setObjectName(QStringLiteral("xGrid"));
    // sGrid is not wired: it takes no edits and, below, no focus.
    wireTable(pGrid, RationControl::ParamTable);
    wireTable(rGrid, RationControl::RequirementTable);
    wireTable(iGrid, RationControl::IngredientTable);
    wireTable(xGrid, RationControl::ExtraLimitTable);
    // The extra limits share the requirement table's place, on a tab of their own.
    reqTabs = new QTabWidget(this);
    reqTabs->setObjectName(QStringLiteral("reqTabs"));
    reqTabs->setDocumentMode(true);
    // The tab bar takes no keyboard focus; the focus stays on the tables themselves.
    reqTabs->setFocusPolicy(Qt::NoFocus);
    reqTabs->addTab(rGrid, QStringLiteral("요구량"));
    reqTabs->addTab(xGrid, QStringLiteral("추가 제한"));
    sGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sGrid->setFocusPolicy(Qt::NoFocus);

    // Everything sits on one page that fills the window; below its smallest size (the
    // toolbar's width, the first three tables and a few ingredient rows) the window scrolls
    // as a whole, so nothing is cut off.
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("page"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(toolbar);
    tables_ = new QGridLayout;
    tables_->setContentsMargins(0, 0, 0, 0);
    tables_->setSpacing(2);
    buildCharts();
    auto* beside = new QHBoxLayout;
    beside->setContentsMargins(0, 0, 0, 0);
    beside->setSpacing(2);
    beside->addLayout(tables_, 1);
    beside->addWidget(charts);
    layout->addLayout(beside, 1);
    arrangeTables(false);
    // Resizes of the page reach eventFilter, which defers chooseArrangement.
    page->installEventFilter(this);  // its width chooses the arrangement
    // The smallest page height allows five ingredient rows plus header, frames and 20 pixels: a
    // 24-pixel header, 20-pixel rows and a 1-pixel frame give 24 + 100 + 2 + 20 = 146 pixels.
    iGrid->setMinimumHeight(iGrid->headerRowsHeight() + kLeastIngredientRows * iGrid->rowHeight() +
                            2 * iGrid->frameWidth() + 20);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("scroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    // The page grows with the scroll area but not below its minimum size; below that the scroll
    // bars appear.
    scroll_->setWidgetResizable(true);
    scroll_->setFocusPolicy(Qt::NoFocus);
    scroll_->setWidget(page);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll_);

    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    // The shortcuts act only while the focus is in this window or its children, so other windows
    // keep F5 and F6.
    f5->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(f5, &QShortcut::activated, this, [this] { calc배합비(); });
    auto* f6 = new QShortcut(QKeySequence(Qt::Key_F6), this);
    f6->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(f6, &QShortcut::activated, this, [this] { cmd한눈에_보기_Click(); });
    // Focus leaving the group list reaches the model through eventFilter.
    cmb축군_선택->installEventFilter(this);

    // While the window is open its own menu item is off.
    main_.mnu배합비_계산->setEnabled(false);
    // The first refresh runs before the listener is set and before the model is opened, which
    // happens on the first show.
    refresh();
    // From here on the tables are shown again whenever a command of the model has ended.
    model.changed.listen([this] { refresh(); });
}

// The listener is cleared so a notification from the model while the window is destroyed no longer
// calls refresh.
frm_배합비_계산::~frm_배합비_계산() { model.changed.listen(nullptr); }

void frm_배합비_계산::buildToolbar() {
    toolbar = new QFrame(this);
    toolbar->setObjectName(QStringLiteral("toolbar"));
    toolbar->setFrameShape(QFrame::StyledPanel);
    // 510 twips at 96 DPI is 34 pixels; a font 20 pixels high asks for 34 as well, so the bar is
    // 34 pixels high.
    toolbar->setFixedHeight(std::max(twips(*this, kToolbarTwips), QFontMetrics(font()).height() + 14));
    auto* bar = new QHBoxLayout(toolbar);
    bar->setContentsMargins(4, 2, 4, 2);
    bar->setSpacing(4);
    auto iconButton = [&](const char* name, const QIcon& icon, const char* tip) {
        auto* b = new QToolButton(toolbar);
        b->setObjectName(QString::fromUtf8(name));
        b->setIcon(icon);
        b->setIconSize(QSize(22, 22));
        b->setAutoRaise(true);
        b->setToolTip(QString::fromUtf8(tip));
        bar->addWidget(b);
        return b;
    };
    auto button = [&](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromUtf8(caption), toolbar);
        b->setObjectName(QString::fromUtf8(name));
        b->setAutoDefault(false);
        bar->addWidget(b);
        return b;
    };
    cmd저장 = iconButton("cmd저장", saveToolIcon(), "저장");
    cmd인쇄 = iconButton("cmd인쇄", printToolIcon(), "인쇄");
    cmd배합_지시서 = button("cmd배합_지시서", "배합 지시서");
    cmd배합_지시서->setToolTip(
        QStringLiteral("배합기에 넣을 순서와 양, 저울 눈금을 적은 배합 지시서를 만듭니다. (Ctrl+M)"));
    cmd축군_메뉴 = button("cmd축군_메뉴", "축군 메뉴");
    cmb축군_선택 = new QComboBox(toolbar);
    cmb축군_선택->setObjectName(QStringLiteral("cmb축군_선택"));
    cmb축군_선택->setMinimumContentsLength(14);
    cmb축군_선택->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    cmb축군_선택->setToolTip(QStringLiteral("계산할 축군을 고르십시오."));
    bar->addWidget(cmb축군_선택);
    cmd원료_선택 = button("cmd원료_선택", "원료 선택");
    cmd표준_요구량 = button("cmd표준_요구량", "표준 요구량");
    cmd배합비_계산 = button("cmd배합비_계산", "배합비 계산(F5)");
    pic계산 = new QLabel(toolbar);
    pic계산->setObjectName(QStringLiteral("pic계산"));
    pic계산->setAlignment(Qt::AlignCenter);
    pic계산->setMinimumWidth(110);
    pic계산->setFrameShape(QFrame::Panel);
    pic계산->setFrameShadow(QFrame::Sunken);
    pic계산->setAutoFillBackground(true);
    bar->addWidget(pic계산);
    cmd조정안_보기 = button("cmd조정안_보기", "조정안 보기");
    cmd조정안_보기->setToolTip(
        QStringLiteral("어느 제한을 얼마나 넓히면 배합비를 구할 수 있는지 보여 줍니다."));
    cmd한눈에_보기 = button("cmd한눈에_보기", "한눈에 보기(F6)");
    cmd한눈에_보기->setCheckable(true);
    cmd한눈에_보기->setToolTip(
        QStringLiteral("요구량 대비 공급량, 배합 구성, 배합비용 구성 그래프를 표 옆에 보이거나 숨깁니다."));
    // The cost line takes the room left in the toolbar and never widens the window.
    lbl배합비용 = new ElidedLabel(toolbar);
    lbl배합비용->setObjectName(QStringLiteral("lbl배합비용"));
    lbl배합비용->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lbl배합비용->setIndent(8);
    bar->addWidget(lbl배합비용, 1);
    cmd닫기 = button("cmd닫기", "닫기");
    // Set on every child once they all exist, the combo box and the cost label included.
    for (QWidget* w : toolbar->findChildren<QWidget*>()) w->setFont(screenFont());

    QObject::connect(cmd저장, &QToolButton::clicked, this, [this] { cmd저장_Click(); });
    QObject::connect(cmd인쇄, &QToolButton::clicked, this, [this] { cmd인쇄_Click(); });
    QObject::connect(cmd배합_지시서, &QPushButton::clicked, this, [this] { cmd배합_지시서_Click(); });
    QObject::connect(cmd축군_메뉴, &QPushButton::clicked, this,
                     [this] { main_.mnu축군->popup(QCursor::pos()); });
    // activated fires on the user's choice only; an index outside the model's groups puts the list
    // back through refresh.
    QObject::connect(cmb축군_선택, &QComboBox::activated, this, [this](int index) {
        // The selection runs under loading, so a message shown during the load may repaint the
        // tables first.
        if (index >= 0 && index < static_cast<int>(model.groups.size()))
            loading([&] { model.select축군(model.groups[static_cast<size_t>(index)]); });
        else
            refresh();  // the list shows the model's choice again
    });
    QObject::connect(cmd원료_선택, &QPushButton::clicked, this, [this] { cmd원료_선택_Click(); });
    QObject::connect(cmd표준_요구량, &QPushButton::clicked, this, [this] { cmd표준_요구량_Click(); });
    QObject::connect(cmd배합비_계산, &QPushButton::clicked, this, [this] { calc배합비(); });
    QObject::connect(cmd조정안_보기, &QPushButton::clicked, this, [this] { cmd조정안_보기_Click(); });
    QObject::connect(cmd한눈에_보기, &QPushButton::clicked, this, [this] { cmd한눈에_보기_Click(); });
    QObject::connect(cmd닫기, &QPushButton::clicked, this, [this] {
        // In an MDI area the subwindow is closed, so its own close handling runs; otherwise the
        // window closes itself.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            sub->close();
        else
            close();
    });
}

void frm_배합비_계산::wireTable(EditGridView* view, RationControl control) {
    view->standardKeys = false;  // the window moves the cursor itself
    view->messages = &main_.messages();
    view->installEventFilter(this);
    // The viewport gets the filter as well: mouse presses arrive there, not at the view.
    view->viewport()->installEventFilter(this);
    // The model's editor for this control decides which cells may open an editor.
    view->editHooks().startEdit = [this, control](int row, int col) {
        return model.editor(control)->canEdit(row, col);
    };
    view->editHooks().validateEdit = [this, control](int row, int col, std::string& text) {
        return validate(control, row, col, text);
    };
    // Each finished edit redraws the whole window, the computed tables included.
    view->editHooks().afterEdit = [this](int, int) { refresh(); };
    view->keyHooks.keyDown = [this, view, control](int key, Qt::KeyboardModifiers mods, bool editing) {
        return tableKey(view, control, key, mods, editing);
    };
    view->keyHooks.keyPress = [](int, int, const QString&) { return true; };  // keys are judged in keyDown
    // Tooltips come from the model for the cell under the pointer.
    view->gridModel()->cellToolTip = [this, control](int row, int col) {
        return model.cellTip(control, row, col);
    };
}

bool frm_배합비_계산::validate(RationControl control, int row, int col, std::string& text) {
    TableEditor* editor = model.editor(control);
    // False when the control has no editor or the editor refuses the text.
    if (!editor || !editor->edit(row, col, text)) return false;
    text = editor->grid().text(row, col);  // as the editor left it (rounded, emptied)
    return true;
}

bool frm_배합비_계산::tableKey(EditGridView* view, RationControl control, int key, Qt::KeyboardModifiers mods,
                               bool editing) {
    // Frame keys are returned unhandled, for the window's shortcuts and menus.
    if (isFrameKey(key, mods)) return false;
    Grid& g = view->grid();
    if (key == Qt::Key_Delete) {
        if (editing) return false;  // deletes text in the editor
        const int row = g.row(), col = g.col();
        // Without an edit, Delete goes to the editor at the cursor and the window redraws.
        model.editor(control)->deleteKey(row, col);
        refresh();
        return true;
    }
    const TableKey k = tableKeyOf(key);
    const int oldRow = g.row(), oldCol = g.col();
    // The editor sees the typed text only while a cell is being edited; otherwise it gets an empty
    // string.
    const KeyResult r =
        model.editor(control)->key(k, editing, editing ? view->editorText().toStdString() : std::string());
    // A key the editor passes on: tables other than the parameters walk the arrows themselves; any
    // other passed key is returned unhandled.
    if (r.pass) {
        // Without an edit, the arrows of the requirement and ingredient tables only reach
        // editable cells.
        const bool arrow =
            k == TableKey::Left || k == TableKey::Right || k == TableKey::Up || k == TableKey::Down;
        if (!editing && arrow && control != RationControl::ParamTable) {
            const int dr = k == TableKey::Up ? -1 : k == TableKey::Down ? 1 : 0;
            const int dc = k == TableKey::Left ? -1 : k == TableKey::Right ? 1 : 0;
            int row = oldRow + dr, col = oldCol + dc;
            while (dc != 0 && col >= 0 && col < g.cols() && g.column(col).hidden) col += dc;
            // A target outside the data area or not editable leaves the cursor where it was, and
            // the key is still consumed.
            if (row >= g.fixedRows() && row < g.rows() && col >= g.fixedCols() && col < g.cols() &&
                g.isEditable(row, col)) {
                g.setCursor(row, col);
                view->syncCursor();
            }
            return true;
        }
        return false;
    }
    if (editing && !r.endEdit && !r.moved) return true;  // a refused key: the editor keeps its text
    if (editing) {
        // The edit of the cell the key was pressed in is finished first, with its checks.
        const int newRow = g.row(), newCol = g.col();
        // The editor has already moved the grid cursor; it is put back so finishEdit checks the
        // cell that was edited, and the new place is set again only when the checks pass. When
        // they refuse, the cursor stays on the edited cell with its edit open.
        g.setCursor(oldRow, oldCol);
        if (!view->finishEdit()) return true;
        g.setCursor(newRow, newCol);
    }
    refresh();
    return true;
}

bool frm_배합비_계산::eventFilter(QObject* watched, QEvent* event) {
    if (scroll_ && watched == scroll_->widget()) {
        // Deferred to the event loop, so the arrangement is chosen after the resize has been
        // handled, not within it.
        if (event->type() == QEvent::Resize) QTimer::singleShot(0, this, [this] { chooseArrangement(); });
        return false;
    }
    const std::pair<EditGridView*, RationControl> tables[] = {{pGrid, RationControl::ParamTable},
                                                              {rGrid, RationControl::RequirementTable},
                                                              {iGrid, RationControl::IngredientTable},
                                                              {xGrid, RationControl::ExtraLimitTable}};
    if (event->type() == QEvent::FocusOut) {
        // Focus leaving the group list or a table is reported to the model with that control.
        if (watched == cmb축군_선택) model.focusLost(RationControl::GroupList);
        for (const auto& [view, control] : tables)
            if (watched == view) model.focusLost(control);
    } else if (event->type() == QEvent::FocusIn) {
        // Entering a table puts the cursor on an editable cell.
        for (const auto& [view, control] : tables) {
            if (watched != view) continue;
            Grid& g = view->grid();
            // A cursor already on an editable data cell stays where it is.
            if (g.row() >= g.fixedRows() && g.row() < g.rows() && g.isEditable(g.row(), g.col())) continue;
            // Otherwise the first visible editable cell, row by row from the first data row, gets
            // the cursor; a table without one keeps its cursor.
            for (int r = g.fixedRows(); r < g.rows(); ++r) {
                int c = g.fixedCols();
                while (c < g.cols() && (g.column(c).hidden || !g.isEditable(r, c))) ++c;
                if (c < g.cols()) {
                    g.setCursor(r, c);
                    view->syncCursor();
                    break;
                }
            }
        }
    } else if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        // A click moves the cursor only onto an editable cell.
        for (const auto& [view, control] : tables) {
            if (watched != view->viewport()) continue;
            const QModelIndex index = view->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
            // A press outside any cell, or on a cell that is not editable, is swallowed: the view
            // never sees it.
            if (!index.isValid()) return true;
            const int row = view->gridModel()->gridRow(index.row()),
                      col = view->gridModel()->gridCol(index.column());
            if (!view->grid().isEditable(row, col)) return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frm_배합비_계산::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only the first show opens the model and sets the focus; later shows do neither.
    if (activated_) return;
    activated_ = true;
    loading([this] { model.open(); });
    applyFocus();
}

void frm_배합비_계산::loading(const std::function<void()>& f) {
    // The earlier flag is put back afterwards, so nested loading calls keep it set until the
    // outermost one ends.
    const bool was = std::exchange(loading_, true);
    f();
    loading_ = was;
}

void frm_배합비_계산::paintBeforeMessage() {
    if (!isVisible()) return;
    // While a group loads no cell is edited: its tables can be shown as they are now.
    if (loading_) {
        bool editing = false;
        // One open editor anywhere stops the refresh, which would put the stored text back into
        // that editor.
        for (EditGridView* v : {pGrid, rGrid, sGrid, iGrid, xGrid}) editing = editing || v->isEditing();
        if (!editing) refresh();
    }
    // Repaints the top-level window at once, so it is drawn as it stands before the message
    // appears.
    if (QWidget* top = window(); top && top->isVisible()) top->repaint();
}

// None has no widget; applyFocus then does nothing.
QWidget* frm_배합비_계산::widgetOf(RationControl control) const {
    switch (control) {
        case RationControl::GroupList:
            return cmb축군_선택;
        case RationControl::ParamTable:
            return pGrid;
        case RationControl::RequirementTable:
            return rGrid;
        case RationControl::IngredientTable:
            return iGrid;
        case RationControl::CalcButton:
            return cmd배합비_계산;
        case RationControl::ExtraLimitTable:
            return xGrid;
        case RationControl::None:
            break;
    }
    return nullptr;
}

void frm_배합비_계산::applyFocus() {
    // The focus moves only to an enabled, visible widget; otherwise it stays where it is.
    if (QWidget* w = widgetOf(model.focus); w && w->isEnabled() && w->isVisible()) w->setFocus();
}

void frm_배합비_계산::fitTableHeights() {
    // The first three tables show all their rows; the ingredient table gets the rest.
    for (EditGridView* v : {pGrid, rGrid, sGrid}) {
        const Grid& g = v->grid();
        // A 24-pixel header, three data rows of 20 and a 1-pixel frame give 24 + 60 + 2 + 1 = 87
        // pixels, plus the horizontal scroll bar's height when it shows.
        int h = v->headerRowsHeight() + (g.rows() - g.fixedRows()) * v->rowHeight() + 2 * v->frameWidth() + 1;
        if (v->horizontalScrollBar()->isVisible()) h += v->horizontalScrollBar()->sizeHint().height();
        if (v->height() != h) v->setFixedHeight(h);
        // Every column shows: a window narrower than a table scrolls as a whole instead.
        if (v != rGrid || !sideBySide_) v->setMinimumWidth(tableWidth(v));
    }
    // The extra limits take the requirement table's height (and scroll when they need more).
    if (xGrid->height() != rGrid->height()) xGrid->setFixedHeight(rGrid->height());
}

int frm_배합비_계산::tableWidth(EditGridView* view) {
    // Both frames, the row header when shown, all column sections, and 2 pixels more.
    int w =
        2 * view->frameWidth() + (view->verticalHeader()->isVisible() ? view->verticalHeader()->width() : 0);
    return w + view->horizontalHeader()->length() + 2;
}

void frm_배합비_계산::arrangeTables(bool sideBySide) {
    // The first call always lays out; later calls with the same arrangement do nothing.
    if (arranged_ && sideBySide_ == sideBySide) return;
    arranged_ = true;
    sideBySide_ = sideBySide;
    // removeWidget leaves the widgets alive and parented; they are added back at their new places
    // below.
    for (QWidget* w : std::initializer_list<QWidget*>{pGrid, reqTabs, sGrid, iGrid}) tables_->removeWidget(w);
    // All four row stretches are reset; the chosen arrangement sets its own.
    for (int r = 0; r < 4; ++r) tables_->setRowStretch(r, 0);
    if (sideBySide) {
        // A wide window: the requirement table beside the ingredient table, which then has
        // the whole height below the group and nutrient rows.
        tables_->addWidget(pGrid, 0, 0, 1, 2);
        tables_->addWidget(sGrid, 1, 0, 1, 2);
        // AlignTop keeps the tabs at their own height instead of stretching with the ingredient
        // table's row.
        tables_->addWidget(reqTabs, 2, 0, Qt::AlignTop);
        tables_->addWidget(iGrid, 2, 1);
        tables_->setRowStretch(2, 1);
        tables_->setColumnStretch(0, 0);
        tables_->setColumnStretch(1, 1);
    } else {
        tables_->addWidget(pGrid, 0, 0, 1, 2);
        tables_->addWidget(reqTabs, 1, 0, 1, 2);
        tables_->addWidget(sGrid, 2, 0, 1, 2);
        tables_->addWidget(iGrid, 3, 0, 1, 2);  // the ingredient table takes what the others leave
        tables_->setRowStretch(3, 1);
        tables_->setColumnStretch(0, 1);
        tables_->setColumnStretch(1, 0);
    }
    // setFixedWidth also sets the minimum, so when stacked the width is freed by a maximum of
    // QWIDGETSIZE_MAX and the minimum is brought back to 0.
    rGrid->setFixedWidth(sideBySide ? tableWidth(rGrid) : QWIDGETSIZE_MAX);
    if (!sideBySide) rGrid->setMinimumWidth(0);
    reqTabs->setFixedWidth(sideBySide ? tableWidth(rGrid) : QWIDGETSIZE_MAX);
    if (!sideBySide) reqTabs->setMinimumWidth(0);
}

void frm_배합비_계산::chooseArrangement() {
    // The whole width of the window counts: beside each other the tables need no scrolling
    // of the window. The ingredient table may then scroll sideways over its last columns,
    // never more than a tenth of them: its rows are what the room is for.
    int room = scroll_ ? scroll_->width() : width();
    if (charts && !charts->isHidden()) room -= charts->width() + 2;
    const int ingredients =
        tableWidth(iGrid) * 9 / 10 + iGrid->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    arrangeTables(room >= tableWidth(rGrid) + ingredients + tables_->horizontalSpacing());
}

// Only shown columns with a choice list and no width of their own grow, and only when their
// section is narrower than the widest choice plus the extra room.
void frm_배합비_계산::widenChoiceColumns(EditGridView* view) {
    const Grid& g = view->grid();
    const QFontMetrics fm(view->font());
    // Room for the drop-down button and the cell's margins beside the text.
    const int extra = view->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 16;
    for (int c = g.fixedCols(); c < g.cols(); ++c) {
        const GridColumn& column = g.column(c);
        if (column.comboList.empty() || column.hidden || column.width > 0) continue;
        int need = 0;
        for (const std::string& choice : column.comboList)
            need = std::max(need, fm.horizontalAdvance(q(choice)));
        need += extra;
        // Header sections count from the first column that is not fixed.
        const int section = c - g.fixedCols();
        if (section < view->horizontalHeader()->count() &&
            view->horizontalHeader()->sectionSize(section) < need)
            view->horizontalHeader()->resizeSection(section, need);
    }
}

void frm_배합비_계산::refresh() {
    // A view with an open editor is shown again once the edit has ended: refreshing it now
    // would put the cell's stored text back into the editor.
    bool skipped = false;
    // The extra limits show the ration as it now stands (supplies follow every edit).
    if (!xGrid->isEditing()) model.extraTable.refresh();
    for (EditGridView* v : {pGrid, rGrid, sGrid, iGrid, xGrid}) {
        if (v->isEditing()) {
            skipped = true;
            continue;
        }
        v->refresh();
        // Columns shown or filled since the last look get their width (a column hidden
        // while the view fitted its widths would otherwise stay closed).
        v->fitColumns();
        widenChoiceColumns(v);
    }
    // Views skipped for an open editor are redrawn on the next turn of the event loop, each only
    // if its edit has ended by then.
    if (skipped)
        QTimer::singleShot(0, this, [this] {
            for (EditGridView* v : {pGrid, rGrid, sGrid, iGrid, xGrid})
                if (!v->isEditing()) {
                    v->refresh();
                    v->fitColumns();
                    widenChoiceColumns(v);
                }
        });
    {
        // The blocker keeps the combo box's signals from firing while it is rebuilt and its index
        // set.
        const QSignalBlocker block(cmb축군_선택);
        QStringList names;
        for (const auto& g : model.groups) names << q(g);
        QStringList shown;
        for (int i = 0; i < cmb축군_선택->count(); ++i) shown << cmb축군_선택->itemText(i);
        // The list is rebuilt only when the names or their order differ from those shown.
        if (names != shown) {
            cmb축군_선택->clear();
            cmb축군_선택->addItems(names);
        }
        cmb축군_선택->setCurrentIndex(model.listIndex);
    }
    cmd저장->setEnabled(model.saveEnabled());
    cmd인쇄->setEnabled(model.commands.print);
    cmd원료_선택->setEnabled(model.commands.select);
    cmd표준_요구량->setEnabled(model.commands.standard);
    cmd배합비_계산->setEnabled(model.calcButtonEnabled);
    cmd조정안_보기->setEnabled(model.repairEnabled());
    main_.mnu인쇄->setEnabled(model.commands.printMenu);
    // The mixing sheet button follows the print command's state, and its menu item the print
    // menu's.
    cmd배합_지시서->setEnabled(model.commands.print);
    main_.mnu배합_지시서->setEnabled(model.commands.printMenu);
    lbl배합비용->setText(q(rationCostText(model.ws)));
    lbl배합비용->setToolTip(lbl배합비용->text());
    const Rgb back = statusColor(model.ws.status);
    pic계산->setText(q(statusText(model.ws.status)));
    pic계산->setStyleSheet(
        QStringLiteral("QLabel { background-color: %1; color: black; }").arg(toQColor(back).name()));
    refreshCharts();
    fitTableHeights();
    // Runs last, after the columns have been refitted and the minimum widths set, since it
    // measures the tables' widths.
    chooseArrangement();
}

// ---- Commands ------------------------------------------------------------------------

void frm_배합비_계산::calc배합비() {
    // A disabled button also stops F5.
    if (!cmd배합비_계산->isEnabled()) return;
    // From a table, the focus goes to the button first, which ends a cell edit; an edit
    // that its checks refuse stays open and nothing is calculated.
    for (EditGridView* v : {pGrid, rGrid, iGrid, xGrid}) {
        QWidget* f = QApplication::focusWidget();
        // A refused edit stays open and the calculation does not run.
        if (f && (f == v || v->isAncestorOf(f)) && !v->finishEdit()) return;
    }
    // The control that holds the focus reports its focus loss to the model before the calculation.
    if (QWidget* f = QApplication::focusWidget(); f && f != cmd배합비_계산) {
        if (f == cmb축군_선택) model.focusLost(RationControl::GroupList);
        for (auto [v, c] :
             {std::pair{pGrid, RationControl::ParamTable}, std::pair{rGrid, RationControl::RequirementTable},
              std::pair{iGrid, RationControl::IngredientTable},
              std::pair{xGrid, RationControl::ExtraLimitTable}})
            if (f == v || v->isAncestorOf(f)) model.focusLost(c);
    }
    cmd배합비_계산->setFocus();
    // Disabled while calculating; the refresh after the model's command sets it again from
    // calcButtonEnabled.
    cmd배합비_계산->setEnabled(false);
    model.calc배합비();
    // The focus then goes where the model points.
    applyFocus();
}

// ---- 한눈에 보기 ----------------------------------------------------------------------

void frm_배합비_계산::buildCharts() {
    charts = new QScrollArea(this);
    charts->setObjectName(QStringLiteral("charts"));
    charts->setWidgetResizable(true);
    charts->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    charts->setFocusPolicy(Qt::NoFocus);
    pic한눈에_보기 = new RationChartsPanel;
    pic한눈에_보기->setFont(screenFont());
    charts->setWidget(pic한눈에_보기);
    // Wide enough for a caption, its bars and its figures at the window's font.
    const int dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    // 98 mm at 96 DPI is 98 × 96 / 25.4, or 370 pixels, plus the vertical scroll bar's width.
    charts->setFixedWidth(static_cast<int>(kChartsPanelMm * dpi / 25.4) +
                          charts->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    // A click on an ingredient in the charts moves the ingredient table's cursor to that row: onto
    // the current column if it is editable there, else onto icol::배합량, else onto icol::단가.
    pic한눈에_보기->onIngredientClicked = [this](int row) {
        Grid& g = model.ws.iGrid;
        // Rows outside the data area are ignored.
        if (row < g.fixedRows() || row >= g.rows()) return;
        int col = g.isEditable(row, g.col()) ? g.col() : icol::배합량;
        if (!g.isEditable(row, col)) col = icol::단가;
        g.setCursor(row, col);
        iGrid->syncCursor();
        if (iGrid->isEnabled()) iGrid->setFocus();
    };
    // Hidden until the user first shows them: the tables keep the whole window by default.
    const bool shown = main_.settings().read(kChartsSection, kChartsKey).value_or("0") == "1";
    charts->setVisible(shown);
    cmd한눈에_보기->setChecked(shown);
}

void frm_배합비_계산::refreshCharts() {
    // Hidden charts are not built; showing them builds them.
    if (charts->isHidden()) return;
    pic한눈에_보기->setCharts(buildRationCharts(model.ws));
}

void frm_배합비_계산::cmd한눈에_보기_Click() {
    const bool show = charts->isHidden();
    charts->setVisible(show);
    cmd한눈에_보기->setChecked(show);
    // Stored in the settings, so the next window opens with the panel as this one left it.
    main_.settings().write(kChartsSection, kChartsKey, show ? "1" : "0");
    refreshCharts();
    // Showing or hiding the panel changes the room left for the tables.
    chooseArrangement();
}

bool frm_배합비_계산::cmd저장_Click() { return model.cmd저장_Click(); }

void frm_배합비_계산::cmd원료_선택_Click() {
    // The model runs the selection dialog through this callback and is told whether the selection
    // was saved.
    model.cmd원료_선택_Click([this] {
        frm_원료_선택 selection(main_, model.chosenGroup(), &main_);
        selection.exec();
        return selection.model.saved;
    });
    // Brings the window back to the front after the modal dialog.
    raise();
    // When the model names no focus, the last active control gets it.
    if (model.focus == RationControl::None) model.focus = model.actCtl;
    applyFocus();
}

void frm_배합비_계산::cmd표준_요구량_Click() { model.cmd표준_요구량_Click(); }

void frm_배합비_계산::cmd조정안_보기_Click() {
    // When the model returns false, no dialog opens.
    if (!model.cmd조정안_보기_Click()) return;
    RepairPlanDialog dialog(model.repairView(), this);
    // The plan is applied only when the dialog is accepted.
    if (dialog.exec() == QDialog::Accepted) model.applyRepairPlan();
    applyFocus();
}

void frm_배합비_계산::cmd배합_지시서_Click() {
    auto editor = ruvanta::cmd배합_지시서_Click(model);
    // Without an editor no window opens.
    if (!editor) return;
    frm_배합_지시서 sheet(main_, &main_, std::move(*editor));
    sheet.exec();
    // After the sheet closes, its head count, possibly changed there, is handed back to the model.
    ruvanta::keepSheetHeadCount(model, sheet.editor.sheet().head);
}

void frm_배합비_계산::cmd인쇄_Click() {
    // The model decides whether the report window is opened.
    model.cmd인쇄_Click([this] { openRationReport(main_, &main_, model.ws); });
}

std::optional<std::string> frm_배합비_계산::askGroupName(const std::string& caption,
                                                         const std::string& name) {
    frm_축군_입력 dialog(main_.farm(), main_.messages(), &main_);
    dialog.setWindowTitle(q(caption));
    dialog.str축군명 = name;
    // Every caption but the plain name entry puts the dialog 100 and 1200 twips from the main
    // window's corner, about 7 and 80 pixels at 96 DPI.
    if (caption != "축군명 입력") {
        const QPoint corner = main_.frameGeometry().topLeft();
        dialog.move(corner + QPoint(twips(main_, kDialogLeftTwips), twips(main_, kDialogTopTwips)));
    }
    dialog.exec();
    // A cancelled dialog gives no name.
    if (!dialog.procOK) return std::nullopt;
    return dialog.str축군명;
}

void frm_배합비_계산::cmd축군_추가_Click() {
    ruvanta::cmd축군_추가_Click(
        model, [this](const std::string& c, const std::string& n) { return askGroupName(c, n); });
    applyFocus();
}

void frm_배합비_계산::cmd축군_다른_이름으로_저장_Click() {
    ruvanta::cmd축군_다른_이름으로_저장_Click(
        model, [this](const std::string& c, const std::string& n) { return askGroupName(c, n); });
}

void frm_배합비_계산::cmd축군명_수정_Click() {
    ruvanta::cmd축군명_수정_Click(
        model, [this](const std::string& c, const std::string& n) { return askGroupName(c, n); });
}

void frm_배합비_계산::cmd축군_삭제_Click() { ruvanta::cmd축군_삭제_Click(model); }

bool frm_배합비_계산::queryClose(CloseReason reason) { return model.queryClose(reason); }

}  // namespace ruvanta::ui

namespace ruvanta::ui {

// Made without a parent argument; the caller places and owns it.
QWidget* makeRationWindow(frm_Main& main) { return new frm_배합비_계산(main); }

}  // namespace ruvanta::ui
