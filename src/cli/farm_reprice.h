#pragma once
// The work of reprice and solve-all on one farm: open it for writing (its one-writer lock),
// change its prices (reprice), re-solve every group with a saved ration, print the result,
// and keep it all with --save or leave the file exactly as it was.
#include <optional>
#include <string>
#include <vector>

#include "command.h"

namespace ruvanta::cli {

struct PriceRequest {
    std::optional<std::string> book;  // --prices
    std::optional<double> percent;    // --percent
    std::vector<std::string> categories, ingredients;
};

enum class FarmJobKind { Reprice, SolveAll };

int runFarmJob(const std::string& farm, FarmJobKind kind, const PriceRequest& prices, bool save, bool json);

// The JSON fields of one group in the re-solve table, shared by both commands' declarations.
std::vector<JsonField> repriceJsonFields();
std::vector<JsonField> solveAllJsonFields();

}  // namespace ruvanta::cli
