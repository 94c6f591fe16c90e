#pragma once
// How the player wants amounts written from 1000 up: the game's letters (1.5K, 12.3M, 4aa),
// scientific (1.5e3, 1.23e7) or engineering, whose exponents are multiples of 3 (1.5e3,
// 12.3e6). Every amount text reads the style of the scope installed right now; the running
// game installs the player's choice, and with no scope the letters are used.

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

    // Makes `style` the current one while the scope lives; the scope reads the variable at
    // every amount, so a change shows in the next text. Scopes must nest.
    class Scope {
    public:
        explicit Scope(const Style& style);
        // The scope keeps a reference: a temporary would be gone before the first amount.
        explicit Scope(const Style&& style) = delete;
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        const Style* previous_;
    };

    // From 1000 up, three significant digits with no trailing zeros and the exponent after
    // "e": 1.5e3, 1.23e45, 1e6 (999999 rounds up to the next power); engineering moves the
    // point so the exponent is a multiple of 3 (12.3e6, 123e6). Finite `input` >= 1000 only.
    static std::string Exponent(double input, Style style);

    // The name the settings store and "letters", "scientific", "engineering".
    static std::string_view Name(Style style);
    static std::optional<Style> FromName(std::string_view name);
};

}  // namespace economy
