#pragma once
// The data of the ration window: the parameter, requirement, nutrient and ingredient
// tables, the lists that name their rows and columns, the composition matrix of the
// chosen ingredients, and the window's calculation status and change flags.
// Every part of the ration formulation reads and writes cells of these tables by row and
// column, so the layout constants below are the shared vocabulary.
#include <cstddef>
#include <string>
#include <vector>

#include "animals/requirements.h"
#include "animals/species.h"
#include "animals/stages.h"
#include "formulation/extra_limit.h"
#include "shell/grid.h"

namespace ruvanta {

class Messages;

// Columns of the parameter table (pGrid); its one data row is kParamRow.
namespace pcol {
inline constexpr int 축종 = 0;
inline constexpr int 사양단계 = 1;
inline constexpr int 월령 = 2;      // 평균월령, months
inline constexpr int 체중 = 3;      // 평균체중, kg
inline constexpr int 일당증체 = 4;  // kg/day
inline constexpr int 임신일수 = 5;
inline constexpr int 분만후일수 = 6;
inline constexpr int 산유량 = 7;       // kg/day
inline constexpr int 수분하한 = 8;     // lowest moisture of the mix, %
inline constexpr int 수분상한 = 9;     // highest moisture of the mix, %
inline constexpr int 급여두수 = 10;    // always hidden
inline constexpr int 배합기용량 = 11;  // kg
inline constexpr int count = 12;
}  // namespace pcol
inline constexpr int kParamRow = 2;

// Columns of the requirement table (rGrid); item p of the item list is row 2 + p.
namespace rcol {
inline constexpr int 항목 = 0;  // "name(unit)", header column
inline constexpr int 요구량 = 1;
inline constexpr int 하한 = 2;  // % of the requirement
inline constexpr int 상한 = 3;  // % of the requirement
inline constexpr int 공급량 = 4;
inline constexpr int 편차 = 5;
inline constexpr int 함량 = 6;
inline constexpr int 상태 = 7;
inline constexpr int 잠재가 = 8;
inline constexpr int count = 9;
}  // namespace rcol
inline constexpr int kReqFirstRow = 2;
// 편차 is shown signed, with two decimals and thousands separators, and not at all when 0.
inline constexpr const char* kDeviationPattern = "+#,0.00 ;-#,0.00 ;";

// Columns of the ingredient table (iGrid); row 2 is the totals row, ingredient i is row 3 + i.
namespace icol {
inline constexpr int 원료구분 = 0;  // category, or "밑사료"
inline constexpr int 원료명 = 1;
inline constexpr int 단가 = 2;    // won/kg as fed
inline constexpr int 배합량 = 3;  // kg as fed per head per day
inline constexpr int 하한 = 4;    // lower limit of the amount, kg
inline constexpr int 상한 = 5;    // upper limit of the amount, kg
inline constexpr int 배합비 = 6;  // % of the as-fed ration
inline constexpr int 금액 = 7;    // won per kg of ration
inline constexpr int 상태 = 8;
inline constexpr int 할인가 = 9;  // reduced cost, won/kg
inline constexpr int count = 10;
}  // namespace icol
inline constexpr int kTotalsRow = 2;
inline constexpr int kIngFirstRow = 3;

// Category text of a base-feed row (another group's ration used as an ingredient).
inline constexpr const char* k밑사료 = "밑사료";
inline constexpr const char* k조사료 = "조사료";

// Text, background of the calculation status indicator.
enum class CalcStatus { None, Saved, NeedsRecalc, Done, Infeasible };
std::string statusText(CalcStatus s);  // "", "저장된 자료", "재계산 필요", "계산 완료", "허용범위 초과"
Rgb statusColor(CalcStatus s);  // white, white, yellow, green, red

struct IngredientEntry {
    std::string category;  // 원료구분 as loaded (key when saving)
    std::string name;      // 원료명 as loaded; empty = takes no part in the calculation
};

struct NutrientEntry {
    std::string name;  // 영양소명
    std::string unit;  // 단위
    int order = 0;     // 표시순서
};

struct RequirementItem {
    std::string name;  // 요구항목
    std::string unit;  // 단위
};

// A dense rows × cols matrix (row-major).
template <class T>
class Matrix {
public:
    void resize(int rows, int cols, T fill = T{}) {
        rows_ = rows;
        cols_ = cols;
        data_.assign(static_cast<size_t>(rows) * static_cast<size_t>(cols), fill);
    }
    int rows() const { return rows_; }
    int cols() const { return cols_; }
    T& operator()(int r, int c) {
        return data_[static_cast<size_t>(r) * static_cast<size_t>(cols_) + static_cast<size_t>(c)];
    }
    const T& operator()(int r, int c) const {
        return data_[static_cast<size_t>(r) * static_cast<size_t>(cols_) + static_cast<size_t>(c)];
    }

private:
    int rows_ = 0, cols_ = 0;
    std::vector<T> data_;
};

class FormulationWorksheet {
public:
    FormulationWorksheet();

    // ---- The four tables -------------------------------------------------------------
    Grid pGrid;  // parameters: header rows 0-1, values in row 2, 12 columns (pcol)
    Grid rGrid;  // requirements: header rows 0-1, one row per requirement item (rcol)
    Grid sGrid;  // nutrient content: header row 0, values row 1, column 1 + j = nutrient j
    Grid iGrid;  // ingredients: header rows 0-1, totals row 2, ingredient rows from 3 (icol)

    // ---- Lists (all indexed from 0) --------------------------------------------------
    std::vector<IngredientEntry> ingredients;  // entry i belongs to iGrid row 3 + i
    std::vector<NutrientEntry> nutrients;      // entry j is sGrid column 1 + j and comp column j
    std::vector<RequirementItem> items;        // entry p is rGrid row 2 + p
    SpeciesList species;                       // kinds of animal (loaded with the window)
    StageList stages;                          // stages of the kind in the kind cell

    // Position of 단가 in the nutrient list, -1 when absent.
    int pos단가 = -1;
    // Positions of the requirement items in the item list, -1 until found.
    int pos수분함량 = -1, pos원물섭취량 = -1, pos건물섭취량 = -1, pos조사료비율 = -1;
    int posTDN = -1, pos조단백 = -1, pos칼슘 = -1, pos인 = -1;

    // ---- Composition -----------------------------------------------------------------
    // comp(r, j): content of nutrient j in the ingredient of iGrid row r (rows 0-2 stay 0);
    // (3 + ingredients) × nutrients, in the nutrient's unit.
    Matrix<double> comp;
    // Cells of comp taken over from the composition table at the last composition load,
    // and prices typed since; same shape as comp; saving the group writes exactly these
    // into its stored copy.
    Matrix<char> compMarked;
    int compChanges = 0;    // number of marked cells
    int roughageCount = 0;  // ingredient rows of category 조사료 at the last ingredient load

    // ---- Extra limits ----------------------------------------------------------------
    // The group's limits beyond the requirement items, in their table's order; each bound
    // is a row of the problem after the requirement rows.
    std::vector<ExtraLimit> extraLimits;

    // ---- Default limits, status, change flags ----------------------------------------
    DefaultLimitTable limits;              // built by setupTables
    double defaultLower(int pos) const;    // lower limit % of item position pos (0 outside)
    double defaultUpper(int pos) const;    // upper limit % of item position pos (0 outside)
    CalcStatus status = CalcStatus::None;  // the calculation status indicator
    bool unsaved = false;                  // worksheet holds changes not yet written (save button)
    bool rationEdited = false;             // f_RationEdited: ingredient rows or results changed

    // ---- Set-up ----------------------------------------------------------------------
    // Empties the four tables and gives each its fixed rows, columns, headers, colours and
    // patterns; builds the default limits; clears the status; disables the parameter,
    // requirement and ingredient tables. The requirement rows are labelled from `items`.
    void setupTables();
    // Replaces the requirement item list and looks up the item positions (the rows take the
    // list's labels and colours at the next setupTables); at the first standard item missing
    // shows the read error and returns false.
    bool setRequirementItems(std::vector<RequirementItem> list, Messages& messages);
    // Replaces the nutrient list, remembers 단가 and gives the nutrient table its columns.
    void setNutrients(std::vector<NutrientEntry> list);
    // Gives the ingredient table `count` empty ingredient rows (totals row kept) and
    // empties the ingredient list, comp and its marks.
    void resetIngredientRows(int count);
    // Sizes comp and compMarked to (3 + ingredients) × nutrients, all zero/unmarked.
    void sizeComp();
    // Shows the parameter columns of a kind (all others hidden; 급여두수 always hidden).
    void showParamCols(int kind);

    // ---- Lookups ---------------------------------------------------------------------
    int find원료(const std::string& name) const;      // first ingredient entry with that name, or -1
    int find영양소(const std::string& name) const;    // nutrient position, or -1
    int find요구항목(const std::string& name) const;  // requirement item position, or -1
    std::string get원료구분(int i) const;             // category of ingredient entry i
    std::string get원료명(int i) const;               // name of ingredient entry i
    std::string get영양소명(int j) const;             // name of nutrient entry j
    int ingredientCount() const { return static_cast<int>(ingredients.size()); }
    int reqRow(int pos) const { return kReqFirstRow + pos; }  // rGrid row of item position pos
    int ingRow(int i) const { return kIngFirstRow + i; }      // iGrid row of ingredient i

    // ---- Formats ---------------------------------------------------------------------
    // Gives one numeric column the fewest decimals (at most 3) that show its cells,
    // scanning data rows until `threshold` decimals are seen; empties zero cells.
    static void fitColFormat(Grid& table, int column, int threshold);
};

}  // namespace ruvanta
