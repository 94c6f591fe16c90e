#pragma once
// The game's number and time texts: amounts with a suffix per power of 1000, durations in
// days, hours, minutes and seconds, and the seconds elapsed since a stored time text. Every
// amount, timer and time away the player sees goes through these few operations.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Clock.h"

namespace engine {
class Label;
}

namespace economy {

class GameUtilities {
public:
    class Currencies {
    public:
        // Entry i stands for 1000^(i + 1): "K" = 1e3, "M" = 1e6, ... "aa" = 1e15, "az" = 1e90.
        static constexpr std::array<std::string_view, 30> format = {
            "K",  "M",  "B",  "T",  "aa", "ab", "ac", "ad", "ae", "af",
            "ag", "ah", "ai", "aj", "ak", "al", "am", "an", "ao", "ap",
            "aq", "ar", "as", "at", "au", "av", "aw", "ax", "ay", "az"};
        // pow(1000, i + 1) for entry i of `format`, as literals: the same doubles pow gives,
        // without thirty power computations per amount.
        static constexpr std::array<double, 30> scale = {
            1e3,  1e6,  1e9,  1e12, 1e15, 1e18, 1e21, 1e24, 1e27, 1e30,
            1e33, 1e36, 1e39, 1e42, 1e45, 1e48, 1e51, 1e54, 1e57, 1e60,
            1e63, 1e66, 1e69, 1e72, 1e75, 1e78, 1e81, 1e84, 1e87, 1e90};

        // Below 1000 (negatives included) the amount rounded to a whole number, no suffix.
        // Above, at most three digits before the suffix, one decimal below 100: 1.5K, 12.3K,
        // 123K. The suffix is picked before rounding, so 999999 reads 1000K.
        // From 1e93 on the suffixes run out: the amount is counted in whole "az" and keeps
        // growing digits (1e93 reads 1000az, 1e96 reads 1000000az) instead of dropping the
        // suffix, which would make it look like a small sum. NaN reads "0" and an infinity as
        // the largest finite double of its sign: never "NaN" or "Infinity".
        // That is the letters; where the player chose another notation (AmountNotation),
        // amounts from 1000 up are written in it instead.
        static std::string Convert(double input);
    };

    class DateTime {
    public:
        // At most two units and no spaces: 59s, 1m1s, 1h1m, 23h59m, 1d1h; a zero second unit
        // is left out (60 reads 1m). In the English letters; the player's language has its
        // own units (NOLTLocalization::getDuration).
        static std::string Convert(int32_t second);

        // Whole seconds from the stored time text `dateTime` until the clock's now, halves to
        // even; negative when the text lies in the future. The empty text, and a text that
        // cannot be read (with one log line), count as 0. Saturates at the int32 limits.
        static int32_t Offline(std::string_view dateTime, const engine::Clock& clock);
        // Offline, never negative: a stamp in the future (the clock was set back) is no time
        // away rather than time owed.
        static int32_t SecondsAway(std::string_view dateTime, const engine::Clock& clock);
    };

    class String {
    public:
        // Makes the label show exactly `content`.
        static void ToText(engine::Label& label, std::string_view content);
        // The same for a label a view may leave out: without one, nothing happens.
        static void ToText(engine::Label* label, std::string_view content);
    };
};

}  // namespace economy
