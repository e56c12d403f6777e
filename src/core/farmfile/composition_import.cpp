/*
 * Drives the composition import: a workbook named in the file-name box is read sheet by sheet into
 * iGrid and checked, then replaces the open farm file's ingredient list and contents. Afterwards
 * the table may be written as the standard library. cmd가져오기_Click runs these steps in order and
 * stops at the first that fails, each step showing its own message. Row 0 of iGrid holds the
 * headers, so data rows run from 1 and dataRows() is one less than the row count.
 */
#include "farmfile/composition_import.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "farmfile/library_backup.h"
#include "farmfile/standard_library.h"
#include "shell/numbers.h"
#include "shell/text.h"
#include "workbooks/read_workbook.h"
#include "workbooks/workbook.h"

namespace fs = std::filesystem;

namespace ruvanta {
namespace {

constexpr const char* kSaveError = "원료성분표 저장 오류:\n";

}  // namespace

// Setting up here makes dataRows() 0 rather than -1 before the first activation.
CompositionImport::CompositionImport(FarmDb& farm, Messages& messages) : farm_(farm), messages_(messages) {
    setupTable();
}

void CompositionImport::setupTable() { setupImportTable(iGrid); }

void CompositionImport::activate(const std::function<void()>& commitPending) {
    setupTable();
    if (commitPending) commitPending();
    txt자료파일.clear();
}

void CompositionImport::cmd찾아보기_Click() {
    FileRequest request;
    request.title = kImportOpenTitle;
    request.initialName = txt자료파일;
    request.filter = kImportFilter;
    request.defaultExt = "xlsx";
    request.mustExist = true;
    if (auto chosen = messages_.chooseOpenFile(request)) txt자료파일 = *chosen;
}

bool CompositionImport::cmd가져오기_Click() {
    // The name is trimmed, so a box of spaces counts as empty. The error_code overload turns an
    // unreadable path or a folder into "not found" instead of an exception.
    const std::string name = trim(txt자료파일);
    if (name.empty()) {
        messages_.show("파일이름을 입력하십시오.", Icon::Warning);
        return false;
    }
    std::error_code ec;
    if (!fs::is_regular_file(fs::path(name), ec)) {
        messages_.show("파일을 찾을 수 없습니다.", Icon::Warning);
        return false;
    }
    // Both flags are reset for this run. controlsEnabled is restored at the end on every path,
    // since nothing returns in between.
    controlsEnabled = false;
    librarySaved = false;
    // On the heap: GCC's optimiser takes an optional guard's reference for uninitialised.
    auto busy = std::make_unique<BusyGuard>(messages_);
    bool ok = get_원료성분표();
    // The question comes only after a successful read, and never when askBeforeReplacing is false;
    // No ends the run with the farm file untouched.
    if (ok && askBeforeReplacing) {
        busy.reset();  // no busy cursor over the question
        ok = confirmReplace();
        if (ok) busy = std::make_unique<BusyGuard>(messages_);
    }
    if (ok) ok = replace원료성분표();
    // The result reports the replacement only, whatever the library write does.
    busy.reset();
    if (ok && dataRows() > 0 &&
        messages_.ask(
            "원료 " + std::to_string(dataRows()) + "개를 가져오기 하였습니다.\n원료 라이브러리를 생성할까요?",
            Buttons::YesNo, Answer::Yes, Icon::None) == Answer::Yes)
        librarySaved = save_원료성분표_LIB();
    controlsEnabled = true;
    return ok;
}

bool CompositionImport::get_원료성분표() {
    setupTable();
    std::string error;
    const std::string file = trim(txt자료파일);
    const auto book = workbooks::readWorkbook(file, error);
    if (!book) {
        // The message names the file even where the reader's own text does not.
        if (error.find(file) == std::string::npos) error += "\n" + file;
        messages_.show(error, Icon::Warning);
        return false;
    }
    return get_원료성분표(*book);
}

bool CompositionImport::get_원료성분표(const workbooks::Workbook& book) {
    setupTable();
    // Hidden sheets are skipped. Visible ones append to the same table, and the first one with a
    // problem stops the read, leaving its rows in the table.
    for (const auto& sheet : book.sheets)
        if (sheet.visible && !readSheet(sheet)) return false;
    return true;
}

bool CompositionImport::readSheet(const workbooks::Sheet& sheet) {
    const SheetReading found = readCompositionSheet(sheet, iGrid, [this](int row, int sheetRow) {
        if (scrollTo) scrollTo(row);
        // Every tenth sheet row (10, 20, …) refits the name columns and lets the window process
        // events, so a long sheet repaints while it loads.
        if (sheetRow % 10 == 0) {
            if (fitNameColumns) fitNameColumns();
            messages_.processEvents();
        }
    });
    // An unknown nutrient header ends the sheet before any row is read, so it is reported alone.
    if (!found.unknownHeader.empty()) {
        messages_.show("영양소명(" + found.unknownHeader + ")이 올바르지 않습니다.", Icon::Warning);
        return false;
    }
    const std::string problems = sheetProblemsText(found);
    if (problems.empty()) return true;
    messages_.show(problems, Icon::Warning);
    return false;
}

CompositionImport::Removal CompositionImport::removal() const {
    return compositionRemoval(iGrid, farm_.db());
}

bool CompositionImport::confirmReplace() {
    if (!farm_.isOpen() || dataRows() == 0) return true;  // the replacement refuses on its own
    // A table the replacement will refuse (a category not known, a name twice) is refused
    // without a question first.
    if (refusedByFarmFile(iGrid)) return true;
    Removal r;
    try {
        r = removal();
    } catch (const std::exception& e) {
        messages_.show(std::string(kSaveError) + e.what(), Icon::Warning);
        return false;
    }
    if (r.count == 0) return true;
    std::string question = "가져오기를 하면 농장의 원료 목록 전체가 이 엑셀 파일의 원료 " +
                           std::to_string(dataRows()) + "개로 바뀝니다.\n엑셀 파일에 없는 원료 " +
                           std::to_string(r.count) + "개가 원료 목록에서 삭제됩니다";
    // With 120 rows and 5 removals, 2 of them in use, the question names 120 and 5 and adds the
    // sentence about the 2; with none in use, that sentence is left out.
    if (r.inUse > 0)
        question += ". 그 가운데 " + std::to_string(r.inUse) +
                    "개는 축군에서 쓰고 있습니다(원료선택).\n그 축군들은 축군에 저장된 성분과 단가로 계속 "
                    "계산합니다";
    question += ".\n\n가져오기를 계속하시겠습니까?";
    return messages_.ask(question, Buttons::YesNo, Answer::No, Icon::Question) == Answer::Yes;
}

void CompositionImport::markRows(int col, const std::string& text) {
    const int last = ruvanta::markRows(iGrid, col, text);
    // Row 0 is the header and -1 means none, so only a marked data row is scrolled to.
    if (last > 0 && scrollTo) scrollTo(last);
}

bool CompositionImport::replace원료성분표() {
    if (!farm_.isOpen()) {
        messages_.show("열려있는 자료파일이 없습니다.", Icon::Warning);
        return false;
    }
    // A workbook without any ingredient would leave the farm without its library.
    if (dataRows() == 0) {
        messages_.show(
            "원료성분표 자료파일에 가져올 원료가 없습니다.\n농장의 원료성분표는 바꾸지 않았습니다.",
            Icon::Warning);
        return false;
    }
    CompositionReplacement outcome;
    try {
        // False means an unknown category and nothing changed; its rows are marked so they can be
        // found.
        if (!replaceCompositionTables(farm_.db(), iGrid, outcome)) {
            markRows(impcol::원료구분, outcome.unknownCategory);
            messages_.show("원료구분 (" + outcome.unknownCategory +
                               ") 이 틀립니다.\n원료구분을 수정 후 다시 가져오기 하십시오.",
                           Icon::Warning);
            return false;
        }
    } catch (const std::exception& e) {
        // A set repeatedName tells a repeated name apart from any other engine error; in both
        // cases the change has been undone.
        if (!outcome.repeatedName.empty()) {
            markRows(impcol::원료명, outcome.repeatedName);
            messages_.show("원료명 (" + outcome.repeatedName +
                               ") 이 중복됩니다.\n원료명을 수정 후 다시 가져오기 하십시오.",
                           Icon::Warning);
        } else {
            messages_.show(std::string(kSaveError) + e.what(), Icon::Warning);
        }
        return false;
    }
    // removed is set only by a successful replacement, so after a failure it still holds the last
    // successful run's value.
    replaced = true;
    removed = outcome.removed;
    return true;
}

bool CompositionImport::save_원료성분표_LIB() { return save_원료성분표_LIB(standardLibraryPath()); }

bool CompositionImport::save_원료성분표_LIB(const std::string& libraryPath) {
    std::vector<LibraryIngredient> rows;
    rows.reserve(static_cast<size_t>(dataRows()));
    const auto& list = importNutrients();
    // Zero contents are left out, and a column's name comes from its offset: column firstNutrient
    // + 3 takes list[3], TDN.
    for (int r = 1; r < iGrid.rows(); ++r) {
        LibraryIngredient row{iGrid.text(r, impcol::원료구분), iGrid.text(r, impcol::원료명), {}};
        for (int c = impcol::firstNutrient; c < impcol::count; ++c)
            if (const double v = iGrid.value(r, c); v != 0)
                row.values.emplace_back(list[static_cast<size_t>(c - impcol::firstNutrient)].name, v);
        rows.push_back(std::move(row));
    }
    return writeLibraryWithBackup(libraryPath, rows, messages_);
}

}  // namespace ruvanta
