#pragma once
// A base feed (밑사료): the saved ration of another group used as one ingredient. Its price
// and composition are computed from that group's saved ingredient rows each time the
// current group's composition is loaded.
#include <SQLiteCpp/Database.h>

#include "formulation/worksheet.h"

namespace ruvanta {

// The computed values of one base feed, by nutrient.
struct BaseFeedValues {
    double price = 0;   // won per kg, R(.., 2)
    double 건물 = 0;    // % as fed
    double 수분 = 100;  // 100 - 건물
    double tdn = 0, 조단백 = 0, 조지방 = 0, 조회분 = 0, 조섬유 = 0, adf = 0, ndf = 0, 칼슘 = 0,
           인 = 0;  // % DM
};

// Computes the base feed named `baseGroup` from its saved rows in 원료선택 and its saved
// composition in 축군원료성분표, with the nutrient list of `ws` naming the nutrients.
BaseFeedValues baseFeedValues(const FormulationWorksheet& ws, SQLite::Database& db,
                              const std::string& baseGroup);

// Computes the base feed of ingredient table row `row` (its name is the base group) and
// writes price, 건물, 수분, TDN, 조단백, 조지방, 조회분, 조섬유, ADF, NDF, 칼슘 and 인 into row
// `row` of the library composition matrix `lib` (same shape as comp). Other nutrients are
// left as they are.
void calc밑사료(const FormulationWorksheet& ws, SQLite::Database& db, int row, Matrix<double>& lib);

}  // namespace ruvanta
