#pragma once
// The three roundings every price, capacity and amount text goes through. They live in one
// place so the formulas and the texts round exactly alike, bit for bit.

#include <cmath>
#include <cstdint>
#include <limits>

namespace economy {

class Rounding {
public:
    // Nearest whole number, exact halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
    // nearbyint follows the current rounding mode, which the game never changes from nearest.
    static double RoundEven(double value) { return std::nearbyint(value); }

    // Two decimals, halves to even. From 1e16 on a double has no decimals left to round, and
    // scaling by 100 could only add error, so such values come back as they are.
    static double RoundEven2(double value) {
        if (!(std::fabs(value) < 1e16)) {
            return value;
        }
        return std::nearbyint(value * 100.0) / 100.0;
    }

    // Drops the fraction towards zero. Out of range (infinities too) gives the nearest limit
    // and NaN gives 0, so no caller ever meets an undefined conversion.
    static int32_t Trunc(double value) {
        constexpr double kAboveMax = 2147483648.0;   // 2^31
        constexpr double kBelowMin = -2147483649.0;  // -2^31 - 1
        if (std::isnan(value)) {
            return 0;
        }
        if (value >= kAboveMax) {
            return std::numeric_limits<int32_t>::max();
        }
        if (value <= kBelowMin) {
            return std::numeric_limits<int32_t>::min();
        }
        return static_cast<int32_t>(value);
    }
};

}  // namespace economy
