#pragma once
// The ingredient selection window without its widgets: the four category lists, the
// base-feed list and the list of the group's chosen ingredients, the marks that show a
// chosen row and a value that differs between the group's copy and the library, and the
// save that writes the choice back into the group's rows of 원료선택 and 축군원료성분표.
#include <array>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "farmfile/farm_db.h"
#include "formulation/ration_window_model.h"
#include "formulation/worksheet.h"
#include "shell/close_reason.h"
#include "shell/grid.h"
#include "shell/messages.h"

namespace ruvanta {

// Colours of the lists.
inline constexpr Rgb clrListFore{0, 0, 0};                // an unselected row's text
inline constexpr Rgb clrDiffBack{255, 255, 0};            // a value that differs from the library
inline constexpr Rgb clrSelectedHeaderBack{204, 255, 1};  // the selected list's header row
inline constexpr Rgb clrListEmptyArea{245, 245, 245};     // below the last row
inline constexpr int kSelectionCategoryLists = 4;         // lists 0-3: one category each
inline constexpr int kBaseFeedList = 4;                   // list 4: the other groups' rations
inline constexpr int kSourceLists = 5;                    // lists a row can be chosen from
inline constexpr int kSelectedCategoryWidth = 1200;       // twips, at the start
inline constexpr int kSelectedNameWidth = 3190;           // twips, at the start

// Columns of the lists. The five source lists: category (hidden), name, then the nutrients;
// the selected list: category, name, amount, then the nutrients.
namespace lcol {
inline constexpr int 원료구분 = 0;
inline constexpr int 원료명 = 1;
inline constexpr int firstNutrient = 2;
}  // namespace lcol
namespace scol {
inline constexpr int 원료구분 = 0;
inline constexpr int 원료명 = 1;
inline constexpr int 배합량 = 2;
inline constexpr int firstNutrient = 3;
}  // namespace scol

inline constexpr const char* kMsgNoNutrients = "영양소명이 등록되지 않았습니다.";
inline constexpr const char* kMsgCompMissingIngredient = "원료성분표 읽기오류: 원료명을 찾을 수 없습니다.";
inline constexpr const char* kMsgCompMissingNutrient = "원료성분표 읽기오류: 영양소명을 찾을 수 없습니다.";
inline constexpr const char* kMsgEmptySearch = "검색할 원료명을 입력하세요.";
inline constexpr const char* kAskSaveSelection = "원료선택 내용을 저장할까요?";
inline constexpr const char* kTipDeselect = "원료선택을 취소하려면 원료명을 더블클릭 하십시오";

// One chosen ingredient or base feed as stored in 원료선택.
struct ChosenIngredient {
    std::string category;  // 원료구분, "밑사료" for a base feed
    std::string name;      // 원료명, or the base group's name
    double amount = 0;     // 원물배합량 of the last saved ration
};

// Where a name is in the five source lists; row -1 when absent.
struct ListRow {
    int list = -1;
    int row = -1;
};

class SelectionWindowModel {
public:
    SelectionWindowModel(FarmDb& farm, Messages& messages);

    std::string group;                           // fixed while the window is open
    std::vector<NutrientEntry> nutrients;        // in display order
    std::array<Grid, kSourceLists> lists;        // four categories, then the base feeds
    Grid selected;                               // the group's choice
    std::vector<ChosenIngredient> loadedChoice;  // as read at loading
    bool saveEnabled = false;                    // the save button; also the unsaved flag
    bool saved = false;                          // a save reached the file since loading

    // Builds the six lists for `group`, preselects the standard minerals for a group without
    // any choice, marks the differences; the save button is enabled only by a preselection.
    void load선택원료(const std::string& groupName);

    // Selects an unselected row of a source list, or deselects a selected one.
    void toggle선택원료(int list, int row);
    // Removes row `row` of the selected list and unmarks its source row.
    void deselect(int row);
    bool isSelected(int list, int row) const;
    bool isDataRow(int list, int row) const;  // a data row of a source list

    // Writes the choice in one transaction; on failure rolls back, shows "원료선택 저장:" and
    // the description, and returns false with the lists unchanged.
    bool save선택원료();
    // The save button: saves, disables the button. True when the window may close.
    bool cmd저장_Click();
    // The window is about to close; true when it may. A user or program close asks about
    // unsaved changes; the end of the session saves without asking.
    bool queryClose(CloseReason reason);

    // The search box: false (after the warning) when the trimmed text is empty.
    bool checkSearchText(const std::string& text);

    ListRow seek_I_원료명(const std::string& name) const;
    int seek영양소명(const std::string& name) const;

    // Appends `values` (one per nutrient) as a chosen row and makes it current.
    void appendChosen(const std::string& category, const std::string& name,
                      const std::vector<CellValue>& values);
    // Removes the first chosen row with that category and name; false when there is none.
    bool removeChosen(const std::string& category, const std::string& name);
    // Draws a source row as selected or not (unselecting also clears a yellow mark).
    void markRow(int list, int row, bool selectedRow);
    // The number patterns of every nutrient column of a list (at most 2 decimals).
    static void fitNutrientPatterns(Grid& grid, int firstNutrientCol);
    // Sets up a list: one header row twice high, the category column, the name column and
    // the nutrient columns (`amountColumn` adds the amount column of the selected list).
    static void setupList(Grid& grid, const std::string& nameHeader, bool amountColumn,
                          const std::vector<NutrientEntry>& nutrients);

    FarmDb& farm() { return farm_; }
    Messages& messages() { return messages_; }

private:
    void readNutrients();
    void fillCategoryLists();
    void fillLibraryValues();
    void fillBaseFeeds();
    void readChoice();
    void fillGroupValues();
    void preselectMinerals();
    void markDifferences();
    FarmDb& farm_;
    Messages& messages_;
    std::unordered_map<std::string, ListRow> index_;  // name → source row
};

}  // namespace ruvanta
