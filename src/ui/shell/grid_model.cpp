/*
 * Presents a core Grid as a Qt table model whose coordinates are shifted past the grid's fixed
 * rows and columns: model cell (0, 0) is grid cell (fixedRows_, fixedCols_). The model keeps its
 * own copy of the shape, taken at construction and in refresh, so until refresh runs every lookup
 * also checks the grid's live bounds and answers empty. Cell values, colours, fonts and column
 * alignment come from the Grid; headers join the texts in the fixed cells; edits pass through the
 * window's hooks before and after reaching the grid. refresh chooses between inserting grown rows,
 * a full reset and a plain repaint.
 */
#include "ui/shell/grid_model.h"

#include "ui/shell/look.h"

namespace ruvanta::ui {
namespace {

// Align::Left and any value not listed end at left alignment; all three are vertically centred.
Qt::Alignment alignmentOf(Align a) {
    switch (a) {
        case Align::Center:
            return Qt::AlignHCenter | Qt::AlignVCenter;
        case Align::Right:
            return Qt::AlignRight | Qt::AlignVCenter;
        case Align::Left:
            break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

}  // namespace

GridModel::GridModel(Grid& grid, QObject* parent) : QAbstractTableModel(parent), grid_(grid) {
    baseFont_ = screenFont();
    // max(0, …) keeps the count at zero when the grid has fewer rows or columns than fixed ones.
    rows_ = std::max(0, grid_.rows() - grid_.fixedRows());
    cols_ = std::max(0, grid_.cols() - grid_.fixedCols());
    fixedRows_ = grid_.fixedRows();
    fixedCols_ = grid_.fixedCols();
}

int GridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int GridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : cols_; }

bool GridModel::validCell(int row, int col) const {
    return row >= 0 && col >= 0 && row < grid_.rows() && col < grid_.cols();
}

QModelIndex GridModel::indexOfCell(int row, int col) const {
    const int r = row - fixedRows_;
    const int c = col - fixedCols_;
    // A fixed cell or one past the shown shape gives an invalid index: with one fixed row, grid
    // row 0 gives r = -1.
    if (r < 0 || c < 0 || r >= rows_ || c >= cols_) return {};
    return index(r, c);
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    const int row = gridRow(index.row());
    const int col = gridCol(index.column());
    if (!validCell(row, col)) return {};  // the grid changed shape; a refresh is on its way
    const Grid& grid = grid_;
    const Cell& cell = grid.cell(row, col);
    switch (role) {
        case Qt::DisplayRole:
            return QString::fromStdString(grid.displayText(row, col));
        case Qt::EditRole:
            return QString::fromStdString(grid.text(row, col));
        case Qt::BackgroundRole:
            return toQColor(cell.back);
        case Qt::ForegroundRole:
            return toQColor(cell.fore);
        case Qt::FontRole: {
            // Only bold or italic cells get a font, built from baseFont_; other cells use the
            // view's own font.
            if (!cell.bold && !cell.italic) return {};
            QFont f = baseFont_;
            f.setBold(cell.bold);
            f.setItalic(cell.italic);
            return f;
        }
        case Qt::TextAlignmentRole:
            // Alignment is per column, not per cell.
            return QVariant::fromValue(alignmentOf(grid.column(col).align));
        case Qt::ToolTipRole: {
            if (!cellToolTip) return {};
            const std::string tip = cellToolTip(row, col);
            if (tip.empty()) return {};
            return QString::fromStdString(tip);
        }
        default:
            break;
    }
    return {};
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Only the display role is answered. A horizontal header joins the non-empty texts of the
    // fixed rows in that column with spaces, duplicates dropped: header texts "A" and "A" give
    // "A", while "A" and "B" give "A B". A vertical header does the same across the fixed columns
    // of its row.
    if (role != Qt::DisplayRole || section < 0) return {};
    QStringList parts;
    if (orientation == Qt::Horizontal) {
        const int col = gridCol(section);
        if (section >= cols_ || col >= grid_.cols()) return {};
        for (int r = 0; r < fixedRows_ && r < grid_.rows(); ++r)
            if (!grid_.text(r, col).empty()) parts << QString::fromStdString(grid_.text(r, col));
    } else {
        const int row = gridRow(section);
        if (section >= rows_ || row >= grid_.rows()) return {};
        for (int c = 0; c < fixedCols_ && c < grid_.cols(); ++c)
            if (!grid_.text(row, c).empty()) parts << QString::fromStdString(grid_.text(row, c));
    }
    parts.removeDuplicates();
    return parts.join(QLatin1Char(' '));
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const int row = gridRow(index.row());
    const int col = gridCol(index.column());
    const Grid& grid = grid_;
    // Editable only when the whole grid is enabled, the cell is inside the grid and the grid
    // reports it editable.
    if (grid.enabled && validCell(row, col) && grid.isEditable(row, col)) f |= Qt::ItemIsEditable;
    return f;
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole) return false;
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return false;
    const int row = gridRow(index.row());
    const int col = gridCol(index.column());
    if (!validCell(row, col)) return false;
    std::string text = value.toString().toStdString();
    // validateEdit may rewrite the text; refusing leaves the cell untouched and returns false.
    if (hooks.validateEdit && !hooks.validateEdit(row, col, text)) return false;
    // Checked again because the hook may have changed the grid's shape.
    if (!validCell(row, col)) return false;
    // An edit the window took has put its value in the cell already (a number stays one).
    if (grid_.text(row, col) != text) grid_.setText(row, col, std::move(text));
    emit dataChanged(index, index);
    if (hooks.afterEdit) hooks.afterEdit(row, col);
    return true;
}

bool GridModel::refresh() {
    const int rows = std::max(0, grid_.rows() - grid_.fixedRows());
    const int cols = std::max(0, grid_.cols() - grid_.fixedCols());
    // Growth path: taken only when enabled, the data rows grew and the columns and fixed counts
    // are unchanged. From 10 rows to 13, rows 10 to 12 are inserted. It returns false because no
    // reset took place.
    if (insertGrownRows && rows > rows_ && cols == cols_ && fixedRows_ == grid_.fixedRows() &&
        fixedCols_ == grid_.fixedCols()) {
        const int shown = rows_;
        beginInsertRows(QModelIndex(), shown, rows - 1);
        rows_ = rows;
        endInsertRows();
        // The rows shown before may have changed too (a mark); their views repaint.
        if (shown > 0 && cols_ > 0) emit dataChanged(index(0, 0), index(shown - 1, cols_ - 1));
        return false;
    }
    // Any other change of shape, such as fewer rows, other columns or other fixed counts, resets
    // the model and returns true.
    if (rows != rows_ || cols != cols_ || fixedRows_ != grid_.fixedRows() ||
        fixedCols_ != grid_.fixedCols()) {
        beginResetModel();
        rows_ = rows;
        cols_ = cols;
        fixedRows_ = grid_.fixedRows();
        fixedCols_ = grid_.fixedCols();
        endResetModel();
        return true;
    }
    // With the shape unchanged, every data cell and both headers are signalled as changed, since
    // any text may have changed.
    if (rows_ > 0 && cols_ > 0) emit dataChanged(index(0, 0), index(rows_ - 1, cols_ - 1));
    if (cols_ > 0) emit headerDataChanged(Qt::Horizontal, 0, cols_ - 1);
    if (rows_ > 0) emit headerDataChanged(Qt::Vertical, 0, rows_ - 1);
    return false;
}

}  // namespace ruvanta::ui
