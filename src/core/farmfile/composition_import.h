#pragma once
// The composition import (frm_원료성분표_가져오기 without its widgets): reads a composition
// workbook into the import table (composition_sheet), checks it (composition_checks),
// replaces the open farm file's ingredient list and composition table with it in one
// transaction (composition_replace), and on request writes it as the standard ingredient
// library, keeping the previous one as its backup (library_backup).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "farmfile/composition_checks.h"
#include "farmfile/composition_replace.h"
#include "farmfile/composition_sheet.h"
#include "farmfile/farm_db.h"
#include "shell/grid.h"
#include "shell/messages.h"

namespace ruvanta {

namespace workbooks {
class Sheet;
struct Workbook;
}  // namespace workbooks

// Messages of the import.
inline constexpr const char* kImportOpenTitle = "원료성분표 자료 열기";
inline constexpr const char* kImportFilter = "원료성분표 자료파일 (*.xls *.xlsx)";

class CompositionImport {
public:
    CompositionImport(FarmDb& farm, Messages& messages);

    // The import table: one header row, then one row per ingredient read.
    Grid iGrid;
    // The file-name box.
    std::string txt자료파일;
    // False while an import runs: the three buttons and the file-name box are disabled.
    bool controlsEnabled = true;
    // True once the farm's composition table has been replaced; true after the last
    // library question when the library was written.
    bool replaced = false;
    bool librarySaved = false;

    // The farm's ingredients that the import table does not hold, which a replacement
    // removes, and how many of them groups use (원료선택). Names compare as the farm file
    // compares them (Latin letters without regard to case).
    using Removal = CompositionRemoval;
    Removal removal() const;
    // Whether 가져오기 asks before it replaces a list from which ingredients would be
    // removed (Yes/No, No by default; No leaves everything as it was). The command line
    // turns it off and reports `removed` instead.
    bool askBeforeReplacing = true;
    // What the last replacement removed.
    Removal removed;

    // Hooks for the window: show a row of the table; the name columns should fit their
    // texts again (called every tenth sheet row). Both may stay empty.
    std::function<void(int row)> scrollTo;
    std::function<void()> fitNameColumns;

    // First activation: sets up the empty table, commits the pending changes of the window
    // that opened the import (`commitPending`, when given) and empties the file-name box.
    void activate(const std::function<void()>& commitPending = {});

    // 찾아보기: the file dialog; the chosen path goes into the file-name box.
    void cmd찾아보기_Click();
    // 가져오기: reads, checks and replaces; then offers to write the standard library.
    // True when the farm's composition table was replaced.
    bool cmd가져오기_Click();

    // The empty import table with its headers, widths, alignments and patterns.
    void setupTable();
    // Reads the workbook named in the file-name box into the import table.
    bool get_원료성분표();
    // Reads an already opened workbook (the same steps after opening).
    bool get_원료성분표(const workbooks::Workbook& book);
    // The question before a replacement that removes ingredients; true to go on.
    bool confirmReplace();
    // Replaces 원료명 and 원료성분표 of the open farm file with the table's rows, all or
    // nothing. Refuses a table without any row: that would empty the farm's library.
    bool replace원료성분표();
    // Writes the table as the standard library (the previous one becomes its backup).
    bool save_원료성분표_LIB();
    bool save_원료성분표_LIB(const std::string& libraryPath);

    int dataRows() const { return iGrid.rows() - 1; }

private:
    bool readSheet(const workbooks::Sheet& sheet);
    void markRows(int col, const std::string& text);

    FarmDb& farm_;
    Messages& messages_;
};

}  // namespace ruvanta
