/*
 * Computes a group's daily requirements from kind, weight, gain, days pregnant and milk: energy
 * for maintenance and gain gives TDN, protein deposited in gain gives crude protein, and a
 * per-kind diet TDN table turns TDN into dry-matter intake. Calcium and phosphorus follow from
 * weight and deposited protein, with additions for late gestation and milk, and a roughage share
 * is looked up by kind and weight.
 */
#include "animals/requirements.h"

#include <algorithm>
#include <cmath>

#include "shell/numbers.h"

namespace ruvanta {

namespace {

// TDN content of the diet, % of dry matter, before rounding. Bands end below their bound.
double dietTdn(int kind, double W, double G) {
    switch (kind) {
        case 1:
            // Example: kind 1 at 550 kg gaining 1.0 kg/day gives 10 + 58 = 68.
            if (W < 600) return 10 * G + 58;
            if (W < 650) return 15 * G + 55;
            if (W < 750) return 15 * G + 58;
            if (W < 800) return 20 * G + 56;
            return 20 * G + 60;
        case 2:
            if (W < 200) return 10 * G + 58;
            if (W < 250) return 10 * G + 59;
            if (W < 350) return 10 * G + 60;
            if (W < 400) return 10 * G + 61;
            if (W < 500) return 5 * G + 67;
            if (W < 550) return 10 * G + 64;
            if (W < 600) return 10 * G + 68;
            if (W < 700) return 15 * G + 69;
            if (W < 750) return 10 * G + 73;
            if (W < 800) return 10 * G + 76;
            return 10 * G + 77;
        case 3:
            if (W < 250) return 15 * G + 53;
            return 18.5 * G + 51;
        default:
            return 50;
    }
}

// Roughage share, % of dry matter. Bands end at and include their bound.
double roughageShare(int kind, double W, double D) {
    switch (kind) {
        case 1:
            if (W <= 350) return 25;
            if (W <= 500) return 15;
            return 7;
        case 2:
            // Example: kind 2 at exactly 300 kg still gets 35.
            if (W <= 300) return 35;
            if (W <= 400) return 25;
            if (W <= 540) return 15;
            return 7;
        case 3:
            return 45;
        case 4:
            return 60;
        case 5:
            return D < 222 ? 60 : 50;
        // Reached for kind 6 from calc요구량, which rejects kinds outside 1 to 6 first.
        default:  // 6
            return 45;
    }
}

}  // namespace

bool calc요구량(const RequirementInput& in, RequirementResult& result) {
    const int K = in.kind;
    const double W = in.weight;
    const double G = in.gain;
    const double D = in.daysPregnant;
    const double Y = in.milk;

    // Nothing to compute: the previous figures stay.
    if (K < 1 || K > 6 || !(W > 0) || in.headCount == 0) return false;

    const double W75 = std::pow(W, 0.75);
    // Day 222 itself counts as late, both here and in roughageShare.
    const bool lateGestation = K == 5 && D >= 222;

    // Energy for maintenance and for gain, Mcal per day.
    double Lm = 0;
    double Mg = 0;
    switch (K) {
        case 1:
            Lm = 0.130686 * W75;
            Mg = 0.0429 * W75 * G / ((0.0748 * G + 0.5304) * 0.78 + 0.006);
            break;
        case 2:
            Lm = 0.125 * W75;
            Mg = (1.653 - 0.00123 * W) * (0.0533 * W75 * G / ((0.0748 * G + 0.5304) * 0.78 + 0.006));
            break;
        case 3:
            Lm = 0.1186 * W75;
            Mg = 0.0624 * W75 * G / ((0.1491 * G + 0.4213) * 0.78 + 0.006);
            break;
        case 4:
            Lm = 0.1244 * W75;
            break;
        case 5:
            Lm = 0.1244 * W75;
            if (lateGestation) Lm += 2.71;
            break;
        case 6:
            Lm = 0.81 / 0.62 * Y + 0.1244 * W75;
            break;
    }
    const double ME = Lm + Mg;
    const double DE = ME / 0.82;
    double tdn = DE / 4.41;

    // Protein deposited in gain.
    double Q = 0;
    if (K == 1) Q = (224.7 - 0.209 * W) * G;
    if (K == 2) Q = (224.7 - 0.251 * W) * G;
    if (K == 3) Q = (224.7 - 0.314 * W) * G;

    // Crude protein is rounded here, before the kind 2 multiplier and the gestation and milk
    // additions, which stay unrounded until result.cp.
    double cp = R((Q + W75 * 5.56 * 0.51) / 0.51, 0);
    if (K == 2) cp = cp * 1.3;
    if (lateGestation) cp = cp + (4.804 / 38.5 * 27 / 63 / 0.6 * 1000 + 35.7) / 0.75;
    if (K == 6) cp = cp + Y * 42.6398 / 0.65;

    const double T = R(dietTdn(K, W, G), 0);
    // Intake is TDN divided by the rounded diet TDN percent, e.g. 6.0 of TDN at T = 68 gives 8.8.
    const double dmi = R(tdn / T * 100, 1);

    double ca = (0.0154 * W + 0.071 * Q) / 0.5 * 1.5;
    double p = (0.039 * Q + 0.028 * W) / 0.85 * 1.5;
    if (lateGestation) {
        ca = ca + 20.6;
        p = p + 6.7;
    }
    if (K == 6) {
        // Y = 6 adds 3.8 * 5 = 19 to calcium, though Lm and cp use the full 6.
        const double milk = std::clamp(Y, 2.0, 5.0);  // the minerals use 2 to 5 kg only
        ca = ca + 3.8 * milk;
        p = p + 1.7 * milk;
    }

    // Crude protein at least 10 % of dry matter for bulls and steers.
    if ((K == 1 || K == 2) && cp / dmi / 10 < 10) cp = dmi * 100;

    result.dmi = dmi;
    // roughage is the only result that comes from a lookup rather than the energy chain, and the
    // only one not rounded.
    result.roughage = roughageShare(K, W, D);
    result.tdn = R(tdn, 2);
    result.cp = R(cp, 0);
    result.ca = R(ca, 0);
    result.p = R(p, 0);
    return true;
}

}  // namespace ruvanta
