/*
 * Turns a written schedule into a flat list of stretches by recursive descent: ReadList cuts the
 * text at the commas outside parentheses and hands each part to ReadRepeat, then to ReadStretch
 * when the part holds no parenthesis. ReadRepeat calls ReadList again for what its parentheses
 * enclose, so repeats can nest. The readers share one convention: an empty string means success,
 * anything else is the reason for failure, which ReadList prefixes with the part's position. Parse
 * drops the whole plan on the first problem, so stretches appended before it never reach the
 * caller.
 */
#include "app/AutoplayPlan.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <system_error>

namespace app {

namespace {

// Strips spaces and tabs only, and gives an empty view for blank text. The result points into the
// caller's characters.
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
    // The part arrives trimmed, so the first blank ends the duration: "10m on" splits into "10m"
    // and "on".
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
    const char* end = duration.data() + duration.size();
    // from_chars takes an explicit end, which matters because the view is a slice of a longer text
    // with no terminator of its own.
    const auto [rest, error] = std::from_chars(duration.data(), end, amount);
    if (error != std::errc() || rest == duration.data()) {
        return fmt::format("\"{}\" does not start with a number", duration);
    }
    // The length is tested first because `rest` may equal `end` and must not be read then: "10"
    // leaves no character, "10min" leaves three, "10m" exactly one.
    if (end - rest != 1 || !UnitSeconds(*rest)) {
        return fmt::format("\"{}\" needs one unit after the number: s, m, h or d", duration);
    }
    stretch.seconds = amount * *UnitSeconds(*rest);
    // from_chars also accepts "inf" and "nan", so a finite check is needed besides the sign check.
    if (!std::isfinite(stretch.seconds) || stretch.seconds <= 0.0) {
        return fmt::format("\"{}\" is not a duration above zero", duration);
    }
    return {};
}

// The end of the part that starts at `start`: the next comma outside parentheses, or the end.
std::size_t PartEnd(std::string_view text, std::size_t start) {
    int depth = 0;
    for (std::size_t i = start; i < text.size(); ++i) {
        // Commas inside a repeat belong to its own list: "2 x (1m on, 1m off), 5m on" is cut only
        // after the closing parenthesis.
        depth += text[i] == '(' ? 1 : text[i] == ')' ? -1 : 0;
        if (text[i] == ',' && depth <= 0) {
            return i;
        }
    }
    return text.size();
}

std::string ReadList(std::string_view text, std::vector<AutoplayPlan::Stretch>& stretches);

// "4 x (30m on, 3h off)": the count and the stretches inside, or the reason it is not a
// repeat. `isRepeat` says whether the part looks like one at all.
std::string ReadRepeat(std::string_view part, bool& isRepeat,
                       std::vector<AutoplayPlan::Stretch>& stretches) {
    const auto open = part.find('(');
    isRepeat = open != std::string_view::npos;
    if (!isRepeat) {
        return {};
    }
    const std::string_view head = Trim(part.substr(0, open));
    if (head.empty() || head.back() != 'x' || part.back() != ')') {
        return "a repeat is written \"N x (stretches)\", like \"4 x (30m on, 3h off)\"";
    }
    const std::string_view count = Trim(head.substr(0, head.size() - 1));
    int times = 0;
    const auto [rest, error] = std::from_chars(count.data(), count.data() + count.size(), times);
    if (error != std::errc() || rest != count.data() + count.size() || times < 1 ||
        times > AutoplayPlan::kMaxRepeat) {
        return fmt::format("\"{}\" is not a count of repeats from 1 to {}", count,
                           AutoplayPlan::kMaxRepeat);
    }
    std::vector<AutoplayPlan::Stretch> once;
    // Drops the opening parenthesis and the final one: in "4 x (30m on)" `open` is 4 and the size
    // 12, which leaves the 6 characters "30m on".
    const std::string inner = ReadList(part.substr(open + 1, part.size() - open - 2), once);
    if (!inner.empty()) {
        return "inside the repeat: " + inner;
    }
    // Checked before anything is copied, so a huge repeat costs no memory: 10000 times 11
    // stretches would make 110000 and is refused.
    if (stretches.size() + once.size() * static_cast<std::size_t>(times) >
        AutoplayPlan::kMaxStretches) {
        return fmt::format("makes more than {} stretches", AutoplayPlan::kMaxStretches);
    }
    for (int i = 0; i < times; ++i) {
        stretches.insert(stretches.end(), once.begin(), once.end());
    }
    return {};
}

// Comma-separated stretches and repeats, appended to `stretches`; the reason when they are not.
std::string ReadList(std::string_view text, std::vector<AutoplayPlan::Stretch>& stretches) {
    int index = 0;
    std::size_t start = 0;
    // The comparison includes the end of the text so that an empty text, or one with a trailing
    // comma, still yields a last empty part and is reported.
    while (start <= text.size()) {
        const std::size_t comma = PartEnd(text, start);
        const std::string_view part = Trim(text.substr(start, comma - start));
        ++index;
        bool isRepeat = false;
        std::string problem = part.empty() ? "is empty" : ReadRepeat(part, isRepeat, stretches);
        if (problem.empty() && !part.empty() && !isRepeat) {
            AutoplayPlan::Stretch stretch;
            problem = ReadStretch(part, stretch);
            if (problem.empty()) {
                stretches.push_back(stretch);
            }
        }
        if (!problem.empty()) {
            return fmt::format("sessions, part {} (\"{}\"): {}", index, part, problem);
        }
        start = comma + 1;
    }
    return {};
}

}  // namespace

std::optional<AutoplayPlan> AutoplayPlan::Parse(std::string_view text, std::string& error) {
    AutoplayPlan plan;
    const std::string problem = ReadList(text, plan.stretches_);
    if (!problem.empty()) {
        error = problem;
        return std::nullopt;
    }
    // Every stretch read is longer than zero, so a sum of zero means that none of them is "on".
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

// For "10m on, 2h off, 30m on" this is 9600 seconds, while PlaySeconds gives 2400.
double AutoplayPlan::TotalSeconds() const {
    double total = 0.0;
    for (const Stretch& stretch : stretches_) {
        total += stretch.seconds;
    }
    return total;
}

}  // namespace app
