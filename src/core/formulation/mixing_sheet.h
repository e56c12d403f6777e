#pragma once
// The mixing sheet (배합 지시서) of a group: what the mixer operator loads on the feeding
// day. The day's mix is the head count times the as-fed ration of one head; it is mixed in
// the fewest equal batches that each stay within the mixer's capacity (the user may ask
// for more). Per ingredient, in loading order: kg per head and day as fed and as dry
// matter, kg per batch, the scale reading once it is in, and kg per day for the group.
//
// The sheet is made from a ration that is current and within its limits only; anything
// else is refused with the reason (mixingSheetRefusal).
#include <string>
#include <vector>

#include "formulation/worksheet.h"

namespace ruvanta {

// One feed of a ration, as fed to one head per day.
struct RationFeed {
    std::string category;     // 원료구분, or "밑사료"
    std::string name;         // 원료명
    double kgHeadDay = 0;     // kg as fed per head per day
    double dryMatterPct = 0;  // 건물, % of the as-fed weight
    double price = 0;         // 단가, won per kg as fed
};

// Amounts per batch below this cannot be read off a mixer's scale: the sheet marks them to
// be weighed apart.
inline constexpr double kScaleStep = 0.1;
// The period the sheet gives a cost for, days.
inline constexpr int kMixCostDays = 30;

struct MixLine {
    std::string category;
    std::string name;
    double kgHeadDay = 0;     // as fed
    double dmKgHeadDay = 0;   // dry matter
    double kgBatch = 0;       // as fed, per batch
    double scaleAfter = 0;    // the scale reading once this ingredient is in (from an empty mixer)
    double kgDay = 0;         // as fed, the whole group per day
    double price = 0;         // won/kg
    bool weighApart = false;  // kgBatch below kScaleStep
};

struct MixingSheet {
    std::string group;
    int head = 1;           // 급여두수
    int capacity = 1000;    // 배합기용량, kg
    int fewestBatches = 1;  // the fewest batches within the capacity
    int batches = 1;        // batches per day (at least fewestBatches)
    double kgHeadDay = 0;   // as fed per head per day
    double dmKgHeadDay = 0;
    double dayKg = 0;    // the day's mix of the group, as fed
    double batchKg = 0;  // one batch, as fed (the last scale reading)
    double dmKgBatch = 0;
    double dmPercent = 0;        // dry matter of the mix, % as fed
    double costPerHeadDay = 0;   // won
    double costPerGroupDay = 0;  // won
    double costPerPeriod = 0;    // won per kMixCostDays days for the group
    std::vector<MixLine> lines;  // in loading order
};

// The fewest batches that keep each at or below `capacity` kg (at least 1; a capacity of
// 0 or less gives 1).
int fewestBatches(double dayKg, int capacity);

// The sheet of `feeds`, given in loading order (feeds without an amount are left out).
// `batches` below the fewest (0 included) gives the fewest.
MixingSheet makeMixingSheet(const std::string& group, const std::vector<RationFeed>& feeds, int head,
                            int capacity, int batches = 0);

// The feeds of the ration in the ingredient table (those with an amount), in table order,
// with their dry matter and price.
std::vector<RationFeed> rationFeedsOf(const FormulationWorksheet& ws);

// Why the worksheet's ration cannot be mixed, or "" when it can: no ration, a ration to
// be calculated again (composition or prices changed, limits edited), or one outside its
// limits. A ration loaded from the file is tried against its limits on a copy.
std::string mixingSheetRefusal(const FormulationWorksheet& ws);

// The texts the sheet, the plan and their windows show for their figures.
std::string kgText(double kg);      // "1,234.5"
std::string kgHeadText(double kg);  // "12.345"
std::string wonText(double won);    // "12,345"

// The mixing sheet of a group on display as its window keeps it: the feeds, the loading
// order (moved by the user), the head count and the batches.
class MixingSheetEditor {
public:
    // `feeds` in table order; `storedOrder` the group's stored loading order (names).
    MixingSheetEditor(std::string group, std::vector<RationFeed> feeds,
                      const std::vector<std::string>& storedOrder, int head, int capacity);

    const MixingSheet& sheet() const { return sheet_; }
    // Batches per day; a number below the fewest gives the fewest. Returns the batches set.
    int setBatches(int batches);
    // Head count (at least 1); the batches go up to the fewest when the mix grew.
    void setHead(int head);
    // Moves line `line` of the sheet one place up or down; false at the edge.
    bool moveUp(int line);
    bool moveDown(int line);
    // The ingredient names in loading order (what saveLoadingOrder stores).
    std::vector<std::string> orderNames() const;
    // Whether the order was moved since it was made or marked saved.
    bool orderChanged() const { return orderChanged_; }
    void markOrderSaved() { orderChanged_ = false; }

private:
    void rebuild();
    std::string group_;
    std::vector<RationFeed> feeds_;  // in loading order
    int head_ = 1, capacity_ = 1000, batches_ = 0;
    bool orderChanged_ = false;
    MixingSheet sheet_;
};

}  // namespace ruvanta
