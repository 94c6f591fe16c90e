#pragma once
// How the player wants amounts written from 1000 up: the game's letters (1.5K, 12.3M, 4aa),
// scientific (1.5e3, 1.23e7) or engineering, whose exponents are multiples of 3 (1.5e3,
// 12.3e6). Every amount text reads the style the run context holds right now: the running game
// holds the player's choice, and where no run chose one (tools, bare tests) the letters are used.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace economy {

class AmountNotation {
public:
    enum class Style : std::uint8_t { Letters, Scientific, Engineering };

    // The style amounts are written in right now.
    static Style Current();

    // From 1000 up, three significant digits with no trailing zeros and the exponent after
    // "e": 1.5e3, 1.23e45, 1e6 (999999 rounds up to the next power); engineering moves the
    // point so the exponent is a multiple of 3 (12.3e6, 123e6). Finite `input` >= 1000 only.
    static std::string Exponent(double input, Style style);

    // The name the settings store and "letters", "scientific", "engineering".
    static std::string_view Name(Style style);
    static std::optional<Style> FromName(std::string_view name);
};

}  // namespace economy
