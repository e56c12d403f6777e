/*
 * Decides whether a table cell may take an edit and builds the KeyResult values for keys pressed
 * in numeric tables: a move of the cursor, a refusal with a beep, or a key let through.
 */
#include "shell/table_editor.h"

#include "shell/messages.h"

namespace ruvanta {

bool canEditCell(const Grid& table, int row, int col) {
    // Header rows below fixedRows() and positions outside the grid are refused first, so
    // isEditable is only asked about a real data cell.
    if (!table.enabled || row < table.fixedRows() || row >= table.rows() || col < 0 || col >= table.cols())
        return false;
    if (table.column(col).hidden) return false;
    return table.isEditable(row, col);
}

bool TableEditor::canEdit(int row, int col) const { return canEditCell(grid_, row, col); }

namespace table_keys {

int nextEditableRow(const Grid& g, int row, int col, int step) {
    // The search starts one step away, so the given row itself is never returned, and going up it
    // stops at the first data row.
    for (int r = row + step; r >= g.fixedRows() && r < g.rows(); r += step)
        if (g.isEditable(r, col)) return r;
    return -1;
}

KeyResult moveTo(Grid& g, int row, int col, bool editing) {
    g.setCursor(row, col);
    KeyResult m;
    m.moved = true;
    // endEdit follows `editing`, so an editor that is open gets finished after the cursor moves.
    m.endEdit = editing;
    return m;
}

KeyResult beepAndEnd(Messages& messages, bool editing) {
    messages.beep();
    KeyResult r;
    r.beeped = true;
    r.endEdit = editing;
    return r;
}

KeyResult typing(Messages& messages, TableKey key, bool editing, const std::string& editText,
                 bool spaceOpensList, bool enterOpensList) {
    KeyResult r;
    switch (key) {
        case TableKey::Digit:
        case TableKey::Backspace:
        case TableKey::Escape:
        case TableKey::Left:
        case TableKey::Right:
        case TableKey::Up:
        case TableKey::Down:
            r.pass = true;  // arrows reaching here are inside an editor or a list
            return r;
        case TableKey::Dot:
            // A dot passes outside an edit; inside one only while the text holds no dot, so with
            // "1.5" a second dot beeps.
            r.pass = !editing || editText.find('.') == std::string::npos;
            break;
        case TableKey::Tab:
            r.pass = !editing;
            break;
        case TableKey::Space:
            r.pass = !editing && spaceOpensList;
            break;
        case TableKey::Enter:
            r.pass = enterOpensList;  // a list cell's editor
            break;
        case TableKey::Character:
        case TableKey::Other:
            break;
    }
    // Every key not passed beeps here; the keys returned early above never reach this.
    if (!r.pass) {
        messages.beep();
        r.beeped = true;
    }
    return r;
}

}  // namespace table_keys

}  // namespace ruvanta
