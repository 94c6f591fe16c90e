#pragma once
// The general form every number text of the game uses: up to 15 significant digits, no
// trailing zeros, a minus sign for negatives and always "." as the decimal point, whatever
// the user's locale. It never switches to an exponent: 1e20 is written out in full.

#include <cstddef>
#include <string>

namespace economy {

class NumberText {
public:
    // Longest text Write can produce: the smallest negative subnormal needs 341 characters.
    static constexpr std::size_t kMaxLength = 341;

    // Writes the general form of `value` at `out`, which must have room for kMaxLength
    // characters, and returns one past the last character. No terminating zero.
    // Negative zero reads "0". A player never sees "NaN" or "Infinity": NaN reads "0" and an
    // infinity as the largest finite double of its sign, the same as the save stores them.
    static char* Write(double value, char* out);

    static std::string General(double value);

    // Rates below this many a second are written with the decimals they need.
    static constexpr double kSmallRate = 10.0;
    // "0.5/s" rather than "0/s": two decimals, or as many as the first digit needs. For a
    // positive rate below kSmallRate; larger ones take the amount form.
    static std::string SmallRate(double perSecond);
};

}  // namespace economy
