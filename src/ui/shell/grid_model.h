#pragma once
// A QAbstractTableModel over a core Grid. The model's rows and columns are the grid's
// data rows and columns; the header rows and columns are drawn by the view's headers.
// The grid is changed by the window's core code; refresh() tells the views.
#include <QAbstractTableModel>
#include <QFont>
#include <functional>
#include <string>

#include "shell/grid.h"

namespace ruvanta::ui {

// What a window may answer while a cell is edited. Rows and columns are grid numbers.
struct GridEditHooks {
    // May the cell be edited now? false: no editor opens.
    std::function<bool(int row, int col)> startEdit;
    // The edited text before it is written; may change it. false: refused, the cell keeps
    // its text (and the editor stays open when the user pressed a key to end the edit).
    std::function<bool(int row, int col, std::string& text)> validateEdit;
    // After the text was written into the grid.
    std::function<void(int row, int col)> afterEdit;
};

class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridModel(Grid& grid, QObject* parent = nullptr);

    Grid& grid() { return grid_; }
    const Grid& grid() const { return grid_; }
    GridEditHooks hooks;
    // The tooltip of a data cell (grid numbers); an empty text shows none.
    std::function<std::string(int row, int col)> cellToolTip;
    void setBaseFont(const QFont& font) { baseFont_ = font; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // Takes in the grid's current shape and contents. Returns true when the shape changed
    // (the model was reset).
    bool refresh();
    // Rows added at the end of the grid (its columns unchanged) are inserted into the views
    // instead of a reset, so a table that grows while it is shown costs only its new rows.
    bool insertGrownRows = false;

    // Grid cell of a model index and back.
    int gridRow(int modelRow) const { return modelRow + fixedRows_; }
    int gridCol(int modelCol) const { return modelCol + fixedCols_; }
    QModelIndex indexOfCell(int row, int col) const;

private:
    bool validCell(int row, int col) const;
    Grid& grid_;
    QFont baseFont_;
    int rows_ = 0, cols_ = 0, fixedRows_ = 0, fixedCols_ = 0;
};

}  // namespace ruvanta::ui
