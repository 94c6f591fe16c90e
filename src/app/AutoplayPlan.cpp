/*
 * Turns text such as "10m on, 2h off" into an ordered list of stretches, or into a message naming
 * the first part that fails. Parse cuts at the commas and passes non-empty parts to ReadStretch,
 * which returns an empty string on success and otherwise the reason that ends the message.
 * Continuous builds a plan of one stretch without any text.
 */
#include "app/AutoplayPlan.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <system_error>

namespace app {

namespace {

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::optional<double> UnitSeconds(char unit) {
    switch (unit) {
        case 's':
            return 1.0;
        case 'm':
            return 60.0;
        case 'h':
            return 3600.0;
        case 'd':
            return 86400.0;
        default:
            return std::nullopt;
    }
}

// "10m on" into a stretch, or the reason it is not one.
std::string ReadStretch(std::string_view part, AutoplayPlan::Stretch& stretch) {
    // The first blank parts duration from mode, so "10 m on" is refused: its mode would be "m on".
    const auto space = part.find_first_of(" \t");
    if (space == std::string_view::npos) {
        return "expected a duration and \"on\" or \"off\", like \"10m on\"";
    }
    const std::string_view duration = part.substr(0, space);
    const std::string_view mode = Trim(part.substr(space));
    if (mode == "on") {
        stretch.playing = true;
    } else if (mode == "off") {
        stretch.playing = false;
    } else {
        return fmt::format("\"{}\" is neither \"on\" nor \"off\"", mode);
    }
    double amount = 0.0;
    // from_chars needs no terminator and ignores the locale, so it can read straight from the view
    // and the decimal sign is a point.
    const char* end = duration.data() + duration.size();
    const auto [rest, error] = std::from_chars(duration.data(), end, amount);
    if (error != std::errc() || rest == duration.data()) {
        return fmt::format("\"{}\" does not start with a number", duration);
    }
    // Exactly one character may follow the number: "90" and "90min" both fail. The length test
    // comes first, so the end is never dereferenced.
    if (end - rest != 1 || !UnitSeconds(*rest)) {
        return fmt::format("\"{}\" needs one unit after the number: s, m, h or d", duration);
    }
    stretch.seconds = amount * *UnitSeconds(*rest);
    // from_chars also accepts "-5", "inf" and "nan", and the unit can overflow a huge amount; all
    // of these end here.
    if (!std::isfinite(stretch.seconds) || stretch.seconds <= 0.0) {
        return fmt::format("\"{}\" is not a duration above zero", duration);
    }
    return {};
}

}  // namespace

std::optional<AutoplayPlan> AutoplayPlan::Parse(std::string_view text, std::string& error) {
    AutoplayPlan plan;
    int index = 0;
    std::size_t start = 0;
    // With <= a trailing comma still gives an empty last part and an error: "10m on," has length 7
    // and start reaches 7. Empty text fails as part 1. After the last part start is size + 1,
    // which ends the loop.
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string_view part = Trim(text.substr(start, comma - start));
        ++index;
        Stretch stretch;
        const std::string problem = part.empty() ? "is empty" : ReadStretch(part, stretch);
        if (!problem.empty()) {
            error = fmt::format("sessions, part {} (\"{}\"): {}", index, part, problem);
            return std::nullopt;
        }
        plan.stretches_.push_back(stretch);
        start = comma + 1;
    }
    if (plan.PlaySeconds() <= 0.0) {
        error = "sessions: no stretch of play (\"… on\") in the plan";
        return std::nullopt;
    }
    error.clear();
    return plan;
}

std::optional<AutoplayPlan> AutoplayPlan::Continuous(double hours) {
    if (!std::isfinite(hours) || hours <= 0.0) {
        return std::nullopt;
    }
    AutoplayPlan plan;
    plan.stretches_.push_back({true, hours * 3600.0});
    return plan;
}

double AutoplayPlan::PlaySeconds() const {
    double total = 0.0;
    for (const Stretch& stretch : stretches_) {
        total += stretch.playing ? stretch.seconds : 0.0;
    }
    return total;
}

double AutoplayPlan::TotalSeconds() const {
    double total = 0.0;
    for (const Stretch& stretch : stretches_) {
        total += stretch.seconds;
    }
    return total;
}

}  // namespace app
