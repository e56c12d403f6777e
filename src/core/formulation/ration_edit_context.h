#pragma once
// What the ration window model lends each of its table editors: the worksheet, the
// message interface and the window's focus (a refused edit keeps the focus on its table).
#include "formulation/worksheet.h"

namespace ruvanta {

class Messages;

// The controls of the ration window that can hold the focus (actCtl is one of the first four).
enum class RationControl {
    None,
    GroupList,
    ParamTable,
    RequirementTable,
    IngredientTable,
    CalcButton,
    ExtraLimitTable
};

struct RationEditContext {
    FormulationWorksheet& ws;
    Messages& messages;
    RationControl& focus;
};

}  // namespace ruvanta
