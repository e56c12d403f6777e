#pragma once
// The rules of one editable table of a window model, as its Qt table view asks for them:
// may an edit start in a cell, commit a typed edit, the Delete key on a cell, and what
// becomes of a key. The view holds no rules of its own; a window with several tables gives
// each its own editor (the ration window: parameters, requirements, ingredients, extra
// limits; the composition and stage windows one each).
#include <string>

#include "shell/grid.h"

namespace ruvanta {

class Messages;

// Keys a table reacts to. Character is a key that types a character none of the others
// names (a letter, a sign, Hangul); Other is a key that types nothing (page keys, Home, End).
enum class TableKey {
    Digit,
    Dot,
    Backspace,
    Tab,
    Enter,
    Escape,
    Space,
    Left,
    Right,
    Up,
    Down,
    Character,
    Other
};

// What becomes of a key pressed in a table.
struct KeyResult {
    bool pass = false;     // the key goes on to the table or its editor
    bool endEdit = false;  // an edit in progress is to be finished (with its checks)
    bool moved = false;    // the table's cursor was moved
    bool beeped = false;   // the key was refused with a beep
};

class TableEditor {
public:
    explicit TableEditor(Grid& grid) : grid_(grid) {}
    virtual ~TableEditor() = default;
    TableEditor(const TableEditor&) = delete;
    TableEditor& operator=(const TableEditor&) = delete;

    // The table this editor keeps.
    Grid& grid() { return grid_; }
    const Grid& grid() const { return grid_; }
    // Whether an edit may start in the cell: the table is enabled and the cell is a shown,
    // editable data cell.
    virtual bool canEdit(int row, int col) const;
    // An edit starts in the cell if it may; an editor that compares an edit's end with its
    // start remembers the cell's text here.
    virtual bool startEdit(int row, int col) { return canEdit(row, col); }
    // A typed edit is committed: true when accepted. A refused edit has shown its message
    // and stays open in the view.
    virtual bool edit(int row, int col, const std::string& text) = 0;
    // The Delete key on a cell (outside an edit).
    virtual void deleteKey(int row, int col) = 0;
    // A key pressed in the table, `editing` telling whether a cell editor is open and
    // `editText` what it holds: which keys may be typed, and where Enter and the arrows
    // move the cursor.
    virtual KeyResult key(TableKey key, bool editing, const std::string& editText = "") = 0;

protected:
    Grid& grid_;
};

// Whether an edit may start in a cell of `table` (see TableEditor::canEdit).
bool canEditCell(const Grid& table, int row, int col);

// Helpers for the key rules of numeric tables.
namespace table_keys {
// The next row below (step 1) or above (step -1) whose cell in `col` is editable; -1 if none.
int nextEditableRow(const Grid& g, int row, int col, int step);
// The cursor moved to (row, col): the result, finishing an edit in progress.
KeyResult moveTo(Grid& g, int row, int col, bool editing);
// The key refused with a beep, finishing an edit in progress.
KeyResult beepAndEnd(Messages& messages, bool editing);
// Typing in a numeric cell: digits, Backspace and Escape always; one dot; Tab outside an
// edit; Space outside an edit when `spaceOpensList`; Enter when `enterOpensList`; arrows
// inside an editor or a list. A refused key beeps.
KeyResult typing(Messages& messages, TableKey key, bool editing, const std::string& editText,
                 bool spaceOpensList, bool enterOpensList);
}  // namespace table_keys

}  // namespace ruvanta
