#include "economy/GameUtilities.h"

#include <algorithm>
#include <charconv>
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

char* AppendUnit(int32_t value, char unit, char* out) {
    out = std::to_chars(out, out + 12, value).ptr;
    *out++ = unit;
    return out;
}

constexpr std::size_t kLoggedTextLength = 40;

}  // namespace

std::string GameUtilities::Currencies::Convert(double input) {
    char text[NumberText::kMaxLength + kLongestSuffix];
    if (std::isnan(input)) {
        input = 0.0;
    } else if (std::isinf(input)) {
        input = input > 0.0 ? std::numeric_limits<double>::max()
                            : std::numeric_limits<double>::lowest();
    }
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
    constexpr int32_t kDay = 86400;
    constexpr int32_t kHour = 3600;
    constexpr int32_t kMinute = 60;
    const int32_t d = second / kDay;
    const int32_t h = (second % kDay) / kHour;
    const int32_t m = (second % kHour) / kMinute;
    const int32_t s = second % kMinute;

    char text[32];
    char* end = text;
    if (second >= kDay) {
        end = AppendUnit(d, 'd', end);
        if (h > 0) {
            end = AppendUnit(h, 'h', end);
        }
    } else if (second % kDay >= kHour) {
        end = AppendUnit(h, 'h', end);
        if (m > 0) {
            end = AppendUnit(m, 'm', end);
        }
    } else if (second % kHour < kMinute) {
        end = AppendUnit(s, 's', end);
    } else {
        end = AppendUnit(m, 'm', end);
        if (s > 0) {
            end = AppendUnit(s, 's', end);
        }
    }
    return std::string(text, end);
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
    return Rounding::Trunc(Rounding::RoundEven(seconds));
}

int32_t GameUtilities::DateTime::SecondsAway(std::string_view dateTime,
                                             const engine::Clock& clock) {
    return std::max(Offline(dateTime, clock), 0);
}

void GameUtilities::String::ToText(engine::Label& label, std::string_view content) {
    // Amount labels are refreshed on every delivery, mostly with the text they already show.
    if (label.Text() != content) {
        label.SetText(std::string(content));
    }
}

void GameUtilities::String::ToText(engine::Label* label, std::string_view content) {
    if (label) {
        ToText(*label, content);
    }
}

}  // namespace economy
