/*
 * Shows a Grid in a Qt table view and edits it. GridModel supplies the cells below the header rows
 * and right of the header columns. GridHeader and GridCorner draw the fixed header rows and
 * columns, merged cells included, through paintBlock and drawCell. GridDelegate opens a line or
 * list editor and screens its keys and focus loss. GridView commits each edit through
 * commitEditor, which runs the model's checks; a refused value keeps its editor open and focused,
 * even when the cursor moves, the focus leaves or the window closes. The flags committing_,
 * reverting_, syncing_ and refused_ stop these paths from re-entering one another.
 */
#include "ui/shell/grid_view.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTimer>

#include "shell/startup.h"
#include "shell/text.h"
#include "ui/shell/look.h"
#include "ui/shell/nested_events.h"
#include "ui/shell/qt_messages.h"

namespace ruvanta::ui {

// Named keys are matched first, so Backtab counts as Tab and Enter on the keypad as Enter; only
// then are digits and character ranges tested.
TableKey tableKeyOf(int key) {
    switch (key) {
        case Qt::Key_Backspace:
            return TableKey::Backspace;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return TableKey::Tab;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return TableKey::Enter;
        case Qt::Key_Escape:
            return TableKey::Escape;
        case Qt::Key_Space:
            return TableKey::Space;
        case Qt::Key_Left:
            return TableKey::Left;
        case Qt::Key_Right:
            return TableKey::Right;
        case Qt::Key_Up:
            return TableKey::Up;
        case Qt::Key_Down:
            return TableKey::Down;
        case Qt::Key_Period:
            return TableKey::Dot;
        default:
            break;
    }
    // Key_Period was already taken by the switch as Dot, so a full stop never reaches the
    // Character test below.
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return TableKey::Digit;
    // Printable ASCII above the space, and codes above Latin-1 but below Key_Escape (where Qt's
    // non-character keys begin), count as characters.
    if ((key > Qt::Key_Space && key <= Qt::Key_AsciiTilde) || (key > 0xff && key < Qt::Key_Escape))
        return TableKey::Character;  // Hangul and other characters beyond Latin-1 too
    return TableKey::Other;
}

namespace {

const QColor kLineColour(176, 190, 178);
const QColor kCursorColour(20, 80, 190);
// Applied on the left and right of each cell's text, and added twice to every fitted width.
constexpr int kCellMargin = 4;      // pixels of text inset
// Converted to pixels at the screen's DPI in fitColumns.
constexpr int kFitExtraTwips = 30;  // added to every fitted width
// In pixels; fitted widths never grow past it, not even when a merged caption asks for more.
constexpr int kMaxFittedWidth = 520;

bool isEnterKey(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }
// The keys the view moves its own cursor with when standardKeys is set: Left, Right and both Enter
// keys.
bool isNavigationKey(int key) { return key == Qt::Key_Left || key == Qt::Key_Right || isEnterKey(key); }
// Keys with which the table itself would move its cursor away from an open editor.
bool isCursorKey(int key) {
    switch (key) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return true;
        default:
            return isNavigationKey(key);
    }
}

// Warning shown by pasteText when the block cannot be placed from the cursor.
constexpr const char* kMsgPasteDoesNotFit = "붙여 넣을 값이 표를 벗어나거나 고칠 수 없는 칸에 놓입니다.";

// Eats the mouse press now being delivered: the click that took the focus from an edit
// whose checks refused it did not happen. Gone at the next turn of the event loop.
class PendingClickEater : public QObject {
public:
    // Filters every object in the application. The zero-delay timer deletes it at the next turn of
    // the loop, so only a press already queued ahead of that turn can be eaten.
    PendingClickEater() {
        qApp->installEventFilter(this);
        QTimer::singleShot(0, this, [this] { deleteLater(); });
    }

protected:
    // Eats just the first press or double click; every other event passes, and so does any press
    // that comes after it.
    bool eventFilter(QObject*, QEvent* event) override {
        if (done_ ||
            (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick))
            return false;
        done_ = true;
        return true;
    }

private:
    // Set by the first eaten press; from then on the filter lets everything through.
    bool done_ = false;
};

// Counts each '\n' and each '\r' as a break: an empty string gives 1, "a\nb" gives 2, and a CR LF
// pair counts as two breaks.
int lineCount(const std::string& text) {
    int n = 1;
    for (char ch : text)
        if (ch == '\n' || ch == '\r') ++n;
    return n;
}

// A block of grid cells drawn outside the table's own viewport (header rows, header
// columns, the corner), merged cells included.
struct CellBlock {
    // A cell belongs to the block when rowFrom <= row < rowTo and colFrom <= col < colTo.
    int rowFrom, rowTo, colFrom, colTo;  // grid ranges, end exclusive
    // Pixel positions and sizes in the painter's coordinates. A size of 0 or less marks a hidden
    // row or column, which is then skipped.
    std::function<int(int)> rowTop, rowHeight, colLeft, colWidth;
};

// Fills the background, then draws only the right and bottom grid lines, so neighbouring cells
// share the lines between them. An empty cell stops before any font work.
void drawCell(QPainter& p, const QRect& rect, const Grid& grid, int row, int col, const QFont& base) {
    const Cell& cell = grid.cell(row, col);
    p.fillRect(rect, toQColor(cell.back));
    p.setPen(kLineColour);
    p.drawLine(rect.topRight(), rect.bottomRight());
    p.drawLine(rect.bottomLeft(), rect.bottomRight());
    const std::string text = grid.displayText(row, col);
    if (text.empty()) return;
    QFont f = base;
    f.setBold(cell.bold);
    p.setFont(f);
    // Header text is black unless a window gave the cell its own colour; a bold caption is
    // one a window set apart, drawn in the colour it was given.
    const bool plainHeader = row < grid.fixedRows() && !cell.bold;
    // clrEditFore is the ordinary data colour; a plain header cell that still has it is drawn in
    // black.
    p.setPen(cell.fore == clrEditFore && plainHeader ? QColor(Qt::black) : toQColor(cell.fore));
    int flags = Qt::AlignVCenter | Qt::TextWordWrap;
    // Header rows use the column's headerAlign and data rows its align. Vertical centring and word
    // wrap always apply.
    switch (row < grid.fixedRows() ? grid.column(col).headerAlign : grid.column(col).align) {
        case Align::Center:
            flags |= Qt::AlignHCenter;
            break;
        case Align::Right:
            flags |= Qt::AlignRight;
            break;
        case Align::Left:
            flags |= Qt::AlignLeft;
            break;
    }
    QString shown = QString::fromStdString(text);
    // A lone '\r' becomes a line break, so captions with either kind of break draw on several
    // lines.
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QRect inner = rect.adjusted(kCellMargin, 1, -kCellMargin, -1);
    // A header caption wider than its fixed column (or its merged columns) is drawn a little
    // smaller rather than cut off; below three quarters of the size it is left to clip.
    if (row < grid.fixedRows() && f.pointSizeF() > 0) {
        const qreal size = f.pointSizeF();
        // Each pass measures the current size, then shrinks it. The base, 0.94, 0.88 and 0.82
        // sizes are measured; 0.76 is set on the last pass and drawn without a check.
        for (qreal scale = 0.94; scale > 0.74; scale -= 0.06) {
            const QRect need = QFontMetrics(f).boundingRect(inner, flags, shown);
            if (need.width() <= inner.width() && need.height() <= inner.height()) break;
            f.setPointSizeF(size * scale);
        }
        p.setFont(f);
    }
    p.drawText(inner, flags, shown);
}

// Draws merged spans first, then every single cell that no span covers, in two passes over the
// block.
void paintBlock(QPainter& p, const Grid& grid, const CellBlock& b, const QRect& clip, const QFont& font) {
    if (b.rowFrom >= b.rowTo || b.colFrom >= b.colTo) return;
    // One flag per block cell, row-major; a flag marks a cell that belongs to a merged span, so
    // the second pass leaves it out.
    std::vector<char> covered(static_cast<size_t>((b.rowTo - b.rowFrom) * (b.colTo - b.colFrom)), 0);
    auto at = [&](int r, int c) -> char& {
        return covered[static_cast<size_t>((r - b.rowFrom) * (b.colTo - b.colFrom) + (c - b.colFrom))];
    };
    for (const Span& s : grid.spans()) {
        // Clips the span to the block, so a span crossing from the header into the data area draws
        // only its part here.
        const int r0 = std::max(s.row, b.rowFrom), r1 = std::min(s.row + s.rows, b.rowTo);
        const int c0 = std::max(s.col, b.colFrom), c1 = std::min(s.col + s.cols, b.colTo);
        // 1×1 spans are drawn as ordinary cells in the second pass.
        if (r0 >= r1 || c0 >= c1 || (s.rows == 1 && s.cols == 1)) continue;
        int left = -1, right = -1, top = -1, bottom = -1;
        // The merged rectangle runs from the first visible column to the end of the last one;
        // hidden columns inside it add nothing.
        for (int c = c0; c < c1; ++c) {
            if (b.colWidth(c) <= 0) continue;
            if (left < 0) left = b.colLeft(c);
            right = b.colLeft(c) + b.colWidth(c);
        }
        for (int r = r0; r < r1; ++r) {
            if (b.rowHeight(r) <= 0) continue;
            if (top < 0) top = b.rowTop(r);
            bottom = b.rowTop(r) + b.rowHeight(r);
        }
        // Cells are marked before the visibility test, so a span that is hidden entirely also
        // keeps its cells from being drawn one by one.
        for (int r = r0; r < r1; ++r)
            for (int c = c0; c < c1; ++c) at(r, c) = 1;
        if (left < 0 || top < 0) continue;
        const QRect rect(left, top, right - left, bottom - top);
        // The whole rectangle shows the text and colours of the span's top-left cell, even when
        // that cell lies outside the block.
        if (rect.intersects(clip)) drawCell(p, rect.adjusted(0, 0, -1, -1), grid, s.row, s.col, font);
    }
    for (int r = b.rowFrom; r < b.rowTo; ++r) {
        const int h = b.rowHeight(r);
        if (h <= 0) continue;
        const int top = b.rowTop(r);
        // Rows wholly above or below the repaint area are skipped before any column is measured.
        if (top > clip.bottom() || top + h < clip.top()) continue;
        for (int c = b.colFrom; c < b.colTo; ++c) {
            const int w = b.colWidth(c);
            if (w <= 0 || at(r, c)) continue;
            const QRect rect(b.colLeft(c), top, w, h);
            if (rect.intersects(clip)) drawCell(p, rect.adjusted(0, 0, -1, -1), grid, r, c, font);
        }
    }
}

}  // namespace

// The header rows (horizontal) or header columns (vertical) of the grid.
class GridHeader : public QHeaderView {
public:
    // Header clicks do not select. Columns can be resized by the user, while row heights stay
    // fixed at the view's row height.
    GridHeader(Qt::Orientation o, GridView* view) : QHeaderView(o, view), view_(view) {
        setSectionsClickable(false);
        setHighlightSections(false);
        setMinimumSectionSize(8);
        if (o == Qt::Horizontal) {
            setSectionResizeMode(QHeaderView::Interactive);
        } else {
            setSectionResizeMode(QHeaderView::Fixed);
        }
    }

    // The horizontal header is as tall as all header rows together; the vertical header is as wide
    // as all header columns.
    QSize sizeHint() const override {
        if (orientation() == Qt::Horizontal)
            return {QHeaderView::sizeHint().width(), view_->headerRowsHeight()};
        return {view_->fixedColumnsWidth(), view_->rowHeight()};
    }

protected:
    // Both headers paint from grid coordinates. A header section index is the grid index minus the
    // count of fixed rows or columns.
    void paintEvent(QPaintEvent* event) override {
        QPainter p(viewport());
        const Grid& g = view_->grid();
        p.fillRect(event->rect(), view_->palette().color(QPalette::Base));
        CellBlock b;
        if (orientation() == Qt::Horizontal) {
            b.rowFrom = 0;
            b.rowTo = std::min(g.fixedRows(), g.rows());
            b.colFrom = g.fixedCols();
            b.colTo = g.cols();
            // Sums the heights of the header rows above r on every call.
            b.rowTop = [this](int r) {
                int y = 0;
                for (int i = 0; i < r; ++i) y += view_->headerRowHeight(i);
                return y;
            };
            b.rowHeight = [this](int r) { return view_->headerRowHeight(r); };
            // sectionViewportPosition follows horizontal scrolling, so header cells stay above
            // their data columns.
            b.colLeft = [this, &g](int c) { return sectionViewportPosition(c - g.fixedCols()); };
            b.colWidth = [this, &g](int c) {
                const int s = c - g.fixedCols();
                // A column without a section, or whose section is hidden, gets width 0, which
                // paintBlock skips.
                return s < count() && !isSectionHidden(s) ? sectionSize(s) : 0;
            };
        } else {
            // The data rows of the header columns, placed by the vertical header's sections so
            // they scroll with the table.
            b.rowFrom = g.fixedRows();
            b.rowTo = g.rows();
            b.colFrom = 0;
            b.colTo = std::min(g.fixedCols(), g.cols());
            b.rowTop = [this, &g](int r) { return sectionViewportPosition(r - g.fixedRows()); };
            b.rowHeight = [this, &g](int r) {
                const int s = r - g.fixedRows();
                return s < count() && !isSectionHidden(s) ? sectionSize(s) : 0;
            };
            b.colLeft = [this](int c) { return view_->fixedColumnLeft(c); };
            b.colWidth = [this](int c) { return view_->fixedColumnWidth(c); };
        }
        paintBlock(p, g, b, event->rect(), view_->font());
    }

private:
    GridView* view_;
};

// The top-left block where header rows and header columns meet.
class GridCorner : public QWidget {
public:
    explicit GridCorner(GridView* view) : QWidget(view), view_(view) {}

protected:
    // Header rows × header columns; it uses no header section, so it never scrolls.
    void paintEvent(QPaintEvent* event) override {
        QPainter p(this);
        const Grid& g = view_->grid();
        p.fillRect(rect(), toQColor(clrFixedBack));
        CellBlock b;
        b.rowFrom = 0;
        b.rowTo = std::min(g.fixedRows(), g.rows());
        b.colFrom = 0;
        b.colTo = std::min(g.fixedCols(), g.cols());
        b.rowTop = [this](int r) {
            int y = 0;
            for (int i = 0; i < r; ++i) y += view_->headerRowHeight(i);
            return y;
        };
        b.rowHeight = [this](int r) { return view_->headerRowHeight(r); };
        b.colLeft = [this](int c) { return view_->fixedColumnLeft(c); };
        b.colWidth = [this](int c) { return view_->fixedColumnWidth(c); };
        paintBlock(p, g, b, event->rect(), view_->font());
    }

private:
    GridView* view_;
};

// Draws data cells without the selection fill (the cell colours carry meaning) and a
// frame around the cursor cell; edits with a line box or a list of choices.
class GridDelegate : public QStyledItemDelegate {
public:
    explicit GridDelegate(GridView* view) : QStyledItemDelegate(view), view_(view) {}
    // The view is being destroyed: its editors' last events are no longer its business.
    void detach() { view_ = nullptr; }

    // Clearing the selected and focus states keeps the style from painting over the cell's own
    // background. The cursor frame is 2 px wide: blue while the view has focus or is editing, grey
    // otherwise.
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        opt.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        if (const QVariant back = index.data(Qt::BackgroundRole); back.canConvert<QColor>())
            p->fillRect(opt.rect, back.value<QColor>());
        // kCellMargin - 3 leaves a 1 px inset on each side; the style adds its own text margin.
        opt.rect = opt.rect.adjusted(kCellMargin - 3, 0, -(kCellMargin - 3), 0);
        QStyledItemDelegate::paint(p, opt, index);
        if (index == view_->currentIndex()) {
            p->save();
            QPen pen(view_->hasFocus() || view_->state() == QAbstractItemView::EditingState
                         ? kCursorColour
                         : QColor(120, 140, 170));
            pen.setWidth(2);
            p->setPen(pen);
            p->drawRect(option.rect.adjusted(1, 1, -1, -1));
            p->restore();
        }
    }

    // A startEdit hook that returns false stops the edit: returning nullptr opens no editor.
    // Columns with a comboList get a fixed list; the rest get a line edit limited to maxLength
    // when it is positive.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        GridModel* model = view_->gridModel();
        const int row = model->gridRow(index.row());
        const int col = model->gridCol(index.column());
        if (model->hooks.startEdit && !model->hooks.startEdit(row, col)) return nullptr;
        const GridColumn& column = std::as_const(view_->grid()).column(col);
        QWidget* editor = nullptr;
        if (!column.comboList.empty()) {
            auto* combo = new QComboBox(parent);
            combo->setEditable(false);
            for (const auto& choice : column.comboList) combo->addItem(QString::fromStdString(choice));
            combo->setFont(view_->font());
            // Choosing an entry commits it and closes the list at once, then calls the comboClosed
            // hook and redraws the table.
            QObject::connect(combo, &QComboBox::activated, combo, [this, combo, row, col](int) {
                auto* self = const_cast<GridDelegate*>(this);
                emit self->commitData(combo);
                emit self->closeEditor(combo, QAbstractItemDelegate::NoHint);
                if (view_->keyHooks.comboClosed) view_->keyHooks.comboClosed(row, col);
                view_->refresh();
            });
            editor = combo;
        } else {
            auto* line = new QLineEdit(parent);
            line->setFrame(false);
            line->setFont(view_->font());
            if (column.maxLength > 0) line->setMaxLength(column.maxLength);
            line->setAlignment(index.data(Qt::TextAlignmentRole).value<Qt::Alignment>());
            editor = line;
        }
        // commitEditor, keepEditing and the key filter read these back to find the editor's grid
        // cell.
        editor->setProperty("gridRow", row);
        editor->setProperty("gridCol", col);
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        const QString text = index.data(Qt::EditRole).toString();
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            // findText returns -1 for a value that is not among the choices, so no entry is
            // selected; setModelData and commitEditor then write nothing.
            combo->setCurrentIndex(combo->findText(text));
        } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            line->setText(text);
            // Selecting all lets the first typed character replace the old value.
            line->selectAll();
        }
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            if (combo->currentIndex() >= 0) model->setData(index, combo->currentText());
        } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            model->setData(index, line->text());
        }
    }

    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex&) const override {
        // Sits 1 px inside the cell, within the cursor frame.
        editor->setGeometry(option.rect.adjusted(1, 1, -1, -1));
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        // An editor still open while its view is destroyed loses the focus from a view that is
        // no longer one.
        if (!view_) return false;
        auto* editor = qobject_cast<QWidget*>(object);
        if (editor && event->type() == QEvent::FocusOut) {
            // The edit ends only when the focus goes to another widget of this window. While
            // a message box, a pop-up list or another program has it, the edit stays open.
            QWidget* focus = QApplication::focusWidget();
            // While commitEditor runs, a message box may take the focus; committing_ keeps that
            // from starting a second commit.
            if (!view_->committing_ && focus && focus != editor && !editor->isAncestorOf(focus) &&
                focus->window() == editor->window()) {
                // Ending the edit lets events run (the table is redrawn, a save shows its busy
                // pointer); what the user does meanwhile may close the editor and delete it.
                // Qt must not go on delivering this event to a deleted editor.
                QPointer<QWidget> alive(editor);
                view_->editorLostFocus(editor, static_cast<QFocusEvent*>(event)->reason());
                // The editor was deleted during the commit; returning true stops Qt from
                // delivering the event to it.
                if (!alive) return true;
            }
            return false;  // the editor still draws itself without the focus
        }
        if (!editor || event->type() != QEvent::KeyPress)
            return QStyledItemDelegate::eventFilter(object, event);
        // A new key press clears any earlier refusal, so a later closeEditor is not held back by
        // it.
        view_->refused_ = nullptr;
        auto* key = static_cast<QKeyEvent*>(event);
        // true tells the hook that an editor is open; a hook that returns true consumes the key.
        if (view_->keyHooks.keyDown && view_->keyHooks.keyDown(key->key(), key->modifiers(), true))
            return true;
        const int row = editor->property("gridRow").toInt();
        const int col = editor->property("gridCol").toInt();
        if (auto* line = qobject_cast<QLineEdit*>(editor); line && key->matches(QKeySequence::Paste)) {
            // One value goes into the editor, checked when the edit ends; a block of cells is
            // pasted from this cell on.
            const QString clip = QGuiApplication::clipboard()->text();
            const auto cells = splitCells(clip.toStdString());
            // A single value is inserted at the caret. A larger block discards what was typed
            // (RevertModelCache) and is pasted from the cursor cell on.
            if (cells.size() == 1 && cells.front().size() == 1) {
                line->insert(QString::fromStdString(cells.front().front()));
            } else {
                view_->QTableView::closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
                view_->pasteText(clip);
            }
            return true;
        }
        // With standardKeys, Enter on an open list picks the entry; otherwise the edit is
        // committed first, and the cursor moves only if the value was accepted.
        if (view_->standardKeys && isNavigationKey(key->key())) {
            auto* combo = qobject_cast<QComboBox*>(editor);
            if (combo && isEnterKey(key->key()) && combo->view() && combo->view()->isVisible())
                return QStyledItemDelegate::eventFilter(object, event);
            if (view_->finishEdit()) view_->navigate(key->key());
            return true;
        }
        // Printable characters typed into a line editor pass through acceptsCharacter; returning
        // true here drops a refused character.
        if (qobject_cast<QLineEdit*>(editor) && !key->text().isEmpty() && key->text().at(0).isPrint() &&
            !view_->acceptsCharacter(row, col, key->text()))
            return true;
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    GridView* view_;
};

// The model is set before the headers replace the defaults. The corner and delegate are created
// after them, and updateGeometries checks corner_ because Qt may call it before then.
GridView::GridView(Grid& grid, QWidget* parent) : QTableView(parent), grid_(grid) {
    setFont(screenFont());
    model_ = new GridModel(grid_, this);
    model_->setBaseFont(font());
    setModel(model_);
    top_ = new GridHeader(Qt::Horizontal, this);
    left_ = new GridHeader(Qt::Vertical, this);
    setHorizontalHeader(top_);
    setVerticalHeader(left_);
    corner_ = new GridCorner(this);
    setCornerButtonEnabled(false);
    delegate_ = new GridDelegate(this);
    setItemDelegate(delegate_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setTabKeyNavigation(true);
    setWordWrap(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, toQColor(clrEditBack));
    pal.setColor(QPalette::Text, toQColor(clrEditFore));
    setPalette(pal);

    const QFontMetrics fm(font());
    // The row height is the larger of the minimum height in twips, converted at the screen's DPI
    // (96 when unknown), and the font height plus 8 px.
    rowHeight_ =
        std::max(twipsToPixels(minRowHeightTwips(kScreenFontPt), logicalDpiY() > 0 ? logicalDpiY() : 96),
                 fm.height() + 8);
    left_->setDefaultSectionSize(rowHeight_);
    left_->setMinimumSectionSize(8);

    // The first hook redraws and then runs pending events inside a NestedEvents scope; the second
    // gives the view focus; the third refits the columns.
    attachTableHooks(grid_, TableHooks{
                                [this] {
                                    refresh();
                                    NestedEvents nested;
                                    QApplication::processEvents();
                                },
                                [this] { setFocus(); },
                                [this] { fitColumns(); },
                            });
    refresh();
}

// Detaching the delegate first makes it ignore events from editors that die with the view;
// detaching the hooks keeps the grid from calling a destroyed view.
GridView::~GridView() {
    delegate_->detach();
    detachTableHooks(grid_);
}

// headerRows_ is filled by fitColumns; before that, or for rows beyond it, every header row gets
// the default row height.
int GridView::headerRowHeight(int gridRow) const {
    if (gridRow >= 0 && gridRow < static_cast<int>(headerRows_.size()))
        return headerRows_[static_cast<size_t>(gridRow)];
    return rowHeight_;
}

int GridView::headerRowsHeight() const {
    int h = 0;
    for (int r = 0; r < grid_.fixedRows() && r < grid_.rows(); ++r) h += headerRowHeight(r);
    return h;
}

// Hidden columns are 0 px wide. An explicit width in twips comes next, then the width from
// fitColumns, and 64 px when neither is known.
int GridView::columnPixelWidth(int gridCol) const {
    const Grid& g = grid_;
    if (gridCol < 0 || gridCol >= g.cols()) return 0;
    const GridColumn& column = g.column(gridCol);
    if (column.hidden) return 0;
    if (column.width > 0) return twipsToPixels(column.width, logicalDpiX() > 0 ? logicalDpiX() : 96);
    if (gridCol < static_cast<int>(fitted_.size()) && fitted_[static_cast<size_t>(gridCol)] > 0)
        return fitted_[static_cast<size_t>(gridCol)];
    return 64;
}

// Adds the widths of all earlier columns. Only header columns have a width here, so every data
// column starts at the right edge of the header columns.
int GridView::fixedColumnLeft(int gridCol) const {
    int x = 0;
    for (int c = 0; c < gridCol; ++c) x += fixedColumnWidth(c);
    return x;
}

int GridView::fixedColumnWidth(int gridCol) const {
    if (gridCol >= grid_.fixedCols()) return 0;
    return columnPixelWidth(gridCol);
}

int GridView::fixedColumnsWidth() const {
    int w = 0;
    for (int c = 0; c < grid_.fixedCols() && c < grid_.cols(); ++c) w += fixedColumnWidth(c);
    return w;
}

// Measures every column's widest text line and each header row's line count, widens columns under
// merged header captions, and then applies the widths to the header sections.
void GridView::fitColumns() {
    const Grid& g = grid_;
    QFont boldFont = font();
    boldFont.setBold(true);
    const QFontMetrics fm(font()), fmBold(boldFont);
    const int extra = twipsToPixels(kFitExtraTwips, logicalDpiX() > 0 ? logicalDpiX() : 96) + 2 * kCellMargin;
    // Header cells merged across columns do not widen a single column.
    std::vector<char> spanned(static_cast<size_t>(g.rows() * g.cols()), 0);
    for (const Span& s : g.spans())
        if (s.cols > 1)
            for (int r = s.row; r < s.row + s.rows && r < g.rows(); ++r)
                for (int c = s.col; c < s.col + s.cols && c < g.cols(); ++c)
                    spanned[static_cast<size_t>(r * g.cols() + c)] = 1;
    fitted_.assign(static_cast<size_t>(g.cols()), 0);
    // Every header row starts at the default height and only grows.
    headerRows_.assign(static_cast<size_t>(std::min(g.fixedRows(), g.rows())), rowHeight_);
    for (int c = 0; c < g.cols(); ++c) {
        int w = 0;
        for (int r = 0; r < g.rows(); ++r) {
            if (spanned[static_cast<size_t>(r * g.cols() + c)]) continue;
            const std::string text = g.displayText(r, c);
            if (text.empty()) continue;
            const QFontMetrics& m = g.cell(r, c).bold ? fmBold : fm;
            QString shown = QString::fromStdString(text);
            shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
            for (const QString& line : shown.split(QLatin1Char('\n')))
                w = std::max(w, m.horizontalAdvance(line));
            if (r < g.fixedRows()) {
                // Heights use the normal font's height even for bold text: lines × height + 8 px.
                const int h = lineCount(text) * fm.height() + 8;
                auto& slot = headerRows_[static_cast<size_t>(r)];
                slot = std::max(slot, h);
            }
        }
        // A column at least 24 px wide: an empty column gets max(extra, 24), and a 600 px line is
        // capped at 520.
        fitted_[static_cast<size_t>(c)] = std::min(kMaxFittedWidth, std::max(w + extra, 24));
    }
    // A header caption merged across columns ("요구량 제한(%요구량)" above 하한 and 상한)
    // widens the fitted columns under it evenly until it fits on one line.
    for (const Span& s : g.spans()) {
        // Only spans over two or more columns that start in a header row are considered.
        if (s.cols < 2 || s.row >= g.fixedRows() || s.row >= g.rows()) continue;
        const std::string text = g.displayText(s.row, s.col);
        if (text.empty()) continue;
        const QFontMetrics& m = g.cell(s.row, s.col).bold ? fmBold : fm;
        QString shown = QString::fromStdString(text);
        shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        int need = 0;
        for (const QString& line : shown.split(QLatin1Char('\n')))
            need = std::max(need, m.horizontalAdvance(line));
        need += extra;
        int have = 0;
        std::vector<int> fittedCols;
        for (int c = s.col; c < s.col + s.cols && c < g.cols(); ++c) {
            // Explicit widths count toward what the span already has, but only fitted, shown
            // columns are widened.
            have += columnPixelWidth(c);
            if (!g.column(c).hidden && g.column(c).width <= 0) fittedCols.push_back(c);
        }
        if (need <= have || fittedCols.empty()) continue;
        // The shortfall is shared out rounded up: 10 px over 3 columns gives 4 px each, 12 in all.
        // The cap can still leave the caption short.
        const int each =
            (need - have + static_cast<int>(fittedCols.size()) - 1) / static_cast<int>(fittedCols.size());
        for (int c : fittedCols) {
            int& w = fitted_[static_cast<size_t>(c)];
            w = std::min(kMaxFittedWidth, w + each);
        }
    }
    // Only data columns have header sections; header columns take their widths straight from
    // fixedColumnWidth when painted.
    for (int c = g.fixedCols(); c < g.cols(); ++c) {
        const int s = c - g.fixedCols();
        if (s < top_->count()) top_->resizeSection(s, columnPixelWidth(c));
    }
    updateGeometries();
    viewport()->update();
    top_->viewport()->update();
    left_->viewport()->update();
    corner_->update();
}

// Spans are moved into view coordinates by subtracting the fixed rows and columns; a span that
// starts in the header keeps only its part in the data area.
void GridView::applyShape(bool reset) {
    const Grid& g = grid_;
    top_->setVisible(g.fixedRows() > 0);
    left_->setVisible(g.fixedCols() > 0);
    for (int c = g.fixedCols(); c < g.cols(); ++c) setColumnHidden(c - g.fixedCols(), g.column(c).hidden);
    clearSpans();
    for (const Span& s : g.spans()) {
        const int r0 = std::max(s.row, g.fixedRows()), c0 = std::max(s.col, g.fixedCols());
        const int r1 = std::min(s.row + s.rows, g.rows()), c1 = std::min(s.col + s.cols, g.cols());
        // A span that is 1×1 after clipping is left unmerged.
        if (r1 - r0 >= 1 && c1 - c0 >= 1 && (r1 - r0 > 1 || c1 - c0 > 1))
            setSpan(r0 - g.fixedRows(), c0 - g.fixedCols(), r1 - r0, c1 - c0);
    }
    // A reset model or a changed column count refits everything. Otherwise only explicit widths
    // are applied again, so fitted columns keep any width the user dragged.
    if (reset || static_cast<int>(fitted_.size()) != g.cols()) {
        fitColumns();
    } else {
        for (int c = g.fixedCols(); c < g.cols(); ++c) {
            const int s = c - g.fixedCols();
            if (s < top_->count() && !g.column(c).hidden && g.column(c).width > 0)
                top_->resizeSection(s, columnPixelWidth(c));
        }
    }
    setEnabled(g.enabled);
    // Follow the grid's visibility only when it changes, so a window may place the view
    // in a stack or tab of its own.
    if (g.visible != shownVisible_) {
        shownVisible_ = g.visible;
        setVisible(g.visible);
    }
    updateGeometries();
}

// The model refreshes first, so the shape and cursor sync work on current rows; the cursor is
// synced after the spans are set.
void GridView::refresh() {
    const bool reset = model_->refresh();
    applyShape(reset);
    syncCursor();
    viewport()->update();
    top_->viewport()->update();
    left_->viewport()->update();
    corner_->update();
}

// syncing_ stops currentChanged from writing the cursor back into the grid. A cursor with no data
// cell, such as one in a header, clears the view's current cell and selection.
void GridView::syncCursor() {
    const QModelIndex index = model_->indexOfCell(grid_.row(), grid_.col());
    syncing_ = true;
    if (index.isValid()) {
        if (index != currentIndex()) setCurrentIndex(index);
        scrollTo(index);
    } else if (selectionModel()) {
        selectionModel()->clearCurrentIndex();
        selectionModel()->clearSelection();
    }
    syncing_ = false;
}

// reverting_ marks the view's own move back to the refused cell, so that move does not try to
// commit a second time.
void GridView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    // The cursor leaving an open edit ends it first; a refused edit keeps the cursor.
    if (!reverting_ && previous.isValid() && previous != current && isEditing()) {
        if (QPointer<QWidget> editor = indexWidget(previous)) {
            if (!commitEditor(editor)) {
                reverting_ = true;
                // Putting the cursor back re-enters currentChanged with reverting_ set, which runs
                // the base handling; the return below then drops the original move.
                selectionModel()->setCurrentIndex(previous, QItemSelectionModel::ClearAndSelect);
                reverting_ = false;
                keepEditing(editor);
                return;
            }
            // The checks may have let events run that deleted the editor already.
            if (editor) QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }
    QTableView::currentChanged(current, previous);
    if (syncing_ || !current.isValid()) return;
    const int row = model_->gridRow(current.row());
    const int col = model_->gridCol(current.column());
    // The grid is written only when its cursor really differs, so setCursor is not repeated on
    // every move.
    if (row != grid_.row() || col != grid_.col()) grid_.setCursor(row, col);
}

void GridView::updateGeometries() {
    QTableView::updateGeometries();
    if (!corner_) return;
    const QMargins m = viewportMargins();
    // The viewport margins equal the header sizes, so the corner fills the frame's top-left
    // rectangle between the two headers.
    corner_->setGeometry(frameWidth(), frameWidth(), m.left(), m.top());
    // The corner shows only when both headers do.
    corner_->setVisible(m.left() > 0 && m.top() > 0);
    corner_->raise();
}

void GridView::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    // The hook runs before Qt handles the double click, which may open an editor.
    if (index.isValid() && keyHooks.doubleClicked)
        keyHooks.doubleClicked(model_->gridRow(index.row()), model_->gridCol(index.column()));
    QTableView::mouseDoubleClickEvent(event);
}

// Only an editor on the current cell counts as open.
QWidget* GridView::openEditor() const {
    if (!isEditing()) return nullptr;
    return indexWidget(currentIndex());
}

QString GridView::editorText() const {
    QWidget* editor = openEditor();
    if (auto* line = qobject_cast<QLineEdit*>(editor)) return line->text();
    if (auto* combo = qobject_cast<QComboBox*>(editor)) return combo->currentText();
    return {};
}

// True when there is nothing to write: the cell is gone, a list has no entry picked, the editor is
// of another kind, or the text is unchanged. Otherwise the model's setData verdict is returned. A
// call made while already committing counts as refused.
bool GridView::commitEditor(QWidget* editor) {
    if (committing_) return false;
    const QModelIndex index =
        model_->indexOfCell(editor->property("gridRow").toInt(), editor->property("gridCol").toInt());
    if (!index.isValid()) return true;
    QString text;
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        text = line->text();
    } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        if (combo->currentIndex() < 0) return true;
        text = combo->currentText();
    } else {
        return true;
    }
    if (text == index.data(Qt::EditRole).toString()) return true;
    // The checks may show a message box: it takes the focus, and the editor must neither
    // commit again nor close meanwhile.
    committing_ = true;
    const bool accepted = model_->setData(index, text);
    committing_ = false;
    return accepted;
}

// Makes the refused value visible again: brings the enclosing tab pages to the front, puts the
// cursor back on the editor's cell without a new commit, focuses the editor and selects its text.
void GridView::keepEditing(QWidget* editor) {
    if (!editor) return;
    // The refused value stays in sight: a table on a tab behind another comes to the front
    // (the focus leaving for the other tab, or the window closing, ends the edit there).
    for (QWidget* p = parentWidget(); p; p = p->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(p))
            for (int i = 0; i < tabs->count(); ++i)
                if (QWidget* page = tabs->widget(i); page && (page == this || page->isAncestorOf(this)))
                    tabs->setCurrentIndex(i);
    const QModelIndex index =
        model_->indexOfCell(editor->property("gridRow").toInt(), editor->property("gridCol").toInt());
    if (index.isValid() && index != currentIndex()) {
        reverting_ = true;
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        reverting_ = false;
    }
    editor->setFocus(Qt::OtherFocusReason);
    if (auto* line = qobject_cast<QLineEdit*>(editor)) line->selectAll();
}

// True when no editor is open or its value was accepted and closed. False during another commit or
// after a refusal, in which case the editor stays open.
bool GridView::finishEdit() {
    QPointer<QWidget> editor = openEditor();
    if (!editor) return true;
    if (committing_) return false;
    if (!commitEditor(editor)) {
        keepEditing(editor);
        return false;
    }
    // The commit may have let events run that deleted the editor; the QPointer is then null.
    if (editor) QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    refresh();
    return true;
}

// Only the current cell's editor is handled; an editor that is no longer current is left alone.
void GridView::editorLostFocus(QWidget* editor, Qt::FocusReason reason) {
    if (editor != openEditor()) return;
    if (finishEdit()) return;
    // Refused: the click that moved the focus away is dropped, and the focus comes back
    // once the focus change under way has run its course.
    if (reason == Qt::MouseFocusReason) new PendingClickEater;
    QPointer<QWidget> guard(editor);
    // The focus change under way would take the focus away again, so it is restored on the next
    // turn of the loop, and only if the same editor is still open.
    QTimer::singleShot(0, this, [this, guard] {
        if (guard && guard == openEditor()) keepEditing(guard);
    });
}

// A refusal is recorded, so the closeEditor call that Qt makes next keeps the editor open.
void GridView::commitData(QWidget* editor) {
    // Qt's own ways of ending an edit (Tab, the cursor moving) come here: the same checks.
    if (committing_) return;
    if (!commitEditor(editor)) refused_ = editor;
}

// Calls made while the checks run are ignored, so a message box's focus change cannot close the
// editor.
void GridView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    if (committing_) return;
    if (editor && refused_ == editor) {
        refused_ = nullptr;
        keepEditing(editor);
        return;
    }
    QTableView::closeEditor(editor, hint);
}

void GridView::showEvent(QShowEvent* event) {
    QTableView::showEvent(event);
    // Closing the window ends an open edit first; a refused one keeps the window open.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) w->installEventFilter(this);
}

bool GridView::eventFilter(QObject* watched, QEvent* event) {
    // Closing any ancestor while an edit is open first commits it; a refused value ignores the
    // close event and consumes it.
    if (event->type() == QEvent::Close && watched != this && isEditing() && !finishEdit()) {
        event->ignore();
        return true;
    }
    return QTableView::eventFilter(watched, event);
}

// The block's width is its longest row. Its columns are the cursor's column and the next shown
// columns to its right: a 2×3 block at column 2 with column 3 hidden lands on columns 2, 4 and 5.
// Nothing is written until every target cell is known to be editable.
bool GridView::pasteText(const QString& text) {
    const auto cells = splitCells(text.toStdString());
    const int row0 = grid_.row(), col0 = grid_.col();
    // The columns the block covers: the cursor's and the shown ones to its right.
    size_t width = 0;
    for (const auto& r : cells) width = std::max(width, r.size());
    std::vector<int> cols;
    for (int c = col0; c < grid_.cols() && cols.size() < width; ++c)
        if (!grid_.column(c).hidden) cols.push_back(c);
    // The block must start below the header rows and find enough shown columns and enough rows.
    bool fits = row0 >= grid_.fixedRows() && cols.size() == width &&
                row0 + static_cast<int>(cells.size()) <= grid_.rows();
    for (size_t i = 0; fits && i < cells.size(); ++i)
        for (size_t j = 0; fits && j < cells[i].size(); ++j) {
            const int row = row0 + static_cast<int>(i), col = cols[j];
            const QModelIndex index = model_->indexOfCell(row, col);
            fits = index.isValid() && (model_->flags(index) & Qt::ItemIsEditable) &&
                   (!model_->hooks.startEdit || model_->hooks.startEdit(row, col));
        }
    if (!fits) {
        // The view's own messages object is used when set; otherwise a temporary one is made for
        // this view.
        if (messages) {
            messages->show(kMsgPasteDoesNotFit, Icon::Warning);
        } else {
            QtMessages own(this);
            own.show(kMsgPasteDoesNotFit, Icon::Warning);
        }
        return false;
    }
    for (size_t i = 0; i < cells.size(); ++i)
        for (size_t j = 0; j < cells[i].size(); ++j) {
            const int row = row0 + static_cast<int>(i), col = cols[j];
            const QModelIndex index = model_->indexOfCell(row, col);
            if (!index.isValid()) return false;  // the table changed under the paste
            // startEdit is called again before each write, as an edit would; its result was
            // already checked above.
            if (model_->hooks.startEdit) model_->hooks.startEdit(row, col);
            const QString value = QString::fromStdString(cells[i][j]);
            if (value == index.data(Qt::EditRole).toString()) continue;
            committing_ = true;
            const bool accepted = model_->setData(index, value);
            committing_ = false;
            if (accepted) continue;
            // The refused value waits in an editor on its cell, as if typed there.
            grid_.setCursor(row, col);
            syncCursor();
            edit(model_->indexOfCell(row, col));
            if (auto* line = qobject_cast<QLineEdit*>(openEditor())) {
                line->setText(value);
                keepEditing(line);
            }
            return false;
        }
    // After a full paste the cursor goes back to the block's top-left cell.
    grid_.setCursor(row0, col0);
    refresh();
    return true;
}

// A keyPress hook decides alone when set. Otherwise a column with a non-empty pattern accepts only
// digits, '.' and '-'; the pattern's content is not read, and empty text is accepted.
bool GridView::acceptsCharacter(int row, int col, const QString& typed) const {
    if (keyHooks.keyPress) return keyHooks.keyPress(row, col, typed);
    const Grid& g = grid_;
    if (col < 0 || col >= g.cols() || g.column(col).pattern.empty()) return true;
    for (QChar ch : typed)
        if (!ch.isDigit() && ch != QLatin1Char('.') && ch != QLatin1Char('-')) return false;
    return true;
}

// Left and Right step to the previous or next editable column. Enter steps right or down as
// registry->enterMovesRight says, so registry must be set when standardKeys is.
bool GridView::navigate(int key) {
    if (!isNavigationKey(key)) return false;
    if (key == Qt::Key_Left) {
        prevEditColumn(grid_, *registry);
    } else if (key == Qt::Key_Right) {
        nextEditColumn(grid_, *registry);
    } else if (registry->enterMovesRight) {
        nextEditColumn(grid_, *registry);
    } else {
        nextRow(grid_);
    }
    syncCursor();
    return true;
}

// Checked in order: cursor keys end an open edit first, then the keyDown hook (false meaning no
// editor is open), paste, the navigation keys, then character filtering, before Qt's own handling.
void GridView::keyPressEvent(QKeyEvent* event) {
    // A key the editor left to the table, which would move the cursor: the edit ends first.
    if (isEditing() && isCursorKey(event->key()) && !finishEdit()) {
        event->accept();
        return;
    }
    if (keyHooks.keyDown && keyHooks.keyDown(event->key(), event->modifiers(), false)) {
        event->accept();
        return;
    }
    if (!isEditing() && event->matches(QKeySequence::Paste) && currentIndex().isValid()) {
        pasteText(QGuiApplication::clipboard()->text());
        event->accept();
        return;
    }
    if (standardKeys && event->modifiers() == Qt::NoModifier && navigate(event->key())) {
        event->accept();
        return;
    }
    // Keypad Enter carries KeypadModifier, which the no-modifier test above rejects.
    if (standardKeys && isEnterKey(event->key()) && (event->modifiers() & Qt::KeypadModifier) &&
        navigate(event->key())) {
        event->accept();
        return;
    }
    const QString typed = event->text();
    // Qt would open an editor on any key press; a character the column refuses is dropped here,
    // before an editor opens.
    if (!typed.isEmpty() && typed.at(0).isPrint() && currentIndex().isValid()) {
        const int row = model_->gridRow(currentIndex().row());
        const int col = model_->gridCol(currentIndex().column());
        if ((model_->flags(currentIndex()) & Qt::ItemIsEditable) && !acceptsCharacter(row, col, typed)) {
            event->accept();
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

}  // namespace ruvanta::ui
