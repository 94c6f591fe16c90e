/*
 * Turns amounts, durations and stored time texts into what the player reads. An amount is first
 * made finite, then written whole below 1000, in the chosen notation, or with the first suffix
 * that leaves fewer than 1000 units. Elapsed time is parsed, measured against the clock passed in,
 * rounded and saturated to int32. Labels are written only when their text differs.
 */
#include "economy/GameUtilities.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include "economy/AmountNotation.h"
#include "economy/NumberText.h"
#include "economy/Rounding.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/TimeText.h"

namespace economy {

namespace {

// Longest entry in the suffix table. Convert sizes its stack buffer with it, so a longer suffix
// needs a larger value here or Append writes past the end.
constexpr std::size_t kLongestSuffix = 2;

char* Append(std::string_view text, char* out) {
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

// Halves to even at `digits` decimals, the way every amount is rounded.
double RoundToDecimals(double value, int digits) {
    const double scale = digits == 1 ? 10.0 : 1.0;
    return Rounding::RoundEven(value * scale) / scale;
}

constexpr std::size_t kLoggedTextLength = 40;

}  // namespace

std::string GameUtilities::Currencies::Convert(double input) {
    char text[NumberText::kMaxLength + kLongestSuffix];
    // NaN must be replaced before the comparisons below: each would be false for it, and it would
    // fall through to the last suffix.
    if (std::isnan(input)) {
        input = 0.0;
    } else if (std::isinf(input)) {
        input = input > 0.0 ? std::numeric_limits<double>::max()
                            : std::numeric_limits<double>::lowest();
    }
    // Tested before rounding, so 999.6 reads 1000 without a suffix. Negative amounts of whatever
    // size end here too.
    if (input < 1000.0) {
        return std::string(text, NumberText::Write(Rounding::RoundEven(input), text));
    }
    if (const AmountNotation::Style style = AmountNotation::Current();
        style != AmountNotation::Style::Letters) {
        return AmountNotation::Exponent(input, style);
    }
    for (std::size_t i = 0; i < scale.size(); ++i) {
        const double b = input / scale[i];
        if (b < 1000.0) {
            // The decimals are also chosen before rounding: 12345 gives 12.345 and reads 12.3K,
            // while 99960 gives 99.96, rounds to 100 and reads 100K.
            const int digits = b < 100.0 ? 1 : 0;
            char* end = NumberText::Write(RoundToDecimals(b, digits), text);
            return std::string(text, Append(format[i], end));
        }
    }
    // Past the last suffix: whole "az", so the text still reads as the huge sum it is.
    char* end = NumberText::Write(Rounding::RoundEven(input / scale.back()), text);
    return std::string(text, Append(format.back(), end));
}

std::string GameUtilities::DateTime::Convert(int32_t second) {
    static const engine::TimeText::DurationUnits kLetters;
    return engine::TimeText::Duration(second, kLetters);
}

int32_t GameUtilities::DateTime::Offline(std::string_view dateTime, const engine::Clock& clock) {
    if (dateTime.empty()) {
        return 0;
    }
    const std::optional<engine::WallTime> then = engine::TimeText::Parse(dateTime);
    if (!then) {
        // A damaged or foreign save must not stop the game: no time away rather than a crash.
        engine::Log::Current().Warning("GameUtilities: unreadable time text \"" +
                                       std::string(dateTime.substr(0, kLoggedTextLength)) +
                                       "\", counted as 0 s away");
        return 0;
    }
    const double seconds = engine::TimeText::SecondsBetween(*then, clock.Now());
    // Rounding comes first, so 2.5 seconds count as 2 and 3.5 as 4; Trunc then only converts the
    // whole number and saturates it at the int32 limits.
    return Rounding::Trunc(Rounding::RoundEven(seconds));
}

int32_t GameUtilities::DateTime::SecondsAway(std::string_view dateTime,
                                             const engine::Clock& clock) {
    return std::max(Offline(dateTime, clock), 0);
}

void GameUtilities::String::ToText(engine::Label& label, std::string_view content) {
    // Amount labels are refreshed on every delivery, mostly with the text they already show.
    if (label.Text() != content) {
        // The owning string is built only here, so an unchanged label costs one comparison.
        label.SetText(std::string(content));
    }
}

void GameUtilities::String::ToText(engine::Label* label, std::string_view content) {
    if (label) {
        ToText(*label, content);
    }
}

}  // namespace economy
