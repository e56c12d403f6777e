/*
 * Computes the values of a base feed (밑사료) from a saved group's ingredient mix. baseFeedValues
 * reads the group's 원료선택 rows and each ingredient's nonzero 축군원료성분표 values, then accumulates
 * weighted sums. It returns the price, 건물 and 수분, and dry-matter percentages for nine nutrients.
 * calc밑사료 writes these into one ingredient row of the worksheet matrix.
 */
#include "formulation/base_feed.h"

#include <SQLiteCpp/Statement.h>

#include <algorithm>
#include <vector>

#include "shell/numbers.h"

namespace ruvanta {

BaseFeedValues baseFeedValues(const FormulationWorksheet& ws, SQLite::Database& db,
                              const std::string& baseGroup) {
    const int nNutrients = static_cast<int>(ws.nutrients.size());
    // find영양소 gives a negative index for a nutrient the worksheet lacks, and such a nutrient then
    // reads as 0.
    const int p단가 = ws.find영양소("단가"), p건물 = ws.find영양소("건물");
    const char* const others[] = {"TDN", "조단백", "조지방", "조회분", "조섬유", "ADF", "NDF", "칼슘", "인"};
    int pos[9];
    for (int i = 0; i < 9; ++i) pos[i] = ws.find영양소(others[i]);

    struct Saved {
        std::string name;
        double amount = 0;  // 원물배합량, kg
        double share = 0;   // 원물배합비, %
    };
    std::vector<Saved> rows;
    {
        SQLite::Statement q(db, "select 원료명, 원물배합량, 원물배합비 from 원료선택 where 축군명 = ?");
        q.bind(1, baseGroup);
        while (q.executeStep()) {
            Saved s;
            s.name = q.getColumn(0).getString();
            s.amount = q.getColumn(1).getDouble();
            s.share = q.getColumn(2).getDouble();
            rows.push_back(std::move(s));
        }
    }

    // P is the price weighted by share. For example, 60% at 300 and 40% at 200 give 180 + 80 =
    // 260. A is the total as-fed kg and D the dry kg.
    double P = 0, A = 0, D = 0;
    double AX[9] = {}, NX[9] = {};
    std::vector<double> values(static_cast<size_t>(nNutrients));
    SQLite::Statement q(db,
                        "select 영양소명, 함량 from 축군원료성분표 "
                        "where 축군명 = ? and 원료명 = ? and 함량 <> 0");
    for (const Saved& s : rows) {
        std::fill(values.begin(), values.end(), 0.0);
        q.reset();
        q.bind(1, baseGroup);
        q.bind(2, s.name);
        while (q.executeStep()) {
            const int j = ws.find영양소(q.getColumn(0).getString());
            if (j < 0) break;  // an unknown nutrient ends this ingredient's composition
            values[static_cast<size_t>(j)] = q.getColumn(1).getDouble();
        }
        auto at = [&](int j) { return j >= 0 ? values[static_cast<size_t>(j)] : 0.0; };
        const double dm = at(p건물);
        P += s.share * at(p단가) / 100;
        A += s.amount;
        D += s.amount * dm / 100;
        for (int i = 0; i < 9; ++i) {
            AX[i] += s.amount;
            // amount × dm% × nutrient% of DM / 10000 gives the kg of that nutrient. AX[i] ends
            // equal to A for every i.
            NX[i] += s.amount * dm * at(pos[i]) / 10000;
        }
    }

    BaseFeedValues v;
    v.price = R(P, 2);
    // For example, 10 kg at 90% DM and 10 kg at 30% DM give D = 9 + 3 = 12 and A = 20, so 건물 = 60.
    v.건물 = A != 0 ? R(D / A * 100, 2) : 0;
    v.수분 = 100 - v.건물;
    double* out[9] = {&v.tdn, &v.조단백, &v.조지방, &v.조회분, &v.조섬유, &v.adf, &v.ndf, &v.칼슘, &v.인};
    for (int i = 0; i < 9; ++i)
        *out[i] = (AX[i] != 0 && NX[i] != 0 && v.건물 != 0) ? R(NX[i] / AX[i] / v.건물 * 10000, 2) : 0;
    return v;
}

void calc밑사료(const FormulationWorksheet& ws, SQLite::Database& db, int row, Matrix<double>& lib) {
    // Rows above the ingredient block or past the matrix are ignored.
    if (row < kIngFirstRow || row >= lib.rows()) return;
    // The row's ingredient name is used as the base group's 축군명.
    const BaseFeedValues v = baseFeedValues(ws, db, ws.get원료명(row - kIngFirstRow));
    const std::pair<const char*, double> put[] = {
        {"단가", v.price},    {"건물", v.건물},     {"수분", v.수분},     {"TDN", v.tdn},
        {"조단백", v.조단백}, {"조지방", v.조지방}, {"조회분", v.조회분}, {"조섬유", v.조섬유},
        {"ADF", v.adf},       {"NDF", v.ndf},       {"칼슘", v.칼슘},     {"인", v.인}};
    for (const auto& [name, value] : put) {
        const int j = ws.find영양소(name);
        // Nutrients missing from the worksheet, or beyond the matrix columns, are skipped.
        if (j >= 0 && j < lib.cols()) lib(row, j) = value;
    }
}

}  // namespace ruvanta
