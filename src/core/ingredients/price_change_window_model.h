#pragma once
// The price change window (단가 일괄 변경) without its widgets. Opened from the composition
// table window, it works inside that window's pending-changes transaction:
//   1. the change: a price book (찾아보기) or a percentage for chosen categories and
//      ingredients; 미리 보기 shows each price that changes (ingredient, old, new, change);
//   2. 적용: asks before skipping names the farm does not have, writes the prices and
//      re-solves every group with a saved ration as 배합비 계산(F5) does; the table shows per
//      group what the change costs;
//   3. 저장 keeps the prices and every re-solved group and saves the composition window's
//      pending changes with them, all at once; 취소 undoes the groups and leaves the new
//      prices as pending edits of the composition window (its 닫기 → 아니요 undoes them too).
// The summary can be printed (the view lays it out with buildRepriceReport) and exported.
#include <memory>
#include <string>
#include <vector>

#include "ingredients/composition_window_model.h"
#include "ingredients/price_change.h"
#include "ingredients/reprice_summary.h"
#include "ingredients/resolve_all.h"
#include "lp/solve_run.h"
#include "shell/messages.h"

namespace ruvanta {

inline constexpr const char* kPriceChangeCaption = "단가 일괄 변경";
inline constexpr const char* kPriceBookOpenTitle = "단가표 열기";
inline constexpr const char* kMsgChooseBook = "단가표 파일을 고르십시오.";
inline constexpr const char* kMsgPercentNeeded = "바꿀 비율(%)을 -99.99에서 1000 사이의 숫자로 넣으십시오.";
inline constexpr const char* kMsgChooseTargets = "단가를 바꿀 원료구분이나 원료를 고르십시오.";
inline constexpr const char* kAskCloseResolved =
    "다시 계산한 축군을 저장하지 않았습니다. 저장할까요?\n아니요를 누르면 축군은 그대로 두고 바뀐 단가만 "
    "원료 "
    "등록 창에 남습니다.";

class PriceChangeWindowModel {
public:
    PriceChangeWindowModel(CompositionWindowModel& composition, Messages& messages,
                           SolveRunOptions options = {});

    enum class Page { Change, Result };
    Page page = Page::Change;

    // ---- The change ------------------------------------------------------------------
    bool useBook = true;                  // a price book, else a percentage
    std::string bookPath;                 // the file-name box
    std::string percentText;              // the percentage box
    std::vector<std::string> categories;  // the farm's categories (in display order)
    std::vector<bool> categoryChosen;
    std::vector<FarmPrice> farm;  // every ingredient with its price (pending edits included)
    std::vector<bool> ingredientChosen;

    // Reads the farm's categories, ingredients and prices.
    void open();
    // 찾아보기: the file dialog; the chosen path goes into the file-name box.
    void cmd찾아보기_Click();
    // 미리 보기: reads the price book or works the percentage out. False after a message.
    bool cmd미리보기_Click();
    PriceChange change;
    SummaryTable priceTable;  // of `change`
    bool previewed = false;   // the preview shows the change as the inputs now give it
    // Any input changed: the preview must be made again before 적용.
    void inputsChanged() { previewed = false; }

    // ---- Applying and the re-solve ---------------------------------------------------
    // 적용: makes the preview when needed, asks before skipping unknown names, writes the
    // prices and re-solves the groups. True when the result page is on show.
    bool cmd적용_Click();
    SummaryTable groupTable;
    const std::vector<GroupResolve>& groups() const;
    // 저장: everything at once; true when it was saved (the window then closes).
    bool cmd저장_Click();
    // 취소 on the result page: the groups are undone; the prices stay pending.
    void cmd취소_Click();
    // 엑셀 저장: asks for a file and writes both tables. True when written.
    bool cmd엑셀저장_Click();
    // The window is closed by its close box or Esc: on the result page that is 취소 unless
    // the user chooses to save (Yes/No/Cancel); true when it may close.
    bool queryClose();
    // What the change was, in words (the summary's heading).
    std::string source() const { return change.source; }
    const std::string& farmPath() const;

private:
    void releasePrices();
    CompositionWindowModel& composition_;
    Messages& messages_;
    SolveRunOptions options_;
    std::unique_ptr<ResolveRun> run_;
};

}  // namespace ruvanta
