#pragma once
// The ration window's editable tables: a window finishes an open edit (GridView::finishEdit)
// before it moves the cursor or calculates.
#include "ui/shell/grid_view.h"

namespace ruvanta::ui {

class EditGridView : public GridView {
public:
    using GridView::GridView;
};

}  // namespace ruvanta::ui
