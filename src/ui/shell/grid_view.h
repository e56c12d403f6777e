#pragma once
// The one table view of the program: shows a core Grid with its header rows and columns
// fixed at the top and left, per-cell colours and bold, merged cells, hidden columns,
// display patterns and alignment; edits cells (free text or a list of choices) and moves
// between editable cells with Left, Right and Enter as every table of the program does.
#include <QPointer>
#include <QTableView>
#include <functional>
#include <vector>

#include "shell/table_edit.h"
#include "shell/table_editor.h"
#include "ui/shell/grid_model.h"

namespace ruvanta {
class Messages;
}

namespace ruvanta::ui {

class GridHeader;
class GridCorner;
class GridDelegate;

// A Qt key as a table's rules tell keys apart.
TableKey tableKeyOf(int key);

// Keys and list choices a window may answer. Rows and columns are grid numbers.
struct GridKeyHooks {
    // A key pressed in the table or in a cell editor; true when the window consumed it.
    std::function<bool(int key, Qt::KeyboardModifiers modifiers, bool editing)> keyDown;
    // A character typed into the cell; false drops it. Without a hook, cells of columns
    // with a display pattern take only digits, "." and "-".
    std::function<bool(int row, int col, const QString& typed)> keyPress;
    // A choice was made in a cell's drop-down list (after it was written).
    std::function<void(int row, int col)> comboClosed;
    // A data cell was double-clicked.
    std::function<void(int row, int col)> doubleClicked;
};

class GridView : public QTableView {
public:
    explicit GridView(Grid& grid, QWidget* parent = nullptr);
    ~GridView() override;

    Grid& grid() { return grid_; }
    GridModel* gridModel() { return model_; }

    // Re-reads the grid: shape, contents, spans, hidden columns, widths and the cursor.
    void refresh();
    // Fits every column to its contents plus 30 twips.
    void fitColumns();
    // Puts the view's current cell where the grid's cursor is.
    void syncCursor();
    // True while a cell editor is open.
    bool isEditing() const { return state() == QAbstractItemView::EditingState; }
    // The text in the open cell editor, or empty when none is open.
    QString editorText() const;
    // Commits the open editor through the edit's checks and closes it. False when the
    // checks refused the text: the editor stays open with the typed text, selected. Every
    // way an edit ends (a key, a click elsewhere, the focus moving, the window closing)
    // comes here, so a refusal shows its message once and never loses the typed text.
    bool finishEdit();
    // Pastes text from the clipboard at the cursor: one value or a block of cells (rows by
    // line, cells by tab), each written through the edit's checks. A block that does not
    // fit on editable cells is refused as a whole; at the first cell whose check refuses its
    // value, the paste stops with that cell open in an editor holding the value.
    bool pasteText(const QString& text);
    // Where the table tells a refused paste; without it, a message box of its own.
    Messages* messages = nullptr;

    GridEditHooks& editHooks() { return model_->hooks; }
    GridKeyHooks keyHooks;
    // Left/Right/Enter move between editable cells (the table support's rules).
    bool standardKeys = true;
    const ColumnRegistry* registry = &columnRegistry();

    // Geometry shared with the header painters (pixels).
    int rowHeight() const { return rowHeight_; }
    int headerRowHeight(int gridRow) const;
    int headerRowsHeight() const;
    int fixedColumnWidth(int gridCol) const;
    int fixedColumnLeft(int gridCol) const;  // left edge of a header column
    int fixedColumnsWidth() const;
    int columnPixelWidth(int gridCol) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void updateGeometries() override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void commitData(QWidget* editor) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    friend class GridDelegate;
    // The standard navigation; true when the key was one of them.
    bool navigate(int key);
    bool acceptsCharacter(int row, int col, const QString& typed) const;
    // The open cell editor, or null.
    QWidget* openEditor() const;
    // Writes the editor's text through the checks; true when accepted or unchanged.
    bool commitEditor(QWidget* editor);
    // After a refusal: the editor keeps the focus and its text, the cursor stays on it.
    void keepEditing(QWidget* editor);
    // The focus left an open editor for another widget of the same window.
    void editorLostFocus(QWidget* editor, Qt::FocusReason reason);
    void applyShape(bool reset);
    Grid& grid_;
    GridModel* model_ = nullptr;
    GridHeader* top_ = nullptr;
    GridHeader* left_ = nullptr;
    GridCorner* corner_ = nullptr;
    GridDelegate* delegate_ = nullptr;
    std::vector<int> fitted_;      // fitted width per grid column, pixels
    std::vector<int> headerRows_;  // height of each header row, pixels
    int rowHeight_ = 23;
    bool syncing_ = false;
    bool committing_ = false;    // an edit's checks are running (their message may be up)
    bool reverting_ = false;     // the cursor is being put back on a refused edit
    QPointer<QWidget> refused_;  // the editor whose commit was just refused
    bool shownVisible_ = true;
};

}  // namespace ruvanta::ui
