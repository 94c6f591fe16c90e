#pragma once
// The one stored form of a time of day: local "YYYY-MM-DD HH:MM:SS". Written and read back
// exactly (whole seconds), whatever the user's regional settings are. The time zone in force
// at each call applies (TZ, else the system's). Also the compact text of a duration, in the
// units of the player's language.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Clock.h"

namespace engine {

class TimeText {
public:
    // The words a duration is written with; the English letters unless a language says so.
    struct DurationUnits {
        std::string day = "d";
        std::string hour = "h";
        std::string minute = "m";
        std::string second = "s";
    };

    // At most two units and no spaces, the second left out when it is 0: 59s, 1m1s, 1h1m,
    // 23h59m, 1d1h (with Chinese units 1小时1分钟).
    static std::string Duration(int32_t seconds, const DurationUnits& units);

    // Local time, rounded down to the whole second. Empty (with an error line) for a time whose
    // local year does not fit four digits.
    static std::string Format(WallTime time);
    // Nothing when the text is not exactly a valid local date and time of that pattern. A
    // local time skipped by a clock change does not exist and is refused; one that occurs
    // twice (the repeated hour in autumn) reads as its first occurrence.
    static std::optional<WallTime> Parse(std::string_view text);
    // Signed seconds from `from` to `to` (negative when `to` lies before `from`), with the
    // fraction kept: a parsed time is whole, now is not, and callers round as they need.
    static double SecondsBetween(WallTime from, WallTime to);
};

}  // namespace engine
