/*
 * A Qt widget that shows a CompositionWindowModel's grid through a GridView and turns toolbar
 * buttons, keys, mouse presses and menu picks into model calls. The constructor builds the
 * toolbar, hands the model its callbacks (name questions, grid focus, change notification), sets
 * the grid's edit and key hooks, and installs one event filter on the grid, its viewport and its
 * row header, which eventFilter tells apart by the watched object. After each model command
 * refreshView redraws the grid and sets the save button from model.saveEnabled(). The table is
 * loaded on first show, not in the constructor, and the destructor clears the callbacks that
 * capture this.
 */
#include "ui/ingredients/composition_window.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "shell/startup.h"
#include "ui/document_windows.h"
#include "ui/ingredients/price_change_dialog.h"
#include "ui/shell/frm_main.h"
#include "ui/shell/grid_view.h"
#include "ui/shell/look.h"
#include "ui/shell/name_dialogs.h"
#include "ui/shell/toolbar_icons.h"

namespace ruvanta::ui {
namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// Never the default button, and focus only by Tab, so a click runs the command while keyboard
// focus stays on the grid.
QPushButton* textButton(const char* caption, const char* name, QWidget* parent) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QString::fromUtf8(name));
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

// A flat 24-pixel tool button; like textButton it takes focus only by Tab.
QToolButton* iconButton(const QIcon& icon, const char* tip, const char* name, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromUtf8(name));
    b->setIcon(icon);
    b->setIconSize(QSize(24, 24));
    b->setToolTip(QString::fromUtf8(tip));
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

}  // namespace

frm_원료_등록::frm_원료_등록(frm_Main& main, QWidget* parent)
    : QWidget(parent), model(main.farm(), main.messages()), main_(main) {
    setObjectName(QStringLiteral("frm_원료_등록"));
    setWindowTitle(QString::fromUtf8(kCompositionCaption));
    setFont(screenFont());

    pic툴바 = new QWidget(this);
    pic툴바->setObjectName(QStringLiteral("pic툴바"));
    auto* bar = new QHBoxLayout(pic툴바);
    bar->setContentsMargins(6, 4, 6, 4);
    bar->setSpacing(4);
    cmd저장 = iconButton(saveToolIcon(), "변경된 자료를 저장합니다.", "cmd저장", pic툴바);
    cmd인쇄 = iconButton(printToolIcon(), "원료성분표를 인쇄합니다.", "cmd인쇄", pic툴바);
    cmd원료_추가 = textButton("추가(Ins)", "cmd원료_추가", pic툴바);
    cmd원료_복제 = textButton("복제(Ctrl-C)", "cmd원료_복제", pic툴바);
    cmd원료명_수정 = textButton("원료명 수정", "cmd원료명_수정", pic툴바);
    cmd원료_삭제 = textButton("삭제", "cmd원료_삭제", pic툴바);
    cmd엑셀저장 = textButton("원료성분표 엑셀저장", "cmd엑셀저장", pic툴바);
    cmd가져오기 = textButton("원료성분표 가져오기", "cmd가져오기", pic툴바);
    cmd단가_변경 = textButton("단가 일괄 변경", "cmd단가_변경", pic툴바);
    cmd닫기 = textButton("닫기", "cmd닫기", pic툴바);
    bar->addWidget(cmd저장);
    bar->addWidget(cmd인쇄);
    bar->addSpacing(10);
    for (QPushButton* b : {cmd원료_추가, cmd원료_복제, cmd원료명_수정, cmd원료_삭제}) bar->addWidget(b);
    bar->addSpacing(10);
    bar->addWidget(cmd엑셀저장);
    bar->addWidget(cmd가져오기);
    bar->addWidget(cmd단가_변경);
    bar->addStretch(1);
    bar->addWidget(cmd닫기);

    fGrid = new GridView(model.grid, this);
    fGrid->setObjectName(QStringLiteral("fGrid"));
    fGrid->registry = &registry_;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pic툴바);
    layout->addWidget(fGrid, 1);
    // Runs after every child exists, so the toolbar buttons, grid and headers all get the screen
    // font, not only the window.
    for (QWidget* w : findChildren<QWidget*>()) w->setFont(screenFont());

    // The model colours selected rows itself, so it receives the palette's highlight and
    // highlighted-text colours as RGB bytes.
    model.selBack = {static_cast<std::uint8_t>(palette().color(QPalette::Highlight).red()),
                     static_cast<std::uint8_t>(palette().color(QPalette::Highlight).green()),
                     static_cast<std::uint8_t>(palette().color(QPalette::Highlight).blue())};
    const QColor hiText = palette().color(QPalette::HighlightedText);
    model.selFore = {static_cast<std::uint8_t>(hiText.red()), static_cast<std::uint8_t>(hiText.green()),
                     static_cast<std::uint8_t>(hiText.blue())};
    model.askName = [this](const NameQuestion& question) { return askName(question); };
    model.focusTable = [this] { fGrid->setFocus(); };
    // The table is shown again whenever a command of the model has ended.
    model.changed.listen([this] { refreshView(); });

    GridEditHooks& edit = fGrid->editHooks();
    edit.startEdit = [this](int row, int col) { return model.editor().startEdit(row, col); };
    // text is in and out: it carries the typed value in and, when the edit is accepted, returns
    // the cell's text as the model stored it.
    edit.validateEdit = [this](int row, int col, std::string& text) {
        const bool ok = model.editor().edit(row, col, text);
        // As the edit left it; events run during an edit's checks may have removed the row.
        if (ok && row < model.grid.rows()) text = model.grid.text(row, col);
        // Updated at once so the save button reflects the edit before the queued refresh.
        cmd저장->setEnabled(model.saveEnabled());
        return ok;
    };
    edit.afterEdit = [this](int, int) {
        // The refresh is queued to the event loop, so it runs only after afterEdit and the grid's
        // own end-of-edit handling have returned.
        QMetaObject::invokeMethod(
            this, [this] { refreshView(); }, Qt::QueuedConnection);
    };
    fGrid->keyHooks.keyDown = [this](int key, Qt::KeyboardModifiers modifiers, bool editing) {
        return keyDown(key, modifiers, editing);
    };
    // Typed text passes only if every character is a digit or '.', so "12.5" is accepted and "-3"
    // or "1e2" is refused; empty text passes.
    fGrid->keyHooks.keyPress = [](int, int, const QString& typed) {
        for (QChar ch : typed)
            if (!ch.isDigit() && ch != QLatin1Char('.')) return false;
        return true;
    };
    // The headers are repainted whenever the current cell moves, so whatever they draw for the
    // cursor follows it.
    QObject::connect(fGrid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        fGrid->horizontalHeader()->viewport()->update();
        fGrid->verticalHeader()->viewport()->update();
    });
    // One filter watches the grid, its viewport and its row header; eventFilter branches on which
    // of them sent the event.
    fGrid->installEventFilter(this);
    fGrid->viewport()->installEventFilter(this);
    fGrid->verticalHeader()->viewport()->installEventFilter(this);

    QObject::connect(cmd저장, &QToolButton::clicked, this, [this] { cmd저장_Click(); });
    QObject::connect(cmd인쇄, &QToolButton::clicked, this, [this] { cmd인쇄_Click(); });
    QObject::connect(cmd원료_추가, &QPushButton::clicked, this, [this] { cmd원료_추가_Click(); });
    QObject::connect(cmd원료_복제, &QPushButton::clicked, this, [this] { cmd원료_복제_Click(); });
    QObject::connect(cmd원료명_수정, &QPushButton::clicked, this, [this] { cmd원료명_수정_Click(); });
    QObject::connect(cmd원료_삭제, &QPushButton::clicked, this, [this] { cmd원료_삭제_Click(); });
    QObject::connect(cmd엑셀저장, &QPushButton::clicked, this, [this] { cmd엑셀저장_Click(); });
    QObject::connect(cmd가져오기, &QPushButton::clicked, this, [this] { cmd가져오기_Click(); });
    QObject::connect(cmd단가_변경, &QPushButton::clicked, this, [this] { cmd단가_변경_Click(); });
    QObject::connect(cmd닫기, &QPushButton::clicked, this, [this] { cmd닫기_Click(); });
    // Disabled until the model reports something to save.
    cmd저장->setEnabled(false);

    // The main menu while the window is open; the main window undoes this when it closes.
    main_.mnu원료_등록->setEnabled(false);
    main_.showIngredientMenu(true);
    // Printing is offered while this window is open.
    main_.mnu인쇄->setEnabled(true);
    // Owned by this window: the menu loses the item when the window goes.
    mnu단가_변경 = new QAction(QStringLiteral("단가 일괄 변경(&P)..."), this);
    mnu단가_변경->setObjectName(QStringLiteral("mnu단가_변경"));
    main_.mnu원료->addAction(mnu단가_변경);
    QObject::connect(mnu단가_변경, &QAction::triggered, this, [this] { cmd단가_변경_Click(); });
}

frm_원료_등록::~frm_원료_등록() {
    // The callbacks capturing this are emptied before the members, model included, are destroyed,
    // so the model holds no pointer back into this window.
    fGrid->removeEventFilter(this);
    model.askName = nullptr;
    model.focusTable = nullptr;
    model.changed.listen(nullptr);
}

void frm_원료_등록::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only the first show loads the table; later shows, such as after restoring the window, just
    // call the base handler.
    if (activated_) return;
    activated_ = true;
    model.load원료성분표();
    fGrid->setFocus();
}

void frm_원료_등록::refreshView() {
    fGrid->refresh();
    cmd저장->setEnabled(model.saveEnabled());
}

// ---- Keys and mouse --------------------------------------------------------------------

bool frm_원료_등록::keyDown(int key, Qt::KeyboardModifiers modifiers, bool editing) {
    if (key == Qt::Key_Insert) {
        // Insert is always consumed; while a cell is being edited it only beeps.
        if (editing)
            main_.messages().beep();
        else
            cmd원료_추가_Click();
        return true;
    }
    if (key == Qt::Key_C && (modifiers & Qt::ControlModifier)) {
        // Ctrl+C is consumed even while editing, so the cell editor never receives it.
        if (!editing) cmd원료_복제_Click();
        return true;
    }
    if (!editing && key == Qt::Key_Delete) {
        const QModelIndex index = fGrid->currentIndex();
        // The model is told whether the current cell is actually on screen, not only whether one
        // exists.
        const bool visible =
            index.isValid() && fGrid->viewport()->rect().intersects(fGrid->visualRect(index));
        model.deleteValue(model.grid.row(), model.grid.col(), visible);
        return true;
    }
    // Shift+Up/Down move the far end of the row selection instead of the cursor.
    if (!editing && (modifiers & Qt::ShiftModifier) && (key == Qt::Key_Up || key == Qt::Key_Down)) {
        moveSelectionEnd(key == Qt::Key_Up ? -1 : 1);
        return true;
    }
    QString editText;
    // When a line edit has focus its current text goes to the model with the key, so the model can
    // judge the key against what is typed.
    if (auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget())) editText = line->text();
    TableKey k = tableKeyOf(key);
    // With Ctrl, the keys of digits, letters and signs type nothing.
    if ((modifiers & Qt::ControlModifier) && key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde &&
        key != Qt::Key_Period)
        k = TableKey::Other;
    // pass means the model leaves the key to the grid; the hook returns the opposite, so true
    // means the key was consumed here.
    return !model.editor().key(k, editing, editText.toStdString()).pass;
}

void frm_원료_등록::moveSelectionEnd(int step) {
    const auto [from, to] = model.selectedRows();
    // With no selection end set (below kCompFirstRow) the end starts at the cursor row: cursor row
    // 5, step -1 gives 4, clamped to kCompFirstRow and the last grid row.
    int end = model.selectionEnd >= kCompFirstRow ? model.selectionEnd : model.grid.row();
    (void)from;
    (void)to;
    end = std::clamp(end + step, kCompFirstRow, model.grid.rows() - 1);
    model.setSelectionEnd(end);
    fGrid->verticalHeader()->viewport()->update();
}

int frm_원료_등록::headerRowAt(const QPoint& pos) const {
    // logicalIndexAt gives -1 past the last section; section 0 is grid row kCompFirstRow because
    // the header rows above it have no sections in the vertical header.
    const int section = fGrid->verticalHeader()->logicalIndexAt(pos.y());
    if (section < 0) return -1;
    return section + kCompFirstRow;
}

bool frm_원료_등록::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == fGrid) {
        if (type == QEvent::FocusIn) {
            model.focusIn();
            fGrid->refresh();
        } else if (type == QEvent::FocusOut) {
            QWidget* now = QApplication::focusWidget();
            // Focus moving to one of the grid's own children, such as its cell editor, does not
            // count as leaving the grid.
            if (!now || (now != fGrid && !fGrid->isAncestorOf(now))) {
                model.focusOut();
                fGrid->refresh();
            }
        } else if (type == QEvent::MouseButtonPress) {
            // A press on the corner (the headers of the category and name columns).
            auto* mouse = static_cast<QMouseEvent*>(event);
            const QPoint p = mouse->position().toPoint();
            // The corner is the area left of the nutrient columns and above the ingredient rows,
            // measured inside the frame.
            const QRect corner(fGrid->frameWidth(), fGrid->frameWidth(), fGrid->fixedColumnsWidth(),
                               fGrid->headerRowsHeight());
            if (mouse->button() == Qt::RightButton && corner.contains(p)) {
                showContextMenu(kCompHeaderRow, mouse->globalPosition().toPoint());
                return true;
            }
        }
        return false;
    }
    if (watched == fGrid->viewport() && type == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Shift+left press in the cells sets the selection end; it is consumed even over no cell,
        // so the grid's own shift-selection never runs.
        if (mouse->button() == Qt::LeftButton && (mouse->modifiers() & Qt::ShiftModifier)) {
            const QModelIndex index = fGrid->indexAt(mouse->position().toPoint());
            if (index.isValid()) {
                fGrid->setFocus();
                // The view row is mapped to the model's grid row before it is stored.
                model.setSelectionEnd(fGrid->gridModel()->gridRow(index.row()));
                fGrid->verticalHeader()->viewport()->update();
            }
            return true;
        }
        return false;
    }
    if (watched == fGrid->verticalHeader()->viewport()) {
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick) return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        const int row = headerRowAt(mouse->position().toPoint());
        // Presses outside the ingredient rows are swallowed with no action.
        if (row < kCompFirstRow || row >= model.grid.rows()) return true;
        if (type == QEvent::MouseButtonDblClick && mouse->button() == Qt::LeftButton) {
            model.renameRow(row);
            return true;
        }
        if (mouse->button() == Qt::RightButton) {
            showContextMenu(row, mouse->globalPosition().toPoint());
            return true;
        }
        if (mouse->button() == Qt::LeftButton) {
            fGrid->setFocus();
            if (mouse->modifiers() & Qt::ShiftModifier) {
                model.setSelectionEnd(row);
            } else {
                // The cursor keeps its column but is at least the first nutrient column, so a
                // header click never lands it on the category or name columns; with no nutrient
                // column it stays where it is.
                const int col = std::max(model.grid.col(), kCompFirstNutrientCol);
                if (col < model.grid.cols()) {
                    model.grid.setCursor(row, col);
                    fGrid->syncCursor();
                }
            }
            fGrid->verticalHeader()->viewport()->update();
            fGrid->horizontalHeader()->viewport()->update();
        }
        // Every press or double-click on the row header is consumed here, so the header's own
        // selection behaviour never runs.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frm_원료_등록::showContextMenu(int row, const QPoint& globalPos) {
    // The model may move the cursor for the clicked row, so the grid's cursor and header are
    // synced before the menu opens.
    const ContextMenuState state = model.contextMenu(row);
    fGrid->syncCursor();
    fGrid->verticalHeader()->viewport()->update();
    // The main window's 원료 menu serves as the context menu; its four ingredient items are shown
    // and enabled from the state, then all re-enabled after exec returns.
    QMenu* menu = main_.mnu원료;
    const std::pair<QAction*, bool> items[] = {{main_.mnu원료_추가, state.add},
                                               {main_.mnu원료_복제, state.copy},
                                               {main_.mnu원료명_수정, state.rename},
                                               {main_.mnu원료_삭제, state.remove}};
    for (const auto& [action, on] : items) {
        action->setVisible(true);
        action->setEnabled(on);
    }
    menu->removeAction(mnu단가_변경);  // the context menu holds the four ingredient commands
    menu->exec(globalPos);
    // exec blocks until the menu closes, so the price item is put back only afterwards.
    menu->addAction(mnu단가_변경);
    for (const auto& [action, on] : items) action->setEnabled(true);
    // Restores the main menu's ingredient items to their open-window state after the menu borrowed
    // them.
    main_.showIngredientMenu(true);
}

// ---- Commands --------------------------------------------------------------------------

std::optional<NameAnswer> frm_원료_등록::askName(const NameQuestion& question) {
    frm_원료_입력 dialog(main_.farm(), main_.messages(), this);
    dialog.setWindowTitle(q(question.caption));
    dialog.str원료구분 = question.category;
    dialog.str원료명 = question.name;
    // Falls back to 96 dots per inch when the widget reports no positive logical DPI.
    const double dpiX = logicalDpiX() > 0 ? logicalDpiX() : 96, dpiY = logicalDpiY() > 0 ? logicalDpiY() : 96;
    const QPoint mainTop = main_.frameGeometry().topLeft();
    // Placed relative to the main window's frame, offset down by the grid's vertical position
    // inside the main window.
    dialog.move(mainTop.x() + twipsToPixels(100, dpiX),
                mainTop.y() + twipsToPixels(1200, dpiY) + fGrid->mapTo(&main_, QPoint(0, 0)).y());
    dialog.exec();
    fGrid->setFocus();
    // Focus returns to the grid whether the dialog was confirmed or cancelled; cancelling gives no
    // answer.
    if (!dialog.procOK) return std::nullopt;
    return NameAnswer{dialog.category(), dialog.name()};
}

void frm_원료_등록::cmd원료_추가_Click() { model.cmd원료_추가_Click(); }

void frm_원료_등록::cmd원료_복제_Click() { model.cmd원료_복제_Click(); }

void frm_원료_등록::cmd원료명_수정_Click() { model.cmd원료명_수정_Click(); }

void frm_원료_등록::cmd원료_삭제_Click() { model.cmd원료_삭제_Click(); }

void frm_원료_등록::cmd저장_Click() { model.save변경자료(); }

void frm_원료_등록::cmd인쇄_Click() { openCompositionReport(main_, this); }

void frm_원료_등록::cmd엑셀저장_Click() {
    std::vector<std::string> order;
    // The export lists ingredients in the grid's current row order.
    for (int row = kCompFirstRow; row < model.grid.rows(); ++row) order.push_back(model.nameOf(row));
    exportCompositionWorkbook(main_, this, order);
}

void frm_원료_등록::cmd가져오기_Click() {
    // If the model cannot commit its pending state for the import, no import dialog opens.
    if (!model.commitForImport()) {
        fGrid->setFocus();
        return;
    }
    const bool replaced = openCompositionImport(main_, this);
    // The model is told whether the import replaced the table, so it can reload or simply
    // continue.
    model.resumeAfterImport(replaced);
    fGrid->setFocus();
}

void frm_원료_등록::cmd단가_변경_Click() {
    // The dialog is given this window's model and changes it directly.
    frm_단가_일괄_변경 dialog(main_, model, this);
    dialog.exec();
    fGrid->setFocus();
}

void frm_원료_등록::cmd닫기_Click() {
    // Inside an MDI area the sub-window frame is closed, so closing goes through its close
    // handling rather than just hiding this widget.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

bool frm_원료_등록::queryClose(CloseReason reason) { return model.queryClose(reason); }

}  // namespace ruvanta::ui
