#pragma once
// Checks a livestock group's stored data before it is loaded into the ration window: every
// name it refers to must be known (requirement items, nutrients, its chosen ingredients),
// every number must be one a user could have typed (a finite number within reason, not
// negative where the window refuses negatives) and every text must fit its column. A
// group that fails is neither calculated nor saved: a calculation from such data would
// be silently wrong, and saving it would carry the damage into other groups' prices.
#include <string>

#include "formulation/worksheet.h"

namespace SQLite {
class Database;
}

namespace ruvanta {

class Messages;
struct StoredComposition;
class CompositionReads;

// No stored quantity of a group (amount, limit, price, content, parameter) is larger.
inline constexpr double kLargestStoredValue = 1e9;
// Most characters of a name column (text(30)).
inline constexpr int kLongestName = 30;

// The message shown when a command meets a group that failed the check.
inline constexpr const char* kMsgGroupUnusable =
    "이 축군의 자료에 잘못된 값이 있어 계산하거나 저장할 수 없습니다.\n자료를 바로잡은 뒤 다시 여십시오.";

// Empty when the group `group` can be loaded into `ws` (whose requirement item list is
// already set), else the Korean description of the first problem, naming the group, the
// table row and the value. When the group is fit to load, `read` (if given) holds what the
// check read of the composition, for the load to take over (loadComposition). With `reads`,
// the composition is read through it (stored_composition.h).
std::string groupLoadProblem(const FormulationWorksheet& ws, SQLite::Database& db, const std::string& group,
                             StoredComposition* read = nullptr, CompositionReads* reads = nullptr);

// groupLoadProblem, shown as an error message when there is one; true when the group is
// fit to load.
bool checkGroupLoad(const FormulationWorksheet& ws, SQLite::Database& db, const std::string& group,
                    Messages& messages, StoredComposition* read = nullptr, CompositionReads* reads = nullptr);

}  // namespace ruvanta
