#pragma once
// The one stored form of a time of day: local "YYYY-MM-DD HH:MM:SS". Written and read back
// exactly (whole seconds), whatever the user's regional settings are.

#include <optional>
#include <string>
#include <string_view>

#include "engine/Clock.h"

namespace engine {

class TimeText {
public:
    // Local time, truncated to the whole second.
    static std::string Format(WallTime time);
    // Nothing when the text is not exactly a valid local date and time of that pattern.
    static std::optional<WallTime> Parse(std::string_view text);
    // Signed seconds from `from` to `to` (negative when `to` lies before `from`).
    static double SecondsBetween(WallTime from, WallTime to);
};

}  // namespace engine
