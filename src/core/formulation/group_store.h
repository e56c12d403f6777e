#pragma once
// Loading a livestock group's stored ration work into the worksheet and writing it back:
// its requirement rows (요구항목), chosen ingredients (원료선택), prices (the 단가 of the
// composition table and of every group's composition copy) and the composition cells
// taken over at the last composition load (축군원료성분표).
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "formulation/stored_composition.h"
#include "formulation/worksheet.h"

namespace SQLite {
class Database;
}

namespace ruvanta {

class Messages;

// Reads 요구항목명 into the requirement item list and finds the standard items; at the
// first missing one shows its read error. Returns false then.
bool load요구항목명(FormulationWorksheet& ws, SQLite::Database& db, Messages& messages);

// Fills the requirement table from the group's 요구항목 rows. A group without rows shows
// "축종을 선택하십시오." when no kind is chosen; a stored item the list lacks shows the read
// error and ends the reading.
void load요구항목(FormulationWorksheet& ws, SQLite::Database& db, const std::string& group,
                  Messages& messages);

// Fills the ingredient table and list from the group's 원료선택 rows: base feeds first by
// name, then the others by category display order, category and name (rows of unknown
// categories are left out); sets the roughage count, formats, colours, and the status
// "저장된 자료". comp is sized for the new rows.
void load원료선택(FormulationWorksheet& ws, SQLite::Database& db, const std::string& group);

// Updates or adds the group's 원료선택 row of every named ingredient row, in one
// transaction; throws the database's exception after rolling back.
void save원료선택(const FormulationWorksheet& ws, SQLite::Database& db, const std::string& group);

// The prices that saving a group copies into the other groups' composition copies, held
// back while many groups are saved inside one change (re-solving every group): copying at
// every save reads and writes every copy once per group saved. Each save still writes the
// composition table and its own copy at once; another group's copy is brought up to date
// when asked (before it is read) and all of them at the end, to the same rows and values
// that copying at every save gives: each held save in its order, its zero contents deleted
// after it, names compared as the file compares them (Latin letters without case).
// Belongs to one change: when a save fails, the change is discarded with everything held.
// It also keeps what the loads inside the change read of the composition (reads()): the
// writes of the held saves and of the updates are told to it, and a price a save would
// write again unchanged is not written.
class HeldPriceCopies {
public:
    // Brings the copy of `group` up to date with the saves held since it was last.
    void update(SQLite::Database& db, const std::string& group);
    // Brings every group's copy in the file up to date.
    void updateAll(SQLite::Database& db);
    CompositionReads& reads() { return reads_; }

private:
    friend bool save원료가격(const FormulationWorksheet&, SQLite::Database&, const std::string&, Messages&,
                             HeldPriceCopies*);
    struct Price {
        size_t save;  // the save that wrote it (its index in the order of the saves)
        double price;
    };
    // The prices each save wrote, by category and ingredient (both folded as the file
    // compares them), in the order of the saves; the last line of a save wins.
    std::map<std::pair<std::string, std::string>, std::vector<Price>> prices_;
    size_t saves_ = 0;
    std::map<std::string, size_t> upToDate_;  // folded group name -> saves already in its copy
    CompositionReads reads_;
    bool farmWithoutZeros_ = false;  // no zero content left in 원료성분표 by the last save
};

// In one transaction: the 단가 of every non-base-feed ingredient row into the composition
// table and into every group's copy that has the row (the current group's copy gains it),
// then deletes zero contents. With `held`, the other groups' copies are left to it. On
// failure rolls back, shows "원료가격 저장 오류" and the description, and returns false.
bool save원료가격(const FormulationWorksheet& ws, SQLite::Database& db, const std::string& group,
                  Messages& messages, HeldPriceCopies* held = nullptr);

// Writes the composition cells marked at the last composition load into the group's copy;
// a marked cell that now holds 0 removes its row (zero contents are not stored). In one
// transaction; throws the database's exception after rolling back.
void save축군원료성분표(const FormulationWorksheet& ws, SQLite::Database& db, const std::string& group);

// In one transaction: one 요구항목 row per requirement item from the requirement table.
// On failure rolls back, shows "요구항목 저장 오류" and the description, and returns false.
bool save요구항목(const FormulationWorksheet& ws, SQLite::Database& db, const std::string& group,
                  Messages& messages);

// Saves the whole group from the worksheet: its parameters (축군), ingredient rows
// (원료선택), prices (save원료가격), the composition cells taken over (축군원료성분표),
// requirement rows (요구항목) and extra limits (추가제한). All of it is written at once or
// nothing is: a part that fails shows its own message ("축군 저장 오류", "원료선택 저장 오류",
// "원료가격 저장 오류", "축군원료성분표 저장 오류", "요구항목 저장 오류", "추가 제한 저장 오류"
// with the description), the following parts
// are still tried (so every fault is shown), and then the whole save is rolled back.
// Returns whether the group was written. With `held`, the prices for the other groups'
// copies are left to it (save원료가격).
bool saveGroup(const FormulationWorksheet& ws, SQLite::Database& db, const std::string& group,
               Messages& messages, HeldPriceCopies* held = nullptr);

// The stored code of a 상태 text ("하한" -1, "" 0, "상한" 1), false for another text (as
// statusCodeOf of ration_lines.h); and the text of a stored code.
bool statusCode(const std::string& text, int& code);
std::string statusTextOf(double code);

}  // namespace ruvanta
