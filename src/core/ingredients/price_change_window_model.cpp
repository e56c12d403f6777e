/*
 * Holds the state of the price change window and runs its commands against the composition
 * window's model, with Messages for dialogs. open fills farm and categories; 미리 보기 builds change
 * and priceTable from the book or the percentage; 적용 needs a current preview, then starts a
 * ResolveRun whose groups fill groupTable and switches to the result page. While run_ exists, 저장
 * keeps the run and 취소 keeps only the prices, each handing the new prices to the composition model
 * through releasePrices; queryClose routes the close box to one of the two.
 */
#include "ingredients/price_change_window_model.h"

#include <algorithm>

#include "farmfile/composition_export.h"
#include "farmfile/engine_errors.h"
#include "shell/numbers.h"

namespace ruvanta {

namespace {

std::string listed(const std::vector<std::string>& names) {
    std::string out;
    // At most 20 names are shown, then a count of the rest: 25 names give the first 20 and " 외
    // 5개".
    const size_t shown = std::min<size_t>(names.size(), 20);
    for (size_t i = 0; i < shown; ++i) out += (i ? ", " : "") + names[i];
    if (names.size() > shown) out += " 외 " + std::to_string(names.size() - shown) + "개";
    return out;
}

}  // namespace

PriceChangeWindowModel::PriceChangeWindowModel(CompositionWindowModel& composition, Messages& messages,
                                               SolveRunOptions options)
    : composition_(composition), messages_(messages), options_(std::move(options)) {}

const std::string& PriceChangeWindowModel::farmPath() const { return composition_.farm().path; }

const std::vector<GroupResolve>& PriceChangeWindowModel::groups() const {
    static const std::vector<GroupResolve> none;
    // Without a run a static empty vector is returned, so callers always get a valid reference.
    return run_ ? run_->groups() : none;
}

void PriceChangeWindowModel::open() {
    farm.clear();
    categories.clear();
    try {
        // On a read error farm stays empty, so the lists and choice flags below are empty too and
        // the window still opens.
        farm = farmPrices(composition_.farm().db());
    } catch (const std::exception& e) {
        messages_.show(std::string("단가 읽기 오류:\n") + engineErrorText(e), Icon::Error);
    }
    // Categories keep the order of first appearance in farm, the display order farmPrices sorted
    // by.
    for (const FarmPrice& f : farm)
        if (std::find(categories.begin(), categories.end(), f.category) == categories.end())
            categories.push_back(f.category);
    // Resized to match the lists, so index i of a flag vector and of its list mean the same entry;
    // any earlier choice is dropped.
    categoryChosen.assign(categories.size(), false);
    ingredientChosen.assign(farm.size(), false);
    priceTable = priceSummary(change);  // the empty preview with its headers
}

void PriceChangeWindowModel::cmd찾아보기_Click() {
    FileRequest request;
    request.title = kPriceBookOpenTitle;
    request.initialName = bookPath;
    request.filter = "단가표 (*.xls *.xlsx)";
    request.defaultExt = "xlsx";
    request.mustExist = true;
    if (const auto chosen = messages_.chooseOpenFile(request)) {
        bookPath = *chosen;
        // Choosing a file switches to the book and marks the preview stale.
        useBook = true;
        inputsChanged();
    }
}

bool PriceChangeWindowModel::cmd미리보기_Click() {
    // The old preview is dropped first, so any failure below leaves an empty table with previewed
    // false.
    previewed = false;
    change = {};
    priceTable = priceSummary(change);
    if (useBook) {
        if (trim(bookPath).empty()) {
            messages_.show(kMsgChooseBook, Icon::Warning);
            return false;
        }
        if (!readPriceBook(bookPath, farm, change, messages_)) return false;
    } else {
        const std::optional<double> p = enteredNumber(percentText);
        // The range keeps 1 + percent / 100 at 0.0001 or more, so no price is driven below 0 by
        // the multiplication.
        if (!p || *p < -99.99 || *p > 1000) {
            messages_.show(kMsgPercentNeeded, Icon::Warning);
            return false;
        }
        std::vector<std::string> cats, names;
        for (size_t i = 0; i < categories.size(); ++i)
            if (categoryChosen[i]) cats.push_back(categories[i]);
        for (size_t i = 0; i < farm.size(); ++i)
            if (ingredientChosen[i]) names.push_back(farm[i].name);
        if (cats.empty() && names.empty()) {
            messages_.show(kMsgChooseTargets, Icon::Warning);
            return false;
        }
        change = percentChange(farm, *p, cats, names);
    }
    priceTable = priceSummary(change);
    previewed = true;
    return true;
}

bool PriceChangeWindowModel::cmd적용_Click() {
    // A stale or missing preview is made now; when that fails it has already shown its message.
    if (!previewed && !cmd미리보기_Click()) return false;
    if (change.empty()) {
        messages_.show(kMsgNoPriceChange, Icon::Information);
        return false;
    }
    // Skipping unknown names needs an explicit Yes; No is the default answer.
    if (!change.unknown.empty() &&
        messages_.ask("농장에 없는 원료 " + std::to_string(change.unknown.size()) + "개는 건너뜁니다:\n" +
                          listed(change.unknown) + "\n\n나머지 단가를 바꾸시겠습니까?",
                      Buttons::YesNo, Answer::No, Icon::Question) != Answer::Yes)
        return false;
    run_ = std::make_unique<ResolveRun>(composition_.farm(), options_);
    BusyGuard busy(messages_);
    // A failed start drops run_, so 저장, 취소 and queryClose then find no run and the change page
    // stays.
    if (!run_->start(change, messages_)) {
        run_.reset();
        return false;
    }
    groupTable = groupSummary(run_->groups());
    page = Page::Result;
    return true;
}

void PriceChangeWindowModel::releasePrices() {
    std::vector<std::pair<std::string, double>> prices;
    for (const PriceLine& l : change.lines) prices.emplace_back(l.name, l.to);
    composition_.pricesChanged(prices);
}

bool PriceChangeWindowModel::cmd저장_Click() {
    if (!run_) return false;
    try {
        // When keep throws, the run is dropped and the change page returns without handing over
        // any prices.
        run_->keep();
    } catch (const std::exception& e) {
        messages_.show(std::string("단가 변경 저장 오류:\n") + engineErrorText(e), Icon::Error);
        run_.reset();
        page = Page::Change;
        return false;
    }
    run_.reset();
    // Only after keep succeeds are the prices handed to the composition model and its pending
    // changes saved.
    releasePrices();
    composition_.save변경자료();
    return true;
}

void PriceChangeWindowModel::cmd취소_Click() {
    if (!run_) return;
    try {
        // If keepPrices throws, releasePrices is skipped and the composition model gets no prices;
        // either way the run is dropped and the change page shows.
        run_->keepPrices();
        releasePrices();
    } catch (const std::exception& e) {
        messages_.show(std::string("단가 변경 오류:\n") + engineErrorText(e), Icon::Error);
    }
    run_.reset();
    page = Page::Change;
}

bool PriceChangeWindowModel::cmd엑셀저장_Click() {
    FileRequest request;
    request.title = "단가 변경 엑셀저장";
    request.initialName = "단가 변경 " + todayText() + ".xlsx";
    request.filter = "엑셀 파일 (*.xlsx)";
    request.defaultExt = "xlsx";
    request.confirmOverwrite = true;
    const auto chosen = messages_.chooseSaveFile(request);
    if (!chosen) return false;
    std::string error;
    // Both tables go into one workbook under a heading built from source().
    if (!writeRepriceWorkbook(*chosen, "단가 변경 요약: " + source(), groupTable, priceTable, error)) {
        messages_.show(error, Icon::Warning);
        return false;
    }
    return true;
}

bool PriceChangeWindowModel::queryClose() {
    // Only a result page with a live run asks; in every other state closing is allowed at once.
    if (page != Page::Result || !run_) return true;
    const Answer a = messages_.ask(kAskCloseResolved, Buttons::YesNoCancel, Answer::Cancel, Icon::Question);
    if (a == Answer::Cancel) return false;
    // Yes closes only when saving worked; No cancels the run and closes.
    if (a == Answer::Yes) return cmd저장_Click();
    cmd취소_Click();
    return true;
}

}  // namespace ruvanta
