#pragma once
// A table view whose open cell edit a window can finish on demand, with the edit's checks:
// the ration window ends an edit before it moves the cursor or calculates.
#include <QLineEdit>

#include "ui/shell/grid_view.h"

namespace ruvanta::ui {

class EditGridView : public GridView {
public:
    using GridView::GridView;

    // The text in the open cell editor, or empty when none is open.
    QString editorText() const {
        QWidget* editor = indexWidget(currentIndex());
        if (auto* line = qobject_cast<QLineEdit*>(editor)) return line->text();
        return {};
    }

    // Commits the open editor through the edit's checks and closes it. False when the
    // checks refused the text: the editor stays open with the text selected.
    bool finishEdit() {
        if (!isEditing()) return true;
        const QModelIndex index = currentIndex();
        QWidget* editor = indexWidget(index);
        if (!editor) return true;
        auto* line = qobject_cast<QLineEdit*>(editor);
        if (line && line->text() != index.data(Qt::EditRole).toString() &&
            !gridModel()->setData(index, line->text())) {
            line->setFocus();
            line->selectAll();
            return false;
        }
        closeEditor(editor, QAbstractItemDelegate::NoHint);
        refresh();
        return true;
    }
};

}  // namespace ruvanta::ui
